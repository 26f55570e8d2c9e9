#include "platform/posix/log_window.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <thread>

extern char** environ;

namespace vezavodi::platform {
namespace {

// The cell of the X core font "fixed" (6x13), which every X server has.
constexpr int kCellWidth = 6;
constexpr int kCellHeight = 13;

struct LogWindowPosix {
    int fd = -1;
    std::string path;
    pid_t viewer = -1;
};

// Creates a fresh file of its own (mkostemps: mode 0600, never an existing
// file) in $XDG_RUNTIME_DIR, or in /tmp when that is unset or unusable.
int CreateLogFile(std::string& path) {
    const char* const folders[] = {std::getenv("XDG_RUNTIME_DIR"), "/tmp"};
    for (const char* folder : folders) {
        if (folder == nullptr || folder[0] != '/') continue;
        std::string name = std::string(folder) + "/rizo-log-window-XXXXXX.log";
        const int fd = mkostemps(name.data(), 4, O_APPEND | O_CLOEXEC);
        if (fd >= 0) {
            path = name;
            return fd;
        }
    }
    return -1;
}

// Reaps the viewer when it ends, so it never lingers as a zombie. The module is
// kept loaded for the rest of the process, as the thread runs its code.
void ReapWhenDone(pid_t viewer) {
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&ReapWhenDone), &self) != 0 && self.dli_fname != nullptr) {
        dlopen(self.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
    try {
        std::thread([viewer] {
            int status = 0;
            while (waitpid(viewer, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (...) {
        // No thread: the ended viewer stays a zombie until this process ends.
    }
}

// Starts `xterm ... -e tail -n +1 -f FILE` without a shell: its own session,
// default signal handling, stdin, stdout and stderr on /dev/null, no other
// descriptor of ours. Returns its process id, or -1.
pid_t StartViewer(const LogWindowLayout& layout, const std::string& path) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') return -1;

    const std::string geometry = std::to_string(std::max(layout.width / kCellWidth, 20)) + "x" +
                                 std::to_string(std::max(layout.height / kCellHeight, 5)) + "+" +
                                 std::to_string(layout.x) + "+" + std::to_string(layout.y);
    // clang-format off
    const char* const arguments[] = {
        "xterm", "-T", layout.title, "-n", layout.title, "-geometry", geometry.c_str(),
        "-fn", "fixed", "-sb", "-sl", "10000",
        "-e", "tail", "-n", "+1", "-f", path.c_str(), nullptr};
    // clang-format on

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#if defined(POSIX_SPAWN_SETSID)
    flags |= POSIX_SPAWN_SETSID;  // no hang-up or Ctrl-C from the caller's terminal
#else
    flags |= POSIX_SPAWN_SETPGROUP;
#endif
    posix_spawnattr_setflags(&attributes, flags);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGCHLD}) sigaddset(&signals, signal);
    posix_spawnattr_setsigdefault(&attributes, &signals);

    pid_t viewer = -1;
    // posix_spawnp takes char* const[]; it does not change the strings.
    if (posix_spawnp(&viewer, "xterm", &actions, &attributes, const_cast<char* const*>(arguments), environ) !=
        0) {
        viewer = -1;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (viewer > 0) ReapWhenDone(viewer);
    return viewer;
}

// Writes every part, going on after a signal or a short write (which a
// regular file gives only when it is nearly out of room).
void WriteAll(int fd, iovec* parts, std::size_t count) {
    while (count > 0) {
        ssize_t written = writev(fd, parts, static_cast<int>(count));
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        while (count > 0 && static_cast<std::size_t>(written) >= parts->iov_len) {
            written -= static_cast<ssize_t>(parts->iov_len);
            ++parts;
            --count;
        }
        if (count > 0) {
            parts->iov_base = static_cast<char*>(parts->iov_base) + written;
            parts->iov_len -= static_cast<std::size_t>(written);
        }
    }
}

}  // namespace

WindowHandle CreateLogWindowPosix(const LogWindowLayout& layout) {
    auto* window = new (std::nothrow) LogWindowPosix;
    if (window == nullptr) return nullptr;
    window->fd = CreateLogFile(window->path);
    if (window->fd < 0) {
        delete window;
        return nullptr;
    }
    window->viewer = StartViewer(layout, window->path);
    if (window->viewer > 0) {
        std::fprintf(stderr, "[%s] lines are appended to %s, shown by xterm\n", layout.title,
                     window->path.c_str());
    } else {
        std::fprintf(stderr, "[%s] no X display or no xterm: lines are appended to %s (tail -f it)\n",
                     layout.title, window->path.c_str());
    }
    return window;
}

void AppendLogLinesPosix(WindowHandle handle, const char* const* lines, std::size_t count) {
    const auto* window = static_cast<const LogWindowPosix*>(handle);
    if (window == nullptr || lines == nullptr) return;
    // Each line and its newline in one write of the whole block (in blocks of
    // kLinesPerWrite lines, far more than a trace record has): appends of other
    // threads never come between them.
    static char newline = '\n';
    constexpr std::size_t kLinesPerWrite = 256;
    static_assert(2 * kLinesPerWrite <= IOV_MAX);
    iovec parts[2 * kLinesPerWrite];
    for (std::size_t first = 0; first < count; first += kLinesPerWrite) {
        const std::size_t lineCount = std::min(count - first, kLinesPerWrite);
        std::size_t partCount = 0;
        for (std::size_t i = first; i < first + lineCount; ++i) {
            if (lines[i] == nullptr) continue;
            parts[partCount++] = {const_cast<char*>(lines[i]), std::strlen(lines[i])};
            parts[partCount++] = {&newline, 1};
        }
        WriteAll(window->fd, parts, partCount);
    }
}

std::string LogWindowFilePosix(WindowHandle handle) {
    return static_cast<const LogWindowPosix*>(handle)->path;
}

long LogWindowViewerPosix(WindowHandle handle) {
    return static_cast<const LogWindowPosix*>(handle)->viewer;
}

void CloseLogWindowPosix(WindowHandle handle) {
    auto* window = static_cast<LogWindowPosix*>(handle);
    if (window == nullptr) return;
    if (window->viewer > 0) kill(window->viewer, SIGTERM);
    close(window->fd);
    unlink(window->path.c_str());
    delete window;
}

}  // namespace vezavodi::platform
