// The PPD path handling: the library path derived from a PPD path and the
// base name taken from it, for any path and any output size.
//
// Input: one byte of base-name buffer size, then the path.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "core/ppd_path.h"
#include "fuzz_check.h"

using vezavodi::fuzz::Require;
using namespace vezavodi;

namespace {

void CheckLibraryPath(const std::string& path) {
    char out[kPathBufferSize];
    std::memset(out, 0x5A, sizeof out);
    const std::size_t length = std::strlen(path.c_str());
    const bool derived = DeriveLibraryPath(path.c_str(), out);
    Require(derived == (length >= 3 && length < kPathBufferSize), "derivation refused or accepted wrongly");
    if (!derived) {
        Require(out[0] == 0x5A, "refused derivation wrote its output");
        return;
    }
    Require(strnlen(out, sizeof out) == length, "derived path has another length");
    Require(std::memcmp(out, path.c_str(), length - 3) == 0, "derived path changed the stem");
    Require(std::memcmp(out + length - 3, "RPC", 3) == 0, "derived path does not end in RPC");
}

void CheckBaseName(const std::string& path, std::size_t size) {
    // Exactly `size` bytes, so that any write past them is caught.
    const std::unique_ptr<char[]> out(size ? new char[size] : nullptr);
    ExtractBaseName(path.c_str(), out.get(), size);
    if (size == 0) return;
    const std::size_t length = strnlen(out.get(), size);
    Require(length < size, "base name not terminated within its buffer");
    const std::string_view name(out.get(), length);
    Require(name.find_first_of("\\/") == std::string_view::npos, "base name holds a separator");
    const std::string_view whole = path.c_str();
    const std::size_t start = whole.find_last_of("\\/");
    const std::string_view last = start == std::string_view::npos ? whole : whole.substr(start + 1);
    Require(last.find(name) != std::string_view::npos, "base name is not part of the last component");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t nameSize = data[0];
    const std::string path(reinterpret_cast<const char*>(data + 1), size - 1);
    CheckLibraryPath(path);
    CheckBaseName(path, nameSize);
    ExtractBaseName(nullptr, nullptr, 0);
    return 0;
}
