// RQMM_* entry points. SNMP carries no job templates: a connection lists none
// (null array, count 0), and there is no item to hand out (-15).
#include "library_kit/entry_guard.h"
#include "src/library_state.h"

using namespace snmpbridge;

CORVANE_ENTRY RQMM_getJobTemplates(CorvaneServerHandle* server, JobTemplate** templates, int32_t* count,
                                   void* /*reserved*/) {
    return kit::Guarded([&] {
        if (templates == nullptr || count == nullptr) return code::kBadParam;
        if (!IsConnected(server)) return code::kInvalidHandle;
        *count = 0;
        *templates = GetState().listedTemplates.Keep(server, {});
        return code::kOk;
    });
}

CORVANE_ENTRY RQMM_getJobTemplateItem(CorvaneServerHandle* server, int32_t /*index*/, char** text,
                                      int32_t* length, void* /*reserved*/) {
    return kit::Guarded([&] {
        if (text == nullptr || length == nullptr) return code::kBadParam;
        if (!IsConnected(server)) return code::kInvalidHandle;
        return code::kItemNotFound;
    });
}
