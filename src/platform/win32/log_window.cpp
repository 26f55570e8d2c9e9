#include "platform/win32/log_window.h"

#include <windows.h>

#include "platform/win32/module_instance.h"

namespace vezavodi::platform {
namespace {

// The private message that carries one block: lParam points to a LineBlock.
constexpr UINT kAppendBlockMessage = WM_APP + 1;

struct LineBlock {
    const char* const* lines;
    std::size_t count;
};

// The list box's own window procedure, kept in the window's user data.
WNDPROC ListBoxProcedure(HWND window) {
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// Runs on the window's thread: the lines go in one after the other, with no
// message of another thread taken in between. The window's end ends the
// thread's message loop.
LRESULT CALLBACK LogWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const WNDPROC listBox = ListBoxProcedure(window);
    if (message == WM_NCDESTROY) {
        const auto font = reinterpret_cast<HGDIOBJ>(CallWindowProcA(listBox, window, WM_GETFONT, 0, 0));
        const LRESULT result = CallWindowProcA(listBox, window, message, wParam, lParam);
        if (font != nullptr) DeleteObject(font);
        PostQuitMessage(0);
        return result;
    }
    if (message != kAppendBlockMessage) return CallWindowProcA(listBox, window, message, wParam, lParam);
    const auto* block = reinterpret_cast<const LineBlock*>(lParam);
    for (std::size_t i = 0; i < block->count; ++i) {
        if (block->lines[i] == nullptr) continue;
        CallWindowProcA(listBox, window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(block->lines[i]));
        CallWindowProcA(listBox, window, WM_PAINT, 0, 0);
    }
    return 0;
}

// A plain list box: no list-box style bits, so lines stay in the order added.
HWND CreateListBox(const LogWindowLayout& layout) {
    constexpr DWORD kStyle = WS_VISIBLE | WS_OVERLAPPEDWINDOW | WS_VSCROLL;
    static_assert(kStyle == 0x10EF0000);
    HWND window = CreateWindowExA(0, "LISTBOX", layout.title, kStyle, layout.x, layout.y, layout.width,
                                  layout.height, nullptr, nullptr, ModuleInstance(), nullptr);
    if (window == nullptr) return nullptr;
    const LONG_PTR listBox = GetWindowLongPtrA(window, GWLP_WNDPROC);
    SetWindowLongPtrA(window, GWLP_USERDATA, listBox);
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LogWindowProcedure));
    LOGFONTA font{};
    font.lfWeight = FW_NORMAL;
    font.lfPitchAndFamily = FIXED_PITCH;
    lstrcpynA(font.lfFaceName, "Courier", LF_FACESIZE);
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(CreateFontIndirectA(&font)), 1);
    return window;
}

// What the creating thread hands the window's thread; valid until `ready`
// is set.
struct WindowStart {
    const LogWindowLayout* layout;
    HANDLE ready;
    HWND window;
};

// The window's own thread: creates the window, then runs its message loop
// until the window is destroyed. It holds a reference to this module while it
// runs, so that the module is never unloaded under it; the reference goes
// with the thread's end.
DWORD WINAPI LogWindowThread(void* parameter) {
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&LogWindowThread),
                       &self);
    auto* start = static_cast<WindowStart*>(parameter);
    HWND window = CreateListBox(*start->layout);
    start->window = window;
    SetEvent(start->ready);  // `start` is gone from here on
    if (window != nullptr) {
        MSG message;
        while (GetMessageA(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    if (self != nullptr) FreeLibraryAndExitThread(self, 0);
    return 0;
}

}  // namespace

// The window lives on a thread of its own, so that it outlives the thread of
// the call that made it: a window ends with the thread that created it.
WindowHandle CreateLogWindowWin32(const LogWindowLayout& layout) {
    WindowStart start{&layout, CreateEventA(nullptr, TRUE, FALSE, nullptr), nullptr};
    if (start.ready == nullptr) return nullptr;
    HANDLE thread = CreateThread(nullptr, 0, &LogWindowThread, &start, 0, nullptr);
    if (thread == nullptr) {
        CloseHandle(start.ready);
        return nullptr;
    }
    // Ready, or ended before it could say so.
    const HANDLE waitFor[] = {start.ready, thread};
    const DWORD woken = WaitForMultipleObjects(2, waitFor, FALSE, INFINITE);
    CloseHandle(thread);
    CloseHandle(start.ready);
    return woken == WAIT_OBJECT_0 ? start.window : nullptr;
}

void AppendLogLinesWin32(WindowHandle window, const char* const* lines, std::size_t count) {
    if (window == nullptr || lines == nullptr || count == 0) return;
    const LineBlock block{lines, count};
    SendMessageA(static_cast<HWND>(window), kAppendBlockMessage, 0, reinterpret_cast<LPARAM>(&block));
}

}  // namespace vezavodi::platform
