// The page size a media name describes by itself: PWG 5101.1 self-describing
// media size names ("iso_a4_210x297mm", "na_index-4x6_4x6in",
// "custom_120x120mm") and the legacy IPP media keywords ("a4", "iso-a4",
// "na-letter", "legal", ...), which stand for one of them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vezavodi::pagesize {

// Names longer than this describe nothing (no size name comes close).
constexpr std::size_t kLongestMediaSizeName = 255;

// The page-size text of `mediaName`: "A4 (210 x 297 mm)", "Index 4x6 (4 x 6
// in)", "120 x 120 mm" (a custom size has no name of its own), the
// dimensions as the name writes them. Empty for a name that describes no size.
// Reads the name once, keeping nothing; the text is at most about twice the
// name's length.
std::string DescribedPageSize(std::string_view mediaName);

}  // namespace vezavodi::pagesize
