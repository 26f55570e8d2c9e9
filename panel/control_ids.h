// The panel's window class and control ids. Tests that drive the panel from
// another process find its controls by these.
#pragma once

namespace vezavodi::panel {

inline constexpr const char* kWindowClass = "VezAvodiPanel";
inline constexpr const char* kPageClass = "VezAvodiPanelPage";

enum ControlId : int {
    kTabs = 100,
    kStatusText = 101,
    kRefreshButton = 102,
    kApplyButton = 103,
    kBusyBar = 104,
    kCloseButton = 105,
    kAutoRefresh = 106,  // check box: read again on a timer

    kPageBase = 200,  // page n is kPageBase + n, in tab order

    kTrayList = 300,
    kSupplyList = 301,
    kFeatureList = 302,
    kTemplateList = 303,
    kTemplateItems = 304,
    kColorNote = 305,

    // Level bars are children of their list view, one per row: base + row.
    kTrayBarBase = 1000,
    kSupplyBarBase = 1300,

    // Color defaults: key n has its label at base + n, its options at base + n.
    kColorLabelBase = 2000,
    kColorComboBase = 2300,
};

// Tab order of the pages.
enum Page : int { kTraysPage, kSuppliesPage, kFeaturesPage, kColorPage, kTemplatesPage, kPageCount };

// The status text starts with this once a reading or change has arrived
// without failure.
inline constexpr const char* kStatusUpToDate = "Up to date";
// ... and with this while the worker is busy.
inline constexpr const char* kStatusBusy = "Reading the printer";

}  // namespace vezavodi::panel
