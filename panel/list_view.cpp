/*
 * Fills Win32 report lists with UTF-8 texts and lays progress bars over one of their columns. A
 * list is created first, then SetRows replaces its content and sizes the columns, and
 * LevelBars::Set comes after that, since a bar gets its place from the cell it covers. Place must
 * run again whenever cells move. No copy of the rows is kept here: a change of DPI reads the texts
 * back from the list and measures them anew.
 */
#include "list_view.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>
#include <array>

#include "base/utf16.h"

namespace vezavodi::panel {
namespace {

constexpr int kBarMargin = 3;
constexpr int kRowHeight = 22;    // at 96 dpi
constexpr int kCellPadding = 16;  // at 96 dpi: the list view's own margins around a text

// Goes through a Unicode message, so characters outside the ANSI code page survive. The list has
// its own copy of the text when SendMessageW returns.
void SetItemText(HWND list, int row, int column, const std::string& text) {
    std::wstring wide = corvane::base::WideFromUtf8(text);
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = wide.data();
    SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// Rows as tall as a small image: room for the level bars. The list view
// destroys the image list it replaces, and its last one with itself.
void SetRowHeight(HWND list, int dpi) {
    // Rows grow to the height of the small images, so one blank image of 1 pixel width sets it: at
    // 144 dpi it is 22 * 144 / 96 = 33 pixels high.
    HIMAGELIST old = reinterpret_cast<HIMAGELIST>(SendMessageA(
        list, LVM_SETIMAGELIST, LVSIL_SMALL,
        reinterpret_cast<LPARAM>(ImageList_Create(1, MulDiv(kRowHeight, dpi, 96), ILC_COLOR, 1, 1))));
    if (old != nullptr) ImageList_Destroy(old);
}

// Measured in the font the list has now, without margins, so WM_SETFONT must come before and
// callers add the padding.
int TextWidth(HWND list, const std::string& text) {
    const std::wstring wide = corvane::base::WideFromUtf8(text);
    return static_cast<int>(
        SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(wide.c_str())));
}

// Each column as wide as its heading, its widest text and the margins, and
// never narrower than its width at 96 dpi scaled.
void FitColumns(HWND list, const std::vector<Column>& columns,
                const std::vector<std::vector<std::string>>& rows, int dpi) {
    const int padding = MulDiv(kCellPadding, dpi, 96);
    for (std::size_t column = 0; column < columns.size(); ++column) {
        // At 96 dpi a column given as 110 whose widest text takes 130 pixels becomes 130 + 16 =
        // 146; with a text of 80 it stays 110.
        int width = std::max(MulDiv(columns[column].width, dpi, 96),
                             TextWidth(list, columns[column].title) + padding);
        for (const auto& row : rows) {
            // A row may have fewer texts than there are columns, as the single message of an
            // unread part does. Empty cells ask for no room.
            if (column < row.size() && !row[column].empty())
                width = std::max(width, TextWidth(list, row[column]) + padding);
        }
        SendMessageA(list, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(width, 0));
    }
}

// The texts come back from the list itself, so a rescale needs no reading. A text longer than 511
// characters is cut to fit the buffer, which affects the measured width and not what the list
// holds.
std::vector<std::vector<std::string>> RowsOf(HWND list, std::size_t columns) {
    std::vector<std::vector<std::string>> rows;
    const auto count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        std::vector<std::string> texts;
        for (std::size_t column = 0; column < columns; ++column) {
            std::array<wchar_t, 512> text{};
            LVITEMW item{};
            item.iSubItem = static_cast<int>(column);
            item.pszText = text.data();
            item.cchTextMax = static_cast<int>(text.size());
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
            texts.push_back(corvane::base::Utf8FromWide(text.data()));
        }
        rows.push_back(std::move(texts));
    }
    return rows;
}

}  // namespace

HWND CreateReportList(HWND parent, int id, const std::vector<Column>& columns, HFONT font, int dpi) {
    HWND list = CreateWindowExA(
        WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
        0, 0, 10, 10, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr),
        nullptr);
    SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    SetRowHeight(list, dpi);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = const_cast<char*>(columns[i].title);
        column.cx = MulDiv(columns[i].width, dpi, 96);
        column.iSubItem = static_cast<int>(i);
        SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }
    // Bars are placed by the column's position: keep the columns where they are.
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    SetWindowLongPtrA(header, GWL_STYLE, GetWindowLongPtrA(header, GWL_STYLE) | HDS_NOSIZING);
    return list;
}

void SetRows(HWND list, const std::vector<Column>& columns, const std::vector<std::vector<std::string>>& rows,
             int dpi) {
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (rows[row].empty()) continue;
        std::wstring first = corvane::base::WideFromUtf8(rows[row][0]);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(row);
        item.pszText = first.data();
        // The list reports the index it gave the row. It is used below instead of the loop's,
        // since skipped empty rows make the two differ: after one skipped row, rows[3] lands at
        // index 2.
        const auto at =
            static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        for (std::size_t column = 1; column < rows[row].size(); ++column)
            SetItemText(list, at, static_cast<int>(column), rows[row][column]);
    }
    FitColumns(list, columns, rows, dpi);
}

void RescaleList(HWND list, const std::vector<Column>& columns, HFONT font, int dpi) {
    SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    SetRowHeight(list, dpi);
    FitColumns(list, columns, RowsOf(list, columns.size()), dpi);
}

void LevelBars::Set(HWND list, const std::vector<LevelBar>& bars) {
    for (const auto& bar : bars_) DestroyWindow(bar.first);
    bars_.clear();
    for (std::size_t row = 0; row < bars.size(); ++row) {
        // Rows without a position are passed over but still counted, so a bar's id and stored row
        // follow the index in `bars`.
        if (!bars[row].position) continue;
        HWND bar =
            CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | PBS_SMOOTH, 0, 0, 10, 10, list,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(firstId_ + static_cast<int>(row))),
                            GetModuleHandleA(nullptr), nullptr);
        if (bar == nullptr) continue;
        if (bars[row].color) {
            // A themed bar ignores its color: draw this one unthemed.
            SetWindowTheme(bar, L" ", L" ");
            SendMessageA(bar, PBM_SETBARCOLOR, 0, static_cast<LPARAM>(*bars[row].color));
        }
        SendMessageA(bar, PBM_SETRANGE32, 0, 100);
        SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(*bars[row].position), 0);
        bars_.emplace_back(bar, static_cast<int>(row));
    }
    Place(list);
}

void LevelBars::Place(HWND list) const {
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    RECT headerRect{};
    // Just the height is used. The header lies at the top of the list's client area, so its height
    // is also where the rows begin.
    GetWindowRect(header, &headerRect);
    const int headerBottom = headerRect.bottom - headerRect.top;
    for (const auto& [bar, row] : bars_) {
        RECT cell{};
        // LVM_GETSUBITEMRECT reads its input from the rectangle it fills: the column in top, the
        // kind of rectangle in left.
        cell.top = column_;
        cell.left = LVIR_BOUNDS;
        SendMessageA(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
        const bool visible = cell.top >= headerBottom;
        // The cell is in the list's client coordinates, the ones a child bar is placed in, so no
        // mapping is needed. A cell from 46 to 68 gets a bar at 49 that is 16 high.
        SetWindowPos(bar, nullptr, cell.left + kBarMargin, cell.top + kBarMargin,
                     cell.right - cell.left - 2 * kBarMargin, cell.bottom - cell.top - 2 * kBarMargin,
                     SWP_NOZORDER | SWP_NOACTIVATE | (visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }
}

}  // namespace vezavodi::panel
