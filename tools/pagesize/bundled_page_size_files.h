// The page-size files bundled with the sample printers of the IPP and SNMP
// bridges (tools/query/samples/), as vezavodi-pagesize writes them.
#pragma once

#include <vector>

#include "pagesize/page_size_file.h"

namespace vezavodi::pagesize {

const std::vector<PageSizeFile>& BundledPageSizeFiles();

}  // namespace vezavodi::pagesize
