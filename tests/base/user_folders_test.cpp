// The user's folders as the environment names them: the override variable
// first, then the platform's folders, as UTF-8 whatever the user's name.
#include "base/user_folders.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#if defined(_WIN32)
#include <windows.h>

#include "base/utf16.h"
#else
#include <cstdlib>
#endif

namespace corvane::base {
namespace {

// Sets (or with nullopt removes) one variable of the process environment for
// the test's length.
class ScopedVariable {
public:
    ScopedVariable(std::string name, const std::optional<std::string>& value)
        : name_(std::move(name)), saved_(Read(name_)) {
        Write(name_, value);
    }
    ~ScopedVariable() { Write(name_, saved_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
#if defined(_WIN32)
    static std::optional<std::string> Read(const std::string& name) {
        std::wstring value(32767, L'\0');  // the longest value a variable can have
        const DWORD length = GetEnvironmentVariableW(WideFromUtf8(name).c_str(), value.data(), 32767);
        if (length == 0 || length >= 32767) return std::nullopt;
        return Utf8FromWide(value.c_str());
    }
    static void Write(const std::string& name, const std::optional<std::string>& value) {
        SetEnvironmentVariableW(WideFromUtf8(name).c_str(), value ? WideFromUtf8(*value).c_str() : nullptr);
    }
#else
    static std::optional<std::string> Read(const std::string& name) {
        const char* value = std::getenv(name.c_str());
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Write(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
#endif

    std::string name_;
    std::optional<std::string> saved_;
};

constexpr const char* kOverride = "CORVANE_BASE_TEST_FOLDER";

TEST(UserFolders, TheOverrideVariableNamesTheFolderItself) {
    const ScopedVariable override(kOverride, "/tmp/elsewhere");
    EXPECT_EQ(UserFolder(UserFolderKind::State, kOverride, "corvanesim"), "/tmp/elsewhere");
    EXPECT_EQ(UserFolder(UserFolderKind::Config, kOverride, "vezavodi"), "/tmp/elsewhere");
}

TEST(UserFolders, AnEmptyOrMissingOverrideIsNoOverride) {
    const ScopedVariable override(kOverride, "");
    const std::string usual = UserFolder(UserFolderKind::State, nullptr, "corvanesim");
    EXPECT_EQ(UserFolder(UserFolderKind::State, kOverride, "corvanesim"), usual);
    const ScopedVariable removed(kOverride, std::nullopt);
    EXPECT_EQ(UserFolder(UserFolderKind::State, kOverride, "corvanesim"), usual);
}

#if defined(_WIN32)
// A profile folder with letters no ANSI code page holds at once comes back
// as UTF-8, not as the code page's question marks.
TEST(UserFolders, AProfileOutsideTheCodePageComesBackAsUtf8) {
    const std::string profile = "C:\\Users\\Jos\xC3\xA9 \xD0\x96\xE6\x97\xA5\\AppData";
    const ScopedVariable local("LOCALAPPDATA", profile + "\\Local");
    const ScopedVariable roaming("APPDATA", profile + "\\Roaming");
    EXPECT_EQ(UserFolder(UserFolderKind::State, nullptr, "corvanesim"), profile + "\\Local\\corvanesim");
    EXPECT_EQ(UserFolder(UserFolderKind::Config, nullptr, "vezavodi"), profile + "\\Roaming\\vezavodi");
}

TEST(UserFolders, WithoutTheProfileVariablesTheFolderIsUnknown) {
    const ScopedVariable local("LOCALAPPDATA", std::nullopt);
    EXPECT_EQ(UserFolder(UserFolderKind::State, nullptr, "corvanesim"), "");
}
#else
TEST(UserFolders, XdgFoldersComeFirstWhenAbsolute) {
    const ScopedVariable home("HOME", "/home/jos\xC3\xA9");
    const ScopedVariable state("XDG_STATE_HOME", "/var/state");
    const ScopedVariable config("XDG_CONFIG_HOME", "relative/config");  // relative: ignored
    EXPECT_EQ(UserFolder(UserFolderKind::State, nullptr, "corvanesim"), "/var/state/corvanesim");
    EXPECT_EQ(UserFolder(UserFolderKind::Config, nullptr, "vezavodi"), "/home/jos\xC3\xA9/.config/vezavodi");
}

TEST(UserFolders, WithoutXdgTheHomeFolderHoldsThem) {
    const ScopedVariable home("HOME", "/home/user");
    const ScopedVariable state("XDG_STATE_HOME", std::nullopt);
    EXPECT_EQ(UserFolder(UserFolderKind::State, nullptr, "corvanesim"), "/home/user/.local/state/corvanesim");
    const ScopedVariable noHome("HOME", std::nullopt);
    EXPECT_EQ(UserFolder(UserFolderKind::State, nullptr, "corvanesim"), "");
}
#endif

}  // namespace
}  // namespace corvane::base
