// Lifetimes of what a library hands out and never gets back: value lists
// stay readable until their session asks the same key again (or closes), and
// template arrays until the next listing through the same server handle.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "library_kit/served_list.h"
#include "library_kit/template_listings.h"

namespace corvane::kit {
namespace {

std::vector<std::string> Read(char** values, std::size_t count) {
    std::vector<std::string> read;
    for (std::size_t i = 0; i < count; ++i) read.emplace_back(values[i] ? values[i] : "(null)");
    return read;
}

TEST(ServedLists, ListStaysReadableWhileOtherKeysAndSessionsAreServed) {
    ServedLists session;
    ServedLists otherSession;
    // Short texts live inside their string objects: they must not move either.
    ServedList& trays = session.Keep(ServedList("trays", std::vector<std::string>{"T1", "T2"}, 1));
    char** values = trays.Values();
    int32_t* flags = trays.Flags();

    for (int i = 0; i < 100; ++i)
        session.Keep(ServedList("key" + std::to_string(i), std::vector<std::string>{"x"}, 1));
    otherSession.Keep(ServedList("trays", std::vector<std::string>{"other"}, 2));

    EXPECT_EQ(Read(values, 2), (std::vector<std::string>{"T1", "T2"}));
    EXPECT_EQ(flags[0], 1);
    EXPECT_EQ(flags[1], 1);
}

TEST(ServedLists, AskingTheSameKeyAgainServesTheNewList) {
    ServedLists session;
    session.Keep(ServedList("media", std::vector<std::string>{"A4", "A3", "Letter"}, 1));
    ServedList& again = session.Keep(ServedList("media", std::vector<std::string>{"B5"}, 1));
    EXPECT_EQ(again.Size(), 1u);
    EXPECT_EQ(Read(again.Values(), again.Size()), (std::vector<std::string>{"B5"}));
}

TEST(ServedLists, KeepsNullEntriesAndFlagsAsGiven) {
    ServedLists session;
    ServedList& list = session.Keep(ServedList("k", {std::string("a"), std::nullopt, std::string()}, {7, 8}));
    ASSERT_EQ(list.Size(), 3u);
    EXPECT_EQ(Read(list.Values(), 3), (std::vector<std::string>{"a", "(null)", ""}));
    EXPECT_EQ(list.Flags()[1], 8);

    ServedList& empty = session.Keep(ServedList("none", std::vector<std::string>{}, 1));
    EXPECT_EQ(empty.Values(), nullptr);
    EXPECT_EQ(empty.Flags(), nullptr);
}

JobTemplate Record(const char* name) {
    JobTemplate record{};
    std::snprintf(record.Name, sizeof record.Name, "%s", name);
    return record;
}

TEST(TemplateListings, ListingStaysUntilTheSameHandleListsAgain) {
    TemplateListings listings;
    CorvaneServerHandle first{};
    CorvaneServerHandle second{};
    const JobTemplate* listed = listings.Keep(&first, {Record("Proof"), Record("Final")});
    ASSERT_NE(listed, nullptr);

    listings.Keep(&second, {Record("Other")});
    listings.Keep(&second, {});
    EXPECT_STREQ(listed[0].Name, "Proof") << "another handle's listings leave this one alone";
    EXPECT_STREQ(listed[1].Name, "Final");

    const JobTemplate* relisted = listings.Keep(&first, {Record("Only")});
    ASSERT_NE(relisted, nullptr);
    EXPECT_STREQ(relisted[0].Name, "Only");
    EXPECT_EQ(listings.Keep(&first, {}), nullptr) << "no records: a null array";
}

TEST(TemplateListings, RecordHoldsTheNameCutToItsFieldAndTheTimeLittleEndian) {
    const JobTemplate record = TemplateRecord(std::string(100, 'n'), 0x0102'0304'0506'0708ULL);
    EXPECT_EQ(std::string(record.Name), std::string(kJobTemplateNameSize - 1, 'n'));
    const unsigned char time[8] = {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01};
    EXPECT_EQ(std::memcmp(record.ModifiedTime, time, sizeof time), 0);
    EXPECT_STREQ(TemplateRecord("Proof", 0).Name, "Proof");
}

}  // namespace
}  // namespace corvane::kit
