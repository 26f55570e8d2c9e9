// The legacy IPP media keywords ("a4", "iso-a4-white", "na-letter", "legal",
// "na-number-10-envelope", ...) and the self-describing media size name each
// stands for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vezavodi::pagesize {

// The self-describing name `keyword` stands for ("iso-a4-white" is
// "iso_a4_210x297mm": the colour and material suffixes say nothing of size);
// empty for any other text.
std::string LegacySizeName(std::string_view keyword);

// Every keyword LegacySizeName knows that printers send: the named sizes, the
// ISO A, B and C and JIS B series from size 0 to 10 (the A series also
// without its "iso-"), and the white, coloured and transparent forms of the
// common office sizes. In a fixed order, each once.
std::vector<std::string> LegacyKeywords();

}  // namespace vezavodi::pagesize
