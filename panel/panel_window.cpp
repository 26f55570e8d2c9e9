#include "panel_window.h"

#include <commctrl.h>

#include <array>
#include <string>

#include "common/page_size_note.h"
#include "control_ids.h"
#include "formatting.h"
#include "wide_text.h"

namespace vezavodi::panel {
namespace {

constexpr int kMargin = 8;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 28;
constexpr int kStatusHeight = 52;
constexpr int kMinimumWidth = 760;
constexpr int kMinimumHeight = 480;

constexpr std::array<const char*, kPageCount> kPageTitles = {"Input trays", "Supplies", "Features",
                                                             "Color defaults", "Job templates"};

HMENU IdOf(int id) {
    return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
}

// The system's message font, as dialogs use it.
HFONT CreateMessageFont() {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return nullptr;
    return CreateFontIndirectA(&metrics.lfMessageFont);
}

// The address as the tool shows it: without a URI's user information.
std::string TitleFor(const tools::ConnectionOptions& options) {
    return "Printer status - " + (options.device ? *options.device + " on " : std::string()) +
           options.ShownServer();
}

}  // namespace

PanelWindow::PanelWindow(tools::ConnectionOptions options, Page firstPage)
    : options_(std::move(options)),
      firstPage_(firstPage),
      pageSizeNote_(
          tools::MissingPageSizeFileNote(options_.ppdPath, tools::LoadedLibraryFolder()).value_or("")) {}

bool PanelWindow::Open(int show) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Proc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    if (!RegisterClassExA(&windowClass)) return false;
    if (!CreateWindowExA(WS_EX_CONTROLPARENT, kWindowClass, TitleFor(options_).c_str(),
                         WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, 820, 560,
                         nullptr, nullptr, GetModuleHandleA(nullptr), this)) {
        return false;
    }
    ShowWindow(window_, show);
    UpdateWindow(window_);
    StartReading();
    return true;
}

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
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {kMinimumWidth, kMinimumHeight};
            return 0;
        case WM_COMMAND:
            OnCommand(wParam);
            return 0;
        case WM_NOTIFY:
            OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
            return 0;
        case WM_SETCURSOR:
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
    font_.reset(CreateMessageFont());
    const auto font = static_cast<HFONT>(font_ ? font_.get() : GetStockObject(DEFAULT_GUI_FONT));
    // Unicode controls: the status line may quote the printer's texts (Wide).
    auto child = [&](const wchar_t* windowClass, const wchar_t* text, DWORD style, int id) {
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
    pages_.Create(window_, font);
    SendMessageA(tabs_, TCM_SETCURSEL, static_cast<WPARAM>(firstPage_), 0);
    pages_.Show(firstPage_);
    EnableWindow(apply_, FALSE);
}

void PanelWindow::Layout() {
    RECT client{};
    GetClientRect(window_, &client);
    const int bottom = client.bottom - kMargin;
    const int buttonsTop = bottom - kButtonHeight;
    const int statusTop = bottom - kStatusHeight;
    const int tabsBottom = statusTop - kMargin;
    MoveWindow(tabs_, kMargin, kMargin, client.right - 2 * kMargin, tabsBottom - kMargin, TRUE);

    RECT body{kMargin, kMargin, client.right - kMargin, tabsBottom};
    SendMessageA(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&body));
    pages_.Layout(body);

    int left = client.right - kMargin - kButtonWidth;
    for (HWND button : {close_, apply_, refresh_}) {
        MoveWindow(button, left, buttonsTop, kButtonWidth, kButtonHeight, TRUE);
        left -= kButtonWidth + kMargin;
    }
    const int statusWidth = left + kButtonWidth - 2 * kMargin;
    MoveWindow(status_, kMargin, statusTop, statusWidth, kStatusHeight, TRUE);
    MoveWindow(busyBar_, kMargin, bottom - 14, 160, 12, TRUE);
}

void PanelWindow::OnCommand(WPARAM wParam) {
    switch (LOWORD(wParam)) {
        case kRefreshButton:
            if (!busy_) StartReading();
            return;
        case kApplyButton:
            if (!busy_) StartApplying();
            return;
        case kCloseButton:
        case IDCANCEL:
            DestroyWindow(window_);
            return;
        default:
            if (pages_.OnCommand(wParam)) UpdateApplyButton();
    }
}

void PanelWindow::OnNotify(const NMHDR& header) {
    if (header.hwndFrom == tabs_ && header.code == TCN_SELCHANGE) {
        pages_.Show(static_cast<int>(SendMessageA(tabs_, TCM_GETCURSEL, 0, 0)));
        return;
    }
    pages_.OnNotify(header);
}

void PanelWindow::StartReading() {
    SetBusy(true);
    worker_->RequestReading();
}

void PanelWindow::StartApplying() {
    auto changes = pages_.PendingColorChanges();
    if (changes.empty()) return;
    SetBusy(true);
    worker_->RequestChanges(std::move(changes));
}

void PanelWindow::OnOutcome(std::unique_ptr<Outcome> outcome) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    pages_.Fill(outcome->reading);
    SetBusy(false);
    std::string status = StatusText(*outcome, now);
    if (!pageSizeNote_.empty()) status += "\r\nNote: " + pageSizeNote_;
    SetWindowTextW(status_, Wide(status).c_str());
}

void PanelWindow::OnDestroy() {
    worker_.reset();  // joins: nothing is posted after this
    MSG pending{};
    while (PeekMessageA(&pending, window_, kOutcomeMessage, kOutcomeMessage, PM_REMOVE))
        TakeOutcome(pending.lParam);
    PostQuitMessage(0);
}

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
