// One vocabulary for what the libraries report in words of their own: the
// SNMP bridge hands out the printer's keywords ("stationery", "cyan"), the
// IPP bridge and the simulator words ("Plain", "Cyan"). The tools show the
// word and keep the keyword for programs (JSON).
#pragma once

#include <string>
#include <string_view>

#include "common/answer.h"

namespace vezavodi::tools {

struct Term {
    std::string keyword;  // "stationery"; the text as reported when it is no known term
    std::string word;     // "Plain"; likewise
};

using TermLookup = Term (*)(std::string_view reported);
Term MediaTypeTerm(std::string_view reported);
Term ColorantTerm(std::string_view reported);

// A text answer as a person reads it: the vocabulary's word, else ShownText.
std::string ShownWord(const Answer<std::string>& answer, TermLookup lookup);

}  // namespace vezavodi::tools
