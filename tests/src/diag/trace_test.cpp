// The lines of one trace record, as the log window receives them.
#include "diag/trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diag/log_line.h"
#include "recording_platform.h"

namespace vezavodi {
namespace {

using Lines = std::vector<std::string>;

Lines operator+(Lines head, const Lines& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

const std::string kDots(63, '.');

// The log window switched on; every line a record writes is recorded.
class TraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLogStateForTesting();
        platform.profile["ShowLogWindow"] = "on";
    }
    void TearDown() override { ResetLogStateForTesting(); }

    Lines Trace(const TraceRecord& record) {
        platform.logLines.clear();
        TraceCall(record);
        return platform.logLines;
    }

    // The smallest record: before the call, every optional field left out.
    static TraceRecord Minimal() {
        TraceRecord record;
        record.CallerName = "Attribute_GetNumTrays";
        record.CallLabel = "fnATTR_GetAttributeValues";
        record.Phase = kTraceBefore;
        return record;
    }

    test::RecordingPlatform platform;
};

// Before "    LPARAM" and after it, in the smallest record.
const Lines kMinimalHead = {
    kDots,
    "Inside Function Attribute_GetNumTrays .",
    "About to call fnATTR_GetAttributeValues .",
    "Parameters...",
    "{",
    "    PPD Name = #######",
    "    IP Address = ########",
    "    Device Name = ########, Device Index = 0",
};
const Lines kMinimalTail = {
    "    LPARAM = 0",         "    Parameters",    "    [", "        szKey = #######",
    "        Flags = ######", "        Count = 0", "    ]", "}",
};

TEST_F(TraceTest, MinimalRecordHasSixteenLines) {
    const Lines lines = Trace(Minimal());
    EXPECT_EQ(lines, kMinimalHead + kMinimalTail);
    EXPECT_EQ(lines.size(), 16u);
}

char g_host[] = "printserver";
char g_user[] = "admin";
char g_password[] = "secret";

TEST_F(TraceTest, FullRecordHasFiftySixLinesAndNeverThePassword) {
    CorvaneServerHandle server{g_host, g_user, g_password, 7, 30, 3};
    const ColorHandle color{11, &server};
    const LocalHandle local{12, &server};
    const AttributeHandle attribute{13, &server};
    const char* values[] = {"Value A", "Value B"};
    const int32_t flags[] = {4, 5};

    TraceRecord record;
    record.CallerName = "Color_GetNextOption";
    record.CallLabel = "fnCLDF_getNextOption";
    record.Phase = kTraceAfter;
    record.Result = -19;
    record.PPDName = "MYPRN";
    record.IPAddress = "10.1.2.3";
    record.DeviceName = "Printer A";
    record.DeviceIndex = 2;
    record.Server = &server;
    record.Color = &color;
    record.LocalOpen = 1;
    record.Local = &local;
    record.Attribute = &attribute;
    record.LParam = -5;
    record.szKey = "vidColorKey";
    record.szValue = values;
    record.Flags = flags;
    record.Count = 2;
    record.TempStr1 = "first";
    record.TempStr2 = "second";

    const Lines expected = {
        kDots,
        "Inside Function Color_GetNextOption .",
        "After calling fnCLDF_getNextOption , return value is -19",
        "Parameters...",
        "{",
        "    PPD Name = MYPRN",
        "    IP Address = 10.1.2.3",
        "    Device Name = Printer A, Device Index = 2",
        "    CorvaneServerHandle",
        "    [",
        "        HostName = printserver",
        "        UserName = admin",
        "        Password = #######",
        "        UID = 7 : Time Out = 30 : TRPC Version = 3",
        "    ]",
        "    ColorHandle, SecureHandle = 11 ",
        "    [",
        "        Color -> CorvaneServerHandle",
        "        (",
        "        tHostName = printserver",
        "            UserName = admin",
        "            Password = #######",
        "            UID = 7 : Time Out = 30 : TRPC Version = 3",
        "        )",
        "    ]",
        "    Local Handle, SecureHandle = 12",
        "    [",
        "        Color -> CorvaneServerHandle",
        "        (",
        "            HostName = printserver",
        "            UserName = admin",
        "            Password = ########",
        "            UID = 7 : Time Out = 30 : TRPC Version = 3",
        "        )",
        "    ]",
        "    Attribute Handle, SecureHandle = 13 ",
        "    [",
        "        Color -> CorvaneServerHandle",
        "        (",
        "            HostName = printserver",
        "            UserName = admin",
        "            Password = ########",
        "            UID = 7 : Time Out = 30 : TRPC Version = 3",
        "        )",
        "    ]",
        "    LPARAM = -5",
        "    Parameters",
        "    [",
        "        szKey = vidColorKey",
        "        szValue = Value A",
        "        Flags = 4",
        "        Count = 2",
        "        TempStr 1 = first",
        "        TempStr 2 = second",
        "    ]",
        "}",
    };
    const Lines lines = Trace(record);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(lines.size(), 56u);
    for (const std::string& line : lines) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST_F(TraceTest, NullFieldsPrintTheirPlaceholders) {
    char password[] = "hidden";
    CorvaneServerHandle server{nullptr, nullptr, password, 0, 0, 0};
    const ColorHandle color{0, &server};
    const LocalHandle local{0, &server};
    const AttributeHandle attribute{0, &server};
    const char* nullValue = nullptr;

    TraceRecord record = Minimal();
    record.Server = &server;
    record.Color = &color;
    record.LocalOpen = 1;
    record.Local = &local;
    record.Attribute = &attribute;
    record.szValue = &nullValue;

    const Lines blocks = {
        "    CorvaneServerHandle",
        "    [",
        "        HostName = #######",
        "        UserName = #######",
        "        Password = #######",
        "        UID = 0 : Time Out = 0 : TRPC Version = 0",
        "    ]",
        "    ColorHandle, SecureHandle = 0 ",
        "    [",
        "        Color -> CorvaneServerHandle",
        "        (",
        "        tHostName = ########",
        "            UserName = ########",
        "            Password = #######",
        "            UID = 0 : Time Out = 0 : TRPC Version = 0",
        "        )",
        "    ]",
        "    Local Handle, SecureHandle = 0",
        "    [",
        "        Color -> CorvaneServerHandle",
        "        (",
        "            HostName = ########",
        "            UserName = #########",
        "            Password = ########",
        "            UID = 0 : Time Out = 0 : TRPC Version = 0",
        "        )",
        "    ]",
        "    Attribute Handle, SecureHandle = 0 ",
        "    [",
        "        Color -> CorvaneServerHandle",
        "        (",
        "            HostName = #######",
        "            UserName = #######",
        "            Password = ########",
        "            UID = 0 : Time Out = 0 : TRPC Version = 0",
        "        )",
        "    ]",
    };
    const Lines tail = {
        "    LPARAM = 0",
        "    Parameters",
        "    [",
        "        szKey = #######",
        "        szValue = #######",
        "        Flags = ######",
        "        Count = 0",
        "    ]",
        "}",
    };
    EXPECT_EQ(Trace(record), kMinimalHead + blocks + tail);
}

class AfterPhaseTest : public TraceTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(AfterPhaseTest, AnyPhaseButOnePrintsTheResult) {
    TraceRecord record = Minimal();
    record.Phase = GetParam();
    record.Result = -19;
    const Lines lines = Trace(record);
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[2], "After calling fnATTR_GetAttributeValues , return value is -19");
}

INSTANTIATE_TEST_SUITE_P(Phases, AfterPhaseTest, ::testing::Values(0, 2, -1));

TEST_F(TraceTest, BeforeTheCallTheResultIsNotPrinted) {
    TraceRecord record = Minimal();
    record.Result = -19;
    EXPECT_EQ(Trace(record), kMinimalHead + kMinimalTail);
}

TEST_F(TraceTest, LocalBlockNeedsBothTheOpenFlagAndTheHandle) {
    const LocalHandle local{12, nullptr};
    TraceRecord closed = Minimal();
    closed.LocalOpen = 0;
    closed.Local = &local;
    EXPECT_EQ(Trace(closed), kMinimalHead + kMinimalTail);

    TraceRecord missing = Minimal();
    missing.LocalOpen = 1;
    EXPECT_EQ(Trace(missing), kMinimalHead + kMinimalTail);

    TraceRecord shown = Minimal();
    shown.LocalOpen = -3;  // any non-zero flag
    shown.Local = &local;
    EXPECT_EQ(Trace(shown).size(), 19u);
}

TEST_F(TraceTest, HandleWithoutServerPrintsOnlyHeadingAndBrackets) {
    const ColorHandle color{5, nullptr};
    const LocalHandle local{6, nullptr};
    const AttributeHandle attribute{-7, nullptr};
    TraceRecord record = Minimal();
    record.Color = &color;
    record.LocalOpen = 1;
    record.Local = &local;
    record.Attribute = &attribute;
    const Lines handles = {
        "    ColorHandle, SecureHandle = 5 ",       "    [", "    ]",
        "    Local Handle, SecureHandle = 6",       "    [", "    ]",
        "    Attribute Handle, SecureHandle = -7 ", "    [", "    ]",
    };
    EXPECT_EQ(Trace(record), kMinimalHead + handles + kMinimalTail);
}

TEST_F(TraceTest, ServerWithoutPasswordHasNoPasswordLine) {
    CorvaneServerHandle server{g_host, g_user, nullptr, 1, 2, 3};
    TraceRecord record = Minimal();
    record.Server = &server;
    const Lines block = {
        "    CorvaneServerHandle",
        "    [",
        "        HostName = printserver",
        "        UserName = admin",
        "        UID = 1 : Time Out = 2 : TRPC Version = 3",
        "    ]",
    };
    EXPECT_EQ(Trace(record), kMinimalHead + block + kMinimalTail);
}

TEST_F(TraceTest, ReturnedValueFlagsAndCountAreTheFirstOfTheirArrays) {
    const char* values[] = {"first value", "second value"};
    const int32_t flags[] = {-2, 9};
    TraceRecord record = Minimal();
    record.szKey = "vidInputNumOfTrays";
    record.szValue = values;
    record.Flags = flags;
    record.Count = 2;
    const Lines lines = Trace(record);
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(Lines(lines.begin() + 11, lines.begin() + 15),
              (Lines{"        szKey = vidInputNumOfTrays", "        szValue = first value",
                     "        Flags = -2", "        Count = 2"}));
}

TEST_F(TraceTest, LongLinesAreCutAfter255Characters) {
    const std::string caller(300, 'c');
    std::string host(1000, 'h');
    CorvaneServerHandle server{host.data(), g_user, nullptr, 0, 0, 0};
    TraceRecord record = Minimal();
    record.CallerName = caller.c_str();
    record.Server = &server;
    const Lines lines = Trace(record);
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[1], ("Inside Function " + caller).substr(0, 255));
    EXPECT_EQ(lines[10], ("        HostName = " + host).substr(0, 255));
    EXPECT_EQ(lines[11], "        UserName = admin");  // the next line is whole
}

}  // namespace
}  // namespace vezavodi
