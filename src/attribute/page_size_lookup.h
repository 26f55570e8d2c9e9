// The page size of a media name, from the page-size profile file that lies
// beside VEZAVODI's own module file.
#pragma once

#include <cstddef>

namespace vezavodi {

constexpr std::size_t kPageSizeBufferSize = 64;  // 63 characters and the terminator

// Writes the page size of `mediaName` into `pageSize` (64 bytes): entry
// `mediaName` of section "PageSize" in "<ppdName>.pge" ("pagesize.pge" when
// the PPD name is empty), in the folder of VEZAVODI's own module file. The
// file is read afresh at every call and never written. A null media name, a
// missing file, section or entry, an unknown module path, or a profile path of
// 256 characters or more give the empty string. Reports nothing; a null
// `pageSize` writes nothing.
void LookupPageSize(const char* ppdName, const char* mediaName, char* pageSize);

}  // namespace vezavodi
