/*
 * Builds the panel's window and turns its messages into requests to the worker. Open creates the
 * window; WM_CREATE builds the controls and then the worker, and the first reading follows. A
 * request sets busy_, which keeps the timer and the buttons from adding another, and the outcome
 * posted back fills the pages and clears it in OnOutcome. Layout and the fonts follow dpi_, so it
 * must be current before either is computed. On WM_DESTROY the worker is joined before the message
 * loop is told to quit.
 */
#include "panel_window.h"

#include <commctrl.h>

#include <array>
#include <string>

#include "base/utf16.h"
#include "common/page_size_note.h"
#include "control_ids.h"
#include "dpi.h"
#include "formatting.h"
#include "panel_options.h"

namespace vezavodi::panel {
namespace {

// Lengths in pixels at 96 dpi, scaled to the window's (Scaled).
constexpr int kMargin = 8;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 28;
constexpr int kStatusHeight = 52;
constexpr int kMinimumWidth = 760;
constexpr int kMinimumHeight = 480;
constexpr int kWindowWidth = 860;
constexpr int kWindowHeight = 560;
constexpr int kAutoRefreshWidth = 170;
constexpr UINT_PTR kRefreshTimer = 1;

// Indexed by page number, which is also the tab's index and what Pages::Show is given, so the
// order must match the Page values.
constexpr std::array<const char*, kPageCount> kPageTitles = {"Input trays", "Supplies", "Features",
                                                             "Color defaults", "Job templates"};

// CreateWindowEx takes a child's id in its menu parameter; the step through INT_PTR widens the int
// to pointer size before the cast.
HMENU IdOf(int id) {
    return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
}

// The system's message font, as dialogs use it, at `dpi` (the system gives
// it at the system's DPI).
HFONT CreateMessageFont(int dpi) {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return nullptr;
    const int systemDpi = SystemDpi();
    // A height of -12 at a system DPI of 96 becomes -18 at 144; the negative sign, which means
    // character height, survives the scaling.
    if (systemDpi != dpi)
        metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, dpi, systemDpi);
    return CreateFontIndirectA(&metrics.lfMessageFont);
}

std::string AutoRefreshLabel(int seconds) {
    return "Refresh every " + std::to_string(seconds) + " s";
}

// The address as the tool shows it: without a URI's user information.
std::string TitleFor(const tools::ConnectionOptions& options) {
    return "Printer status - " + (options.device ? *options.device + " on " : std::string()) +
           options.ShownServer();
}

}  // namespace

// The note is built from options_, not from the parameter, which has been moved from by then;
// options_ must therefore stay declared before pageSizeNote_.
PanelWindow::PanelWindow(tools::ConnectionOptions options, Page firstPage, int refreshSeconds)
    : options_(std::move(options)),
      firstPage_(firstPage),
      refreshSeconds_(refreshSeconds),
      pageSizeNote_(
          tools::MissingPageSizeFileNote(options_.ppdPath, tools::LoadedLibraryFolder()).value_or("")) {}

// MulDiv rounds to the nearest pixel: 8 at 144 dpi gives 12, and 52 at 120 dpi gives 65.
int PanelWindow::Scaled(int pixels) const {
    return MulDiv(pixels, dpi_, 96);
}

bool PanelWindow::Open(int show) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Proc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    // A class brush may be a system color index plus one, so that zero can still mean no brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    if (!RegisterClassExA(&windowClass)) return false;
    // Sized for the DPI of the primary monitor, where it opens; WM_DPICHANGED
    // rescales it on another.
    dpi_ = SystemDpi();
    // WM_CREATE is handled inside this call, so the controls and the worker exist once it
    // succeeds; StartReading below depends on that. `this` travels as the creation parameter to
    // Proc.
    if (!CreateWindowExA(WS_EX_CONTROLPARENT, kWindowClass, TitleFor(options_).c_str(),
                         WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                         Scaled(kWindowWidth), Scaled(kWindowHeight), nullptr, nullptr,
                         GetModuleHandleA(nullptr), this)) {
        return false;
    }
    dpi_ = WindowDpi(window_);
    ShowWindow(window_, show);
    UpdateWindow(window_);
    StartReading();
    return true;
}

// Ties the window to its object at WM_NCCREATE. window_ is set here because the handlers of
// WM_CREATE need it before CreateWindowExA has returned. Messages that come earlier, such as the
// first WM_GETMINMAXINFO, find no object and get the default handling.
LRESULT CALLBACK PanelWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<PanelWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<PanelWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    return self ? self->Handle(message, wParam, lParam) : DefWindowProcA(window, message, wParam, lParam);
}

LRESULT PanelWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            CreateControls();
            worker_ = std::make_unique<Worker>(options_, window_);
            return 0;
        case WM_SIZE:
            Layout();
            return 0;
        case WM_GETMINMAXINFO:
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {Scaled(kMinimumWidth),
                                                                     Scaled(kMinimumHeight)};
            return 0;
        case kDpiChangedMessage:
            OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_TIMER:
            // A tick that falls in a running request is dropped, not queued, so a slow printer
            // does not pile up readings; the next tick tries again.
            if (wParam == kRefreshTimer && !busy_) StartReading();
            return 0;
        case WM_COMMAND:
            OnCommand(wParam);
            return 0;
        case WM_NOTIFY:
            OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
            return 0;
        case WM_SETCURSOR:
            // Only the client area shows the busy cursor, so the borders keep their sizing
            // cursors. TRUE ends the handling; otherwise the default would set the class cursor
            // again.
            if (busy_ && LOWORD(lParam) == HTCLIENT) {
                SetCursor(LoadCursor(nullptr, IDC_APPSTARTING));
                return TRUE;
            }
            break;
        case kOutcomeMessage:
            OnOutcome(TakeOutcome(lParam));
            return 0;
        case WM_DESTROY:
            OnDestroy();
            return 0;
        default:
            break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

void PanelWindow::CreateControls() {
    dpi_ = WindowDpi(window_);
    font_.reset(CreateMessageFont(dpi_));
    // The stock font is only a fallback and stays out of font_, which owns just the font created
    // here.
    const auto font = static_cast<HFONT>(font_ ? font_.get() : GetStockObject(DEFAULT_GUI_FONT));
    // Unicode controls: the status line may quote the printer's texts (Wide).
    auto child = [&](const wchar_t* windowClass, const wchar_t* text, DWORD style, int id) {
        // The 10 by 10 size is a placeholder; Layout gives the real place when WM_SIZE arrives.
        HWND control = CreateWindowExW(0, windowClass, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10,
                                       window_, IdOf(id), GetModuleHandleA(nullptr), nullptr);
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return control;
    };
    tabs_ = child(WC_TABCONTROLW, L"", WS_CLIPSIBLINGS | WS_TABSTOP, kTabs);
    for (int page = 0; page < kPageCount; ++page) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(kPageTitles[static_cast<std::size_t>(page)]);
        SendMessageA(tabs_, TCM_INSERTITEMA, static_cast<WPARAM>(page), reinterpret_cast<LPARAM>(&item));
    }
    status_ = child(L"STATIC", L"", SS_LEFT | SS_NOPREFIX, kStatusText);
    busyBar_ = child(PROGRESS_CLASSW, L"", PBS_MARQUEE, kBusyBar);
    refresh_ = child(L"BUTTON", L"&Refresh", WS_TABSTOP | BS_PUSHBUTTON, kRefreshButton);
    apply_ = child(L"BUTTON", L"&Apply", WS_TABSTOP | BS_PUSHBUTTON, kApplyButton);
    close_ = child(L"BUTTON", L"Close", WS_TABSTOP | BS_PUSHBUTTON, kCloseButton);
    // With 0 the box starts unchecked but still needs an interval to name, so it reads "Refresh
    // every 30 s".
    const int seconds = refreshSeconds_ > 0 ? refreshSeconds_ : kDefaultRefreshSeconds;
    autoRefresh_ = child(L"BUTTON", corvane::base::WideFromUtf8(AutoRefreshLabel(seconds)).c_str(),
                         WS_TABSTOP | BS_AUTOCHECKBOX, kAutoRefresh);
    SendMessageA(autoRefresh_, BM_SETCHECK, refreshSeconds_ > 0 ? BST_CHECKED : BST_UNCHECKED, 0);
    // BM_SETCHECK sends no BN_CLICKED, so the timer has to be started here by hand.
    OnAutoRefreshToggled();
    pages_.Create(window_, font, dpi_);
    // Selecting a tab by message sends no TCN_SELCHANGE either, hence the separate Show.
    SendMessageA(tabs_, TCM_SETCURSEL, static_cast<WPARAM>(firstPage_), 0);
    pages_.Show(firstPage_);
    EnableWindow(apply_, FALSE);
}

// Works upward from the bottom edge, then leftward from the right one. At 96 dpi with a client
// area of 800 by 500, bottom is 492, the buttons start at 464, the status line at 440, and the
// tabs end at 432.
void PanelWindow::Layout() {
    RECT client{};
    GetClientRect(window_, &client);
    const int margin = Scaled(kMargin);
    const int buttonWidth = Scaled(kButtonWidth);
    const int buttonHeight = Scaled(kButtonHeight);
    const int statusHeight = Scaled(kStatusHeight);
    const int bottom = client.bottom - margin;
    const int buttonsTop = bottom - buttonHeight;
    const int statusTop = bottom - statusHeight;
    const int tabsBottom = statusTop - margin;
    MoveWindow(tabs_, margin, margin, client.right - 2 * margin, tabsBottom - margin, TRUE);

    RECT body{margin, margin, client.right - margin, tabsBottom};
    // FALSE asks for the display area inside the tab control that has this outer rectangle, so the
    // pages do not cover the tabs.
    SendMessageA(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&body));
    pages_.Layout(body);

    int left = client.right - margin - buttonWidth;
    // Placed from right to left: in the 800 wide example Close is at 696, Apply at 592 and Refresh
    // at 488, which leaves left at 384.
    for (HWND button : {close_, apply_, refresh_}) {
        MoveWindow(button, left, buttonsTop, buttonWidth, buttonHeight, TRUE);
        left -= buttonWidth + margin;
    }
    const int autoRefreshWidth = Scaled(kAutoRefreshWidth);
    // Moves left from a button's slot to the wider check box while keeping its right edge: 384 +
    // 96 - 170 = 310, so it ends at 480, one margin before Refresh. The status line then takes 8
    // to 302.
    left += buttonWidth - autoRefreshWidth;
    MoveWindow(autoRefresh_, left, buttonsTop, autoRefreshWidth, buttonHeight, TRUE);
    MoveWindow(status_, margin, statusTop, left - 2 * margin, statusHeight, TRUE);
    MoveWindow(busyBar_, margin, bottom - Scaled(14), Scaled(160), Scaled(12), TRUE);
}

void PanelWindow::OnCommand(WPARAM wParam) {
    switch (LOWORD(wParam)) {
        case kRefreshButton:
            if (!busy_) StartReading();
            return;
        case kApplyButton:
            if (!busy_) StartApplying();
            return;
        case kAutoRefresh:
            if (HIWORD(wParam) == BN_CLICKED) OnAutoRefreshToggled();
            return;
        case kCloseButton:
        case IDCANCEL:
            DestroyWindow(window_);
            return;
        default:
            // Everything else belongs to the pages' controls; a true answer makes Apply follow the
            // pending changes.
            if (pages_.OnCommand(wParam)) UpdateApplyButton();
    }
}

void PanelWindow::OnNotify(const NMHDR& header) {
    if (header.hwndFrom == tabs_ && header.code == TCN_SELCHANGE) {
        // The notification comes after the selection has changed, so this is the new page.
        pages_.Show(static_cast<int>(SendMessageA(tabs_, TCM_GETCURSEL, 0, 0)));
        return;
    }
    pages_.OnNotify(header);
}

// Does not check busy_ itself: callers do, except Open, where nothing is under way yet.
void PanelWindow::StartReading() {
    SetBusy(true);
    worker_->RequestReading();
}

void PanelWindow::StartApplying() {
    auto changes = pages_.PendingColorChanges();
    // Must come before SetBusy: without a request no outcome would arrive to end the busy state.
    if (changes.empty()) return;
    SetBusy(true);
    worker_->RequestChanges(std::move(changes));
}

void PanelWindow::OnOutcome(std::unique_ptr<Outcome> outcome) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // Filled before SetBusy(false), which sets the Apply button from the changes pending in the
    // pages.
    pages_.Fill(outcome->reading);
    SetBusy(false);
    std::string status = StatusText(*outcome, now);
    if (!pageSizeNote_.empty()) status += "\r\nNote: " + pageSizeNote_;
    SetWindowTextW(status_, corvane::base::WideFromUtf8(status).c_str());
}

void PanelWindow::OnAutoRefreshToggled() {
    if (SendMessageA(autoRefresh_, BM_GETCHECK, 0, 0) == BST_CHECKED) {
        const int seconds = refreshSeconds_ > 0 ? refreshSeconds_ : kDefaultRefreshSeconds;
        // Setting a timer with the same window and id replaces the old one, so a repeated call
        // only restarts the interval. Even 86400 seconds, as 86,400,000 ms, fits the UINT.
        SetTimer(window_, kRefreshTimer, static_cast<UINT>(seconds) * 1000u, nullptr);
    } else {
        KillTimer(window_, kRefreshTimer);
    }
}

// Moved to a monitor of another DPI: the font, the lists' columns and the
// window follow it.
void PanelWindow::OnDpiChanged(int dpi, const RECT& suggested) {
    dpi_ = dpi;
    // Held apart from font_ until the controls and pages have been given it, so the old font is
    // not released while they still use it.
    UniqueGdiObject font(CreateMessageFont(dpi_));
    const auto shown = static_cast<HFONT>(font ? font.get() : GetStockObject(DEFAULT_GUI_FONT));
    for (HWND control : {tabs_, status_, refresh_, apply_, close_, autoRefresh_})
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(shown), TRUE);
    pages_.SetDpi(shown, dpi_);
    font_ = std::move(font);
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // Needed even after SetWindowPos: if the suggested size equals the present one no WM_SIZE
    // comes, yet the scaled lengths have changed.
    Layout();
}

// The order matters: the worker is joined first, which may wait for the request under way, and
// only then are outcomes still in the queue taken out. Each owns memory through its lParam and
// would leak if the message were discarded with the window.
void PanelWindow::OnDestroy() {
    KillTimer(window_, kRefreshTimer);
    worker_.reset();  // joins: nothing is posted after this
    MSG pending{};
    while (PeekMessageA(&pending, window_, kOutcomeMessage, kOutcomeMessage, PM_REMOVE))
        TakeOutcome(pending.lParam);
    PostQuitMessage(0);
}

// Going busy replaces the status text; leaving it does not, so OnOutcome writes the new one. Apply
// depends on busy_, which is therefore set first.
void PanelWindow::SetBusy(bool busy) {
    busy_ = busy;
    if (busy) SetWindowTextA(status_, (std::string(kStatusBusy) + "...").c_str());
    ShowWindow(busyBar_, busy ? SW_SHOW : SW_HIDE);
    SendMessageA(busyBar_, PBM_SETMARQUEE, busy ? TRUE : FALSE, 40);
    EnableWindow(refresh_, !busy);
    UpdateApplyButton();
}

void PanelWindow::UpdateApplyButton() {
    EnableWindow(apply_, !busy_ && !pages_.PendingColorChanges().empty());
}

}  // namespace vezavodi::panel
