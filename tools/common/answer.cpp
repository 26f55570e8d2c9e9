/*
 * Words an unread answer for display, keeping a key the printer lacks apart from real failures.
 */
#include "common/answer.h"

namespace vezavodi::tools {

std::string_view UnreadText(int32_t result) {
    return result == QUERY_RESULT_KEY_NOT_FOUND ? "(not reported)" : "(read failed)";
}

std::string ShownText(const Answer<std::string>& answer) {
    return answer.Read() ? *answer : std::string(UnreadText(answer.result()));
}

}  // namespace vezavodi::tools
