// The result-code space and the translation of communication-library codes
// into it (the codes themselves: corvane/result_codes.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "corvane/result_codes.h"
#include "vezavodi_results.h"

namespace vezavodi {

// Which table a library code is looked up in.
enum class ResultKind : int32_t {
    Library = 1,        // every entry point but CLDF_*
    ColorDefaults = 2,  // CLDF_* entry points
};

struct ResultRow {
    int32_t code;     // what the library returns
    uint32_t mapped;  // what VEZAVODI returns in its place
    std::string_view name;
};

// A result table of the library as VEZAVODI maps it: row i (from 0) becomes
// base + i + 1.
template <std::size_t N>
constexpr std::array<ResultRow, N> MappedTable(const std::array<corvane::ResultCode, N>& codes,
                                               int32_t base) {
    std::array<ResultRow, N> rows{};
    for (std::size_t i = 0; i < N; ++i) {
        rows[i] = {codes[i].code, static_cast<uint32_t>(base) + static_cast<uint32_t>(i + 1), codes[i].name};
    }
    return rows;
}

// The library result table (kind 1), in search order.
inline constexpr auto kLibraryResults =
    MappedTable(corvane::kLibraryResultCodes, VEZAVODI_LIBRARY_RESULT_BASE);

// The color-defaults result table (kind 2), in search order.
inline constexpr auto kColorDefaultsResults =
    MappedTable(corvane::kColorDefaultResultCodes, VEZAVODI_COLOR_DEFAULT_RESULT_BASE);

// The row holding `code` in the table of `kind`, or nothing.
std::optional<ResultRow> FindResultRow(int32_t kind, int32_t code);

// Translates a failed library call's code into the exported code, showing the
// error box (when switched on) with the row's name and `caption`. Kinds other
// than 1 and 2 return the code unchanged without a box.
int32_t MapResult(int32_t kind, int32_t code, const char* caption);
inline int32_t MapResult(ResultKind kind, int32_t code, const char* caption) {
    return MapResult(static_cast<int32_t>(kind), code, caption);
}

// Shows the error box when "ErrorEnabled" in the configuration profile says
// "on"; the switch is read again at every call.
void ShowErrorBox(const char* text, const char* caption);

}  // namespace vezavodi
