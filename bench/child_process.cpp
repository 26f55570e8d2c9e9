#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/pidfd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace vezavodi::bench {
namespace {

// The spawn's file actions: stdin and stdout on /dev/null.
class NullStandardStreams {
public:
    NullStandardStreams() {
        ready_ = posix_spawn_file_actions_init(&actions_) == 0;
        ready_ = ready_ &&
                 posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0 &&
                 posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0) == 0;
    }
    ~NullStandardStreams() { posix_spawn_file_actions_destroy(&actions_); }
    NullStandardStreams(const NullStandardStreams&) = delete;
    NullStandardStreams& operator=(const NullStandardStreams&) = delete;

    const posix_spawn_file_actions_t* actions() const { return ready_ ? &actions_ : nullptr; }

private:
    posix_spawn_file_actions_t actions_{};
    bool ready_ = false;
};

class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return descriptor_; }

private:
    int descriptor_;
};

// Whether the child behind `pidfd` ended within `limit`.
bool EndsWithin(const Descriptor& pidfd, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ended{pidfd.get(), POLLIN, 0};
        const int ready = poll(&ended, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

// Reaps `pid`: its wait status and resource usage, or false.
bool Reap(pid_t pid, int& status, rusage& usage) {
    for (;;) {
        if (wait4(pid, &status, 0, &usage) == pid) return true;
        if (errno != EINTR) return false;
    }
}

double Microseconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) * 1e6 + static_cast<double>(time.tv_usec);
}

std::string StatusFailure(int status) {
    if (WIFEXITED(status)) return "exited with code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("killed by ") + strsignal(WTERMSIG(status));
    return "ended with status " + std::to_string(status);
}

// `program` and `arguments` as posix_spawn takes them, null-terminated.
std::vector<char*> ArgumentVector(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

ChildRun RunChild(const std::string& program, const std::vector<std::string>& arguments,
                  std::chrono::milliseconds limit) {
    ChildRun run;
    std::vector<char*> argv = ArgumentVector(program, arguments);
    const NullStandardStreams streams;
    pid_t pid = 0;
    if (streams.actions() == nullptr) {
        run.failure = "cannot set up the child's streams";
        return run;
    }
    if (const int error =
            posix_spawn(&pid, program.c_str(), streams.actions(), nullptr, argv.data(), environ);
        error != 0) {
        run.failure = "cannot start " + program + ": " + std::strerror(error);
        return run;
    }
    const Descriptor pidfd(pidfd_open(pid, 0));
    const bool ended = pidfd.get() >= 0 && EndsWithin(pidfd, limit);
    if (!ended) kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    if (!Reap(pid, status, usage)) {
        run.failure = std::string("cannot wait for the child: ") + std::strerror(errno);
        return run;
    }
    run.cpuMicroseconds = Microseconds(usage.ru_utime) + Microseconds(usage.ru_stime);
    if (!ended) {
        run.failure = pidfd.get() < 0
                          ? "cannot watch the child (pidfd_open)"
                          : "still running after " + std::to_string(limit.count()) + " ms: killed";
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        run.succeeded = true;
    } else {
        run.failure = StatusFailure(status);
    }
    return run;
}

}  // namespace vezavodi::bench
