// The color-key walk every library answers CLDF_* with: the end of the keys
// is 2, the end of a key's options 3, and what it hands out comes back
// through the library's registry.
#include "library_kit/color_cursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane::kit {
namespace {

// Walks a small set of color keys through ColorNavigator and checks the code each step answers.
// The fixture joins three keys, a cursor and a navigator, and its helpers read the current key and
// drain its options. Strings from GetNextValue and GetDefaultValue belong to the HandedOut()
// registry, so the tests copy or compare them and then release them. The last two tests do without
// the fixture: one has no keys at all, the other checks how a name is cut to its buffer.
struct Key {
    std::string name;
    std::vector<std::string> options;
    std::string selected;
};

// Also the answer for a key name that is not in the list, just as kEndOfOptions also answers an
// option its key does not have.
constexpr int32_t kEndOfKeys = 2;
constexpr int32_t kEndOfOptions = 3;

class ColorCursorTest : public ::testing::Test {
protected:
    // Runs after each fixture test, so one that takes a string and does not release it fails here.
    void TearDown() override { EXPECT_EQ(HandedOut().LiveCount(), 0u); }

    std::string CurrentKey() {
        // Left unset on purpose of speed or not, it is read only when the call answers 0.
        char buffer[kCorvaneKeyBufferSize];
        return navigator.GetCurrentKey(buffer) == 0 ? buffer : "(none)";
    }

    // Every option left of the current key, then the code that ended them.
    std::pair<std::vector<std::string>, int32_t> RemainingOptions() {
        std::vector<std::string> options;
        int32_t result = 0;
        char* value = nullptr;
        // The limit of 10 ends the loop if the end code never comes; the result is then 0 and the
        // comparison with kEndOfOptions fails instead of the test hanging.
        while ((result = navigator.GetNextValue(&value)) == 0 && options.size() < 10) {
            // Copies the text before the release below gives the memory back.
            options.emplace_back(value);
            HandedOut().Release(value);
        }
        return {options, result};
    }

    // Two, no and one option: the walk meets an ordinary key, an empty one and a last one.
    std::vector<Key> keys = {{"ColorMode", {"Color", "Grayscale"}, "Color"},
                             {"Rendering", {}, ""},
                             {"Screening", {"Fine"}, "Fine"}};
    ColorCursor cursor;
    // Built from keys and cursor, so it must stay declared after them.
    ColorNavigator<Key> navigator{keys, cursor};
};

using Options = std::pair<std::vector<std::string>, int32_t>;

TEST_F(ColorCursorTest, WalksEveryKeyAndItsOptionsToTheirEnds) {
    EXPECT_EQ(CurrentKey(), "ColorMode") << "the first key is current from the start";
    EXPECT_EQ(RemainingOptions(), Options({"Color", "Grayscale"}, kEndOfOptions));
    EXPECT_EQ(RemainingOptions(), Options({}, kEndOfOptions)) << "the end stays the end";

    ASSERT_EQ(navigator.SetNextKey(), 0);
    EXPECT_EQ(CurrentKey(), "Rendering");
    EXPECT_EQ(RemainingOptions(), Options({}, kEndOfOptions)) << "a key without options";
    ASSERT_EQ(navigator.SetNextKey(), 0);
    EXPECT_EQ(RemainingOptions(), Options({"Fine"}, kEndOfOptions));
    EXPECT_EQ(navigator.SetNextKey(), kEndOfKeys);
    EXPECT_EQ(CurrentKey(), "Screening") << "past the last key the last stays current";

    // ColorMode was read to its end above, so getting both options again shows that the position
    // starts over.
    ASSERT_EQ(navigator.SetCurrentKey("ColorMode"), 0);
    EXPECT_EQ(RemainingOptions(), Options({"Color", "Grayscale"}, kEndOfOptions))
        << "making a key current reads its options from the first";
}

TEST_F(ColorCursorTest, RefusesMissingAndUnknownArguments) {
    char* value = nullptr;
    struct Case {
        const char* what;
        int32_t result;
        int32_t expected;
    };
    // The calls run in row order while the array is built, and the loop below only compares.
    // "colormode" is refused because names match by case, and "Fine" because it belongs to
    // Screening, not ColorMode.
    const Case cases[] = {
        {"null key", navigator.SetCurrentKey(nullptr), 4},
        {"unknown key", navigator.SetCurrentKey("colormode"), kEndOfKeys},
        {"null key buffer", navigator.GetCurrentKey(nullptr), 4},
        {"null value", navigator.GetNextValue(nullptr), 5},
        {"default of a null key", navigator.GetDefaultValue(nullptr, &value), 4},
        {"default without a value", navigator.GetDefaultValue("ColorMode", nullptr), 5},
        {"select on an unknown key", navigator.SetDefaultValue("Nope", "Color"), kEndOfKeys},
        {"select a null option", navigator.SetDefaultValue("ColorMode", nullptr), 5},
        {"select no option of the key", navigator.SetDefaultValue("ColorMode", "Fine"), kEndOfOptions},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(keys[0].selected, "Color");
}

TEST_F(ColorCursorTest, SelectingAnOptionTellsWhetherItChanged) {
    // Starts as true so that the first call has to write false itself.
    bool changed = true;
    EXPECT_EQ(navigator.SetDefaultValue("ColorMode", "Color", &changed), 0);
    EXPECT_FALSE(changed) << "already selected";
    EXPECT_EQ(navigator.SetDefaultValue("ColorMode", "Grayscale", &changed), 0);
    EXPECT_TRUE(changed);

    char* value = nullptr;
    ASSERT_EQ(navigator.GetDefaultValue("ColorMode", &value), 0);
    EXPECT_STREQ(value, "Grayscale");
    HandedOut().Release(value);
}

TEST(ColorCursorWithoutKeys, EveryStepAnswersTheEndOfTheKeys) {
    std::vector<Key> none;
    ColorCursor cursor;
    ColorNavigator<Key> navigator(none, cursor);
    // Filled beforehand so that a write on the failing call would show.
    char buffer[kCorvaneKeyBufferSize] = "untouched";
    char* value = nullptr;
    EXPECT_EQ(navigator.GetCurrentKey(buffer), kEndOfKeys);
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_EQ(navigator.GetNextValue(&value), kEndOfKeys);
    EXPECT_EQ(navigator.SetNextKey(), kEndOfKeys);
    EXPECT_EQ(value, nullptr);
}

TEST(ColorKeyName, IsCutToTheKeyBufferWithItsTerminator) {
    // Takes no characters, the longest name that fits, the first that loses a character, and one
    // far too long.
    for (const std::size_t length : {std::size_t{0}, std::size_t{kCorvaneKeyBufferSize - 1},
                                     std::size_t{kCorvaneKeyBufferSize}, std::size_t{1000}}) {
        SCOPED_TRACE(length);
        // The 16 extra marks lie behind the real buffer size and must survive the copy.
        std::vector<char> buffer(kCorvaneKeyBufferSize + 16, '#');
        CopyKeyName(std::string(length, 'k'), buffer.data());
        const std::size_t kept = std::min(length, std::size_t{kCorvaneKeyBufferSize - 1});
        EXPECT_EQ(std::string(buffer.data()), std::string(kept, 'k'));
        EXPECT_EQ(std::string(buffer.begin() + kCorvaneKeyBufferSize, buffer.end()), std::string(16, '#'))
            << "nothing written past the buffer";
    }
}

}  // namespace
}  // namespace corvane::kit
