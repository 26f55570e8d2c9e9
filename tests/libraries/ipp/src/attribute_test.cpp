// ATTR_* against the canned printer: the mapping table key by key, missing
// attributes, request counts and value ownership.
#include <algorithm>

#include "bridge_fixture.h"
#include "corvane/attribute_keys.h"
#include "src/attribute_map.h"

namespace ippbridge::test {
namespace {

using ipp::Operation;
using Expected = std::vector<std::string>;
namespace keys = corvane::keys;

class AttributeTest : public BridgeTest {
protected:
    // The session opened right after the connect answers from the connect's
    // Get-Printer-Attributes, which Requests() then counts as the session's
    // (the connect's CUPS-Get-Printers probe is left out).
    void Open() {
        ClearRequests();
        ASSERT_EQ(Connect(), 0);
        auto& requests = server.requests;
        requests.erase(std::remove_if(requests.begin(), requests.end(),
                                      [](const RecordedRequest& request) {
                                          return request.operation() ==
                                                 static_cast<uint16_t>(Operation::CupsGetPrinters);
                                      }),
                       requests.end());
        ASSERT_EQ(ATTR_openSession(&handle, &attribute, nullptr), 0);
    }
    void TearDown() override {
        ATTR_closeSession(&attribute, nullptr);
        BridgeTest::TearDown();
    }
    // One answer as text: its single value, the count of several, or the error.
    std::string Answer(const std::string& key) {
        int32_t result = 0;
        const auto values = Values(attribute, key.c_str(), &result);
        if (result != 0) return "error " + std::to_string(result);
        return values.size() == 1 ? values.front() : "values: " + std::to_string(values.size());
    }
    AttributeHandle attribute{};
};

struct Row {
    const char* key;
    Expected values;
};

// What the canned printer (fake_transport.cpp) answers, key by key.
const std::vector<Row> kCannedPrinter = {
    {"vidInputNumOfTrays", {"3"}},  // main, tray-2, by-pass-tray: "auto" is no tray
    {"vidInput1Name", {"main"}},
    {"vidInput1CurrentLevel", {"125"}},
    {"vidInput1MaxCapacity", {"250"}},
    {"vidMedia1Name", {"iso_a4_210x297mm"}},
    {"vidInput1MediaName", {"iso_a4_210x297mm"}},
    {"vidInput1MediaType", {"Plain"}},
    {"vidInput2Name", {"tray-2"}},
    {"vidInput2CurrentLevel", {"-2"}},  // level=-2: unknown, passed on
    {"vidInput2MaxCapacity", {"500"}},
    {"vidMedia2Name", {"na_letter_8.5x11in"}},  // from media-size 21590 x 27940
    {"vidInput2MediaType", {"Coated"}},
    {"vidInput3Name", {"by-pass-tray"}},
    {"vidInput3CurrentLevel", {"-3"}},  // level=-3: some remaining, passed on
    {"vidInput3MaxCapacity", {"1"}},
    {"vidMedia3Name", {""}},  // no ready media in the by-pass tray: empty, not a failure
    {"vidInput3MediaType", {""}},
    {"vidMarkerColorantNumOfColorants", {"4"}},  // the waste toner box is no colorant
    {"vidMarkerColorant1Value", {"Cyan"}},
    {"vidMarkerColorant2Value", {"Magenta"}},
    {"vidMarkerColorant3Value", {"Yellow"}},
    {"vidMarkerColorant4Value", {"Black"}},
    {"vidMarkerSupply1Level", {"70"}},
    {"vidMarkerSupply2Level", {"55"}},
    {"vidMarkerSupply3Level", {"90"}},
    {"vidMarkerSupply4Level", {"-2"}},  // -2: unknown, passed on
    {"vidMarkerSupply1MaxCapacity", {"100"}},
    {"vidMarkerSupply4MaxCapacity", {"100"}},
    {"vidPrinterFeatureSorter", {"Yes"}},
    {"vidPrinterFeatureDuplex", {"Yes"}},
    {"vidPrinterFeatureLowerTray", {"Yes"}},
    {"vidPrinterFeatureFax", {"No"}},
    {"vidPrinterFeatureFinisher", {"Yes"}},
    {"vidPrinterFeatureFaceDownUnit", {"Yes"}},
    {"vidFinisherType", {"Booklet"}},
    {"vidFinisherOptions", {"Staple", "Punch", "Booklet"}},  // the second is the MFP option
    {"MAIL_capable", {"YES"}},
    {"MAIL_enable", {"YES"}},
    {"printer-make-and-model", {"Example Office Color 5000"}},  // an IPP name outside the vocabulary
};

TEST_F(AttributeTest, MappingTableAnswersTheCannedPrinter) {
    Open();
    for (const Row& row : kCannedPrinter) {
        int32_t result = -999;
        std::vector<int32_t> flags;
        EXPECT_EQ(Values(attribute, row.key, &result, &flags), row.values) << row.key;
        EXPECT_EQ(result, 0) << row.key;
        EXPECT_EQ(flags, std::vector<int32_t>(row.values.size(), 0x1)) << row.key;
    }
}

TEST_F(AttributeTest, EveryVocabularyKeyIsCoveredByTheCannedRows) {
    for (const auto& mapping : MappingRows()) {
        const std::string& pattern = mapping.key;
        std::string key = pattern;
        if (const auto mark = key.find("%d"); mark != std::string::npos) key.replace(mark, 2, "1");
        const bool covered = std::any_of(kCannedPrinter.begin(), kCannedPrinter.end(),
                                         [&](const Row& row) { return key == row.key; });
        EXPECT_TRUE(covered) << pattern;
    }
}

TEST_F(AttributeTest, KeysBeyondTheListsOrOutsideTheVocabularyAreNotFound) {
    Open();
    for (const char* key :
         {"vidInput0Name", "vidInput4Name", "vidInput01Name", "vidInputName", "vidInput-1Name",
          "vidMedia4Name", "vidInput4MediaType", "vidMedia0Name", "vidMarkerColorant5Value",
          "vidMarkerSupply0Level", "vidInput99999999Name", "vidinputnumoftrays", "noSuchKey", ""}) {
        int32_t result = 0;
        Values(attribute, key, &result);
        EXPECT_EQ(result, -18) << key;
    }
}

TEST_F(AttributeTest, MissingAttributesAnswerKeyNotFound) {
    for (const char* name : {"printer-input-tray", "media-col-ready", "marker-names", "marker-colors",
                             "marker-levels", "sides-supported", "finishings-supported",
                             "output-bin-supported", "ipp-features-supported", "notify-schemes-supported"}) {
        Replace(printer, ipp::Attribute{name, {}});
    }
    Open();
    for (const char* key : {"vidInputNumOfTrays",
                            "vidInput1Name",
                            "vidInput1CurrentLevel",
                            "vidInput1MaxCapacity",
                            "vidMedia1Name",
                            "vidInput1MediaName",
                            "vidInput1MediaType",
                            "vidMarkerColorantNumOfColorants",
                            "vidMarkerColorant1Value",
                            "vidMarkerSupply1Level",
                            "vidMarkerSupply1MaxCapacity",
                            "vidPrinterFeatureSorter",
                            "vidPrinterFeatureDuplex",
                            "vidPrinterFeatureLowerTray",
                            "vidPrinterFeatureFax",
                            "vidPrinterFeatureFinisher",
                            "vidPrinterFeatureFaceDownUnit",
                            "vidFinisherType",
                            "vidFinisherOptions",
                            "MAIL_capable",
                            "MAIL_enable"}) {
        int32_t result = 0;
        Values(attribute, key, &result);
        EXPECT_EQ(result, -18) << key;
    }
    EXPECT_EQ(Requests(), 1u);  // MAIL_enable asked nothing more
}

TEST_F(AttributeTest, SmallMonoPrinterAnswersNo) {
    Replace(printer,
            Keywords("printer-input-tray",
                     {"type=sheetFeedAutoRemovableTray;maxcapacity=250;level=120;status=0;name=main;"},
                     ipp::ValueTag::OctetString));
    Replace(printer, Keywords("marker-names", {"Black Toner"}, ipp::ValueTag::NameWithoutLanguage));
    Replace(printer, Keywords("marker-colors", {"#000000"}, ipp::ValueTag::NameWithoutLanguage));
    Replace(printer, Keywords("marker-types", {"toner"}));
    Replace(printer, Integers("marker-levels", {60}));
    Replace(printer, ipp::Attribute{"marker-high-levels", {}});
    Replace(printer, Keywords("sides-supported", {"one-sided"}));
    Replace(printer, Integers("finishings-supported", {3}, ipp::ValueTag::Enum));
    Replace(printer, Keywords("output-bin-supported", {"face-up"}));
    Replace(printer, Keywords("ipp-features-supported", {"ipp-everywhere", "faxout"}));
    Replace(printer, Keywords("notify-schemes-supported", {"ippget"}, ipp::ValueTag::UriScheme));
    Open();
    EXPECT_EQ(Values(attribute, "vidInputNumOfTrays"), Expected{"1"});
    EXPECT_EQ(Values(attribute, "vidPrinterFeatureLowerTray"), Expected{"No"});
    EXPECT_EQ(Values(attribute, "vidMarkerColorantNumOfColorants"), Expected{"1"});
    EXPECT_EQ(Values(attribute, "vidMarkerSupply1MaxCapacity"), Expected{"100"});
    EXPECT_EQ(Values(attribute, "vidPrinterFeatureSorter"), Expected{"No"});
    EXPECT_EQ(Values(attribute, "vidPrinterFeatureDuplex"), Expected{"No"});
    EXPECT_EQ(Values(attribute, "vidPrinterFeatureFinisher"), Expected{"No"});
    EXPECT_EQ(Values(attribute, "vidPrinterFeatureFaceDownUnit"), Expected{"No"});
    EXPECT_EQ(Values(attribute, "vidPrinterFeatureFax"), Expected{"Yes"});
    EXPECT_EQ(Values(attribute, "MAIL_capable"), Expected{"NO"});
    EXPECT_EQ(Values(attribute, "MAIL_enable"), Expected{"NO"});
    int32_t result = 0;
    Values(attribute, "vidFinisherType", &result);
    EXPECT_EQ(result, -18);  // no finisher, no type (as the simulator's mono printer)
    Values(attribute, "vidFinisherOptions", &result);
    EXPECT_EQ(result, -18);
    EXPECT_EQ(Requests(), 1u);  // no mailto: no Get-Subscriptions
}

// Levels reach VEZAVODI as the printer reports them: -2 (unknown) and -3
// (some remaining) are no empty tray or supply.
TEST_F(AttributeTest, LevelsAreAnsweredAsThePrinterReportsThem) {
    struct Case {
        const char* trayField;  // printer-input-tray's maxcapacity= and level=
        const char* trayLevel;
        const char* trayCapacity;
        int32_t markerLevel;  // marker-levels
        const char* supplyLevel;
    };
    const std::vector<Case> cases = {
        {"maxcapacity=500;level=250;", "250", "500", 50, "50"},
        {"maxcapacity=500;level=0;", "0", "500", 0, "0"},
        {"maxcapacity=500;level=-2;", "-2", "500", -2, "-2"},
        {"maxcapacity=500;level=-3;", "-3", "500", -3, "-3"},
        {"maxcapacity=-2;level=-2;", "-2", "-2", -1, "-1"},
        {"level=abc;", "0", "0", 100, "100"},  // unreadable and missing fields: 0
    };
    for (const Case& c : cases) {
        Replace(printer, Keywords("printer-input-tray", {std::string(c.trayField) + "name=main;"},
                                  ipp::ValueTag::OctetString));
        Replace(printer, Keywords("marker-names", {"Black Toner"}, ipp::ValueTag::NameWithoutLanguage));
        Replace(printer, Keywords("marker-colors", {"#000000"}, ipp::ValueTag::NameWithoutLanguage));
        Replace(printer, Keywords("marker-types", {"toner"}));
        Replace(printer, Integers("marker-levels", {c.markerLevel}));
        ASSERT_EQ(Connect(), 0);
        ASSERT_EQ(ATTR_openSession(&handle, &attribute, nullptr), 0);
        EXPECT_EQ(Values(attribute, "vidInput1CurrentLevel"), Expected{c.trayLevel}) << c.trayField;
        EXPECT_EQ(Values(attribute, "vidInput1MaxCapacity"), Expected{c.trayCapacity}) << c.trayField;
        EXPECT_EQ(Values(attribute, "vidMarkerSupply1Level"), Expected{c.supplyLevel}) << c.markerLevel;
        ATTR_closeSession(&attribute, nullptr);
    }
}

TEST_F(AttributeTest, OpenAsksOnceForAllAndTheOmittedAttributes) {
    Open();
    ASSERT_EQ(Requests(), 1u);
    const RecordedRequest& request = server.requests.front();
    EXPECT_EQ(request.operation(), static_cast<uint16_t>(Operation::GetPrinterAttributes));
    const auto requested = request.requested();
    for (const char* name : {"all", "media-col-ready", "printer-input-tray", "marker-names", "marker-levels",
                             "job-presets-supported", "printer-strings-uri", "notify-schemes-supported"}) {
        EXPECT_NE(std::find(requested.begin(), requested.end(), name), requested.end()) << name;
    }
}

TEST_F(AttributeTest, FullReportCostsAtMostTwoRequests) {
    Open();
    for (int round = 0; round < 2; ++round) {
        for (const Row& row : kCannedPrinter) Values(attribute, row.key);
    }
    EXPECT_EQ(Requests(), 2u);
    EXPECT_EQ(server.Count(Operation::GetSubscriptions), 1u);
    const ipp::Attribute* mine =
        server.requests.back().message.Find(ipp::GroupTag::Operation, "my-subscriptions");
    ASSERT_NE(mine, nullptr);
    EXPECT_FALSE(mine->values.front().boolean);
}

TEST_F(AttributeTest, ReportWithoutMailEnableCostsOneRequest) {
    Open();
    for (const Row& row : kCannedPrinter) {
        if (std::string(row.key) != "MAIL_enable") Values(attribute, row.key);
    }
    EXPECT_EQ(Requests(), 1u);
}

TEST_F(AttributeTest, MailEnableReadsTheSubscriptions) {
    recipients = {"ippget:"};
    Open();
    EXPECT_EQ(Values(attribute, "MAIL_enable"), Expected{"NO"});
    recipients.clear();  // client-error-not-found: none at all
    AttributeHandle second{};
    ASSERT_EQ(ATTR_openSession(&handle, &second, nullptr), 0);
    EXPECT_EQ(Values(second, "MAIL_enable"), Expected{"NO"});
    EXPECT_EQ(ATTR_closeSession(&second, nullptr), 0);
}

TEST_F(AttributeTest, MailEnablePassesTransportFailures) {
    Open();
    server.failExchanges = net::kTimeout;
    int32_t result = 0;
    Values(attribute, "MAIL_enable", &result);
    EXPECT_EQ(result, net::kTimeout);
    server.failExchanges = 0;
    EXPECT_EQ(Values(attribute, "MAIL_enable"), Expected{"YES"});
}

TEST_F(AttributeTest, ValueListsStayUntilTheSameKeyIsAskedAgain) {
    Open();
    char** values = nullptr;
    int32_t* flags = nullptr;
    int32_t count = 0;
    ASSERT_EQ(
        ATTR_getAttributeValues(&attribute, nullptr, "vidFinisherOptions", &values, &flags, &count, nullptr),
        0);
    ASSERT_EQ(count, 3);
    for (const Row& row : kCannedPrinter) {
        if (std::string(row.key) != "vidFinisherOptions") Values(attribute, row.key);
    }
    EXPECT_STREQ(values[0], "Staple");
    EXPECT_STREQ(values[1], "Punch");
    EXPECT_EQ(flags[1], 0x1);
}

TEST_F(AttributeTest, SessionFailuresAndBadArguments) {
    ASSERT_EQ(Connect(), 0);
    EXPECT_EQ(ATTR_openSession(&handle, nullptr, nullptr), -1);
    EXPECT_EQ(ATTR_openSession(nullptr, &attribute, nullptr), -12);
    // The first session takes the connect's reply; the next one asks.
    ASSERT_EQ(ATTR_openSession(&handle, &attribute, nullptr), 0);
    ASSERT_EQ(ATTR_closeSession(&attribute, nullptr), 0);
    server.failExchanges = net::kConnectionFailed;
    EXPECT_EQ(ATTR_openSession(&handle, &attribute, nullptr), net::kConnectionFailed);
    server.failExchanges = 0;
    ASSERT_EQ(ATTR_openSession(&handle, &attribute, nullptr), 0);
    char** values = nullptr;
    int32_t* flags = nullptr;
    int32_t count = 0;
    EXPECT_EQ(ATTR_getAttributeValues(&attribute, nullptr, nullptr, &values, &flags, &count, nullptr), -1);
    EXPECT_EQ(ATTR_getAttributeValues(&attribute, nullptr, "MAIL_capable", nullptr, &flags, &count, nullptr),
              -1);
    EXPECT_EQ(ATTR_getAttributeValues(nullptr, nullptr, "MAIL_capable", &values, &flags, &count, nullptr),
              -12);
    AttributeHandle closed = attribute;
    EXPECT_EQ(ATTR_closeSession(&attribute, nullptr), 0);
    EXPECT_EQ(ATTR_closeSession(&closed, nullptr), -12);
    EXPECT_EQ(ATTR_getAttributeValues(&closed, nullptr, "MAIL_capable", &values, &flags, &count, nullptr),
              -12);
    EXPECT_EQ(ATTR_closeSession(nullptr, nullptr), -1);
}

TEST_F(AttributeTest, UnusedAttributeEntryPointsAreNotAvailable) {
    Open();
    char** list = nullptr;
    int32_t count = 0;
    int32_t major = 0, minor = 0;
    EXPECT_EQ(ATTR_getScopes(&attribute, &list, &count, nullptr), -100);
    EXPECT_EQ(ATTR_getGroups(&attribute, "printer", &list, &count, nullptr), -100);
    EXPECT_EQ(ATTR_getAttributeKeys(&attribute, "printer", "all", &list, &count, nullptr), -100);
    EXPECT_EQ(ATTR_checkConstraints(&attribute, "k", "v", nullptr), -100);
    EXPECT_EQ(ATTR_setDefault(&attribute, "k", "v", nullptr), -100);
    EXPECT_EQ(ATTR_getEvents(&attribute, &list, &count, nullptr), -100);
    EXPECT_EQ(ATTR_query_api_version(&major, &minor), -100);
}

std::string Indexed(const char* pattern, std::size_t index) {
    std::string key = pattern;
    key.replace(key.find("%d"), 2, std::to_string(index));
    return key;
}

TEST_F(AttributeTest, ExtremeMediaDimensionsNameACustomSize) {
    Replace(printer, Collections("media-col-ready",
                                 {{Keywords("media-source", {"main"}),
                                   Collections("media-size", {{Integers("x-dimension", {INT32_MIN}),
                                                               Integers("y-dimension", {INT32_MAX})}})},
                                  {Keywords("media-source", {"tray-2"}),
                                   Collections("media-size", {{Integers("x-dimension", {-50}),
                                                               Integers("y-dimension", {-21000})}})}}));
    Open();
    EXPECT_EQ(Answer(Indexed(keys::kMediaName, 1)), "custom_-21474836.48x21474836.47mm");
    EXPECT_EQ(Answer(Indexed(keys::kMediaName, 2)), "custom_-0.5x-210mm");
}

// Every tray asked in turn, as the DLL's report does: each answer comes from
// the trays read once for the session, not from the reply read again.
TEST_F(AttributeTest, ManyTraysAreReadOncePerSession) {
    constexpr std::size_t kTrays = 5000;
    std::vector<std::string> trays;
    std::vector<std::vector<ipp::Attribute>> ready;
    for (std::size_t i = 1; i <= kTrays; ++i) {
        trays.push_back("name=t" + std::to_string(i) + ";level=" + std::to_string(i) + ";");
        // In reverse order: finding a tray's media is a look-up, not a position.
        ready.push_back({Keywords("media-source", {"t" + std::to_string(kTrays + 1 - i)}),
                         Keywords("media-key", {"m" + std::to_string(kTrays + 1 - i)})});
    }
    Replace(printer, Keywords("printer-input-tray", trays, ipp::ValueTag::OctetString));
    Replace(printer, Collections("media-col-ready", ready));
    Open();
    EXPECT_EQ(Answer(keys::kNumOfTrays), std::to_string(kTrays));
    std::size_t wrong = 0;
    for (std::size_t i = 1; i <= kTrays; ++i) {
        if (Answer(Indexed(keys::kTrayName, i)) != "t" + std::to_string(i)) ++wrong;
        if (Answer(Indexed(keys::kTrayCurrentLevel, i)) != std::to_string(i)) ++wrong;
        if (Answer(Indexed(keys::kMediaName, i)) != "m" + std::to_string(i)) ++wrong;
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(Answer(Indexed(keys::kTrayName, kTrays + 1)), "error -18");
    EXPECT_EQ(Requests(), 1u);  // the session's one request
}

}  // namespace
}  // namespace ippbridge::test
