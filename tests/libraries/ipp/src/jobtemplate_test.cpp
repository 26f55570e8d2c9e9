// RQMM_*: job templates from job-presets-supported.
#include <cstring>
#include <optional>

#include "bridge_fixture.h"

namespace ippbridge::test {
namespace {

// Reads the eight bytes as a little-endian number: the loop starts at byte 7, the most
// significant, and shifts it up as the lower ones come in. The bytes 00 F1 53 65 followed by four
// zeros give 0x6553F100, which is 1700000000.
uint64_t ModifiedTime(const JobTemplate& record) {
    uint64_t time = 0;
    for (int byte = 7; byte >= 0; --byte) time = (time << 8) | record.ModifiedTime[byte];
    return time;
}

TEST_F(BridgeTest, JobTemplatesAreThePrintersPresets) {
    ASSERT_EQ(Connect(), 0);
    // Drops what connecting has sent, so the counts below cover the listing and item calls alone.
    ClearRequests();
    JobTemplate* templates = nullptr;
    int32_t count = 0;
    ASSERT_EQ(RQMM_getJobTemplates(&handle, &templates, &count, nullptr), 0);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(templates[0].Name, "Draft mono");
    EXPECT_STREQ(templates[1].Name, "Booklet");
    EXPECT_EQ(ModifiedTime(templates[0]), 1700000000u);
    EXPECT_EQ(Requests(), 1u);
    const auto requested = server.requests[0].requested();
    EXPECT_NE(std::find(requested.begin(), requested.end(), "job-presets-supported"), requested.end());

    char* text = nullptr;
    int32_t length = 0;
    ASSERT_EQ(RQMM_getJobTemplateItem(&handle, 0, &text, &length, nullptr), 0);
    // The length includes the terminating null: the 43 characters expected here give 44.
    EXPECT_EQ(length, static_cast<int32_t>(std::strlen(text) + 1));
    EXPECT_EQ(Take(text), "print-color-mode=monochrome\nprint-quality=3");
    ASSERT_EQ(RQMM_getJobTemplateItem(&handle, 1, &text, &length, nullptr), 0);
    EXPECT_EQ(Take(text),
              "finishings=13\nsides=two-sided-short-edge\nmedia-col={media-size-name=iso_a4_210x297mm}");
    // Valid indexes run from 0 to count - 1, so with two templates both 2 and -1 are refused.
    EXPECT_EQ(RQMM_getJobTemplateItem(&handle, 2, &text, &length, nullptr), -15);
    EXPECT_EQ(RQMM_getJobTemplateItem(&handle, -1, &text, &length, nullptr), -15);
    EXPECT_EQ(Requests(), 1u);  // items come from the listing
}

TEST_F(BridgeTest, TemplateArrayStaysUntilTheNextListing) {
    ASSERT_EQ(Connect(), 0);
    JobTemplate* first = nullptr;
    int32_t count = 0;
    ASSERT_EQ(RQMM_getJobTemplates(&handle, &first, &count, nullptr), 0);
    char* text = nullptr;
    int32_t length = 0;
    ASSERT_EQ(RQMM_getJobTemplateItem(&handle, 1, &text, &length, nullptr), 0);
    Take(text);
    EXPECT_STREQ(first[1].Name, "Booklet");  // reading items leaves the array alone
    // A failed listing and even the end of the connection leave it in place.
    server.failExchanges = net::kTimeout;
    // The same pointer goes in again, so the reads after the disconnect also need the failed call
    // to leave it as it was.
    EXPECT_EQ(RQMM_getJobTemplates(&handle, &first, &count, nullptr), net::kTimeout);
    ASSERT_EQ(INIT_disconnectFromServer(&handle, nullptr), 0);
    EXPECT_STREQ(first[0].Name, "Draft mono");
    EXPECT_STREQ(first[1].Name, "Booklet");
    server.failExchanges = 0;
    ASSERT_EQ(Connect(), 0);
    Replace(printer, ipp::Attribute{"printer-config-change-time", {}});
    JobTemplate* second = nullptr;
    ASSERT_EQ(RQMM_getJobTemplates(&handle, &second, &count, nullptr), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(ModifiedTime(second[0]), 0u);  // no printer-config-change-time
}

// The modified time: printer-config-change-date-time (in UTC, its offset
// applied) when the printer gives it, else printer-config-change-time.
TEST_F(BridgeTest, TemplateTimeComesFromTheConfigChangeDateFirst) {
    // Minutes and seconds are fixed at 13:20, so hour 22 UTC on 14 November 2023 is exactly
    // 1700000000, the same value as the printer's change time.
    auto date = [](uint16_t year, uint8_t month, uint8_t day, uint8_t hour, char direction,
                   uint8_t utcHours) {
        ipp::Value value;
        value.tag = ipp::ValueTag::DateTime;
        value.dateTime = ipp::DateTime{year, month, day, hour, 13, 20, 0, direction, utcHours, 0};
        return ipp::Attribute{"printer-config-change-date-time", {value}};
    };
    struct Case {
        std::optional<ipp::Attribute> dateTime;
        uint64_t expected;
    };
    // An offset is subtracted east of UTC and added west of it: 00:13:20 at +2 and 17:13:20 at -5
    // both mean 22:13:20 on the 14th. The leap day row is the one whose result differs from the
    // change time, so it is what shows that the date is preferred.
    const std::vector<Case> cases = {
        {date(2023, 11, 14, 22, '+', 0), 1700000000u},
        {date(2023, 11, 15, 0, '+', 2), 1700000000u},   // two hours east of UTC
        {date(2023, 11, 14, 17, '-', 5), 1700000000u},  // five hours west
        {date(2024, 2, 29, 0, '+', 0), 1709165600u},    // a leap day
        {date(1969, 12, 31, 23, '+', 0), 1700000000u},  // before 1970: the change time instead
        {date(2023, 13, 1, 0, '+', 0), 1700000000u},    // no such month: the change time instead
        {std::nullopt, 1700000000u},                    // printer-config-change-time
    };
    ASSERT_EQ(Connect(), 0);
    // The rows share one connection, and the result has to follow the printer from row to row, so
    // a listing must not answer from an earlier one.
    for (const Case& c : cases) {
        if (c.dateTime) {
            Replace(printer, *c.dateTime);
        } else {
            // Clears the date the previous row has set, which this row would otherwise read.
            Replace(printer, ipp::Attribute{"printer-config-change-date-time", {}});
        }
        JobTemplate* templates = nullptr;
        int32_t count = 0;
        ASSERT_EQ(RQMM_getJobTemplates(&handle, &templates, &count, nullptr), 0);
        ASSERT_GT(count, 0);
        // A mismatch prints the row's index, computed from the address; that works because c
        // refers to the vector's own element.
        EXPECT_EQ(ModifiedTime(templates[0]), c.expected) << &c - cases.data();
    }
    const auto requested = server.requests.back().requested();
    EXPECT_NE(std::find(requested.begin(), requested.end(), "printer-config-change-date-time"),
              requested.end());
}

TEST_F(BridgeTest, ItemsBeforeAnyListingListFirst) {
    ASSERT_EQ(Connect(), 0);
    ClearRequests();
    char* text = nullptr;
    int32_t length = 0;
    // With nothing listed yet, the item call makes the listing itself, at the cost of one request.
    ASSERT_EQ(RQMM_getJobTemplateItem(&handle, 0, &text, &length, nullptr), 0);
    Take(text);
    EXPECT_EQ(Requests(), 1u);
}

TEST_F(BridgeTest, PrinterWithoutPresetsListsNone) {
    Replace(printer, ipp::Attribute{"job-presets-supported", {}});
    ASSERT_EQ(Connect(), 0);
    // Starts from a non-null pointer and a count of -1, so the checks prove that the call writes
    // null and 0 instead of leaving the outputs alone. The pointer is never dereferenced.
    JobTemplate* templates = reinterpret_cast<JobTemplate*>(&handle);
    int32_t count = -1;
    ASSERT_EQ(RQMM_getJobTemplates(&handle, &templates, &count, nullptr), 0);
    EXPECT_EQ(templates, nullptr);
    EXPECT_EQ(count, 0);
    char* text = nullptr;
    int32_t length = 0;
    EXPECT_EQ(RQMM_getJobTemplateItem(&handle, 0, &text, &length, nullptr), -15);
}

TEST_F(BridgeTest, JobTemplateFailuresAndBadArguments) {
    ASSERT_EQ(Connect(), 0);
    JobTemplate* templates = nullptr;
    int32_t count = 0;
    char* text = nullptr;
    int32_t length = 0;
    // A null output pointer gives -1 and a null handle -12, though the connection itself is up.
    EXPECT_EQ(RQMM_getJobTemplates(&handle, nullptr, &count, nullptr), -1);
    EXPECT_EQ(RQMM_getJobTemplates(&handle, &templates, nullptr, nullptr), -1);
    EXPECT_EQ(RQMM_getJobTemplates(nullptr, &templates, &count, nullptr), -12);
    EXPECT_EQ(RQMM_getJobTemplateItem(&handle, 0, nullptr, &length, nullptr), -1);
    EXPECT_EQ(RQMM_getJobTemplateItem(nullptr, 0, &text, &length, nullptr), -12);
    // A network error comes back unchanged. It is set last because it would also affect later
    // exchanges.
    server.failExchanges = net::kHostUnreachable;
    EXPECT_EQ(RQMM_getJobTemplates(&handle, &templates, &count, nullptr), net::kHostUnreachable);
}

}  // namespace
}  // namespace ippbridge::test
