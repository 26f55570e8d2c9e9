// The page-size file generator's reading of media names: any text, bounded,
// and a size only where the name states it.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "pagesize/media_size_name.h"

using vezavodi::fuzz::Require;

namespace {

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// "A4 (210 x 297 mm)" -> "210x297mm".
std::string CompactDimensions(std::string_view described) {
    if (EndsWith(described, ")")) {
        const std::size_t open = described.rfind(" (");
        Require(open != std::string_view::npos, "a named size without its dimensions in brackets");
        described = described.substr(open + 2, described.size() - open - 3);
    }
    std::string compact;
    for (char c : described) {
        if (c != ' ') compact += c;
    }
    return compact;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    const std::string described = vezavodi::pagesize::DescribedPageSize(name);
    Require(described == vezavodi::pagesize::DescribedPageSize(name), "two readings of one name differ");
    if (described.empty()) return 0;
    Require(size <= vezavodi::pagesize::kLongestMediaSizeName, "a name past the longest describes a size");
    Require(described.size() <= 2 * size + 32, "the page size is out of proportion to the name");
    const std::string dimensions = CompactDimensions(described);
    Require(EndsWith(dimensions, "mm") || EndsWith(dimensions, "in"), "a size without its unit");
    // A self-describing name states its size at its end; a legacy keyword
    // (no '_') stands for a size of the table or the series.
    if (name.find('_') != std::string_view::npos) {
        Require(EndsWith(name, "_" + dimensions), "a size the name does not state");
    }
    return 0;
}
