// The strings-file side of the bridge's localization (libraries/ipp/src/strings_file.h)
// on any bytes: the parser keeps to its bounds, look-ups and encodings of what
// it parsed hold, and a strings URI is allowed only when the address parser of
// the transport would reach the printer's own host with it.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "base/text_encoding.h"
#include "fuzz_check.h"
#include "ippbridge/printer_address.h"
#include "src/strings_file.h"

using vezavodi::fuzz::Require;

namespace {

// The lambda takes unsigned char because tolower is undefined for negative values other than EOF,
// which bytes from 0x80 up would be in a signed char.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Only acceptance is tested: a refused URI passes whatever it holds. An accepted one starting with
// a slash names no scheme or host, so there is nothing more to compare.
void CheckStringsUri(const std::string& uri, const std::string& host) {
    if (!ippbridge::IsPrintersOwnStringsUri(uri, host) || (!uri.empty() && uri.front() == '/')) return;
    const std::string lower = Lower(uri);
    Require(lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 ||
                lower.rfind("ipp://", 0) == 0 || lower.rfind("ipps://", 0) == 0,
            "a strings URI of another scheme");
    // An accepted URI that the address parser rejects passes, as it yields no host to compare.
    // Hosts are compared without regard to case.
    if (const auto target = ippbridge::net::ParsePrinterAddress(uri)) {
        Require(Lower(target->host) == Lower(host), "a strings URI that reaches another host");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string host = input.ConsumeRandomLengthString(64);
    const std::string uri = input.ConsumeRandomLengthString(256);
    const std::string encoding = input.ConsumeBool() ? "Cp1252" : "UTF-8";
    // Takes all that is left, so it must come after the other reads.
    const std::string text = input.ConsumeRemainingBytesAsString();

    CheckStringsUri(uri, host);
    const auto entries = ippbridge::ParseStrings(text);
    Require(entries.size() <= 65536, "more entries than the parser keeps");
    std::size_t checked = 0;
    for (const auto& [key, value] : entries) {
        Require(key.size() <= 4095 && value.size() <= 4095, "a text longer than the parser keeps");
        // Look-ups and conversions stop after 64 entries to bound the time on a large file, while
        // `continue` keeps the length check running over the rest.
        if (++checked > 64) continue;
        const auto found = ippbridge::LookUpText(entries, key);
        // The look-up must give the very value being iterated, so no entry may be hidden by
        // another with the same key.
        Require(found && *found == value, "an entry is not found by its key");
        const std::string converted = corvane::base::InEncoding(value, encoding);
        Require(converted.size() <= value.size(), "an encoded text grew");
        // An empty value counts as ASCII here and must convert to an empty text.
        if (std::all_of(value.begin(), value.end(), [](unsigned char c) { return c < 0x80; }))
            Require(converted == value, "ASCII changed in conversion");
    }
    // The results are dropped: these keys may be absent, and the calls also run when nothing was
    // parsed.
    for (const char* key : {"print-color-mode", "high", "monochrome"}) ippbridge::LookUpText(entries, key);
    return 0;
}
