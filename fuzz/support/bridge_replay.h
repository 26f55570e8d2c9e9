// The IPP bridge's entry points driven over one printer reply: a transport
// that answers every request with the same reply bytes (decoded as the real
// transport decodes them), and a run through discovery, every attribute key,
// the color keys, the job templates and the localization, checking what the
// answers must satisfy.
#pragma once

#include <string>

namespace vezavodi::fuzz {

struct BridgeReplay {
    std::string reply;              // the IPP reply bytes every request is answered with
    std::string strings;            // the strings file every allowed fetch is answered with
    bool addressNamesPath = false;  // "ipp://host/ipp/print": a printer, else a CUPS server first
};

// Runs the bridge over `replay`; aborts (a fuzzer finding) when an answer
// breaks a rule. Releases all it was handed before returning.
void RunBridgeReplay(const BridgeReplay& replay);

}  // namespace vezavodi::fuzz
