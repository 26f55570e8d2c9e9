/*
 * Builds the panel's page windows, fills their controls from a reading and collects the color
 * selections the user has changed. Create comes first, as the other methods work on the windows it
 * made, and Layout gives them their real places. Fill replaces what the pages show and rebuilds
 * the color page's controls, whose number depends on the printer. Messages travel from a control
 * to its page and on to the owner, which is to hand them to OnCommand and OnNotify. Lengths are
 * kept at 96 dpi and scaled when used.
 */
#include "pages.h"

#include <commctrl.h>

#include "base/utf16.h"
#include "common/vocabulary.h"
#include "control_ids.h"
#include "formatting.h"

namespace vezavodi::panel {
namespace {

// Lengths at 96 dpi, scaled to the window's.
constexpr int kMargin = 8;
constexpr int kColorRowHeight = 34;
constexpr int kColorLabelWidth = 220;
constexpr int kColorComboWidth = 300;

// Tray columns; the bar is drawn over the last one.
const std::vector<Column> kTrayColumns = {{"Tray", 110},      {"Media", 120}, {"Type", 100},
                                          {"Page size", 160}, {"Level", 110}, {"", 150}};
// Counted from 0, so 5 is the sixth, untitled column. It has to move with the table above.
constexpr int kTrayBarColumn = 5;
const std::vector<Column> kSupplyColumns = {{"Colorant", 160}, {"Level", 120}, {"", 260}};
constexpr int kSupplyBarColumn = 2;
const std::vector<Column> kFeatureColumns = {{"Feature", 200}, {"Value", 300}};
const std::vector<Column> kTemplateColumns = {{"Template", 220}, {"Modified", 220}};

HMENU IdOf(int id) {
    return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
}

// A page passes its controls' commands and notifications to the window that
// owns the pages.
LRESULT CALLBACK PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    // Controls send these to their direct parent, the page. The owner's result is returned, since
    // the sender of a notification may act on it.
    if (message == WM_COMMAND || message == WM_NOTIFY)
        return SendMessageA(GetParent(page), message, wParam, lParam);
    return DefWindowProcA(page, message, wParam, lParam);
}

void RegisterPageClass() {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = PageProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kPageClass;
    RegisterClassExA(&windowClass);  // fails harmlessly when already registered
}

// A Unicode control, so the texts it is given (Wide) are kept whole.
HWND CreateChild(HWND parent, const wchar_t* windowClass, const std::string& text, DWORD style, int id,
                 HFONT font) {
    // The size is a placeholder until a layout. The converted text lives until the call ends, by
    // which time the control has its own copy.
    HWND child = CreateWindowExW(0, windowClass, corvane::base::WideFromUtf8(text).c_str(),
                                 WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, parent, IdOf(id),
                                 GetModuleHandleA(nullptr), nullptr);
    SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

void FitToPage(HWND control, HWND page, int margin) {
    RECT client{};
    GetClientRect(page, &client);
    MoveWindow(control, margin, margin, client.right - 2 * margin, client.bottom - 2 * margin, TRUE);
}

}  // namespace

Pages::Pages() : trayBars_(kTrayBarColumn, kTrayBarBase), supplyBars_(kSupplyBarColumn, kSupplyBarBase) {}

// At 144 dpi a row height of 34 becomes 51.
int Pages::Scaled(int pixels) const {
    return MulDiv(pixels, dpi_, 96);
}

void Pages::Create(HWND owner, HFONT font, int dpi) {
    RegisterPageClass();
    font_ = font;
    dpi_ = dpi;
    for (int page = 0; page < kPageCount; ++page) {
        // WS_EX_CONTROLPARENT lets Tab reach the controls inside a page. Without WS_VISIBLE the
        // pages stay hidden until Show picks one.
        pages_[static_cast<std::size_t>(page)] =
            CreateWindowExA(WS_EX_CONTROLPARENT, kPageClass, "", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 10, 10,
                            owner, IdOf(kPageBase + page), GetModuleHandleA(nullptr), nullptr);
    }
    trayList_ = CreateReportList(pages_[kTraysPage], kTrayList, kTrayColumns, font, dpi);
    supplyList_ = CreateReportList(pages_[kSuppliesPage], kSupplyList, kSupplyColumns, font, dpi);
    featureList_ = CreateReportList(pages_[kFeaturesPage], kFeatureList, kFeatureColumns, font, dpi);
    templateList_ = CreateReportList(pages_[kTemplatesPage], kTemplateList, kTemplateColumns, font, dpi);
    templateItemsText_ = CreateChild(pages_[kTemplatesPage], L"EDIT", "",
                                     WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                                     kTemplateItems, font);
    colorNote_ = CreateChild(pages_[kColorPage], L"STATIC", "", SS_LEFT, kColorNote, font);
}

void Pages::Layout(const RECT& body) {
    for (HWND page : pages_) {
        // Raised to the top of the owner's children, so a sibling such as the tab control does not
        // cover them.
        SetWindowPos(page, HWND_TOP, body.left, body.top, body.right - body.left, body.bottom - body.top,
                     SWP_NOACTIVATE);
    }
    const int margin = Scaled(kMargin);
    FitToPage(trayList_, pages_[kTraysPage], margin);
    FitToPage(supplyList_, pages_[kSuppliesPage], margin);
    FitToPage(featureList_, pages_[kFeaturesPage], margin);
    RECT client{};
    GetClientRect(pages_[kTemplatesPage], &client);
    // Three margins lie above, between and below the two controls. A page 424 high with margin 8
    // gives the list 200 and starts the text at 216, 200 high; an odd pixel goes to the text.
    const int listHeight = (client.bottom - 3 * margin) / 2;
    MoveWindow(templateList_, margin, margin, client.right - 2 * margin, listHeight, TRUE);
    MoveWindow(templateItemsText_, margin, 2 * margin + listHeight, client.right - 2 * margin,
               client.bottom - 3 * margin - listHeight, TRUE);
    LayoutColorPage();
    // The bars take their places from cells, so the lists have to be moved first.
    trayBars_.Place(trayList_);
    supplyBars_.Place(supplyList_);
}

// A row's place follows from its index. At 96 dpi row 2 starts at 8 + 2 * 34 = 76, its label at
// (16, 80) and its combo box at (244, 76). With three rows the note lies at 110 + 8 = 118, and
// without rows it moves up to 16.
void Pages::LayoutColorPage() {
    RECT client{};
    GetClientRect(pages_[kColorPage], &client);
    const int margin = Scaled(kMargin);
    const int labelWidth = Scaled(kColorLabelWidth);
    for (std::size_t i = 0; i < colorRows_.size(); ++i) {
        const int top = margin + static_cast<int>(i) * Scaled(kColorRowHeight);
        MoveWindow(colorRows_[i].label, 2 * margin, top + Scaled(4), labelWidth, Scaled(20), TRUE);
        // A drop-down list's height includes its open list.
        MoveWindow(colorRows_[i].combo, 3 * margin + labelWidth, top, Scaled(kColorComboWidth), Scaled(240),
                   TRUE);
    }
    const int noteTop = margin + static_cast<int>(colorRows_.size()) * Scaled(kColorRowHeight);
    MoveWindow(colorNote_, 2 * margin, noteTop + margin, client.right - 4 * margin, Scaled(60), TRUE);
    // Rows come and go with each reading: repaint the page and all on it.
    RedrawWindow(pages_[kColorPage], nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void Pages::SetDpi(HFONT font, int dpi) {
    font_ = font;
    dpi_ = dpi;
    RescaleList(trayList_, kTrayColumns, font, dpi);
    RescaleList(supplyList_, kSupplyColumns, font, dpi);
    RescaleList(featureList_, kFeatureColumns, font, dpi);
    RescaleList(templateList_, kTemplateColumns, font, dpi);
    SendMessageA(templateItemsText_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    SendMessageA(colorNote_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    for (const auto& row : colorRows_) {
        SendMessageA(row.label, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        SendMessageA(row.combo, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
}

void Pages::Show(int page) {
    for (int i = 0; i < kPageCount; ++i)
        ShowWindow(pages_[static_cast<std::size_t>(i)], i == page ? SW_SHOW : SW_HIDE);
}

// May be called again for a new reading. The combo boxes are destroyed on the way, so selections
// not yet saved are lost: PendingColorChanges has to be asked before.
void Pages::Fill(const PrinterReading& reading) {
    FillTrays(reading);
    FillSupplies(reading);
    FillFeatures(reading);
    FillColorDefaults(reading);
    FillTemplates(reading);
}

// A part the printer does not report, or whose count failed, is one row
// saying so.
void Pages::FillTrays(const PrinterReading& reading) {
    std::vector<std::vector<std::string>> rows;
    std::vector<LevelBar> bars;
    if (!reading.trays.Read()) rows.push_back({std::string(tools::UnreadText(reading.trays.result()))});
    for (const auto& tray : reading.trays.ValueOr({})) {
        rows.push_back({tools::ShownText(tray.name), tools::ShownText(tray.mediaName),
                        tools::ShownWord(tray.mediaType, tools::MediaTypeTerm),
                        tools::ShownText(tray.pageSize), LevelText(tray.currentLevel, tray.maxCapacity), ""});
        // Entry n of bars belongs to row n, so both vectors grow together in this loop.
        bars.push_back({LevelBarPosition(tray.currentLevel, tray.maxCapacity), std::nullopt});
    }
    SetRows(trayList_, kTrayColumns, rows, dpi_);
    // After SetRows, since the bars ask the list for the cells of these rows.
    trayBars_.Set(trayList_, bars);
}

void Pages::FillSupplies(const PrinterReading& reading) {
    std::vector<std::vector<std::string>> rows;
    std::vector<LevelBar> bars;
    if (!reading.colorants.Read())
        rows.push_back({std::string(tools::UnreadText(reading.colorants.result()))});
    for (const auto& colorant : reading.colorants.ValueOr({})) {
        rows.push_back({tools::ShownWord(colorant.name, tools::ColorantTerm),
                        LevelText(colorant.level, colorant.maxCapacity), ""});
        // The color goes by the name as reported, not by the word shown in the row.
        bars.push_back({LevelBarPosition(colorant.level, colorant.maxCapacity),
                        ColorantColor(colorant.name.ValueOr(""))});
    }
    SetRows(supplyList_, kSupplyColumns, rows, dpi_);
    supplyBars_.Set(supplyList_, bars);
}

void Pages::FillFeatures(const PrinterReading& reading) {
    std::vector<std::vector<std::string>> rows;
    if (reading.features) {
        for (const auto& feature : reading.features->features)
            rows.push_back({feature.label, tools::ShownText(feature.value)});
        const auto& email = reading.features->emailNotification;
        rows.push_back({"E-mail notification", !email.Read() ? std::string(tools::UnreadText(email.result()))
                                               : *email      ? "enabled"
                                                             : "off or not available"});
    }
    SetRows(featureList_, kFeatureColumns, rows, dpi_);
}

void Pages::FillColorDefaults(const PrinterReading& reading) {
    // The rows hold bare handles: clearing the vector alone would leave the old controls on the
    // page.
    for (const auto& row : colorRows_) {
        DestroyWindow(row.label);
        DestroyWindow(row.combo);
    }
    colorRows_.clear();
    HWND page = pages_[kColorPage];
    for (const auto& key : reading.colorKeys) {
        // The index gives the ids, so the combo boxes are numbered without gaps, which OnCommand
        // relies on.
        const int n = static_cast<int>(colorRows_.size());
        const std::string label = (key.display.empty() ? key.key : key.display) + ":";
        // The row keeps its own copy of the key, so PendingColorChanges works after the reading is
        // gone.
        ColorRow row{CreateChild(page, L"STATIC", label, SS_LEFT, kColorLabelBase + n, font_),
                     CreateChild(page, L"COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                                 kColorComboBase + n, font_),
                     key, -1};
        for (std::size_t i = 0; i < key.options.size(); ++i) {
            // Without CBS_SORT the box keeps the order of insertion, so an index in it is also an
            // index in key.options.
            SendMessageW(
                row.combo, CB_ADDSTRING, 0,
                reinterpret_cast<LPARAM>(corvane::base::WideFromUtf8(OptionText(key.options[i])).c_str()));
            // If an option is listed twice, the last match wins. Without a match the index stays
            // -1, and CB_SETCURSEL with -1 leaves the box blank.
            if (key.options[i].option == key.selected.option) row.selectedIndex = static_cast<int>(i);
        }
        SendMessageA(row.combo, CB_SETCURSEL, static_cast<WPARAM>(row.selectedIndex), 0);
        colorRows_.push_back(std::move(row));
    }
    // Other families' failures (a tray value, say) say nothing about the color defaults.
    const bool failed = !reading.colorKeysRead;
    SetWindowTextA(colorNote_, reading.colorKeys.empty()
                                   ? (failed ? "The color defaults could not be read (see below)."
                                             : "This printer has no color defaults.")
                                   : "A change is saved on the printer when you press Apply.");
    LayoutColorPage();
}

void Pages::FillTemplates(const PrinterReading& reading) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& entry : reading.templates.templates)
        rows.push_back({entry.name, ModifiedText(entry.modifiedTime)});
    // Stored before a row is selected, since the selection's notification can lead to
    // ShowTemplateItem while this function still runs.
    templateItems_ = reading.templates.items;
    SetRows(templateList_, kTemplateColumns, rows, dpi_);
    if (!rows.empty()) {
        LVITEMA state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(templateList_, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    }
    // Needed as well as the selection: with no templates nothing is selected and the old text has
    // to go.
    ShowTemplateItem(rows.empty() ? -1 : 0);
}

// A template's item is the item of the same index.
void Pages::ShowTemplateItem(int row) {
    // A row of -1, or a template beyond the end of the items, empties the text.
    const bool listed = row >= 0 && static_cast<std::size_t>(row) < templateItems_.size();
    SetWindowTextW(
        templateItemsText_,
        corvane::base::WideFromUtf8(listed ? ItemText(templateItems_[static_cast<std::size_t>(row)]) : "")
            .c_str());
}

std::vector<ColorChange> Pages::PendingColorChanges() const {
    std::vector<ColorChange> changes;
    for (const auto& row : colorRows_) {
        const auto chosen = static_cast<int>(SendMessageA(row.combo, CB_GETCURSEL, 0, 0));
        // CB_GETCURSEL gives -1 when nothing is chosen. If index 2 was read, choosing 0 is a
        // change and going back to 2 is none; if the read option was not listed, whatever is
        // chosen counts.
        if (chosen < 0 || chosen == row.selectedIndex ||
            static_cast<std::size_t>(chosen) >= row.key.options.size())
            continue;
        changes.push_back({row.key.key, row.key.options[static_cast<std::size_t>(chosen)].option});
    }
    return changes;
}

bool Pages::OnCommand(WPARAM wParam) {
    // The low word is the control's id, the high word its notification code. With three color rows
    // the ids up to kColorComboBase + 2 match. CB_SETCURSEL does not cause CBN_SELCHANGE, so
    // filling the page does not count as a change.
    const int id = LOWORD(wParam);
    return HIWORD(wParam) == CBN_SELCHANGE && id >= kColorComboBase &&
           id < kColorComboBase + static_cast<int>(colorRows_.size());
}

void Pages::OnNotify(const NMHDR& header) {
    if (header.code == LVN_ENDSCROLL) {
        if (header.hwndFrom == trayList_) trayBars_.Place(trayList_);
        if (header.hwndFrom == supplyList_) supplyBars_.Place(supplyList_);
    } else if (header.code == LVN_ITEMCHANGED && header.hwndFrom == templateList_) {
        // NMHDR is the first member of NMLISTVIEW, so the cast is valid once the code is known to
        // be a list view's.
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        // A move of the selection sends one message for the row losing it and one for the row
        // gaining it; just the second shows an item.
        if ((change.uNewState & LVIS_SELECTED) != 0 && (change.uOldState & LVIS_SELECTED) == 0)
            ShowTemplateItem(change.iItem);
    }
}

}  // namespace vezavodi::panel
