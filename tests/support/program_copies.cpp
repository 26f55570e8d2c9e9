#include "program_copies.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#if defined(_WIN32)
#include <windows.h>

#include "base/utf16.h"
#else
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace vezavodi::test {
namespace {

constexpr char kCopyFlag[] = "--run-as-copy";
constexpr std::chrono::milliseconds kPoll{20};

std::vector<std::string> CopyArgv(const std::string& role, int index, const std::vector<std::string>& extra) {
    std::vector<std::string> arguments{kCopyFlag, role, std::to_string(index)};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
}

#if defined(_WIN32)
std::wstring ThisProgram() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

HANDLE Start(const std::vector<std::string>& arguments) {
    const std::wstring program = ThisProgram();
    std::wstring line = L"\"" + program + L"\"";
    for (const std::string& argument : arguments)
        line += L" \"" + corvane::base::WideFromUtf8(argument) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return nullptr;
    }
    CloseHandle(process.hThread);
    return process.hProcess;
}

// Waits for `process` until `deadline`, ending it then: whether it exited with 0.
bool Succeeded(HANDLE process, std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    DWORD code = 1;
    if (WaitForSingleObject(process, static_cast<DWORD>(std::max<long long>(left.count(), 0))) !=
        WAIT_OBJECT_0) {
        TerminateProcess(process, 1);
        WaitForSingleObject(process, INFINITE);
    } else {
        GetExitCodeProcess(process, &code);
    }
    CloseHandle(process);
    return code == 0;
}

int RunAll(const std::vector<std::vector<std::string>>& argvs,
           std::chrono::steady_clock::time_point deadline) {
    std::vector<HANDLE> processes;
    for (const auto& arguments : argvs) processes.push_back(Start(arguments));
    int succeeded = 0;
    for (const HANDLE process : processes) {
        if (process != nullptr && Succeeded(process, deadline)) ++succeeded;
    }
    return succeeded;
}
#else
pid_t Start(const std::vector<std::string>& arguments) {
    std::string program = "/proc/self/exe";
    std::vector<char*> argv{program.data()};
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    return posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0 ? child : -1;
}

// Waits for `child` until `deadline`, ending it then: whether it exited with 0.
bool Succeeded(pid_t child, std::chrono::steady_clock::time_point deadline) {
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(kPoll);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int RunAll(const std::vector<std::vector<std::string>>& argvs,
           std::chrono::steady_clock::time_point deadline) {
    std::vector<pid_t> children;
    for (const auto& arguments : argvs) children.push_back(Start(arguments));
    int succeeded = 0;
    for (const pid_t child : children) {
        if (child > 0 && Succeeded(child, deadline)) ++succeeded;
    }
    return succeeded;
}
#endif

}  // namespace

int RunCopies(const std::string& role, int count, const std::vector<std::string>& extra,
              std::chrono::seconds limit) {
    std::vector<std::vector<std::string>> argvs;
    for (int index = 0; index < count; ++index) argvs.push_back(CopyArgv(role, index, extra));
    return RunAll(argvs, std::chrono::steady_clock::now() + limit);
}

std::optional<CopyArguments> CopyRole(int argc, char** argv) {
    if (argc < 4 || std::string(argv[1]) != kCopyFlag) return std::nullopt;
    CopyArguments copy{argv[2], std::atoi(argv[3]), {}};
    for (int i = 4; i < argc; ++i) copy.extra.emplace_back(argv[i]);
    return copy;
}

}  // namespace vezavodi::test
