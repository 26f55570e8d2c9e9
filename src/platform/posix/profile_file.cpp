// Profile files on POSIX, read as the Windows profile functions would be:
// afresh at every call.
#include "platform/posix/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string_view>

#include "platform/profile_format.h"

namespace vezavodi::platform {
namespace {

struct FileText {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::string_view View() const { return {bytes.get(), size}; }
};

// The whole text of a regular file, read afresh; empty when the file cannot
// be opened or is not a regular file (a FIFO or a device would hold the
// caller). The room is the size the file has now and one byte more: a read
// that brings that size whole, and no more, has read the file as it was
// measured; a file that grew meanwhile gets more room and is read to its end.
FileText ReadRegularFile(const char* path) {
    FileText text;
    const int descriptor = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return text;
    struct stat status {};
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        const auto measured = static_cast<std::size_t>(status.st_size);
        std::size_t room = measured + 1;
        text.bytes.reset(new char[room]);
        for (;;) {
            if (text.size == room) {
                std::unique_ptr<char[]> larger(new char[room * 2]);
                std::memcpy(larger.get(), text.bytes.get(), text.size);
                text.bytes = std::move(larger);
                room *= 2;
            }
            const ssize_t got = read(descriptor, text.bytes.get() + text.size, room - text.size);
            if (got < 0) text.size = 0;  // a partial text could give a wrong answer
            if (got <= 0) break;
            text.size += static_cast<std::size_t>(got);
            if (text.size == measured) break;
        }
    }
    close(descriptor);
    return text;
}

}  // namespace

void ReadProfileFileString(const char* file, const char* section, const char* key, const char* fallback,
                           char* out, std::size_t size) {
    const FileText text = file != nullptr ? ReadRegularFile(file) : FileText();
    const auto value =
        (section != nullptr && key != nullptr) ? FindProfileValue(text.View(), section, key) : std::nullopt;
    CopyProfileValue(value ? *value : std::string_view(fallback ? fallback : ""), out, size);
}

}  // namespace vezavodi::platform
