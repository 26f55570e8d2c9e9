/*
 * Builds the entries of a page-size file and then its text. Entries fills an EntryList with the
 * file's own entries first, then offers it the standard names and, if asked, the legacy keywords;
 * a generated name that is already taken is passed over, so this order decides which entry wins.
 * FileText only formats the entries it is given, which lets a caller look for empty page sizes
 * between the two calls.
 */
#include "pagesize/page_size_file.h"

#include <set>

#include "base/ascii_case.h"
#include "pagesize/legacy_media_names.h"
#include "pagesize/media_size_name.h"
#include "pagesize/standard_media_names.h"

namespace vezavodi::pagesize {
namespace {

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = corvane::base::LowerAscii(c);
    return lower;
}

// Entries added in order, each name once without regard to letter case.
class EntryList {
public:
    // Own entries go in unchecked and fill taken_, so that generated names give way to them.
    explicit EntryList(const std::vector<PageSizeEntry>& ownEntries) : own_(ownEntries) {
        for (const PageSizeEntry& entry : ownEntries) Add(entry.name, entry.pageSize);
    }

    // A generated entry for `name`, unless the name is already there.
    void AddGenerated(std::string_view name) {
        if (taken_.count(LowerCase(name)) != 0) return;
        Add(name, PageSizeOf(name));
    }

    // Moves the entries out, so it has to be the last call on the list.
    std::vector<PageSizeEntry> Take() { return std::move(entries_); }

private:
    void Add(std::string_view name, std::string_view pageSize) {
        taken_.insert(LowerCase(name));
        entries_.push_back({std::string(name), std::string(pageSize)});
    }

    // The own entry of the size the name stands for, else what it describes.
    std::string PageSizeOf(std::string_view name) const {
        // Turns "iso-a4-white" into "iso_a4_210x297mm", so an own entry under that name also sets
        // the text of its legacy keywords. The string must stay alive as long as sizeName, which
        // may view it.
        const std::string legacy = LegacySizeName(name);
        const std::string_view sizeName = legacy.empty() ? name : std::string_view(legacy);
        for (const PageSizeEntry& entry : own_) {
            if (corvane::base::EqualsIgnoringCase(entry.name, sizeName)) return entry.pageSize;
        }
        return DescribedPageSize(name);
    }

    // A reference, so the PageSizeFile must outlive the list.
    const std::vector<PageSizeEntry>& own_;
    std::set<std::string> taken_;
    std::vector<PageSizeEntry> entries_;
};

}  // namespace

std::vector<PageSizeEntry> Entries(const PageSizeFile& file) {
    EntryList list(file.ownEntries);
    for (std::string_view name : kStandardMediaNames) list.AddGenerated(name);
    if (file.legacyKeywords) {
        for (const std::string& keyword : LegacyKeywords()) list.AddGenerated(keyword);
    }
    return list.Take();
}

std::string FileText(const PageSizeFile& file, const std::vector<PageSizeEntry>& entries) {
    std::string text;
    std::string_view heading = file.heading;
    while (!heading.empty()) {
        const std::size_t end = heading.find('\n');
        const std::string_view line = heading.substr(0, end);
        text.append(line.empty() ? ";" : "; ").append(line).append("\n");
        // On the last line end is npos, and end + 1 would wrap to 0: nothing would be removed and
        // the loop would never finish.
        heading.remove_prefix(end == std::string_view::npos ? heading.size() : end + 1);
    }
    text.append("[PageSize]\n");
    for (const PageSizeEntry& entry : entries) {
        text.append(entry.name).append("=").append(entry.pageSize).append("\n");
    }
    return text;
}

}  // namespace vezavodi::pagesize
