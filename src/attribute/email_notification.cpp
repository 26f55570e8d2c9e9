// Misc_GetEMail_Notification: whether the printer can send e-mail
// notifications and has them switched on. Untraced, and it reports no library
// failure: whatever goes wrong reads as "no".
#include <cstddef>
#include <cstring>

#include "attribute/attribute_query.h"
#include "attribute/upper_case.h"
#include "core/query_context.h"
#include "core/text.h"
#include "corvane/attribute_keys.h"

namespace keys = corvane::keys;

namespace vezavodi {
namespace {

constexpr std::size_t kChoiceSize = 64;  // 63 characters and the terminator
constexpr int32_t kFirstChoice = 0x1;
constexpr int32_t kSecondChoice = 0x2;

// Copies every value whose flag has `bit` into `choice`, in list order, so the
// last such value wins.
void ChooseByFlag(const ValueList& list, int32_t bit, char (&choice)[kChoiceSize]) {
    for (int32_t i = 0; i < list.count; ++i) {
        if ((list.flags[i] & bit) != 0) CopyBounded(choice, list.values[i]);
    }
}

// The value of `key` the flags choose: the last one marked as first choice,
// else the last one marked as second choice. Empty when the query fails or
// nothing is chosen. The list's count is trusted to match its arrays.
void ChooseValue(QueryContext& context, const char* key, char (&choice)[kChoiceSize]) {
    choice[0] = '\0';
    ValueList list;
    if (QueryAttribute(context, key, list) != 0) return;
    if (FirstValue(list) == nullptr || list.flags == nullptr) return;
    ChooseByFlag(list, kFirstChoice, choice);
    if (choice[0] == '\0') ChooseByFlag(list, kSecondChoice, choice);
}

// Whether the chosen value of `key` reads "YES" in any letter case. A value cut
// to the buffer is never "YES".
bool ReadsYes(QueryContext& context, const char* key) {
    char choice[kChoiceSize];
    ChooseValue(context, key, choice);
    if (choice[0] == '\0') return false;
    char upper[kChoiceSize];
    UpperCaseCopy(choice, upper);
    return std::strcmp(upper, "YES") == 0;
}

}  // namespace
}  // namespace vezavodi

using namespace vezavodi;

extern "C" int32_t VEZAVODI_CALL Misc_GetEMail_Notification(VEZAVODI_HANDLE* handle, int32_t* enabled) {
    if (enabled == nullptr) return QUERY_RESULT_BAD_PARAM;
    *enabled = 0;
    QueryContext* context = ContextFrom(handle);
    if (context == nullptr) return QUERY_RESULT_BAD_PARAM;
    if (ReadsYes(*context, keys::kMailCapable) && ReadsYes(*context, keys::kMailEnable)) *enabled = 1;
    return QUERY_RESULT_OK;
}
