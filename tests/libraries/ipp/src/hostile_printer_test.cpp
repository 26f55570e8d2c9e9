// Replies a hostile or broken printer may send, answered soundly: tens of
// thousands of color options (listed in time linear in the reply), queue names
// that are not safe in a request path, NULs in preset values. (Extreme
// dimensions and thousands of trays: attribute_test.cpp.)
#include <string>
#include <vector>

#include "bridge_fixture.h"

namespace ippbridge::test {
namespace {

TEST_F(BridgeTest, TensOfThousandsOfColorOptionsAreListedOnceEach) {
    constexpr std::size_t kDistinct = 40000;
    std::vector<std::string> modes;
    for (std::size_t i = 0; i < 2 * kDistinct; ++i) modes.push_back("mode-" + std::to_string(i % kDistinct));
    Replace(printer, Keywords("print-color-mode-supported", modes));
    Replace(printer, Keywords("print-color-mode-default", {"mode-7"}));
    ASSERT_EQ(Connect(), 0);
    ColorHandle color{};
    ASSERT_EQ(
        CLDF_openSession(&handle, "Office Color 5000", nullptr, nullptr, nullptr, 0, 2, &color, nullptr), 0);
    char* value = nullptr;
    ASSERT_EQ(CLDF_setCurrentKey_getDefaultValue(&color, "print-color-mode", &value, nullptr), 0);
    EXPECT_EQ(Take(value), "mode-7");
    std::size_t listed = 0;
    std::string last;
    while (CLDF_getNextValue(&color, &value, nullptr) == 0) {
        last = Take(value);
        ++listed;
    }
    EXPECT_EQ(listed, kDistinct);
    EXPECT_EQ(last, "mode-" + std::to_string(kDistinct - 1));
    EXPECT_EQ(CLDF_closeSession(&color, nullptr), 0);
}

// A CUPS server's queue names go into request paths and printer URIs as one
// percent-encoded segment each.
TEST_F(BridgeTest, QueueNamesArePercentEncodedInRequestPaths) {
    cups = true;
    struct Case {
        const char* name;
        const char* segment;
    };
    const Case cases[] = {
        {"office_2.b-~", "office_2.b-~"},
        {"a b/../admin?x#y", "a%20b%2F..%2Fadmin%3Fx%23y"},
        {"..", "%2E%2E"},
        {"B\xC3\xBCro\r\n", "B%C3%BCro%0D%0A"},
        {"100%", "100%25"},
    };
    for (const Case& c : cases) {
        queues = {c.name};
        ASSERT_EQ(Connect("cups.test"), 0) << c.name;
        AttributeHandle attribute{};
        ASSERT_EQ(ATTR_openSession(&handle, &attribute, nullptr), 0) << c.name;
        const RecordedRequest& request = server.requests.back();
        EXPECT_EQ(request.path, std::string("/printers/") + c.segment);
        const ipp::Attribute* uri = request.message.Find(ipp::GroupTag::Operation, "printer-uri");
        ASSERT_NE(uri, nullptr);
        EXPECT_EQ(uri->FirstText(), std::string("ipp://cups.test:631/printers/") + c.segment);
        EXPECT_EQ(ATTR_closeSession(&attribute, nullptr), 0);
        EXPECT_EQ(INIT_disconnectFromServer(&handle, nullptr), 0);
    }
}

}  // namespace
}  // namespace ippbridge::test

namespace ippbridge::test {
namespace {

// A NUL inside a preset's value would end the handed-out text short of the
// length reported with it: it is left out.
TEST_F(BridgeTest, TemplateItemsCarryNoNulFromThePrinter) {
    Replace(printer, Collections("job-presets-supported",
                                 {{Keywords("preset-name", {"Odd"}, ipp::ValueTag::NameWithoutLanguage),
                                   Keywords("print-color-mode", {std::string("mono\0chrome", 11)})}}));
    ASSERT_EQ(Connect(), 0);
    char* text = nullptr;
    int32_t length = 0;
    ASSERT_EQ(RQMM_getJobTemplateItem(&handle, 0, &text, &length, nullptr), 0);
    const std::string items = Take(text);
    EXPECT_EQ(items, "print-color-mode=monochrome");
    EXPECT_EQ(length, static_cast<int32_t>(items.size() + 1));
}

}  // namespace
}  // namespace ippbridge::test
