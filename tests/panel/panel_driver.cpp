#include "panel_driver.h"

#include <commctrl.h>

#include <array>
#include <stdexcept>
#include <thread>

#include "base/utf16.h"
#include "control_ids.h"

namespace panel_test {
namespace {

std::string ProgramFolder() {
    std::array<char, MAX_PATH> path{};
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A path that does not fit returns the full buffer size and is treated as no path. The search
    // below then finds no separator, npos + 1 wraps to 0, and the folder is empty.
    std::string file(path.data(), length < path.size() ? length : 0);
    return file.substr(0, file.find_last_of("\\/") + 1);
}

// Keeps an argument with spaces, such as a path, in one piece on the command line.
std::string Quoted(const std::string& argument) {
    return "\"" + argument + "\"";
}

struct WindowSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK MatchPanelWindow(HWND window, LPARAM lParam) {
    auto& search = *reinterpret_cast<WindowSearch*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    std::array<char, 64> className{};
    GetClassNameA(window, className.data(), static_cast<int>(className.size()));
    // The class alone is not enough, because another panel may be open on the same desktop.
    // Returning FALSE ends the enumeration at the first match.
    if (owner == search.processId && std::string(className.data()) == vezavodi::panel::kWindowClass) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

struct ChildSearch {
    int id;
    HWND found;
};

// EnumChildWindows also visits the children of children, so a control inside a group is found; the
// first one with the id wins.
BOOL CALLBACK MatchChildId(HWND window, LPARAM lParam) {
    auto& search = *reinterpret_cast<ChildSearch*>(lParam);
    if (GetDlgCtrlID(window) == search.id) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

// Memory in another process, released when it goes.
class RemoteMemory {
public:
    RemoteMemory(HANDLE process, std::size_t size)
        : process_(process), address_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE)) {
        // The destructor does not run after a throw from here, and there is nothing to free yet.
        if (address_ == nullptr) throw std::runtime_error("VirtualAllocEx failed");
    }
    // MEM_RELEASE demands a size of 0 and gives back the whole region. The process handle must
    // still be open, so this object has to go before its PanelProcess.
    ~RemoteMemory() { VirtualFreeEx(process_, address_, 0, MEM_RELEASE); }
    // A copy would release the same region a second time.
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;

    char* address() const { return static_cast<char*>(address_); }
    void Write(std::size_t offset, const void* data, std::size_t size) {
        if (!WriteProcessMemory(process_, address() + offset, data, size, nullptr))
            throw std::runtime_error("WriteProcessMemory failed");
    }
    void Read(std::size_t offset, void* data, std::size_t size) const {
        if (!ReadProcessMemory(process_, address() + offset, data, size, nullptr))
            throw std::runtime_error("ReadProcessMemory failed");
    }

private:
    HANDLE process_;
    void* address_;
};

}  // namespace

// The condition is tested at least once, even with no patience, and once more after the deadline.
// It is called many times, so it must bear repeating.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds patience) {
    const auto deadline = Clock::now() + patience;
    while (!done()) {
        if (Clock::now() >= deadline) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

PanelProcess::PanelProcess(const std::vector<std::string>& arguments) {
    const std::string program = ProgramFolder() + "vezavodi-panel.exe";
    // The program's own path comes first, as the started process expects it as argument 0.
    std::string commandLine = Quoted(program);
    for (const auto& argument : arguments) commandLine += " " + Quoted(argument);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process_)) {
        throw std::runtime_error("cannot start " + program);
    }
}

PanelProcess::~PanelProcess() {
    // A timeout of 0 only asks whether the panel still runs. After the kill the wait lets the
    // process really end, so that it does not overlap with the next test's panel.
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 99);
        WaitForSingleObject(process_.hProcess, 10000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

HWND PanelProcess::window() {
    // Only a found window is remembered; until then each call searches again, which lets the
    // waiting methods poll during startup.
    if (window_ == nullptr) {
        WindowSearch search{process_.dwProcessId, nullptr};
        EnumWindows(MatchPanelWindow, reinterpret_cast<LPARAM>(&search));
        window_ = search.found;
    }
    return window_;
}

bool PanelProcess::WaitUntilRead() {
    return WaitFor([&] {
        if (window() == nullptr) return false;
        const std::string status = Status();
        // rfind with position 0 matches only at the start, so this reads as: some text, and not
        // one that begins with the busy status.
        return !status.empty() && status.rfind(vezavodi::panel::kStatusBusy, 0) != 0;
    });
}

bool PanelProcess::WaitForStatus(const std::string& prefix) {
    return WaitFor([&] { return window() != nullptr && Status().rfind(prefix, 0) == 0; });
}

DWORD PanelProcess::Close() {
    // Posted and not sent, so a panel that is slow to close cannot block the test here; the wait
    // below is bounded.
    if (window() != nullptr) PostMessageA(window(), WM_CLOSE, 0, 0);
    // Stays the result if the panel has not ended in time, so the caller can tell that from a
    // normal exit code.
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(process_.hProcess, static_cast<DWORD>(kPatience.count() * 1000)) == WAIT_OBJECT_0)
        GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

HWND PanelProcess::Control(int id) {
    ChildSearch search{id, nullptr};
    if (window() != nullptr) EnumChildWindows(window(), MatchChildId, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string PanelProcess::Status() {
    // Without a window or control the text is empty, which WaitUntilRead takes as not ready yet.
    return WindowText(Control(vezavodi::panel::kStatusText));
}

std::vector<std::vector<std::string>> PanelProcess::ListRows(HWND list, int columns) {
    constexpr std::size_t kTextSize = 512;
    // One block for all cells: the item structure at the start and its text right behind it.
    // Windows does not copy list view structures between processes, so the panel must find both in
    // its own memory.
    RemoteMemory memory(process_.hProcess, sizeof(LVITEMA) + kTextSize);
    std::vector<std::vector<std::string>> rows;
    const auto count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        std::vector<std::string> texts;
        for (int column = 0; column < columns; ++column) {
            LVITEMA item{};
            item.iSubItem = column;
            // An address in the panel's process, not to be dereferenced here. The panel reads the
            // structure with its own layout, so both programs must be built for the same pointer
            // size.
            item.pszText = memory.address() + sizeof(LVITEMA);
            item.cchTextMax = static_cast<int>(kTextSize);
            memory.Write(0, &item, sizeof item);
            const char nothing = '\0';
            // Clears the text of the previous cell, which would otherwise be read again if the
            // list does not answer.
            memory.Write(sizeof(LVITEMA), &nothing, 1);
            // Returns only after the panel has handled the message, so the text can be read back
            // at once.
            SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row),
                         reinterpret_cast<LPARAM>(memory.address()));
            std::array<char, kTextSize> text{};
            memory.Read(sizeof(LVITEMA), text.data(), text.size());
            text.back() = '\0';
            texts.emplace_back(text.data());
        }
        rows.push_back(std::move(texts));
    }
    return rows;
}

int PanelProcess::ListTextWidth(HWND list, const std::string& text) {
    RemoteMemory memory(process_.hProcess, text.size() + 1);
    memory.Write(0, text.c_str(), text.size() + 1);
    return static_cast<int>(
        SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(memory.address())));
}

std::vector<int> ColumnWidths(HWND list, int columns) {
    std::vector<int> widths;
    for (int column = 0; column < columns; ++column)
        widths.push_back(
            static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0)));
    return widths;
}

std::string WindowText(HWND window) {
    if (window == nullptr) return "";
    std::array<wchar_t, 4096> text{};
    SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.back() = L'\0';
    return corvane::base::Utf8FromWide(text.data());
}

// Through the wide message: Wine passes CB_GETLBTEXT's ANSI text between
// processes as UTF-16.
std::vector<std::string> ComboItems(HWND combo) {
    std::vector<std::string> items;
    const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const auto length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        if (length < 0 || length > 1000) {
            items.emplace_back("(unreadable)");
            continue;
        }
        std::vector<wchar_t> wide(static_cast<std::size_t>(length) + 1, L'\0');
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(wide.data()));
        items.push_back(corvane::base::Utf8FromWide(wide.data()));
    }
    return items;
}

std::string ComboSelection(HWND combo) {
    const auto selected = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
    const auto items = ComboItems(combo);
    // The index is -1 when nothing is selected. It is also checked against the items, because they
    // are fetched by later messages and the list may have changed in between.
    return selected >= 0 && static_cast<std::size_t>(selected) < items.size()
               ? items[static_cast<std::size_t>(selected)]
               : "";
}

}  // namespace panel_test
