// On/off switches in the "Corvane" section of the configuration profile.
#pragma once

namespace vezavodi {

// Reads `key` (default "Off", 32-byte buffer) and tells whether it equals "on"
// in any letter case. A missing file, section or key reads as off.
bool IsProfileSwitchOn(const char* key);

}  // namespace vezavodi
