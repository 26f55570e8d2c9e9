// One vocabulary for what the libraries report in words of their own: the
// SNMP bridge hands out the printer's keywords ("stationery", "cyan"), the
// IPP bridge and the simulator words ("Plain", "Cyan"). The tools show the
// word and keep the keyword for programs (JSON).
#pragma once

#include <string>
#include <string_view>

namespace vezavodi::tools {

struct Term {
    std::string keyword;  // "stationery"; the text as reported when it is no known term
    std::string word;     // "Plain"; likewise
};

Term MediaTypeTerm(std::string_view reported);
Term ColorantTerm(std::string_view reported);

}  // namespace vezavodi::tools
