/*
 * Tests Attribute_GetIndexedTrays and Attribute_GetIndexedColors, which put an index into key
 * templates such as vidInput%dName and run sub-queries just for the outputs a caller supplies. The
 * page size is the exception: it is looked up in a .pge file under the media name read just before
 * it. A failing sub-query ends the call, so outputs already written stay and later ones keep their
 * start values, which the tests preset to recognizable markers. A missing media-name key is asked
 * for once more under a second key, and several tests follow that retry through calls, trace and
 * error boxes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "attribute_fixture.h"
#include "test_files.h"

namespace vezavodi {
namespace {

using test::AttributeTest;

// Start value of the integer outputs. It differs from the levels and capacities expected here, so
// finding it after a call means that nothing was written.
constexpr int32_t kUntouchedNumber = -777;
constexpr char kUntouchedText[] = "untouched";
// Fills the bytes behind a text output; a changed one gives away a write past the end.
constexpr char kSentinel = 'Z';

// A text output with room to spare, so writes past its size show.
struct TextOutput {
    // The fill comes first, then the marker text overwrites the start. bufferSize must be smaller
    // than the array, because overrun reads the byte at that index.
    explicit TextOutput(std::size_t bufferSize) : size(bufferSize) {
        std::memset(buffer, kSentinel, sizeof buffer);
        std::strcpy(buffer, kUntouchedText);
    }
    // Stops at size even if the export left out the terminator, so the read stays inside the part
    // it was given.
    std::string text() const { return std::string(buffer, strnlen(buffer, size)); }
    // Looks at the first byte behind the usable part, which a text one character too long would
    // hit.
    bool overrun() const { return buffer[size] != kSentinel; }
    // One array length serves both text sizes, with 16 bytes to spare beyond the page size.
    char buffer[VEZAVODI_PAGE_SIZE_SIZE + 16];
    std::size_t size;
};

// The outputs of Attribute_GetIndexedTrays.
struct TrayOutputs {
    // The members stand in the order of the export's parameters, which is not the order in which
    // they are filled.
    TextOutput trayName{VEZAVODI_NAME_SIZE};
    int32_t currentLevel = kUntouchedNumber;
    int32_t maxCapacity = kUntouchedNumber;
    TextOutput pageSize{VEZAVODI_PAGE_SIZE_SIZE};
    TextOutput mediaType{VEZAVODI_NAME_SIZE};
    TextOutput mediaName{VEZAVODI_NAME_SIZE};

    // The six outputs in the order their sub-queries run, as text.
    std::vector<std::string> InRunOrder() const {
        // mediaName comes before pageSize because the page size is looked up by media name. The
        // positions in SingleOutputCase and FailureCase count along this list, so a change of
        // order here has to be made there too.
        return {trayName.text(),  std::to_string(currentLevel), std::to_string(maxCapacity),
                mediaName.text(), pageSize.text(),              mediaType.text()};
    }
    bool overrun() const {
        return trayName.overrun() || pageSize.overrun() || mediaType.overrun() || mediaName.overrun();
    }
};

// Opens a session, switches error boxes on and sets up a scratch folder as the module's folder,
// with a page-size file for the PPD name SAMPLE.
class IndexedTest : public AttributeTest {
protected:
    void SetUp() override {
        AttributeTest::SetUp();
        OpenSession();
        platform.profile["ErrorEnabled"] = "on";
        // The module's path decides where the .pge files are looked for, so the tests read their
        // own files.
        platform.moduleFileName = moduleFolder.File("VEZAVODI.dll");
        // "A4 Plain" is the media name served for tray 1. "Retry Media" is used by the retry
        // tests, and its quoted value is expected back without the quotes.
        test::WriteTextFile(moduleFolder.File("SAMPLE.pge"),
                            "[PageSize]\nA4 Plain=A4 210x297\nRetry Media = \"Letter\"\n");
    }

    // Asks for all six outputs and checks on each use that no text ran past its buffer. The index
    // is taken by value, so that a test can pass a plain number although the export wants a
    // pointer.
    int32_t GetTrays(int32_t index, TrayOutputs& out) {
        const int32_t result =
            Attribute_GetIndexedTrays(&handle, &index, out.trayName.buffer, &out.currentLevel, &out.maxCapacity,
                                      out.pageSize.buffer, out.mediaType.buffer, out.mediaName.buffer);
        EXPECT_FALSE(out.overrun());
        return result;
    }

    // Page-size files read since the last ClearObservations.
    std::vector<std::string> PageSizeReads() const {
        std::vector<std::string> reads;
        // An entry has the form file|section|key; the filter drops reads of files that do not end
        // in .pge.
        for (const auto& read : platform.profileReads) {
            if (read.find(".pge|") != std::string::npos) reads.push_back(read);
        }
        return reads;
    }

    void ExpectOneErrorBox(const std::string& name, const std::string& caption) {
        ASSERT_EQ(platform.errorBoxes.size(), 1u);
        EXPECT_EQ(platform.errorBoxes[0], std::make_pair(name, caption));
    }

    test::ScratchFolder moduleFolder;
};

// Six outputs come from five library queries and one file lookup, in the order that the later
// failure tests rely on.
TEST_F(IndexedTest, TraysFillEveryOutputInOrder) {
    TrayOutputs out;
    ASSERT_EQ(GetTrays(1, out), QUERY_RESULT_OK);
    EXPECT_EQ(out.InRunOrder(),
              (std::vector<std::string>{"Tray 1", "250", "500", "A4 Plain", "A4 210x297", "Plain"}));
    EXPECT_EQ(QueriedKeys(), (std::vector<std::string>{"vidInput1Name", "vidInput1CurrentLevel",
                                                       "vidInput1MaxCapacity", "vidMedia1Name",
                                                       "vidInput1MediaType"}));
    // One lookup, in the file named after the PPD name and under the media name the query before
    // it returned.
    EXPECT_EQ(PageSizeReads(),
              std::vector<std::string>{moduleFolder.File("SAMPLE.pge") + "|PageSize|A4 Plain"});
    for (const auto& call : sim.CallsOf("ATTR_getAttributeValues")) {
        EXPECT_NE(call.find("(@"), std::string::npos) << call;
        EXPECT_NE(call.find(", null, \""), std::string::npos) << call;
        EXPECT_EQ(call.substr(call.size() - 7), ", null)") << call;
    }
    EXPECT_TRUE(platform.errorBoxes.empty());
    // Five queries with two records each; the file lookup adds none.
    EXPECT_EQ(TraceRecords().size(), 10u);
}

// Three outputs, three keys. The name is read from a Colorant key, level and capacity from Supply
// keys, all with the same index.
TEST_F(IndexedTest, ColorsFillEveryOutputInOrder) {
    const int32_t index = 2;
    TextOutput colorant(VEZAVODI_NAME_SIZE);
    int32_t level = kUntouchedNumber;
    int32_t capacity = kUntouchedNumber;
    ASSERT_EQ(Attribute_GetIndexedColors(&handle, &index, colorant.buffer, &level, &capacity), QUERY_RESULT_OK);
    EXPECT_EQ(colorant.text(), "Magenta");
    EXPECT_EQ(level, 55);
    EXPECT_EQ(capacity, 100);
    EXPECT_EQ(QueriedKeys(), (std::vector<std::string>{"vidMarkerColorant2Value", "vidMarkerSupply2Level",
                                                       "vidMarkerSupply2MaxCapacity"}));
    EXPECT_EQ(TraceHeadings().front(), "Attribute_GetIndexedColors|About to call fnATTR_GetAttributeValues .");
}

// Each supplied output switches on its own sub-query only.
struct SingleOutputCase {
    const char* name;
    std::size_t output;  // position in TrayOutputs::InRunOrder
    // Empty for the page size, which by itself causes no library query.
    std::vector<std::string> keys;
    std::string value;
};

class SingleTrayOutputTest : public IndexedTest, public ::testing::WithParamInterface<SingleOutputCase> {};

TEST_P(SingleTrayOutputTest, QueriesOnlyWhatIsAskedFor) {
    const SingleOutputCase& c = GetParam();
    TrayOutputs out;
    const int32_t index = 2;
    // Hands through one of the output pointers and null for the others. The positions count in run
    // order, which is why pageSize has 4 and mediaName 3 although they stand the other way round
    // in the parameter list.
    auto pick = [&](std::size_t position, auto* output) { return position == c.output ? output : nullptr; };
    ASSERT_EQ(Attribute_GetIndexedTrays(&handle, &index, pick(0, out.trayName.buffer), pick(1, &out.currentLevel),
                                        pick(2, &out.maxCapacity), pick(4, out.pageSize.buffer),
                                        pick(5, out.mediaType.buffer), pick(3, out.mediaName.buffer)),
              QUERY_RESULT_OK);
    EXPECT_EQ(QueriedKeys(), c.keys);
    // Starts from untouched outputs and changes the one asked for, so a stray write to another
    // output fails the comparison.
    auto expected = TrayOutputs().InRunOrder();
    expected[c.output] = c.value;
    EXPECT_EQ(out.InRunOrder(), expected);
    EXPECT_TRUE(PageSizeReads().empty()) << "no media name, no page-size file";
}

// A page size asked for without a media name is not left untouched: it becomes an empty text and
// the result is OK.
INSTANTIATE_TEST_SUITE_P(
    Outputs, SingleTrayOutputTest,
    ::testing::Values(SingleOutputCase{"trayName", 0, {"vidInput2Name"}, "Tray 2"},
                      SingleOutputCase{"currentLevel", 1, {"vidInput2CurrentLevel"}, "80"},
                      SingleOutputCase{"maxCapacity", 2, {"vidInput2MaxCapacity"}, "1000"},
                      SingleOutputCase{"mediaName", 3, {"vidMedia2Name"}, "Letter Plain"},
                      SingleOutputCase{"pageSizeAlone", 4, {}, ""},
                      SingleOutputCase{"mediaType", 5, {"vidInput2MediaType"}, "Plain"}),
    [](const ::testing::TestParamInfo<SingleOutputCase>& param) { return std::string(param.param.name); });

// With nothing to fill the calls succeed at once, without a library call or a log line.
TEST_F(IndexedTest, NoOutputsQueriesNothing) {
    const int32_t index = 1;
    EXPECT_EQ(Attribute_GetIndexedTrays(&handle, &index, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              QUERY_RESULT_OK);
    EXPECT_EQ(Attribute_GetIndexedColors(&handle, &index, nullptr, nullptr, nullptr), QUERY_RESULT_OK);
    EXPECT_TRUE(sim.Calls().empty());
    EXPECT_TRUE(platform.logLines.empty());
}

// Three rounds with one bad argument each: no handle pointer, a null handle, and a good handle
// with a null index.
TEST_F(IndexedTest, NullHandleOrIndexWritesNothing) {
    TrayOutputs out;
    VEZAVODI_HANDLE none = nullptr;
    const int32_t index = 1;
    int32_t level = kUntouchedNumber;
    for (VEZAVODI_HANDLE* h : {static_cast<VEZAVODI_HANDLE*>(nullptr), &none, &handle}) {
        // The null index goes only with the good handle, so that the refusal in that round can
        // come from nothing else.
        const int32_t* i = h == &handle ? nullptr : &index;
        EXPECT_EQ(Attribute_GetIndexedTrays(h, i, out.trayName.buffer, &out.currentLevel, &out.maxCapacity,
                                            out.pageSize.buffer, out.mediaType.buffer, out.mediaName.buffer),
                  QUERY_RESULT_BAD_PARAM);
        EXPECT_EQ(Attribute_GetIndexedColors(h, i, nullptr, &level, nullptr), QUERY_RESULT_BAD_PARAM);
    }
    EXPECT_EQ(out.InRunOrder(), TrayOutputs().InRunOrder());
    EXPECT_EQ(level, kUntouchedNumber);
    EXPECT_TRUE(sim.Calls().empty());
}

// The index goes into the key without a range check, negative values with their sign: -2 gives
// "vidMarkerSupply-2MaxCapacity". The result of the call is left aside, as the key asked for is
// what matters.
TEST_F(IndexedTest, IndexIsFormattedSigned) {
    for (const auto& [index, key] : std::vector<std::pair<int32_t, std::string>>{
             {3, "vidMarkerSupply3MaxCapacity"},
             {-2, "vidMarkerSupply-2MaxCapacity"},
             {INT32_MIN, "vidMarkerSupply-2147483648MaxCapacity"}}) {
        // QueriedKeys lists the calls since the last clearing, so each round needs a fresh start.
        sim.ClearCalls();
        int32_t capacity = kUntouchedNumber;
        Attribute_GetIndexedColors(&handle, &index, nullptr, nullptr, &capacity);
        EXPECT_EQ(QueriedKeys(), std::vector<std::string>{key});
    }
}

// A failing sub-query ends the call: earlier outputs are written, its own and
// later ones untouched (integers are not cleared first).
struct FailureCase {
    const char* key;
    std::size_t position;  // in TrayOutputs::InRunOrder
};

class TrayFailureTest : public IndexedTest, public ::testing::WithParamInterface<FailureCase> {};

// When the library call itself fails, the caption is the finished key, for example vidInput1Name.
// The scripted -3 reaches the caller as 0x90000004.
TEST_P(TrayFailureTest, LibraryFailureStopsWithTheFormattedKeyAsCaption) {
    const FailureCase& c = GetParam();
    sim.ScriptResultFor("ATTR_getAttributeValues", c.key, -3);
    TrayOutputs out;
    EXPECT_EQ(GetTrays(1, out), static_cast<int32_t>(0x90000004));
    ExpectOneErrorBox("CORVANE_RESULT_SYSTEM_ERROR", c.key);

    const std::vector<std::string> complete{"Tray 1", "250", "500", "A4 Plain", "A4 210x297", "Plain"};
    auto expected = TrayOutputs().InRunOrder();
    // Copies the results that were due before the failure. For vidMedia1Name, position 3, these
    // are "Tray 1", "250" and "500", while the other three outputs stay untouched.
    for (std::size_t i = 0; i < c.position; ++i) expected[i] = complete[i];
    EXPECT_EQ(out.InRunOrder(), expected);
    EXPECT_EQ(QueriedKeys().back(), c.key) << "nothing asked after the failure";
}

// When the query succeeds but has no value, the caption is the key's template and not the finished
// key. Callers see QUERY_RESULT_VALUE_NOT_FOUND.
TEST_P(TrayFailureTest, MissingValueStopsWithTheTemplateAsCaption) {
    const FailureCase& c = GetParam();
    const std::vector<const char*> values{nullptr};
    sim.SetAttribute(c.key, 1, &values, nullptr);
    TrayOutputs out;
    EXPECT_EQ(GetTrays(1, out), QUERY_RESULT_VALUE_NOT_FOUND);
    std::string keyTemplate = c.key;
    // The index is the one digit in each of these keys, so replacing the first '1' restores the
    // template: vidInput1Name becomes vidInput%dName.
    keyTemplate.replace(keyTemplate.find('1'), 1, "%d");
    ExpectOneErrorBox("CORVANE_RESULT_VALUE_NOT_FOUND", keyTemplate);
    EXPECT_EQ(out.InRunOrder()[c.position], TrayOutputs().InRunOrder()[c.position]);
}

// Position 4 is absent because the page size comes from a file and has no library key that could
// fail.
INSTANTIATE_TEST_SUITE_P(Keys, TrayFailureTest,
                         ::testing::Values(FailureCase{"vidInput1Name", 0}, FailureCase{"vidInput1CurrentLevel", 1},
                                           FailureCase{"vidInput1MaxCapacity", 2}, FailureCase{"vidMedia1Name", 3},
                                           FailureCase{"vidInput1MediaType", 5}));

// Shows both kinds of caption for the colour query: the finished key after a library error, the
// template after a missing value.
TEST_F(IndexedTest, ColorFailureCaptions) {
    const int32_t index = 4;
    int32_t level = kUntouchedNumber;
    int32_t capacity = kUntouchedNumber;
    sim.ScriptResultFor("ATTR_getAttributeValues", "vidMarkerSupply4Level", -12);
    EXPECT_EQ(Attribute_GetIndexedColors(&handle, &index, nullptr, &level, &capacity),
              static_cast<int32_t>(0x9000000C));
    // The level failed and the capacity comes after it, so neither is written.
    EXPECT_EQ(level, kUntouchedNumber);
    EXPECT_EQ(capacity, kUntouchedNumber);
    ExpectOneErrorBox("CORVANE_RESULT_INVALID_HANDLE", "vidMarkerSupply4Level");

    // The scripted -12 served the first call alone. The second call reads level 20 and gets as far
    // as the capacity, whose list is empty.
    platform.errorBoxes.clear();
    sim.SetAttribute("vidMarkerSupply4MaxCapacity", 0, nullptr, nullptr);
    EXPECT_EQ(Attribute_GetIndexedColors(&handle, &index, nullptr, &level, &capacity),
              QUERY_RESULT_VALUE_NOT_FOUND);
    EXPECT_EQ(level, 20);
    EXPECT_EQ(capacity, kUntouchedNumber);
    ExpectOneErrorBox("CORVANE_RESULT_VALUE_NOT_FOUND", "vidMarkerSupply%dMaxCapacity");
}

// Forty characters are cut to 31, which leaves room for the terminator. The same long text is
// served for a tray name, a media type and a colorant.
TEST_F(IndexedTest, LongNamesAreCutTo31Characters) {
    const std::string longName(40, 'n');
    const std::vector<const char*> values{longName.c_str()};
    sim.SetAttribute("vidInput1Name", 1, &values, nullptr);
    sim.SetAttribute("vidInput1MediaType", 1, &values, nullptr);
    sim.SetAttribute("vidMarkerColorant1Value", 1, &values, nullptr);
    TrayOutputs out;
    ASSERT_EQ(GetTrays(1, out), QUERY_RESULT_OK);
    EXPECT_EQ(out.trayName.text(), std::string(31, 'n'));
    EXPECT_EQ(out.mediaType.text(), std::string(31, 'n'));

    TextOutput colorant(VEZAVODI_NAME_SIZE);
    const int32_t index = 1;
    ASSERT_EQ(Attribute_GetIndexedColors(&handle, &index, colorant.buffer, nullptr, nullptr), QUERY_RESULT_OK);
    EXPECT_EQ(colorant.text(), std::string(31, 'n'));
    // GetTrays makes this check for the tray outputs; the colour query is called directly and
    // needs its own.
    EXPECT_FALSE(colorant.overrun());
}

// The media type is the last sub-query, so its failure comes after the page size has been written,
// and that value stays although the call reports an error.
TEST_F(IndexedTest, MediaTypeFailureKeepsThePageSize) {
    sim.ScriptResultFor("ATTR_getAttributeValues", "vidInput1MediaType", -18);
    TrayOutputs out;
    EXPECT_EQ(GetTrays(1, out), QUERY_RESULT_KEY_NOT_FOUND);
    EXPECT_EQ(out.pageSize.text(), "A4 210x297");
    EXPECT_EQ(out.mediaType.text(), kUntouchedText);
}

// ---- The media-name retry ---------------------------------------------------

TEST_F(IndexedTest, ServerWithoutMediaNameKeyIsAskedForTheInputMediaName) {
    // The removed key makes the first query return -18, and this result starts the second query
    // under vidInput1MediaName.
    sim.RemoveAttribute("vidMedia1Name");
    const std::vector<const char*> values{"Retry Media"};
    sim.SetAttribute("vidInput1MediaName", 1, &values, nullptr);
    const int32_t index = 1;
    TextOutput pageSize(VEZAVODI_PAGE_SIZE_SIZE);
    TextOutput mediaName(VEZAVODI_NAME_SIZE);
    ASSERT_EQ(Attribute_GetIndexedTrays(&handle, &index, nullptr, nullptr, nullptr, pageSize.buffer, nullptr,
                                        mediaName.buffer),
              QUERY_RESULT_OK);
    EXPECT_EQ(mediaName.text(), "Retry Media");
    // The lookup uses the name that the retry found, "Retry Media", and gives the matching entry
    // of SAMPLE.pge.
    EXPECT_EQ(pageSize.text(), "Letter");
    // The failed first query stays silent, as the retry made up for it.
    EXPECT_TRUE(platform.errorBoxes.empty());
    EXPECT_EQ(QueriedKeys(), (std::vector<std::string>{"vidMedia1Name", "vidInput1MediaName"}));

    const auto records = TraceRecords();
    ASSERT_EQ(records.size(), 4u);
    const std::vector<std::string> keys{Field(records[0], "szKey"), Field(records[1], "szKey"),
                                        Field(records[2], "szKey"), Field(records[3], "szKey")};
    EXPECT_EQ(keys, (std::vector<std::string>{"vidMedia1Name", "vidMedia1Name", "vidInput1MediaName",
                                              "vidInput1MediaName"}));
    EXPECT_EQ(records[1][2], "After calling fnATTR_GetAttributeValues , return value is -18");
    EXPECT_EQ(Field(records[3], "szValue"), "Retry Media");
}

// With both keys missing there is still a single error box, for the second key. The page size and
// the media type come later in the run and remain untouched.
TEST_F(IndexedTest, RetryThatAlsoLacksTheKeyIsCaptionedWithTheRetryKey) {
    sim.RemoveAttribute("vidMedia3Name");
    sim.RemoveAttribute("vidInput3MediaName");
    TrayOutputs out;
    const int32_t index = 3;
    EXPECT_EQ(Attribute_GetIndexedTrays(&handle, &index, nullptr, nullptr, nullptr, out.pageSize.buffer,
                                        out.mediaType.buffer, out.mediaName.buffer),
              QUERY_RESULT_KEY_NOT_FOUND);
    ExpectOneErrorBox("CORVANE_RESULT_KEY_NOT_FOUND", "vidInput3MediaName");
    EXPECT_EQ(QueriedKeys(), (std::vector<std::string>{"vidMedia3Name", "vidInput3MediaName"}));
    EXPECT_EQ(out.mediaName.text(), kUntouchedText);
    EXPECT_EQ(out.pageSize.text(), kUntouchedText);
    EXPECT_EQ(out.mediaType.text(), kUntouchedText);
}

// The second key exists but has an empty list, so the retry fails for want of a value. The caption
// is then the template of the retry key, not that of the first one.
TEST_F(IndexedTest, RetryWithoutValueIsCaptionedWithTheRetryTemplate) {
    sim.RemoveAttribute("vidMedia1Name");
    sim.SetAttribute("vidInput1MediaName", 0, nullptr, nullptr);
    TextOutput mediaName(VEZAVODI_NAME_SIZE);
    const int32_t index = 1;
    EXPECT_EQ(Attribute_GetIndexedTrays(&handle, &index, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        mediaName.buffer),
              QUERY_RESULT_VALUE_NOT_FOUND);
    ExpectOneErrorBox("CORVANE_RESULT_VALUE_NOT_FOUND", "vidInput%dMediaName");
}

// Another error, here -17, is reported at once as 0x90000011 under the first key; the list of
// queried keys proves that no second query was made.
TEST_F(IndexedTest, OtherMediaNameFailuresAreNotRetried) {
    sim.ScriptResultFor("ATTR_getAttributeValues", "vidMedia1Name", -17);
    TextOutput mediaName(VEZAVODI_NAME_SIZE);
    const int32_t index = 1;
    EXPECT_EQ(Attribute_GetIndexedTrays(&handle, &index, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        mediaName.buffer),
              static_cast<int32_t>(0x90000011));
    EXPECT_EQ(QueriedKeys(), std::vector<std::string>{"vidMedia1Name"});
    ExpectOneErrorBox("CORVANE_RESULT_NO_SUCH_SCOPE", "vidMedia1Name");
}

// A library that leaves a count behind when it lacks the media-name key.
char g_retryName[] = "Carried";
// These arrays have static lifetime because the function below hands out pointers to them that are
// used after it has returned.
char* g_retryValues[] = {g_retryName};
int32_t g_retryFlags[] = {1};

// Takes the place of the library's query function, so it must keep the same signature and calling
// convention. For vidMedia1Name it sets the count to 5 and returns -18 without touching values or
// flags; other keys get the single value "Carried".
int32_t CORVANE_CALL LeavesCountOnMissingKey(AttributeHandle*, const char*, const char* key, char*** values,
                                             int32_t** flags, int32_t* count, void*) {
    if (std::strcmp(key, "vidMedia1Name") == 0) {
        *count = 5;
        return -18;
    }
    *values = g_retryValues;
    *flags = g_retryFlags;
    *count = 1;
    return 0;
}

// The retry works on the same list as the first query and does not reset it. The Count fields of
// the four records show this: 0 before the first query, 5 after it, still 5 before the retry and 1
// at the end.
TEST_F(IndexedTest, RetryStartsFromTheListTheFirstTryLeft) {
    // Exchanging the pointer in the context sends the queries past the simulation, so the test has
    // to follow them through the trace instead of QueriedKeys.
    context().entryPoints.ATTR_getAttributeValues = LeavesCountOnMissingKey;
    TextOutput mediaName(VEZAVODI_NAME_SIZE);
    const int32_t index = 1;
    ASSERT_EQ(Attribute_GetIndexedTrays(&handle, &index, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        mediaName.buffer),
              QUERY_RESULT_OK);
    EXPECT_EQ(mediaName.text(), "Carried");
    const auto records = TraceRecords();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(Field(records[0], "Count"), "0");
    EXPECT_EQ(Field(records[1], "Count"), "5");
    EXPECT_EQ(Field(records[2], "Count"), "5") << "the retry's before record shows the count left";
    EXPECT_EQ(Field(records[2], "szKey"), "vidInput1MediaName");
    EXPECT_EQ(Field(records[3], "Count"), "1");
}

// ---- Page size by PPD name ---------------------------------------------------

TEST_F(IndexedTest, EmptyPpdNameReadsPagesizePge) {
    test::WriteTextFile(moduleFolder.File("pagesize.pge"), "[PageSize]\nA4 Plain=From pagesize\n");
    // Empties the PPD name. SAMPLE.pge also has an entry for "A4 Plain", so the text that comes
    // back tells which of the two files was read.
    context().ppdName[0] = '\0';
    TrayOutputs out;
    ASSERT_EQ(GetTrays(1, out), QUERY_RESULT_OK);
    EXPECT_EQ(out.pageSize.text(), "From pagesize");
}

// Tray 2 serves "Letter Plain", which SAMPLE.pge does not list. That is no error: the page size
// becomes an empty text and the result stays OK.
TEST_F(IndexedTest, MediaWithoutPageSizeEntryGivesEmptyPageSize) {
    TrayOutputs out;
    ASSERT_EQ(GetTrays(2, out), QUERY_RESULT_OK);
    EXPECT_EQ(out.mediaName.text(), "Letter Plain");
    EXPECT_EQ(out.pageSize.text(), "");
}

// ---- Golden trace of an indexed query ---------------------------------------

constexpr char kColorantTrace[] = R"(...............................................................
Inside Function Attribute_GetIndexedColors .
About to call fnATTR_GetAttributeValues .
Parameters...
{
    PPD Name = SAMPLE
    IP Address = localhost
    Device Name = ProductionColor 9000, Device Index = 0
    Attribute Handle, SecureHandle = {ATTR} 
    [
        Color -> CorvaneServerHandle
        (
            HostName = localhost
            UserName = guest
            Password = ########
            UID = {UID} : Time Out = 30 : TRPC Version = 2
        )
    ]
    LPARAM = 0
    Parameters
    [
        szKey = vidMarkerColorant-1Value
        Flags = ######
        Count = 0
    ]
}
...............................................................
Inside Function Attribute_GetIndexedColors .
After calling fnATTR_GetAttributeValues , return value is 0
Parameters...
{
    PPD Name = SAMPLE
    IP Address = localhost
    Device Name = ProductionColor 9000, Device Index = 0
    Attribute Handle, SecureHandle = {ATTR} 
    [
        Color -> CorvaneServerHandle
        (
            HostName = localhost
            UserName = guest
            Password = ########
            UID = {UID} : Time Out = 30 : TRPC Version = 2
        )
    ]
    LPARAM = 0
    Parameters
    [
        szKey = vidMarkerColorant-1Value
        szValue = Spot Green
        Flags = 4
        Count = 1
    ]
}
)";

// Compares a whole indexed query with the golden text, using index -1 so that the signed key
// appears in both records.
TEST_F(IndexedTest, ColorantTraceMatchesTheGoldenText) {
    const std::vector<const char*> values{"Spot Green"};
    // The after record prints this number as it is, whereas the before record shows only "######"
    // because no flags have been read yet.
    const std::vector<int32_t> flags{4};
    sim.SetAttribute("vidMarkerColorant-1Value", 1, &values, &flags);
    const int32_t index = -1;
    TextOutput colorant(VEZAVODI_NAME_SIZE);
    ASSERT_EQ(Attribute_GetIndexedColors(&handle, &index, colorant.buffer, nullptr, nullptr), QUERY_RESULT_OK);
    EXPECT_EQ(colorant.text(), "Spot Green");
    const std::string expected =
        test::Substitute(kColorantTrace, {{"UID", std::to_string(context().server.UID)},
                                          {"ATTR", std::to_string(context().attribute.SecureHandle)}});
    // An exact comparison line by line, so the blank after the attribute handle in the golden text
    // has to stay.
    EXPECT_EQ(platform.logLines, test::SplitLines(expected));
}

}  // namespace
}  // namespace vezavodi
