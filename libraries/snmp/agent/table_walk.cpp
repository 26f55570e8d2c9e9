#include "agent/table_walk.h"

#include <algorithm>

namespace snmpbridge::net {
namespace {

// What a kept binding counts against kMaxWalkBytes.
std::size_t SizeOf(const snmp::VarBind& binding) {
    return (binding.name.size() + binding.value.oid.size()) * sizeof(uint32_t) + binding.value.bytes.size();
}

}  // namespace

WalkProgress::WalkProgress(TableWalk& walk, snmp::Version version)
    : walk_(&walk), v1_(version == snmp::Version::V1) {
    walk.rows.clear();
    walk.result = corvane::kOk;
}

snmp::Pdu WalkProgress::NextRequest() const {
    const std::vector<snmp::VarBind>& rows = walk_->rows;
    snmp::Pdu request;
    if (v1_) {
        request.type = snmp::PduType::GetNext;
    } else {
        request.type = snmp::PduType::GetBulk;
        request.errorStatus = 0;  // non-repeaters
        request.errorIndex = repetitions_;
    }
    // The walk goes on after the last binding kept.
    request.varBinds.push_back({rows.empty() ? walk_->root : rows.back().name, snmp::Value{}});
    return request;
}

bool WalkProgress::Ended(int32_t result) {
    walk_->result = result;
    return true;
}

bool WalkProgress::Take(snmp::Pdu& response) {
    if (response.errorStatus == snmp::error::kTooBig && repetitions_ > 1) {
        repetitions_ /= 2;
        return false;
    }
    if (response.errorStatus == snmp::error::kNoSuchName && v1_)
        return Ended(corvane::kOk);  // past the last object
    if (response.errorStatus != snmp::error::kNoError) return Ended(corvane::kGeneralFailure);
    if (response.varBinds.empty()) return Ended(corvane::kOk);
    std::vector<snmp::VarBind>& rows = walk_->rows;
    const snmp::Oid& root = walk_->root;
    if (rows.empty()) rows.reserve(std::min(response.varBinds.size(), kMaxWalkRows));
    for (snmp::VarBind& binding : response.varBinds) {
        const snmp::Oid& previous = rows.empty() ? root : rows.back().name;
        if (binding.value.IsException() || !snmp::OidStartsWith(binding.name, root))
            return Ended(corvane::kOk);
        if (!(binding.name > previous)) return Ended(corvane::kProtocolError);
        bytes_ += SizeOf(binding);
        if (bytes_ > kMaxWalkBytes) return Ended(corvane::kOk);
        rows.push_back(std::move(binding));
        if (rows.size() == kMaxWalkRows) return Ended(corvane::kOk);
    }
    return false;
}

}  // namespace snmpbridge::net
