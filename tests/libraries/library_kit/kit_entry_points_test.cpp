// The entry points the kit defines for a library: corvane_free over the
// library's registry, and the unserved ones answering -100 unless the library
// answers first (the simulator's scripts).
#include "library_kit/kit_entry_points.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "corvane/library_exports.h"
#include "library_kit/handed_out_memory.h"

namespace {

struct SeenCall {
    std::string entryPoint;
    std::size_t arguments;
};
std::vector<SeenCall> seen;
std::optional<int32_t> answer;

}  // namespace

// This test is the library here.
std::optional<int32_t> corvane::kit::BeforeKitAnswers(const char* entryPoint,
                                                      std::initializer_list<CallArgument> arguments) {
    seen.push_back({entryPoint, arguments.size()});
    return answer;
}

namespace corvane::kit {
namespace {

class KitEntryPoints : public ::testing::Test {
protected:
    void SetUp() override {
        seen.clear();
        answer.reset();
        HandedOut().ForgetFreeErrors();
    }
};

TEST_F(KitEntryPoints, FreeTakesBackOnlyWhatTheLibraryHandedOut) {
    char* text = HandedOut().String("name");
    char local = 0;
    EXPECT_EQ(corvane_free(nullptr), 0);
    EXPECT_EQ(corvane_free(text), 0);
    EXPECT_EQ(corvane_free(text), -1) << "twice";
    EXPECT_EQ(corvane_free(&local), -1) << "never handed out";
    EXPECT_EQ(HandedOut().FreeErrors(), 2);
    EXPECT_EQ(HandedOut().LiveCount(), 0u);
    ASSERT_EQ(seen.size(), 4u) << "the library sees every call";
    EXPECT_EQ(seen[1].entryPoint, "corvane_free");
}

TEST_F(KitEntryPoints, FreeReleasesWhateverTheLibraryAnswers) {
    answer = -12;
    char* text = HandedOut().String("name");
    EXPECT_EQ(corvane_free(text), 0);
    EXPECT_EQ(HandedOut().LiveCount(), 0u);
}

TEST_F(KitEntryPoints, UnservedEntryPointsAnswerNotAvailableUnlessTheLibraryAnswers) {
    char* text = nullptr;
    char** list = nullptr;
    int32_t count = 0;
    int32_t major = 0;
    int32_t minor = 0;
    ColorHandle color{};
    EXPECT_EQ(L10N_getString(nullptr, "key", &text, nullptr), -100);
    EXPECT_EQ(ATTR_getAttributeKeys(nullptr, "printer", nullptr, &list, &count, nullptr), -100);
    EXPECT_EQ(ATTR_query_api_version(&major, &minor), -100);
    EXPECT_EQ(CLDF_setDefaultValue(&color, "x", nullptr), -100);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[1].entryPoint, "ATTR_getAttributeKeys");
    EXPECT_EQ(seen[1].arguments, 6u) << "every argument is shown to the library";

    answer = -12;
    EXPECT_EQ(L10N_openSession(nullptr, "en", nullptr, nullptr), -12);
    EXPECT_EQ(CLDF_getDefaultValue(&color, &text, nullptr), -12);
    EXPECT_EQ(text, nullptr);
}

}  // namespace
}  // namespace corvane::kit
