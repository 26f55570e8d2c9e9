#include "query/password_prompt.h"

#include <cstdio>
#include <iostream>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace vezavodi::query {
namespace {

// Switches the terminal's echo off for its lifetime (when the input is one).
class EchoOff {
public:
    EchoOff() {
#if defined(_WIN32)
        input_ = GetStdHandle(STD_INPUT_HANDLE);
        if (GetConsoleMode(input_, &saved_))
            active_ = SetConsoleMode(input_, saved_ & ~ENABLE_ECHO_INPUT) != 0;
#else
        // For a pipe or file `active_` stays false, and the destructor then changes and prints
        // nothing.
        if (::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved_) == 0) {
            termios quiet = saved_;
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            // TCSAFLUSH also discards input typed before the echo went off.
            active_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
        }
#endif
    }
    ~EchoOff() {
        if (!active_) return;
#if defined(_WIN32)
        SetConsoleMode(input_, saved_);
#else
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
#endif
        std::cerr << "\n";  // the Enter the user typed was not echoed
    }
    // A copy would restore the mode twice.
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    bool active_ = false;
#if defined(_WIN32)
    HANDLE input_ = nullptr;
    DWORD saved_ = 0;
#else
    termios saved_{};
#endif
};

}  // namespace

std::optional<corvane::security::Secret> ReadPassword(const char* prompt) {
    std::cerr << prompt << std::flush;
    std::string line;
    bool read = false;
    {
        // The inner block ends the object's life right after the read, so echo returns before
        // anything else happens.
        const EchoOff quiet;
        read = static_cast<bool>(std::getline(std::cin, line));
    }
    // Input with CRLF line ends would otherwise leave a carriage return in the password.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    corvane::security::Secret password(line);
    corvane::security::WipeBytes(line);
    // An empty line still counts as read and gives an empty password.
    if (!read) return std::nullopt;
    return password;
}

}  // namespace vezavodi::query
