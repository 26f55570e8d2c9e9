// A printer shape through VEZAVODI's exports: the printer of that shape that
// the shapes' fixture started (printer_shapes.sh writes the addresses to
// $PRINTER_SHAPES_ENV), checked against printers/<shape>.json, the report the
// tool's row of the shape expects: every value answered, and every value the
// printer does not report failing alone with its own result.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "simulator_folder.h"
#include "vezavodi.h"
#include "vezavodi_results.h"

namespace vezavodi::test {
namespace {

using Json = nlohmann::json;
using TextQuery = int32_t(VEZAVODI_CALL*)(VEZAVODI_HANDLE*, char*, int32_t);

// The tool's feature names, each with its export.
const std::map<std::string, TextQuery> kFeatureExports = {
    {"sorter", Attribute_GetSorter},
    {"duplex", Attribute_GetDuplex},
    {"lowerTray", Attribute_GetLowerTray},
    {"fax", Attribute_GetFax},
    {"finisher", Attribute_GetFinisher},
    {"faceDownUnit", Attribute_GetFaceDownUnit},
    {"finisherType", Attribute_GetFinisherType},
    {"finisherOption", Attribute_GetFinisherOption},
    {"mfpOption", Attribute_GetMFPOption},
};

std::string ResultName(int32_t result) {
    const char* name = VezAvodi_ResultName(result);
    return name != nullptr ? name : std::to_string(result);
}

// What a member of `expected` should read as: its value, or the result its
// "unread" entry names.
std::string Expected(const Json& expected, const std::string& member) {
    if (!expected.at(member).is_null()) {
        const Json& value = expected.at(member);
        return value.is_string() ? value.get<std::string>() : value.dump();
    }
    return "error " + expected.at("unread").at(member).at("result").get<std::string>();
}

// A term the tool shows in words and keeps as a keyword (a media type, a
// colorant): the exports hand out the IPP bridge's word, the tool's `display`
// member.
std::string ExpectedWord(const Json& expected, const std::string& member, const std::string& wordMember) {
    if (expected.at(member).is_null()) return Expected(expected, member);
    return expected.at(wordMember).get<std::string>();
}

template <typename Value>
std::string Read(int32_t result, const Value& value) {
    if (result != QUERY_RESULT_OK) return "error " + ResultName(result);
    if constexpr (std::is_same_v<Value, int32_t>) {
        return std::to_string(value);
    } else {
        return value.data();
    }
}

class PrinterShape : public ::testing::Test {
public:
    PrinterShape(std::string uri, std::string expectedFile)
        : uri_(std::move(uri)), expectedFile_(std::move(expectedFile)) {}

    void TestBody() override {
        std::ifstream file(expectedFile_);
        ASSERT_TRUE(file) << expectedFile_;
        const Json expected = Json::parse(file);
        ASSERT_EQ(VezAvodi_Initialize(&handle_, folder_.ppdPath().c_str()), QUERY_RESULT_OK);
        ASSERT_EQ(VezAvodi_Connect(&handle_, uri_.c_str(), nullptr), QUERY_RESULT_OK) << uri_;
        ASSERT_EQ(Attribute_OpenSession(&handle_, "en", "Cp1252"), QUERY_RESULT_OK);
        CheckTrays(expected);
        CheckColorants(expected);
        CheckFeatures(expected.at("features"));
        EXPECT_EQ(Attribute_CloseSession(&handle_), QUERY_RESULT_OK);
        EXPECT_EQ(VezAvodi_Disconnect(&handle_), QUERY_RESULT_OK);
    }
    void TearDown() override { VezAvodi_Terminate(&handle_); }

private:
    // A list's count, or the failure the report names for the whole list.
    void CheckCount(const Json& expected, const char* list,
                    int32_t(VEZAVODI_CALL* query)(VEZAVODI_HANDLE*, int32_t*)) {
        int32_t count = 0;
        const int32_t result = query(&handle_, &count);
        if (expected.at(list).is_null()) {
            EXPECT_EQ("error " + ResultName(result), Expected(expected, list)) << list;
        } else {
            EXPECT_EQ(Read(result, count), std::to_string(expected.at(list).size())) << list;
        }
    }

    // Each part on its own: a part the printer does not report fails alone.
    void CheckTrays(const Json& expected) {
        CheckCount(expected, "trays", Attribute_GetNumTrays);
        if (expected.at("trays").is_null()) return;
        for (const Json& tray : expected.at("trays")) {
            int32_t index = tray.at("index").get<int32_t>();
            const std::string where = "tray " + std::to_string(index);
            std::array<char, VEZAVODI_NAME_SIZE> name{}, type{}, media{};
            std::array<char, VEZAVODI_PAGE_SIZE_SIZE> pageSize{};
            int32_t level = 0, capacity = 0;
            auto ask = [&](char* n, int32_t* l, int32_t* c, char* p, char* t, char* m) {
                return Attribute_GetIndexedTrays(&handle_, &index, n, l, c, p, t, m);
            };
            EXPECT_EQ(Read(ask(name.data(), nullptr, nullptr, nullptr, nullptr, nullptr), name),
                      Expected(tray, "name"))
                << where;
            EXPECT_EQ(Read(ask(nullptr, &level, nullptr, nullptr, nullptr, nullptr), level),
                      Expected(tray, "currentLevel"))
                << where;
            EXPECT_EQ(Read(ask(nullptr, nullptr, &capacity, nullptr, nullptr, nullptr), capacity),
                      Expected(tray, "maxCapacity"))
                << where;
            EXPECT_EQ(Read(ask(nullptr, nullptr, nullptr, nullptr, type.data(), nullptr), type),
                      ExpectedWord(tray, "mediaType", "mediaTypeDisplay"))
                << where;
            const int32_t mediaResult =
                ask(nullptr, nullptr, nullptr, pageSize.data(), nullptr, media.data());
            EXPECT_EQ(Read(mediaResult, media), Expected(tray, "mediaName")) << where;
            if (mediaResult == QUERY_RESULT_OK) {
                EXPECT_EQ(Read(mediaResult, pageSize), Expected(tray, "pageSize")) << where;
            }
        }
    }

    void CheckColorants(const Json& expected) {
        CheckCount(expected, "colorants", Attribute_GetNumColors);
        if (expected.at("colorants").is_null()) return;
        for (const Json& colorant : expected.at("colorants")) {
            int32_t index = colorant.at("index").get<int32_t>();
            const std::string where = "colorant " + std::to_string(index);
            std::array<char, VEZAVODI_NAME_SIZE> name{};
            int32_t level = 0, capacity = 0;
            EXPECT_EQ(Read(Attribute_GetIndexedColors(&handle_, &index, name.data(), nullptr, nullptr), name),
                      ExpectedWord(colorant, "name", "display"))
                << where;
            EXPECT_EQ(Read(Attribute_GetIndexedColors(&handle_, &index, nullptr, &level, nullptr), level),
                      Expected(colorant, "level"))
                << where;
            EXPECT_EQ(
                Read(Attribute_GetIndexedColors(&handle_, &index, nullptr, nullptr, &capacity), capacity),
                Expected(colorant, "maxCapacity"))
                << where;
        }
    }

    void CheckFeatures(const Json& features) {
        for (const auto& [feature, query] : kFeatureExports) {
            std::array<char, VEZAVODI_FEATURE_SIZE> value{};
            EXPECT_EQ(Read(query(&handle_, value.data(), 0), value), Expected(features, feature)) << feature;
        }
        int32_t enabled = -1;
        EXPECT_EQ(Misc_GetEMail_Notification(&handle_, &enabled), QUERY_RESULT_OK);
        EXPECT_EQ(enabled != 0, features.at("emailNotification").get<std::string>() == "Yes");
    }

    std::string uri_;
    std::string expectedFile_;
    // Named as the bundled IPP sample's PPD: VEZAVODI reads the page sizes of
    // ipp-bridge.pge beside itself, as for the tool.
    SimulatorFolder folder_{"ipp-bridge", IPPBRIDGE_LIBRARY_NAME};
    VEZAVODI_HANDLE handle_ = nullptr;
};

constexpr int kSkipped = 77;

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The test of `shape` (its SHAPE_<NAME>=<uri> line of the fixture's env
// file); 1 when the fixture ran without it, 77 when it did not run.
int RegisterShape(const std::string& shape) {
    const char* envFile = std::getenv("PRINTER_SHAPES_ENV");
    const char* expectedFolder = std::getenv("PRINTER_SHAPES_EXPECTED");
    std::ifstream env(envFile != nullptr ? envFile : "");
    if (!env || expectedFolder == nullptr) return kSkipped;
    bool running = false;
    std::string uri;
    for (std::string line; std::getline(env, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        if (line == "PRINTER_SHAPES=running") running = true;
        if (line.rfind("SHAPE_", 0) == 0 && Lower(line.substr(6, equals - 6)) == shape)
            uri = line.substr(equals + 1);
    }
    if (!running) return kSkipped;
    if (uri.empty()) return 1;
    const std::string expected = std::string(expectedFolder) + "/" + shape + ".json";
    ::testing::RegisterTest("PrinterShapes", shape.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                            [=]() -> ::testing::Test* { return new PrinterShape(uri, expected); });
    return 0;
}

}  // namespace
}  // namespace vezavodi::test

// printer_shapes_tests SHAPE: the one shape's test.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: printer_shapes_tests SHAPE\n");
        return 2;
    }
    const int registered = vezavodi::test::RegisterShape(argv[1]);
    if (registered == vezavodi::test::kSkipped) {
        std::printf("printer shapes skipped: their fixture did not run\n");
        return 0;
    }
    if (registered != 0) {
        std::fprintf(stderr, "no printer of shape %s is running\n", argv[1]);
        return 1;
    }
    return RUN_ALL_TESTS();
}
