// Printer model files: what a model serves, and clear refusals of bad files.
#include "src/model_file.h"

#include <gtest/gtest.h>

#include "test_files.h"

namespace corvanesim {
namespace {

using vezavodi::test::ExecutableFolder;
using vezavodi::test::Separator;

std::string SampleModel(const std::string& name) {
    return ExecutableFolder() + Separator() + "sample-models" + Separator() + name;
}

// The first value served for `key`, or "<absent>".
std::string First(const Printer& printer, const std::string& key) {
    const auto found = printer.attributes.find(key);
    if (found == printer.attributes.end()) return "<absent>";
    return found->second.values.empty() ? "<empty>" : found->second.values.front().value_or("<null>");
}

TEST(ModelFile, ProductionSampleDerivesTheAttributeKeys) {
    const auto loaded = LoadPrinterModelFile(SampleModel("production.json"));
    ASSERT_TRUE(loaded.server) << loaded.error;
    const Server& server = *loaded.server;
    EXPECT_EQ(server.addresses, (std::vector<std::string>{"localhost", "127.0.0.1"}));
    const Printer& p = server.printer;
    EXPECT_EQ(p.stateName, "production-color-9500");
    EXPECT_EQ(First(p, "vidInputNumOfTrays"), "4");
    EXPECT_EQ(First(p, "vidInput2Name"), "Tray 2");
    EXPECT_EQ(First(p, "vidInput3MaxCapacity"), "2000");
    EXPECT_EQ(First(p, "vidMedia4Name"), "SRA3 Heavy");
    EXPECT_EQ(First(p, "vidInput4MediaName"), "<absent>");
    EXPECT_EQ(First(p, "vidMarkerColorantNumOfColorants"), "5");
    EXPECT_EQ(First(p, "vidMarkerColorant5Value"), "Clear");
    EXPECT_EQ(First(p, "vidMarkerSupply4Level"), "20");
    EXPECT_EQ(First(p, "vidFinisherType"), "Booklet Finisher");
    EXPECT_EQ(p.attributes.at("vidFinisherOptions").values.size(), 4u);
    const auto& enable = p.attributes.at("MAIL_enable");
    EXPECT_EQ(enable.flags, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(p.localizationResult, 0);
    EXPECT_EQ(p.displayTexts.at("de").at("ColorMode"), "Farbmodus");
    EXPECT_EQ(p.displayTexts.at("de").at("Off"), "Aus");
    ASSERT_EQ(p.colorKeys.size(), 3u);
    EXPECT_EQ(p.colorKeys[2].options, (std::vector<std::string>{"Off", "Spot", "Flood"}));
    ASSERT_EQ(p.jobTemplates.size(), 3u);
    EXPECT_EQ(p.jobTemplates[1].modifiedTime, 0x100000005ULL);
    EXPECT_EQ(p.jobTemplateItems.size(), 3u);
}

TEST(ModelFile, MonoSampleHasOnlyTheOlderMediaKeyAndNoLocalizationOrMail) {
    const auto loaded = LoadPrinterModelFile(SampleModel("mono.json"));
    ASSERT_TRUE(loaded.server) << loaded.error;
    const Printer& p = loaded.server->printer;
    EXPECT_EQ(First(p, "vidInput1MediaName"), "Letter Plain");
    EXPECT_EQ(First(p, "vidMedia1Name"), "<absent>");
    EXPECT_EQ(First(p, "vidFinisherOptions"), "<absent>");
    EXPECT_EQ(First(p, "MAIL_capable"), "NO");
    EXPECT_EQ(First(p, "MAIL_enable"), "<absent>");
    EXPECT_EQ(p.localizationResult, -37);
    EXPECT_TRUE(p.colorKeys.empty());
}

constexpr const char* kMinimal =
    R"({"addresses": ["a"], "deviceNames": ["D"], "trays": [], "colorants": []})";

TEST(ModelFile, MinimalModelDefaultsAndRawAttributes) {
    const auto loaded = ParsePrinterModel(
        R"({"addresses": ["a"], "deviceNames": ["D"], "trays": [], "colorants": [],
            "attributes": {"vidCustom": [{"value": "x", "flags": 3}, "y"], "vidInputNumOfTrays": "7"}})",
        "from file");
    ASSERT_TRUE(loaded.server) << loaded.error;
    const Printer& p = loaded.server->printer;
    EXPECT_EQ(p.stateName, "from_file");
    EXPECT_EQ(p.localizationResult, -37);            // no localization section: none offered
    EXPECT_EQ(First(p, "vidInputNumOfTrays"), "7");  // raw attributes win
    EXPECT_EQ(p.attributes.at("vidCustom").flags, (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(First(p, "vidPrinterFeatureSorter"), "<absent>");
    ASSERT_TRUE(ParsePrinterModel(kMinimal, "m").server);
}

struct BadModel {
    const char* name;
    std::string json;
    const char* error;  // expected part of the message
};

std::string WithMember(const std::string& member) {
    return std::string(kMinimal).insert(1, member + ", ");
}

class ModelFileRefuses : public testing::TestWithParam<BadModel> {};

TEST_P(ModelFileRefuses, WithAClearMessage) {
    const auto loaded = ParsePrinterModel(GetParam().json, "bad");
    EXPECT_FALSE(loaded.server);
    EXPECT_NE(loaded.error.find(GetParam().error), std::string::npos) << loaded.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModelFileRefuses,
    testing::Values(
        BadModel{"NotJson", "{\"addresses\": [", "not valid JSON"},
        BadModel{"NotAnObject", "[1, 2]", "model: must be an object"},
        BadModel{"NoAddresses", R"({"deviceNames": ["D"], "trays": [], "colorants": []})",
                 "missing \"addresses\""},
        BadModel{"EmptyDeviceList",
                 R"({"addresses": ["a"], "deviceNames": [], "trays": [], "colorants": []})",
                 "deviceNames: must list at least one entry"},
        BadModel{"TrayWithoutMediaType",
                 R"({"addresses": ["a"], "deviceNames": ["D"], "colorants": [],
                     "trays": [{"name": "T", "currentLevel": 1, "maxCapacity": 2, "mediaName": "M"}]})",
                 "trays[0]: missing \"mediaType\""},
        BadModel{"LevelAsText",
                 R"({"addresses": ["a"], "deviceNames": ["D"], "trays": [],
                     "colorants": [{"value": "K", "level": "10", "maxCapacity": 100}]})",
                 "colorants[0].level: must be an integer"},
        BadModel{"LevelOutOfRange",
                 R"({"addresses": ["a"], "deviceNames": ["D"], "trays": [],
                     "colorants": [{"value": "K", "level": 4294967296, "maxCapacity": 100}]})",
                 "colorants[0].level: out of range"},
        BadModel{"MisspeltMember", WithMember(R"("feature": {})"), "unknown member \"feature\""},
        BadModel{"OtherMediaKey", WithMember(R"("mediaNameKey": "vidFoo%d")"), "mediaNameKey: must be"},
        BadModel{"SelectedNotAnOption",
                 WithMember(R"("colorDefaults": [{"key": "K", "options": ["A"], "selected": "B"}])"),
                 "colorDefaults[0].selected: \"B\" is not one of the options"},
        BadModel{"KeyTwice", WithMember(R"("colorDefaults": [{"key": "K", "options": ["A"], "selected": "A"},
                                                 {"key": "K", "options": ["A"], "selected": "A"}])"),
                 "appears twice"},
        BadModel{"KeyTooLong",
                 WithMember(R"("colorDefaults": [{"key": ")" + std::string(256, 'k') +
                            R"(", "options": ["A"], "selected": "A"}])"),
                 "colorDefaults[0].key: longer than 255 bytes"},
        BadModel{"ItemTooLong", WithMember(R"("jobTemplateItems": [")" + std::string(1024, 'i') + R"("])"),
                 "jobTemplateItems[0]: longer than 1023 bytes"},
        BadModel{"NegativeTime", WithMember(R"("jobTemplates": [{"name": "T", "modifiedTime": -1}])"),
                 "jobTemplates[0].modifiedTime: must be an integer from 0"},
        BadModel{"NulInText", WithMember(R"("finisherOptions": ["a\u0000b"])"), "must not contain NUL"}),
    [](const testing::TestParamInfo<BadModel>& param) { return std::string(param.param.name); });

TEST(ModelFile, UnreadableFileIsNamed) {
    const auto loaded = LoadPrinterModelFile("no-such-folder/none.json");
    EXPECT_FALSE(loaded.server);
    EXPECT_NE(loaded.error.find("no-such-folder/none.json: cannot be read"), std::string::npos)
        << loaded.error;
}

TEST(ModelFile, StateNamesAreSafeFileNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"production-color_9.5", "production-color_9.5"},
        {"../../etc/passwd", ".._.._etc_passwd"},
        {"a\\b:c", "a_b_c"},
        {"", "printer"},
        {"..", "printer"},
    };
    for (const auto& [id, expected] : cases) EXPECT_EQ(SafeStateName(id), expected) << id;
}

}  // namespace
}  // namespace corvanesim
