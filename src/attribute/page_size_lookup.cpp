#include "attribute/page_size_lookup.h"

#include <cstring>
#include <string_view>

#include "platform/platform.h"

namespace vezavodi {
namespace {

constexpr std::size_t kProfilePathSize = 256;

// Text appended to a fixed buffer that refuses whatever does not fit whole.
class PathBuilder {
public:
    bool Append(std::string_view text) {
        if (!fits_ || text.size() >= sizeof path_ - length_) {
            fits_ = false;
            return false;
        }
        if (!text.empty()) std::memcpy(path_ + length_, text.data(), text.size());
        length_ += text.size();
        path_[length_] = '\0';
        return true;
    }
    bool fits() const { return fits_; }
    const char* path() const { return path_; }

private:
    char path_[kProfilePathSize] = {};
    std::size_t length_ = 0;
    bool fits_ = true;
};

// Drive and directory of `file`: everything up to and including the last
// separator.
std::string_view FolderOf(std::string_view file) {
    const std::size_t separator = file.find_last_of("\\/");
    return separator == std::string_view::npos ? std::string_view() : file.substr(0, separator + 1);
}

// The profile path beside the module file, or false when it cannot be told or
// would not fit the path buffer.
bool BuildProfilePath(const char* ppdName, PathBuilder& builder) {
    char moduleFile[kProfilePathSize] = {};
    if (!platform::Services().ownModuleFileName(moduleFile, sizeof moduleFile)) return false;
    const bool named = ppdName != nullptr && *ppdName != '\0';
    return builder.Append(FolderOf(moduleFile)) && builder.Append(named ? ppdName : "pagesize") &&
           builder.Append(".pge");
}

}  // namespace

void LookupPageSize(const char* ppdName, const char* mediaName, char* pageSize) {
    if (pageSize == nullptr) return;
    pageSize[0] = '\0';
    if (mediaName == nullptr) return;
    PathBuilder builder;
    if (!BuildProfilePath(ppdName, builder)) return;
    platform::Services().readProfileString(builder.path(), "PageSize", mediaName, "", pageSize,
                                           kPageSizeBufferSize);
}

}  // namespace vezavodi
