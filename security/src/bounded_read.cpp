/*
 * Reads a source to its end through a callback, holding at most maxSize + 1 bytes, and wipes the
 * buffers it gives up.
 */
#include <algorithm>

#include "security/secret.h"
#include "src/store_file_system.h"

namespace corvane::security::detail {

FileResult ReadBounded(const ReadSome& readSome, std::size_t judgedSize, std::size_t maxSize,
                       std::string& text) {
    // The extra byte leaves room for the read that reports the end: judged at 100 bytes, the
    // buffer has 101, so an unchanged file needs no growth. At the limit, that byte is what proves
    // the file too large.
    text.assign(std::min(judgedSize, maxSize) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == text.size()) {
            if (text.size() > maxSize) break;  // maxSize + 1 bytes: too large, whatever follows
            // Grown since it was judged: a larger buffer, the old one wiped.
            std::string larger(std::min(maxSize, 2 * text.size()) + 1, '\0');
            std::copy(text.begin(), text.end(), larger.begin());
            WipeBytes(text);
            text = std::move(larger);
        }
        const std::ptrdiff_t got = readSome(text.data() + filled, text.size() - filled);
        if (got < 0) {
            WipeBytes(text);
            return FileResult::Failed;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    text.resize(filled);
    return filled > maxSize ? FileResult::TooLarge : FileResult::Ok;
}

}  // namespace corvane::security::detail
