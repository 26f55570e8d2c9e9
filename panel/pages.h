// The panel's pages, one child window each over the tab control's body:
// input trays, supplies, features, color defaults, job templates. They show
// a PrinterReading and collect the color-default selections the user made.
#pragma once

#include <windows.h>

#include <array>
#include <vector>

#include "list_view.h"
#include "printer_reading.h"

namespace vezavodi::panel {

class Pages {
public:
    Pages();

    // Registers the page class once, then creates the pages (hidden) and
    // their controls. Pages forward their controls' notifications to `owner`.
    void Create(HWND owner, HFONT font, int dpi);
    void Layout(const RECT& body);
    // The font and lengths for another DPI (the window moved); Layout follows.
    void SetDpi(HFONT font, int dpi);
    void Show(int page);

    void Fill(const PrinterReading& reading);

    // The color-default keys whose selection differs from what was read.
    std::vector<ColorChange> PendingColorChanges() const;

    // Handles a command or notification of a page's control. Returns true
    // when a color-default selection changed.
    bool OnCommand(WPARAM wParam);
    void OnNotify(const NMHDR& header);

private:
    int Scaled(int pixels) const;
    void LayoutColorPage();
    void FillTrays(const PrinterReading& reading);
    void FillSupplies(const PrinterReading& reading);
    void FillFeatures(const PrinterReading& reading);
    void FillColorDefaults(const PrinterReading& reading);
    void FillTemplates(const PrinterReading& reading);
    void ShowTemplateItem(int row);

    HFONT font_ = nullptr;
    int dpi_ = 96;
    std::array<HWND, 5> pages_{};  // children of the owner; destroyed with it
    HWND trayList_ = nullptr;
    HWND supplyList_ = nullptr;
    HWND featureList_ = nullptr;
    HWND templateList_ = nullptr;
    HWND templateItemsText_ = nullptr;
    HWND colorNote_ = nullptr;
    LevelBars trayBars_;
    LevelBars supplyBars_;

    struct ColorRow {
        HWND label;
        HWND combo;
        tools::ColorKey key;
        int selectedIndex;  // as read; -1 when the selected option is not listed
    };
    std::vector<ColorRow> colorRows_;
    std::vector<std::string> templateItems_;
};

}  // namespace vezavodi::panel
