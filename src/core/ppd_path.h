// What a PPD path tells: the communication library beside it and its base name.
#pragma once

#include <cstddef>

namespace vezavodi {

constexpr std::size_t kPathBufferSize = 256;

// Writes the PPD path with its last three characters replaced by "RPC"
// (X.PPD becomes X.RPC). Returns false, writing nothing, for a path under three
// characters or one that does not fit the 256-byte buffer.
bool DeriveLibraryPath(const char* ppdPath, char (&out)[kPathBufferSize]);

// Writes the file-name component of `path` without drive prefix, directory and
// extension, cut to size - 1 characters.
void ExtractBaseName(const char* path, char* out, std::size_t size);

}  // namespace vezavodi
