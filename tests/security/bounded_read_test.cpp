// Reading a store file whole when what its status said and what it holds
// differ: it grew after it was judged, it outgrew the limit, a read failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "src/store_file_system.h"

namespace corvane::security::detail {
namespace {

// A file of `contents`, read at most `piece` bytes a call; a read error once
// `failAfter` bytes were handed out (none when negative).
struct FakeFile {
    std::string contents;
    std::size_t piece = 7;
    long failAfter = -1;
    std::size_t at = 0;
    std::vector<std::size_t> rooms;  // the room of each call

    ReadSome Reader() {
        return [this](char* into, std::size_t room) -> std::ptrdiff_t {
            rooms.push_back(room);
            if (failAfter >= 0 && at >= static_cast<std::size_t>(failAfter)) return -1;
            const std::size_t n = std::min({room, piece, contents.size() - at});
            contents.copy(into, n, at);
            at += n;
            return static_cast<std::ptrdiff_t>(n);
        };
    }
};

TEST(BoundedReadTest, ReadsWhatTheFileHoldsWhateverItsStatusSaid) {
    struct Case {
        const char* what;
        std::size_t size;
        std::size_t judged;
        std::size_t max;
        FileResult result;
    };
    const Case cases[] = {
        {"as judged", 40, 40, 100, FileResult::Ok},
        {"empty", 0, 0, 100, FileResult::Ok},
        {"grown since, within the limit", 90, 10, 100, FileResult::Ok},
        {"grown from nothing", 100, 0, 100, FileResult::Ok},
        {"grown past the limit", 150, 10, 100, FileResult::TooLarge},
        {"shrunk since", 5, 40, 100, FileResult::Ok},
    };
    for (const Case& c : cases) {
        FakeFile file;
        for (std::size_t i = 0; i < c.size; ++i) file.contents += static_cast<char>('a' + i % 26);
        std::string text = "left over";
        EXPECT_EQ(ReadBounded(file.Reader(), c.judged, c.max, text), c.result) << c.what;
        if (c.result == FileResult::Ok) {
            EXPECT_EQ(text, file.contents) << c.what;
        } else {
            EXPECT_EQ(text.size(), c.max + 1) << c.what;  // TooLarge
        }
        for (std::size_t room : file.rooms) {
            EXPECT_LE(room, c.max + 1) << c.what;
        }
    }
}

TEST(BoundedReadTest, TheBufferIsTheJudgedSizeNotTheLimit) {
    FakeFile file;
    file.contents = std::string(40, 'x');
    file.piece = 1 << 20;
    std::string text;
    ASSERT_EQ(ReadBounded(file.Reader(), 40, 1 << 20, text), FileResult::Ok);
    ASSERT_FALSE(file.rooms.empty());
    EXPECT_EQ(file.rooms.front(), 41u);
}

TEST(BoundedReadTest, AReadErrorIsFailedAndLeavesNothing) {
    FakeFile file;
    file.contents = std::string(50, 's');
    file.failAfter = 14;
    std::string text;
    EXPECT_EQ(ReadBounded(file.Reader(), 50, 100, text), FileResult::Failed);
    EXPECT_TRUE(text.empty());
}

}  // namespace
}  // namespace corvane::security::detail
