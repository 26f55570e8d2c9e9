// The panel's top-level window: a tab control with the pages, a status line
// that shows the busy state or the last failure with its hint (and, under it,
// that the PPD's page-size file is missing), and the
// Refresh, Apply and Close buttons. Readings and changes run on the worker.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "common/printer_session.h"
#include "control_ids.h"
#include "pages.h"
#include "win32_handles.h"
#include "worker.h"

namespace vezavodi::panel {

class PanelWindow {
public:
    // `refreshSeconds` > 0: read again that often while the check box is on
    // (0: it starts off, and when switched on reads every kDefaultRefreshSeconds).
    PanelWindow(tools::ConnectionOptions options, Page firstPage, int refreshSeconds);
    PanelWindow(const PanelWindow&) = delete;
    PanelWindow& operator=(const PanelWindow&) = delete;

    // Registers the class, creates and shows the window, starts the first
    // reading. False when the window cannot be created.
    bool Open(int show);

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    void CreateControls();
    void Layout();
    void OnCommand(WPARAM wParam);
    void OnNotify(const NMHDR& header);
    void StartReading();
    void StartApplying();
    void OnOutcome(std::unique_ptr<Outcome> outcome);
    void OnDestroy();
    void SetBusy(bool busy);
    void UpdateApplyButton();
    void OnAutoRefreshToggled();
    void OnDpiChanged(int dpi, const RECT& suggested);
    // A length in 96-dpi pixels at the window's DPI.
    int Scaled(int pixels) const;

    const tools::ConnectionOptions options_;
    const Page firstPage_;
    const int refreshSeconds_;
    int dpi_ = 96;
    // Under every status: the PPD's page-size file is missing (else empty).
    const std::string pageSizeNote_;
    HWND window_ = nullptr;
    UniqueGdiObject font_;
    HWND tabs_ = nullptr;
    HWND status_ = nullptr;
    HWND busyBar_ = nullptr;
    HWND refresh_ = nullptr;
    HWND apply_ = nullptr;
    HWND close_ = nullptr;
    HWND autoRefresh_ = nullptr;
    Pages pages_;
    std::unique_ptr<Worker> worker_;
    bool busy_ = false;
};

}  // namespace vezavodi::panel
