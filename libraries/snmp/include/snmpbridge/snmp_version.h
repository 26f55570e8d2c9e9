// The SNMP versions an agent address names and a message carries, with their
// values on the wire.
#pragma once

#include <cstdint>

namespace snmpbridge::snmp {

enum class Version : int32_t { V1 = 0, V2c = 1, V3 = 3 };

}  // namespace snmpbridge::snmp
