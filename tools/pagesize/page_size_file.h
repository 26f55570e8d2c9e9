// A page-size profile file as VEZAVODI reads it beside itself: section
// [PageSize], one "media name=page size" entry per name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vezavodi::pagesize {

struct PageSizeEntry {
    std::string name;
    std::string pageSize;  // empty when the name describes no size
};

// What one file holds: its own entries, written as they are and first, then
// every standard self-describing name and, where asked, every legacy
// keyword, each with the size its name describes.
struct PageSizeFile {
    std::string_view fileName;              // "ipp-bridge.pge"
    std::string_view heading;               // comment lines, '\n' between them
    std::vector<PageSizeEntry> ownEntries;  // sizes no name describes, or named otherwise
    bool legacyKeywords = false;
};

// The entries of `file` in the order written. A name appears once, compared
// without letter case as the profile reader compares it: an own entry takes
// the place of a generated one. A generated name whose size (the size its
// legacy keyword stands for) has an own entry takes that entry's text.
std::vector<PageSizeEntry> Entries(const PageSizeFile& file);

// The whole file: the heading as comments, then the section and the entries.
std::string FileText(const PageSizeFile& file, const std::vector<PageSizeEntry>& entries);

}  // namespace vezavodi::pagesize
