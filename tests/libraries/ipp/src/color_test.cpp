// CLDF_* against the canned printer: navigation as the simulator's, and the
// save through the right operation.
#include "bridge_fixture.h"

namespace ippbridge::test {
namespace {

using ipp::Operation;

class ColorTest : public BridgeTest {
protected:
    void Open(const char* address = "printer.test", const char* device = "Office Color 5000") {
        ASSERT_EQ(Connect(address), 0);
        ClearRequests();
        ASSERT_EQ(CLDF_openSession(&handle, device, "a", "b", "c", 0, 2, &color, nullptr), 0);
    }
    void TearDown() override {
        CLDF_closeSession(&color, nullptr);
        BridgeTest::TearDown();
    }
    std::string CurrentKey() {
        char key[kCorvaneKeyBufferSize] = "unchanged";
        const int32_t result = CLDF_getCurrentKey(&color, key, nullptr);
        return result == 0 ? key : "error " + std::to_string(result);
    }
    std::string NextValue() {
        char* value = nullptr;
        const int32_t result = CLDF_getNextValue(&color, &value, nullptr);
        return result == 0 ? Take(value) : "error " + std::to_string(result);
    }
    std::string Selected(const char* key) {
        char* value = nullptr;
        const int32_t result = CLDF_setCurrentKey_getDefaultValue(&color, key, &value, nullptr);
        return result == 0 ? Take(value) : "error " + std::to_string(result);
    }
    // The printer-group attributes of the last save request.
    const ipp::AttributeGroup* SavedGroup() const {
        const auto groups = server.requests.back().message.Groups(ipp::GroupTag::Printer);
        return groups.empty() ? nullptr : groups.front();
    }
    ColorHandle color{};
};

TEST_F(ColorTest, NavigatesTwoKeysAndTheirOptions) {
    Open();
    EXPECT_EQ(Requests(), 1u);
    EXPECT_EQ(CurrentKey(), "print-color-mode");
    EXPECT_EQ(NextValue(), "auto");
    EXPECT_EQ(NextValue(), "color");
    EXPECT_EQ(NextValue(), "monochrome");
    EXPECT_EQ(NextValue(), "error 3");  // end of the options
    EXPECT_EQ(CLDF_setNextKey(&color, nullptr), 0);
    EXPECT_EQ(CurrentKey(), "print-quality");
    EXPECT_EQ(NextValue(), "draft");
    EXPECT_EQ(NextValue(), "normal");
    EXPECT_EQ(NextValue(), "high");
    EXPECT_EQ(NextValue(), "error 3");
    EXPECT_EQ(CLDF_setNextKey(&color, nullptr), 2);  // end of the keys
    EXPECT_EQ(CurrentKey(), "print-quality");        // stays on the last key

    EXPECT_EQ(Selected("print-color-mode"), "color");
    EXPECT_EQ(CurrentKey(), "print-color-mode");
    EXPECT_EQ(NextValue(), "auto");  // making a key current restarts its options
    EXPECT_EQ(Selected("print-quality"), "normal");
    EXPECT_EQ(Selected("print-rendering-intent"), "error 2");  // not reported: no key
    EXPECT_EQ(CLDF_setCurrentKey(&color, "print-color-mode", nullptr), 0);
    EXPECT_EQ(CLDF_setCurrentKey(&color, "nope", nullptr), 2);
    EXPECT_EQ(CLDF_setCurrentKey(&color, nullptr, nullptr), 4);
    EXPECT_EQ(Requests(), 1u);  // navigation asks nothing
}

TEST_F(ColorTest, KeysFollowWhatThePrinterReports) {
    Replace(printer, Keywords("print-rendering-intent-supported", {"auto", "perceptual", "relative"}));
    Replace(printer, Keywords("print-content-optimize-default", {"photo"}));
    Replace(printer, ipp::Attribute{"print-quality-supported", {}});
    Replace(printer, ipp::Attribute{"print-quality-default", {}});
    Open();
    EXPECT_EQ(CurrentKey(), "print-color-mode");
    ASSERT_EQ(CLDF_setNextKey(&color, nullptr), 0);
    EXPECT_EQ(CurrentKey(), "print-rendering-intent");
    EXPECT_EQ(Selected("print-rendering-intent"), "auto");  // no -default: the first option
    ASSERT_EQ(CLDF_setNextKey(&color, nullptr), 0);
    EXPECT_EQ(CurrentKey(), "print-content-optimize");
    EXPECT_EQ(NextValue(), "photo");  // only a -default: its value is the one option
    EXPECT_EQ(NextValue(), "error 3");
    EXPECT_EQ(CLDF_setNextKey(&color, nullptr), 2);
}

TEST_F(ColorTest, PrinterWithoutColorKeys) {
    for (const char* name : {"print-color-mode-default", "print-color-mode-supported",
                             "print-quality-default", "print-quality-supported"}) {
        Replace(printer, ipp::Attribute{name, {}});
    }
    Open();
    EXPECT_EQ(CurrentKey(), "error 2");
    EXPECT_EQ(NextValue(), "error 2");
    EXPECT_EQ(CLDF_setNextKey(&color, nullptr), 2);
}

TEST_F(ColorTest, SetValueChecksTheOptions) {
    Open();
    EXPECT_EQ(CLDF_setCurrentKey_setDefaultValue(&color, "print-color-mode", "sepia", nullptr), 3);
    EXPECT_EQ(CLDF_setCurrentKey_setDefaultValue(&color, "print-color-mode", nullptr, nullptr), 5);
    EXPECT_EQ(CLDF_setCurrentKey_setDefaultValue(&color, nullptr, "color", nullptr), 4);
    EXPECT_EQ(CLDF_setCurrentKey_setDefaultValue(&color, "nope", "color", nullptr), 2);
    EXPECT_EQ(CLDF_setCurrentKey_setDefaultValue(&color, "print-color-mode", "monochrome", nullptr), 0);
    EXPECT_EQ(Selected("print-color-mode"), "monochrome");
    char* value = nullptr;
    EXPECT_EQ(CLDF_setCurrentKey_getDefaultValue(&color, "print-color-mode", nullptr, nullptr), 5);
    EXPECT_EQ(CLDF_getNextValue(&color, nullptr, nullptr), 5);
    EXPECT_EQ(CLDF_getCurrentKey(&color, nullptr, nullptr), 4);
    EXPECT_EQ(CLDF_getDefaultValue(&color, &value, nullptr), -100);
    EXPECT_EQ(CLDF_setDefaultValue(&color, "x", nullptr), -100);
}

TEST_F(ColorTest, SaveOnAPrinterUsesSetPrinterAttributes) {
    Open();
    ASSERT_EQ(CLDF_setCurrentKey_setDefaultValue(&color, "print-color-mode", "monochrome", nullptr), 0);
    ASSERT_EQ(CLDF_setCurrentKey_setDefaultValue(&color, "print-quality", "high", nullptr), 0);
    ASSERT_EQ(CLDF_saveSettings(&color, nullptr), 0);
    ASSERT_EQ(server.Count(Operation::SetPrinterAttributes), 1u);
    EXPECT_EQ(server.requests.back().path, "/ipp/print");
    const ipp::AttributeGroup* group = SavedGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group->Find("print-color-mode-default"), nullptr);
    EXPECT_EQ(group->Find("print-color-mode-default")->FirstText(), "monochrome");
    EXPECT_EQ(group->Find("print-color-mode-default")->values.front().tag, ipp::ValueTag::Keyword);
    ASSERT_NE(group->Find("print-quality-default"), nullptr);
    EXPECT_EQ(group->Find("print-quality-default")->values.front().tag, ipp::ValueTag::Enum);
    EXPECT_EQ(group->Find("print-quality-default")->values.front().integer, 5);
    // Saved: nothing more to send.
    ClearRequests();
    EXPECT_EQ(CLDF_saveSettings(&color, nullptr), 0);
    EXPECT_EQ(Requests(), 0u);
}

TEST_F(ColorTest, SaveOnACupsServerUsesAddModifyPrinter) {
    cups = true;
    Open("cups.test", "plotter");
    EXPECT_EQ(server.requests.front().path, "/printers/plotter");
    ASSERT_EQ(CLDF_setCurrentKey_setDefaultValue(&color, "print-color-mode", "monochrome", nullptr), 0);
    ASSERT_EQ(CLDF_saveSettings(&color, nullptr), 0);
    ASSERT_EQ(server.Count(Operation::CupsAddModifyPrinter), 1u);
    EXPECT_EQ(server.Count(Operation::SetPrinterAttributes), 0u);
    EXPECT_EQ(server.requests.back().path, "/admin/");
    const ipp::Attribute* uri = server.requests.back().message.Find(ipp::GroupTag::Operation, "printer-uri");
    ASSERT_NE(uri, nullptr);
    EXPECT_EQ(uri->FirstText(), "ipp://cups.test:631/printers/plotter");
    const ipp::AttributeGroup* group = SavedGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group->Find("print-color-mode-default"), nullptr);
    EXPECT_EQ(group->Find("print-color-mode-default")->FirstText(), "monochrome");
    EXPECT_EQ(group->Find("print-quality-default"), nullptr);  // unchanged keys are not sent

    // The queue named by the color session is the one later attribute sessions ask.
    AttributeHandle attribute{};
    ASSERT_EQ(ATTR_openSession(&handle, &attribute, nullptr), 0);
    EXPECT_EQ(server.requests.back().path, "/printers/plotter");
    ATTR_closeSession(&attribute, nullptr);
}

TEST_F(ColorTest, SaveOnACupsQueueAddressedByItsUriUsesAddModifyPrinter) {
    Replace(printer, Integers("operations-supported", {0x0002, 0x000B, 0x4001, 0x4003}, ipp::ValueTag::Enum));
    Open("ipp://cups.test/printers/office");
    ASSERT_EQ(CLDF_setCurrentKey_setDefaultValue(&color, "print-quality", "draft", nullptr), 0);
    ASSERT_EQ(CLDF_saveSettings(&color, nullptr), 0);
    ASSERT_EQ(server.Count(Operation::CupsAddModifyPrinter), 1u);
    EXPECT_EQ(server.requests.back().path, "/admin/");
    const ipp::Attribute* uri = server.requests.back().message.Find(ipp::GroupTag::Operation, "printer-uri");
    ASSERT_NE(uri, nullptr);
    EXPECT_EQ(uri->FirstText(), "ipp://cups.test:631/printers/office");
    ASSERT_NE(SavedGroup(), nullptr);
    EXPECT_EQ(SavedGroup()->Find("print-quality-default")->values.front().integer, 3);
}

TEST_F(ColorTest, SaveWithoutAnOperationForItIsAnInternalError) {
    Replace(printer, Integers("operations-supported", {0x0002, 0x000B}, ipp::ValueTag::Enum));
    Open();
    ASSERT_EQ(CLDF_setCurrentKey_setDefaultValue(&color, "print-color-mode", "monochrome", nullptr), 0);
    EXPECT_EQ(CLDF_saveSettings(&color, nullptr), 9);
    EXPECT_EQ(Requests(), 1u);  // nothing sent
}

TEST_F(ColorTest, RefusedAndFailedSaves) {
    Open();
    ASSERT_EQ(CLDF_setCurrentKey_setDefaultValue(&color, "print-color-mode", "monochrome", nullptr), 0);
    saveStatus = 0x0401;  // client-error-forbidden
    EXPECT_EQ(CLDF_saveSettings(&color, nullptr), 1);
    saveStatus = 0x040B;  // client-error-attributes-or-values-not-supported
    EXPECT_EQ(CLDF_saveSettings(&color, nullptr), 9);
    saveStatus = 0;
    server.failExchanges = net::kAccessDenied;
    EXPECT_EQ(CLDF_saveSettings(&color, nullptr), 1);
    server.failExchanges = net::kTimeout;
    EXPECT_EQ(CLDF_saveSettings(&color, nullptr), 9);
    server.failExchanges = 0;
    EXPECT_EQ(CLDF_saveSettings(&color, nullptr), 0);  // still to be saved after the failures
    EXPECT_EQ(server.Count(Operation::SetPrinterAttributes), 5u);
}

TEST_F(ColorTest, OpenFailures) {
    ASSERT_EQ(Connect(), 0);
    EXPECT_EQ(CLDF_openSession(&handle, "Other printer", nullptr, nullptr, nullptr, 0, 2, &color, nullptr),
              7);
    EXPECT_EQ(CLDF_openSession(&handle, nullptr, nullptr, nullptr, nullptr, 0, 2, &color, nullptr), 7);
    EXPECT_EQ(
        CLDF_openSession(&handle, "Office Color 5000", nullptr, nullptr, nullptr, 0, 2, nullptr, nullptr), 8);
    EXPECT_EQ(
        CLDF_openSession(nullptr, "Office Color 5000", nullptr, nullptr, nullptr, 0, 2, &color, nullptr), 8);
    server.failExchanges = net::kConnectionFailed;
    EXPECT_EQ(
        CLDF_openSession(&handle, "Office Color 5000", nullptr, nullptr, nullptr, 0, 2, &color, nullptr), 9);
    server.failExchanges = net::kAccessDenied;
    EXPECT_EQ(
        CLDF_openSession(&handle, "Office Color 5000", nullptr, nullptr, nullptr, 0, 2, &color, nullptr), 1);
    ColorHandle never{};
    never.SecureHandle = 12345;
    EXPECT_EQ(CLDF_closeSession(&never, nullptr), 8);
    EXPECT_EQ(CLDF_closeSession(nullptr, nullptr), 8);
    EXPECT_EQ(CLDF_saveSettings(&never, nullptr), 8);
    EXPECT_EQ(CLDF_setNextKey(&never, nullptr), 8);
}

}  // namespace
}  // namespace ippbridge::test
