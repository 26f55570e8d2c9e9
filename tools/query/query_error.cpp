/*
 * Turns result codes into exceptions and readable text. Check throws for a result other than
 * success, and the exception carries the action, the code and the exit code. Whoever reports it
 * passes the code to ResultName and ResultHint, which search constant tables and fall back to a
 * general text.
 */
#include "query_error.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "result_codes.h"
#include "vezavodi.h"

namespace vezavodi::query {
namespace {

struct OwnCode {
    int32_t code;
    std::string_view name;
};
// Searched before the library's tables, so a name here wins over a row there with the same value.
constexpr std::array<OwnCode, 3> kOwnCodes = {{
    {QUERY_RESULT_LOAD_FAILED, "QUERY_RESULT_LOAD_FAILED"},
    {QUERY_RESULT_BAD_PARAM, "QUERY_RESULT_BAD_PARAM"},
    {QUERY_RESULT_NO_MEMORY, "QUERY_RESULT_NO_MEMORY"},
}};

struct Hint {
    // Unsigned because values such as 0x80000001 do not fit an int32_t, and the narrowing would
    // not compile inside braces.
    uint32_t result;  // as the exports return it
    std::string_view text;
};
// The first match wins and the order is free. The size has to follow the number of rows, since a
// missing one would leave a zeroed row matching result 0.
constexpr std::array<Hint, 14> kHints = {{
    {0x80000001, "the communication library could not be loaded: --ppd names a PPD file whose library "
                 "(the same path ending in RPC) must exist"},
    {0x80000003, "the library refused an argument: names of 128 characters or more, or a communication "
                 "library that lacks an entry point"},
    {0x80000004, "the library ran out of memory"},
    {0x90000007, "no print server answers at this address: check --server"},
    {0x90000008, "the print server cannot be reached: check the network"},
    {0x90000009, "the connection to the print server failed: try again"},
    {0x9000000C, "the print server refused the session: reconnect and try again"},
    {0x9000000F, "the server lists no device: name one with --device"},
    {0x90000012, "the printer does not report this attribute"},
    {0x9000001E, "this printer offers no localization, which color defaults need"},
    {0x90000021, "the print server does not offer this function"},
    {0xA0000002, "no such color key: `vezavodi-query color` lists the keys"},
    {0xA0000003, "no such option for this key: `vezavodi-query color` lists the options"},
    {0xA0000007, "the server has no such device: check --device"},
}};

std::string Hex(int32_t result) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(result));
    return text;
}

// A template because the table size is part of the array type. The pointer returned refers into
// the table passed in and is null when no row matches.
template <std::size_t N>
const ResultRow* FindMapped(const std::array<ResultRow, N>& table, int32_t result) {
    // Compares the bits as unsigned: a result of -1879048185 matches a row mapped to 0x90000007.
    const auto row = std::find_if(table.begin(), table.end(),
                                  [&](const ResultRow& r) { return r.mapped == static_cast<uint32_t>(result); });
    return row == table.end() ? nullptr : &*row;
}

}  // namespace

QueryFailure::QueryFailure(std::string doing, int32_t result, ExitCode exitCode)
    : std::runtime_error(std::move(doing)), result_(result), exitCode_(exitCode) {}

// Tries the mapped values first and the raw codes last, and the notation shows which one matched:
// hexadecimal for mapped, decimal for raw.
std::string ResultName(int32_t result) {
    for (const auto& own : kOwnCodes) {
        if (own.code == result) return std::string(own.name) + " (" + Hex(result) + ")";
    }
    if (const ResultRow* row = FindMapped(kLibraryResults, result)) return std::string(row->name) + " (" + Hex(result) + ")";
    if (const ResultRow* row = FindMapped(kColorDefaultsResults, result)) {
        return std::string(row->name) + " (" + Hex(result) + ")";
    }
    // Job-template failures arrive as the communication library's own codes.
    const auto raw = std::find_if(kLibraryResults.begin(), kLibraryResults.end(),
                                  [&](const ResultRow& r) { return r.code == result; });
    if (raw != kLibraryResults.end()) return std::string(raw->name) + " (" + std::to_string(result) + ")";
    return "unknown result code " + std::to_string(result) + " (" + Hex(result) + ")";
}

// The table holds mapped values only. A raw code such as -12 is 0xFFFFFFF4 here, not 0x9000000C,
// and so gets the general sentence.
std::string ResultHint(int32_t result) {
    for (const auto& hint : kHints) {
        if (hint.result == static_cast<uint32_t>(result)) return std::string(hint.text);
    }
    return "the print controller reported a failure; ErrorEnabled=on in the profile shows each one";
}

// Any value other than QUERY_RESULT_OK counts as a failure, positive ones included. `doing` should
// name the action, as it becomes the exception's text.
void Check(int32_t result, const std::string& doing, ExitCode exitCode) {
    if (result != QUERY_RESULT_OK) throw QueryFailure(doing, result, exitCode);
}

}  // namespace vezavodi::query
