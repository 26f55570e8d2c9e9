// Job-template items as a person reads them. A template item is one
// "name=value" line per member; an IPP printer's presets give enum members
// as numbers ("print-quality=5", "finishings=4,93"), which read here as their
// keywords ("print-quality=high", "finishings=staple,fold-half").
#pragma once

#include <string>
#include <string_view>

namespace vezavodi::tools {

// `item` with the numbers of the IPP enums it knows as keywords; every other
// line and value unchanged, an unknown number too.
std::string ItemWithKeywords(std::string_view item);

}  // namespace vezavodi::tools
