// The result-code space and the translation of communication-library codes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "library_codes.h"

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

// The library result table (kind 1), in search order.
inline constexpr std::array<ResultRow, 36> kLibraryResults = {{
    {0, 0x90000001, "CORVANE_RESULT_OK"},
    {-1, 0x90000002, "CORVANE_RESULT_BAD_PARAM"},
    {-2, 0x90000003, "CORVANE_RESULT_ACCESS_DENIED"},
    {-3, 0x90000004, "CORVANE_RESULT_SYSTEM_ERROR"},
    {-5, 0x90000005, "CORVANE_RESULT_FILE_NOT_FOUND"},
    {-6, 0x90000006, "CORVANE_RESULT_BUSY"},
    {-7, 0x90000007, "CORVANE_RESULT_HOST_NOT_FOUND"},
    {-8, 0x90000008, "CORVANE_RESULT_HOST_UNREACHABL"},
    {-9, 0x90000009, "CORVANE_RESULT_CONNECTION_FAIL"},
    {-10, 0x9000000A, "CORVANE_RESULT_PROTOCOL_ERROR"},
    {-11, 0x9000000B, "CORVANE_RESULT_GENERAL_FAILURE"},
    {-12, 0x9000000C, "CORVANE_RESULT_INVALID_HANDLE"},
    {-13, 0x9000000D, "CORVANE_RESULT_LP_NOT_FOUND"},
    {-14, 0x9000000E, "CORVANE_RESULT_LP_EXISTS"},
    {-15, 0x9000000F, "CORVANE_RESULT_ITEM_NOT_FOUND"},
    {-16, 0x90000010, "CORVANE_RESULT_BAD_DEVICE_INDEX"},
    {-17, 0x90000011, "CORVANE_RESULT_NO_SUCH_SCOPE"},
    {-18, 0x90000012, "CORVANE_RESULT_KEY_NOT_FOUND"},
    {-19, 0x90000013, "CORVANE_RESULT_VALUE_NOT_FOUND"},
    {-20, 0x90000014, "CORVANE_RESULT_MALFORMED_ATTRIBUTES"},
    {-21, 0x90000015, "CORVANE_RESULT_INVALID_SCOPE"},
    {-22, 0x90000016, "CORVANE_RESULT_CONSTRAINTS_VIOLATED"},
    {-30, 0x90000017, "CORVANE_RESULT_LOCL_PARMERR"},
    {-31, 0x90000018, "CORVANE_RESULT_LOCL_NOMEMERR"},
    {-32, 0x90000019, "CORVANE_RESULT_LOCL_INVALID_HANDLE"},
    {-33, 0x9000001A, "CORVANE_RESULT_LOCL_UNKNOWN_KEY"},
    {-34, 0x9000001B, "CORVANE_RESULT_LOCL_INVALID_LOCALE"},
    {-35, 0x9000001C, "CORVANE_RESULT_LOCL_INVALID_ENCODING"},
    {-36, 0x9000001D, "CORVANE_RESULT_LOCL_INTERNAL_ERROR"},
    {-37, 0x9000001E, "CORVANE_RESULT_LOCL_UNSUPPORTED"},
    {-40, 0x9000001F, "CORVANE_RESULT_ACTION_UNNECESSARY"},
    {-99, 0x90000020, "CORVANE_RESULT_FUNCTION_NOT_COMPATIBLE"},
    {-100, 0x90000021, "CORVANE_RESULT_FUNCTION_NOT_AVAILABLE"},
    {-101, 0x90000022, "CORVANE_RESULT_PENDING"},
    {-102, 0x90000023, "CORVANE_RESULT_TIMEOUT"},
    {-103, 0x90000024, "CORVANE_RESULT_CANCELED"},
}};

// The color-defaults result table (kind 2), in search order.
inline constexpr std::array<ResultRow, 9> kColorDefaultsResults = {{
    {1, 0xA0000001, "COLOR_DEFAULT_INVALID_ACCESS"},
    {2, 0xA0000002, "COLOR_DEFAULT_INVALID_KEY"},
    {3, 0xA0000003, "COLOR_DEFAULT_INVALID_VALUE"},
    {4, 0xA0000004, "COLOR_DEFAULT_NULL_KEY"},
    {5, 0xA0000005, "COLOR_DEFAULT_NULL_VALUE"},
    {6, 0xA0000006, "COLOR_DEFAULT_OUT_OF_MEMORY"},
    {7, 0xA0000007, "COLOR_DEFAULT_UNKNOWN_DEVICE"},
    {8, 0xA0000008, "COLOR_DEFAULT_INVALID_HANDLE"},
    {9, 0xA0000009, "COLOR_DEFAULT_INTERNAL_ERROR"},
}};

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
