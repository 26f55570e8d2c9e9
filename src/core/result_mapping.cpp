#include "core/result_mapping.h"

#include <algorithm>

#include "core/profile_switch.h"
#include "platform/platform.h"

namespace vezavodi {
namespace {

constexpr const char* kUnknownCodeText = "New Corvane Error Code";

template <std::size_t N>
std::optional<ResultRow> FindIn(const std::array<ResultRow, N>& table, int32_t code) {
    const auto row =
        std::find_if(table.begin(), table.end(), [code](const ResultRow& r) { return r.code == code; });
    if (row == table.end()) return std::nullopt;
    return *row;
}

}  // namespace

std::optional<ResultRow> FindResultRow(int32_t kind, int32_t code) {
    switch (static_cast<ResultKind>(kind)) {
        case ResultKind::Library:
            return FindIn(kLibraryResults, code);
        case ResultKind::ColorDefaults:
            return FindIn(kColorDefaultsResults, code);
    }
    return std::nullopt;
}

int32_t MapResult(int32_t kind, int32_t code, const char* caption) {
    if (kind != static_cast<int32_t>(ResultKind::Library) &&
        kind != static_cast<int32_t>(ResultKind::ColorDefaults)) {
        return code;
    }
    const auto row = FindResultRow(kind, code);
    if (!row) {
        ShowErrorBox(kUnknownCodeText, caption);
        return code;
    }
    // Row names are literals of the tables above, so they are terminated.
    ShowErrorBox(row->name.data(), caption);
    return static_cast<int32_t>(row->mapped);
}

void ShowErrorBox(const char* text, const char* caption) {
    if (!IsProfileSwitchOn("ErrorEnabled")) return;
    platform::Services().showErrorBox(text, caption);
}

}  // namespace vezavodi
