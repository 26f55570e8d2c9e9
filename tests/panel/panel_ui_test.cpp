// vezavodi-panel as a person uses it, under Wine in a virtual X server: it is
// started against the sample printer, its pages are read back from this
// process through Win32, a color default is changed and applied, and a second
// panel finds the change.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <commctrl.h>

#include <chrono>
#include <string>
#include <vector>

#include "common/failure_kind.h"
#include "common/result_text.h"
#include "control_ids.h"
#include "loopback_server.h"
#include "panel_driver.h"
#include "vezavodi.h"

namespace {

using namespace panel_test;
using namespace vezavodi::panel;
using Rows = std::vector<std::vector<std::string>>;

// A fresh simulator state folder for each test, named in the environment the
// panel inherits.
class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        stateFolder_ = std::string(temp) + "vezavodi-panel-test-" + std::to_string(GetCurrentProcessId()) +
                       "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        RemoveFolder();
        ASSERT_TRUE(CreateDirectoryA(stateFolder_.c_str(), nullptr));
        SetEnvironmentVariableA("CORVANE_SIM_STATE", stateFolder_.c_str());
        SetEnvironmentVariableA("CORVANE_SIM_MODELS", nullptr);
        SetEnvironmentVariableA("CORVANE_SIM_FAIL", nullptr);
    }
    void TearDown() override {
        SetEnvironmentVariableA("CORVANE_SIM_FAIL", nullptr);
        RemoveFolder();
    }

    bool StateFileExists(const std::string& name) const {
        return GetFileAttributesA((stateFolder_ + "\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

private:
    // Handles a flat folder: DeleteFileA fails on "." and ".." and on subfolders, and those
    // failures are ignored. RemoveDirectoryA then succeeds only if nothing is left. A missing
    // folder is no error, since the search finds nothing and the removal has no effect.
    void RemoveFolder() {
        WIN32_FIND_DATAA found{};
        HANDLE search = FindFirstFileA((stateFolder_ + "\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                DeleteFileA((stateFolder_ + "\\" + found.cFileName).c_str());
            } while (FindNextFileA(search, &found));
            // The search is closed before the folder is removed, because an open search handle can
            // keep the folder in use.
            FindClose(search);
        }
        RemoveDirectoryA(stateFolder_.c_str());
    }

    std::string stateFolder_;
};

// Progress bars are children of the list view, with the row number added to a base id. The result
// -1 means that the row has no bar, which differs from 0, a bar that stands empty. PBM_GETPOS
// passes no pointer, so it works across processes.
int BarPosition(HWND list, int id) {
    HWND bar = GetDlgItem(list, id);
    return bar == nullptr ? -1 : static_cast<int>(SendMessageA(bar, PBM_GETPOS, 0, 0));
}

// "2023-11-14 22:13:20" for seconds since 1970, in this machine's time zone.
std::string LocalTime(uint32_t secondsSince1970) {
    const uint64_t ticks = (secondsSince1970 + 11644473600ull) * 10000000ull;
    const FILETIME utc{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME utcTime{}, local{};
    FileTimeToSystemTime(&utc, &utcTime);
    SystemTimeToTzSpecificLocalTime(nullptr, &utcTime, &local);
    char text[32];
    snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", local.wYear, local.wMonth, local.wDay,
             local.wHour, local.wMinute, local.wSecond);
    return text;
}

// Label and combo box of one key share the same offset n from their base ids, so the label's text
// leads to its combo box. The caller gives the label without the colon shown in the window; null
// means that no offset below 64 carries it.
HWND ComboOfKey(PanelProcess& panel, const std::string& label) {
    for (int n = 0; n < 64; ++n) {
        if (WindowText(panel.Control(kColorLabelBase + n)) == label + ":")
            return panel.Control(kColorComboBase + n);
    }
    return nullptr;
}

// Selects `option` in the combo box as a click would, and tells its page.
void ChooseOption(HWND combo, const std::string& option) {
    const auto items = ComboItems(combo);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] != option) continue;
        // CB_SETCURSEL changes the selection without sending CBN_SELCHANGE, so the notification
        // has to follow by hand or the page would not learn of the choice.
        SendMessageA(combo, CB_SETCURSEL, i, 0);
        // The low word carries the control id and the high word the notification code, as Windows
        // itself sends it. SendMessageA returns after the page has handled it, so callers can
        // check the Apply button at once.
        SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
        return;
    }
    // FAIL leaves this function but not the test that called it, so the caller continues with the
    // old selection.
    FAIL() << "no option " << option;
}

TEST_F(PanelTest, ShowsTheSamplePrinterOnEveryPage) {
    PanelProcess panel({});
    ASSERT_TRUE(panel.WaitUntilRead()) << panel.Status();
    EXPECT_EQ(panel.Status().rfind(kStatusUpToDate, 0), 0u) << panel.Status();

    struct TrayRow {
        std::vector<std::string> texts;
        int bar;
    };
    const std::vector<TrayRow> trays = {
        {{"Tray 1", "A4 Plain", "Plain", "A4 (210 x 297 mm)", "250 / 500 (50%)"}, 50},
        {{"Tray 2", "A3 Coated", "Coated", "A3 (297 x 420 mm)", "80 / 500 (16%)"}, 16},
        {{"Tray 3", "Letter Plain", "Plain", "Letter (8.5 x 11 in)", "1500 / 2000 (75%)"}, 75},
        {{"Bypass", "SRA3 Heavy", "Heavyweight", "SRA3 (320 x 450 mm)", "0 / 100 (0%) empty"}, 0},
    };
    HWND trayList = panel.Control(kTrayList);
    const Rows trayRows = panel.ListRows(trayList, 5);
    ASSERT_EQ(trayRows.size(), trays.size());
    for (std::size_t i = 0; i < trays.size(); ++i) {
        EXPECT_EQ(trayRows[i], trays[i].texts) << "tray row " << i;
        EXPECT_EQ(BarPosition(trayList, kTrayBarBase + static_cast<int>(i)), trays[i].bar)
            << "tray row " << i;
    }

    struct SupplyRow {
        std::string name, level;
        int bar;
    };
    const std::vector<SupplyRow> supplies = {
        {"Cyan", "70 / 100 (70%)", 70},  {"Magenta", "55 / 100 (55%)", 55}, {"Yellow", "90 / 100 (90%)", 90},
        {"Black", "20 / 100 (20%)", 20}, {"Clear", "35 / 100 (35%)", 35},
    };
    HWND supplyList = panel.Control(kSupplyList);
    const Rows supplyRows = panel.ListRows(supplyList, 2);
    ASSERT_EQ(supplyRows.size(), supplies.size());
    for (std::size_t i = 0; i < supplies.size(); ++i) {
        EXPECT_EQ(supplyRows[i], (std::vector<std::string>{supplies[i].name, supplies[i].level}))
            << "supply " << i;
        EXPECT_EQ(BarPosition(supplyList, kSupplyBarBase + static_cast<int>(i)), supplies[i].bar)
            << "supply " << i;
    }
    // Each bar in its colorant's color: cyan is mostly blue-green, black dark.
    const auto cyan =
        static_cast<COLORREF>(SendMessageA(GetDlgItem(supplyList, kSupplyBarBase), PBM_GETBARCOLOR, 0, 0));
    EXPECT_LT(GetRValue(cyan), GetBValue(cyan));
    const auto black = static_cast<COLORREF>(
        SendMessageA(GetDlgItem(supplyList, kSupplyBarBase + 3), PBM_GETBARCOLOR, 0, 0));
    EXPECT_LT(GetRValue(black) + GetGValue(black) + GetBValue(black), 150);

    const Rows features = panel.ListRows(panel.Control(kFeatureList), 2);
    const Rows someFeatures = {{"Sorter", "No"}, {"Duplex unit", "Yes"}};
    ASSERT_GE(features.size(), 10u);
    EXPECT_EQ(Rows(features.begin(), features.begin() + 2), someFeatures);
    EXPECT_EQ(features.back(), (std::vector<std::string>{"E-mail notification", "enabled"}));

    struct KeyRow {
        std::string label, selected;
        std::vector<std::string> options;
    };
    const std::vector<KeyRow> keys = {
        {"Color mode", "Color", {"Color", "Grayscale"}},
        {"Rendering intent", "Perceptual", {"Perceptual", "Saturation", "Relative colorimetric"}},
        {"Clear coat", "Off", {"Off", "Spot", "Full page"}},
    };
    for (const auto& key : keys) {
        HWND combo = ComboOfKey(panel, key.label);
        ASSERT_NE(combo, nullptr) << key.label;
        EXPECT_EQ(ComboItems(combo), key.options) << key.label;
        EXPECT_EQ(ComboSelection(combo), key.selected) << key.label;
    }
    EXPECT_FALSE(IsWindowEnabled(panel.Control(kApplyButton)));

    const Rows templates = panel.ListRows(panel.Control(kTemplateList), 2);
    // In the user's time zone.
    const Rows expectedTemplates = {
        {"Default", LocalTime(1700000000)}, {"Booklet", LocalTime(5)}, {"Proof", LocalTime(1712345678)}};
    EXPECT_EQ(templates, expectedTemplates);
    EXPECT_EQ(WindowText(panel.Control(kTemplateItems)), "Copies=1");

    EXPECT_EQ(panel.Close(), 0u);
}

// Goes the whole way of a change: choose an option, apply it, wait for the save, then start a
// second panel that shares nothing with the first but the state folder.
TEST_F(PanelTest, AppliedColorDefaultIsWhatTheNextPanelShows) {
    {
        // The inner block makes sure that this panel's process has ended before the second one
        // starts, even if a check fails on the way.
        PanelProcess panel({});
        ASSERT_TRUE(panel.WaitUntilRead()) << panel.Status();
        HWND clearCoat = ComboOfKey(panel, "Clear coat");
        ASSERT_NE(clearCoat, nullptr);
        ChooseOption(clearCoat, "Spot");
        HWND apply = panel.Control(kApplyButton);
        ASSERT_TRUE(IsWindowEnabled(apply));
        SendMessageA(apply, BM_CLICK, 0, 0);
        // The status already began with the up-to-date text before the click, so the added "
        // (saved" is what tells the finished save from the earlier state.
        ASSERT_TRUE(panel.WaitForStatus(std::string(kStatusUpToDate) + " (saved")) << panel.Status();
        // Looks the combo box up again by its label, so the check does not depend on the window
        // being the same one after the save.
        EXPECT_EQ(ComboSelection(ComboOfKey(panel, "Clear coat")), "Spot");
        EXPECT_FALSE(IsWindowEnabled(apply));
        EXPECT_EQ(panel.Close(), 0u);
    }
    EXPECT_TRUE(StateFileExists("production-color-9500.json"));

    PanelProcess again({});
    ASSERT_TRUE(again.WaitUntilRead()) << again.Status();
    EXPECT_EQ(ComboSelection(ComboOfKey(again, "Clear coat")), "Spot");
    // A key that was not touched keeps its default, so saving one choice leaves the other alone.
    EXPECT_EQ(ComboSelection(ComboOfKey(again, "Color mode")), "Color");
    EXPECT_EQ(again.Close(), 0u);
}

// German display texts show whole whichever encoding the session asks for
// (the library's default Cp1252, or UTF-8).
TEST_F(PanelTest, GermanColorDefaultsShowTheirUmlauts) {
    // The empty list stands for the default encoding, as no option is passed; both passes expect
    // the same texts.
    for (const std::vector<std::string>& encoding : {std::vector<std::string>{}, {"--encoding", "UTF-8"}}) {
        std::vector<std::string> arguments = {"--locale", "de", "--page", "color"};
        arguments.insert(arguments.end(), encoding.begin(), encoding.end());
        PanelProcess panel(arguments);
        ASSERT_TRUE(panel.WaitUntilRead()) << panel.Status();
        HWND rendering = ComboOfKey(panel, "Wiedergabeabsicht");
        ASSERT_NE(rendering, nullptr);
        // Control texts are read back as UTF-8 in both passes, so the umlaut is the two bytes C3
        // A4 whatever encoding the session used.
        EXPECT_EQ(ComboItems(rendering),
                  (std::vector<std::string>{"Wahrnehmung", "S\xC3\xA4ttigung", "Relativ farbmetrisch"}));
        HWND clearCoat = ComboOfKey(panel, "Klarlack");
        ASSERT_NE(clearCoat, nullptr);
        // The literal is split after \xA4 because "c" is a hexadecimal digit and would otherwise
        // be read as part of the escape. "ttigung" above needs no split, as "t" is not one.
        EXPECT_EQ(ComboItems(clearCoat), (std::vector<std::string>{"Aus", "Partiell",
                                                                   "Vollfl\xC3\xA4"
                                                                   "chig"}));
        EXPECT_EQ(panel.Close(), 0u);
    }
}

// Levels flagged low and empty, per cent rounded; levels the printer cannot
// count read as words, without a bar; keywords in the user's words.
TEST_F(PanelTest, LevelsThatAreNoCountShowAsWords) {
    SetEnvironmentVariableA("CORVANE_SIM_MODELS", PANEL_TEST_LEVELS_MODEL);
    PanelProcess panel({"--server", "levels.local"});
    ASSERT_TRUE(panel.WaitUntilRead()) << panel.Status();

    struct Case {
        int list, columns, levelColumn, barBase;
        std::vector<std::string> levels;
        std::vector<int> bars;  // -1: none
    };
    const std::vector<Case> cases = {
        {kTrayList,
         5,
         4,
         kTrayBarBase,
         {"150 / 300 (50%)", "unknown", "some remaining", "412 / 550 (75%)", "unknown"},
         {50, -1, -1, 75, -1}},
        {kSupplyList,
         2,
         1,
         kSupplyBarBase,
         {"40 / 100 (40%)", "unknown", "some remaining", "7 / 100 (7%) low", "0 / 100 (0%) empty"},
         {40, -1, -1, 7, 0}},
    };
    for (const auto& c : cases) {
        HWND list = panel.Control(c.list);
        const Rows rows = panel.ListRows(list, c.columns);
        ASSERT_EQ(rows.size(), c.levels.size()) << "list " << c.list;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i][static_cast<std::size_t>(c.levelColumn)], c.levels[i])
                << "list " << c.list << " row " << i;
            EXPECT_EQ(BarPosition(list, c.barBase + static_cast<int>(i)), c.bars[i])
                << "list " << c.list << " row " << i;
        }
    }
    const Rows trays = panel.ListRows(panel.Control(kTrayList), 3);
    ASSERT_EQ(trays.size(), 5u);
    EXPECT_EQ(trays[3], (std::vector<std::string>{"Rounded", "iso_a4_210x297mm", "Heavyweight"}));
    EXPECT_EQ(trays[4][2], "Cardstock");
    const Rows supplies = panel.ListRows(panel.Control(kSupplyList), 1);
    EXPECT_EQ(supplies, (Rows{{"Cyan"}, {"Magenta"}, {"Yellow"}, {"Black"}, {"Light cyan"}}));
    EXPECT_EQ(panel.Close(), 0u);
}

// What the printer answers shows, each part and value on its own: colorants
// it does not report, one tray's media type that fails. The failure is the
// status line; everything else is read.
TEST_F(PanelTest, PartialAnswersShowWhatWasRead) {
    SetEnvironmentVariableA("CORVANE_SIM_FAIL",
                            "ATTR_getAttributeValues:vidMarkerColorantNumOfColorants=-18,"
                            "ATTR_getAttributeValues:vidInput2MediaType=-10");
    PanelProcess panel({});
    ASSERT_TRUE(panel.WaitUntilRead()) << panel.Status();

    const Rows trays = panel.ListRows(panel.Control(kTrayList), 5);
    ASSERT_EQ(trays.size(), 4u);
    EXPECT_EQ(trays[0], (std::vector<std::string>{"Tray 1", "A4 Plain", "Plain", "A4 (210 x 297 mm)",
                                                  "250 / 500 (50%)"}));
    EXPECT_EQ(trays[1], (std::vector<std::string>{"Tray 2", "A3 Coated", "(read failed)", "A3 (297 x 420 mm)",
                                                  "80 / 500 (16%)"}));
    EXPECT_EQ(panel.ListRows(panel.Control(kSupplyList), 2), (Rows{{"(not reported)", ""}}));
    EXPECT_EQ(panel.ListRows(panel.Control(kFeatureList), 2).size(), 10u);
    const std::string status = panel.Status();
    // In words first, the result's name after them.
    const int32_t failed = QUERY_RESULT_CORVANE_RESULT_PROTOCOL_ERROR;
    EXPECT_EQ(status, "Reading the media type of tray 2 failed: " +
                          vezavodi::tools::FailureHint(failed, vezavodi::tools::FailureStage::kQuery, {}) +
                          "\r\n(" + vezavodi::tools::ResultName(failed) + ")");
    EXPECT_EQ(panel.Close(), 0u);
}

// The hint context of an IPP address whose calls wait at most `limit`.
vezavodi::tools::HintContext IppContext(const std::string& uri, std::chrono::milliseconds limit) {
    vezavodi::tools::ConnectionOptions options;
    options.server = uri;
    options.ipp = true;
    vezavodi::tools::HintContext context = vezavodi::tools::HintContextFor(options);
    context.callLimit = limit;
    return context;
}

// A failure shows in the window in the words of its kind, as vezavodi-query
// gives them for the same address, then the result's name: one row per kind
// the panel meets.
TEST_F(PanelTest, FailureShowsTheResultNameAndHint) {
    using ippbridge::net::testing::LoopbackServer;
    using ippbridge::net::testing::ScriptedReply;
    using vezavodi::tools::FailureStage;
    const auto silent = LoopbackServer::Start(false, [](const auto&) {
        return ScriptedReply{"", false, false, true};
    });
    const auto refusing = LoopbackServer::Start(false, [](const auto&) {
        return ScriptedReply{
            "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"printer\"\r\n"
            "Content-Length: 0\r\n\r\n"};
    });
    ASSERT_TRUE(silent && refusing);
    const std::string silentUri = "ipp://127.0.0.1:" + std::to_string(silent->Port()) + "/ipp/print";
    const std::string refusingUri = "ipp://127.0.0.1:" + std::to_string(refusing->Port()) + "/ipp/print";

    struct Case {
        std::vector<std::string> arguments;
        int32_t result;
        FailureStage stage;
        vezavodi::tools::HintContext context;
        std::string words;  // the start of the kind's words, as its row has them
    };
    const std::vector<Case> cases = {
        {{"--ipp", "htp://127.0.0.1/ipp/print"},
         QUERY_RESULT_CORVANE_RESULT_BAD_PARAM,
         FailureStage::kNoServer,
         IppContext("htp://127.0.0.1/ipp/print", std::chrono::seconds(15)),
         "failed: the IPP bridge reads a printer URI, ipp://HOST[:PORT]/PATH or ipps://HOST[:PORT]/PATH"},
        {{"--server", "nowhere.invalid"},
         QUERY_RESULT_CORVANE_RESULT_HOST_NOT_FOUND,
         FailureStage::kNoServer,
         {},
         "Connecting to nowhere.invalid failed: no print server answers at this address"},
        {{"--ppd", "C:\\nowhere\\NONE.PPD"},
         QUERY_RESULT_LOAD_FAILED,
         FailureStage::kNoLibrary,
         {},
         "failed: the communication library could not be loaded"},
        // Never another device's data.
        {{"--device", "nosuch"},
         QUERY_RESULT_COLOR_DEFAULT_UNKNOWN_DEVICE,
         FailureStage::kNoDevice,
         {},
         "Finding the device nosuch on localhost failed: the server has no such device: check --device, or "
         "leave it out"},
        {{"--ipp", silentUri, "--timeout", "1"},
         QUERY_RESULT_CORVANE_RESULT_TIMEOUT,
         FailureStage::kNoServer,
         IppContext(silentUri, std::chrono::seconds(1)),
         "failed: no answer within 1 s: allow more time with --timeout SECONDS or VEZAVODI_IPP_CALL_MS"},
        {{"--ipp", refusingUri},
         QUERY_RESULT_CORVANE_RESULT_ACCESS_DENIED,
         FailureStage::kNoServer,
         IppContext(refusingUri, std::chrono::seconds(15)),
         "failed: the print server refused the login for 127.0.0.1: store one with `vezavodi-query "
         "credentials set 127.0.0.1 USER`"},
    };
    for (const auto& c : cases) {
        const auto started = Clock::now();
        PanelProcess panel(c.arguments);
        ASSERT_TRUE(panel.WaitUntilRead()) << c.arguments[1];
        const auto waited = Clock::now() - started;
        const std::string status = panel.Status();
        EXPECT_NE(status.find(c.words), std::string::npos) << status;
        const std::string hint = vezavodi::tools::FailureHint(c.result, c.stage, c.context);
        EXPECT_NE(status.find(" failed: " + hint + "\r\n(" + vezavodi::tools::ResultName(c.result)),
                  std::string::npos)
            << status;
        EXPECT_EQ(SendMessageA(panel.Control(kTrayList), LVM_GETITEMCOUNT, 0, 0), 0);
        // --timeout 1 is the limit in force, not the default 15 s.
        if (c.arguments.back() == "1") {
            EXPECT_LT(waited, std::chrono::seconds(10)) << status;
        }

        // Refresh tries again and fails the same way.
        SendMessageA(panel.Control(kRefreshButton), BM_CLICK, 0, 0);
        ASSERT_TRUE(panel.WaitUntilRead());
        EXPECT_NE(panel.Status().find(vezavodi::tools::ResultName(c.result)), std::string::npos)
            << panel.Status();
        EXPECT_EQ(panel.Close(), 0u);
    }
}

// The folder of this program (and of the panel), with a trailing separator.
std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string file(path, length < MAX_PATH ? length : 0);
    return file.substr(0, file.find_last_of("\\/") + 1);
}

// A PPD without its page-size file beside VEZAVODI (the sample printer copied
// under another name): the status line says so under its usual text, and the
// trays are read as ever.
TEST_F(PanelTest, MissingPageSizeFileIsNotedInTheStatusLine) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string folder =
        std::string(temp) + "vezavodi-panel-nopages-" + std::to_string(GetCurrentProcessId());
    const std::string samples = ProgramFolder() + "samples\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    ASSERT_TRUE(CopyFileA((samples + "production.PPD").c_str(), (folder + "\\nopages.PPD").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA((samples + "production.RPC").c_str(), (folder + "\\nopages.RPC").c_str(), FALSE));
    SetEnvironmentVariableA("CORVANE_SIM_MODELS", (samples + "models\\production.json").c_str());
    {
        PanelProcess panel({"--ppd", folder + "\\nopages.PPD"});
        ASSERT_TRUE(panel.WaitUntilRead()) << panel.Status();
        const std::string status = panel.Status();
        EXPECT_EQ(status.rfind(kStatusUpToDate, 0), 0u) << status;
        EXPECT_NE(status.find("\r\nNote: no page-size file nopages.pge beside VEZAVODI"), std::string::npos)
            << status;
        EXPECT_EQ(panel.ListRows(panel.Control(kTrayList), 5).size(), 4u);
        EXPECT_EQ(panel.Close(), 0u);
    }
    SetEnvironmentVariableA("CORVANE_SIM_MODELS", nullptr);
    DeleteFileA((folder + "\\nopages.PPD").c_str());
    DeleteFileA((folder + "\\nopages.RPC").c_str());
    RemoveDirectoryA(folder.c_str());
}

// The command line: an unknown option or page is said, with the usage, and
// the panel ends with 2 without a window; --help shows the usage and ends
// with 0.
TEST_F(PanelTest, CommandLineProblemsAreSaid) {
    struct Case {
        std::vector<std::string> arguments;
        std::string said;  // empty: the usage alone
        DWORD exitCode;
    };
    const std::vector<Case> cases = {
        {{"--x"}, "unknown option --x", 2},
        {{"--page", "inks"}, "unknown page inks", 2},
        {{"--server"}, "--server needs a value", 2},
        {{"--help"}, "", 0},
    };
    for (const auto& c : cases) {
        PanelProcess panel(c.arguments);
        HWND box = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            box = FindWindowA("#32770", "vezavodi-panel");
            return box != nullptr;
        })) << c.arguments[0];
        char text[4096] = {};
        GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
        const std::string shown = text;
        if (c.said.empty()) {
            EXPECT_EQ(shown.rfind("vezavodi-panel [--ppd PATH]", 0), 0u) << shown;
        } else {
            EXPECT_EQ(shown.rfind(c.said, 0), 0u) << shown;
        }
        EXPECT_NE(shown.find("--snmp"), std::string::npos) << shown;
        EXPECT_EQ(panel.window(), nullptr);
        SendMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        EXPECT_EQ(panel.Close(), c.exitCode) << c.arguments[0];
    }
}

// The panel reads the printer again on its timer while the check box is on
// (by default, every 30 s; here every second), and not when it starts off.
TEST_F(PanelTest, RefreshesOnATimerTheUserCanSwitchOff) {
    {
        PanelProcess panel({"--refresh", "1"});
        ASSERT_TRUE(panel.WaitForStatus(kStatusUpToDate)) << panel.Status();
        EXPECT_EQ(SendMessageA(panel.Control(kAutoRefresh), BM_GETCHECK, 0, 0), BST_CHECKED);
        const std::string first = panel.Status();
        EXPECT_TRUE(WaitFor([&] {
            const std::string now = panel.Status();
            return now != first && now.rfind(kStatusUpToDate, 0) == 0;
        })) << first;
        EXPECT_EQ(panel.Close(), 0u);
    }
    PanelProcess defaults({});
    ASSERT_TRUE(defaults.WaitUntilRead());
    EXPECT_EQ(WindowText(defaults.Control(kAutoRefresh)), "Refresh every 30 s");
    EXPECT_EQ(SendMessageA(defaults.Control(kAutoRefresh), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(defaults.Close(), 0u);

    PanelProcess off({"--refresh", "0"});
    ASSERT_TRUE(off.WaitUntilRead());
    EXPECT_EQ(SendMessageA(off.Control(kAutoRefresh), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(off.Close(), 0u);
}

// The screen's DPI as Wine reads it at a program's start: the registry value
// LogPixels of this prefix's user. Set for the test's life, then put back.
class ScreenDpi {
public:
    explicit ScreenDpi(DWORD dpi) {
        RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_READ | KEY_WRITE,
                        nullptr, &key_, nullptr);
        DWORD size = sizeof old_;
        had_ = RegQueryValueExA(key_, "LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&old_), &size) ==
               ERROR_SUCCESS;
        RegSetValueExA(key_, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
    }
    ~ScreenDpi() {
        if (had_) {
            RegSetValueExA(key_, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&old_),
                           sizeof old_);
        } else {
            RegDeleteValueA(key_, "LogPixels");
        }
        RegCloseKey(key_);
    }
    ScreenDpi(const ScreenDpi&) = delete;
    ScreenDpi& operator=(const ScreenDpi&) = delete;

private:
    HKEY key_ = nullptr;
    DWORD old_ = 0;
    bool had_ = false;
};

// At 96 and 144 dpi every column is as wide as each of its texts (the long
// IPP size name too), and the window grows with the DPI.
TEST_F(PanelTest, NoColumnTextIsCutAtAnyDpi) {
    SetEnvironmentVariableA("CORVANE_SIM_MODELS", PANEL_TEST_LEVELS_MODEL);
    struct List {
        int id, columns;
    };
    const std::vector<List> lists = {{kTrayList, 5}, {kSupplyList, 2}, {kFeatureList, 2}, {kTemplateList, 2}};
    std::vector<LONG> windowWidths;
    for (const DWORD dpi : {96u, 144u}) {
        ScreenDpi screen(dpi);
        PanelProcess panel({"--server", "levels.local"});
        ASSERT_TRUE(panel.WaitUntilRead()) << panel.Status();
        for (const auto& list : lists) {
            HWND control = panel.Control(list.id);
            const std::vector<int> widths = ColumnWidths(control, list.columns);
            for (const auto& row : panel.ListRows(control, list.columns)) {
                for (std::size_t column = 0; column < row.size(); ++column) {
                    EXPECT_GT(widths[column], panel.ListTextWidth(control, row[column]))
                        << dpi << " dpi, list " << list.id << ": " << row[column];
                }
            }
        }
        RECT client{};
        GetClientRect(panel.window(), &client);
        windowWidths.push_back(client.right);
        EXPECT_EQ(panel.Close(), 0u);
    }
    EXPECT_GT(windowWidths[1], windowWidths[0] * 4 / 3) << windowWidths[0] << " then " << windowWidths[1];
}

// A URI's user information (an IPP login written into the address) shows
// neither in the title nor in the status line.
TEST_F(PanelTest, UserInformationInAnIppAddressIsNotShown) {
    PanelProcess panel({"--ipp", "ipp://someone:s3cret@127.0.0.1:9/ipp/print"});
    ASSERT_TRUE(panel.WaitUntilRead()) << panel.Status();
    const std::string title = WindowText(panel.window());
    EXPECT_NE(title.find("ipp://127.0.0.1:9/ipp/print"), std::string::npos) << title;
    for (const std::string& shown : {title, panel.Status()}) {
        EXPECT_EQ(shown.find("s3cret"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("someone"), std::string::npos) << shown;
    }
    EXPECT_EQ(panel.Close(), 0u);
}

// An address that writes an SNMP community reaches neither a window title
// nor VEZAVODI's trace: the panel says how to store it, opens no window and
// ends with 2.
TEST_F(PanelTest, AddressWithACommunityIsRefusedBeforeAnyWindow) {
    PanelProcess panel({"--server", "snmp://s3cret@127.0.0.1:16161"});
    HWND box = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        box = FindWindowA("#32770", "vezavodi-panel");
        return box != nullptr;
    }));
    char text[1024] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    EXPECT_NE(std::string(text).find("`vezavodi-query credentials set snmp://HOST`"), std::string::npos)
        << text;
    EXPECT_NE(std::string(text).find("snmp://127.0.0.1:16161"), std::string::npos) << text;
    EXPECT_EQ(std::string(text).find("s3cret"), std::string::npos) << text;
    EXPECT_EQ(panel.window(), nullptr);
    SendMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    EXPECT_EQ(panel.Close(), 2u);
}

}  // namespace
