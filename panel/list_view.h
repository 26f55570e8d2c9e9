// Report-style list views with level bars: a progress bar child placed over
// one column of each row that has a level to draw.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace vezavodi::panel {

struct Column {
    const char* title;
    int width;
};

// Column widths are given at 96 dpi.
// A report list view with these columns, rows selected whole, columns fixed
// (the user does not resize them: the bars are placed by them).
HWND CreateReportList(HWND parent, int id, const std::vector<Column>& columns, HFONT font, int dpi);

// Replaces the rows (each row's texts in column order) and sizes every
// column to its widest text at least, so no text is cut at any DPI.
void SetRows(HWND list, const std::vector<Column>& columns, const std::vector<std::vector<std::string>>& rows,
             int dpi);

// After a change of font or DPI: the rows' height and the columns again.
void RescaleList(HWND list, const std::vector<Column>& columns, HFONT font, int dpi);

struct LevelBar {
    std::optional<int> position;    // 0..100; none: no bar on this row
    std::optional<COLORREF> color;  // none: the theme's color
};

// The bars of one list view's column: row n's bar has id firstId + n.
class LevelBars {
public:
    LevelBars(int column, int firstId) : column_(column), firstId_(firstId) {}

    // Replaces the bars of `list` (one entry per row).
    void Set(HWND list, const std::vector<LevelBar>& bars);
    // Moves the bars over their rows again, e.g. after scrolling; bars of
    // rows scrolled under the header are hidden.
    void Place(HWND list) const;

private:
    int column_;
    int firstId_;
    std::vector<std::pair<HWND, int>> bars_;  // bar and its row; owned by the list view
};

}  // namespace vezavodi::panel
