// What the printer answered to one query: its value, or the result that kept
// the value from being read. A key the printer does not report
// (QUERY_RESULT_KEY_NOT_FOUND) is an answer too; every other result is a
// failure, which the reading also lists with what was being read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vezavodi.h"

namespace vezavodi::tools {

template <typename T>
class Answer {
public:
    // A value read as its type's default (an empty text, 0).
    Answer() : value_(T{}) {}

    static Answer Of(T value) {
        Answer answer;
        answer.value_ = std::move(value);
        return answer;
    }
    static Answer Unread(int32_t result) {
        Answer answer;
        answer.value_.reset();
        answer.result_ = result;
        return answer;
    }

    bool Read() const { return value_.has_value(); }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return &*value_; }
    const std::optional<T>& value() const { return value_; }
    T ValueOr(T fallback) const { return value_.value_or(std::move(fallback)); }

    // QUERY_RESULT_OK when read.
    int32_t result() const { return result_; }
    bool NotReported() const { return !Read() && result_ == QUERY_RESULT_KEY_NOT_FOUND; }
    bool Failed() const { return !Read() && !NotReported(); }

private:
    std::optional<T> value_;
    int32_t result_ = QUERY_RESULT_OK;
};

// A query that failed for another reason than "not reported".
struct ReadFailure {
    std::string doing;  // "reading the media type of tray 2"
    int32_t result = 0;
};
using ReadFailures = std::vector<ReadFailure>;

// The answer of a query that returned `result`: `value` when it is 0; a
// failure is also added to `failures`.
template <typename T>
Answer<T> AnswerOf(int32_t result, T value, std::string_view doing, ReadFailures& failures) {
    if (result == QUERY_RESULT_OK) return Answer<T>::Of(std::move(value));
    if (result != QUERY_RESULT_KEY_NOT_FOUND) failures.push_back({std::string(doing), result});
    return Answer<T>::Unread(result);
}

// What a person reads for a value that is not there: "(not reported)", or
// "(read failed)" (the failure itself is listed apart).
std::string_view UnreadText(int32_t result);

// A text answer as shown: the text, else UnreadText.
std::string ShownText(const Answer<std::string>& answer);

}  // namespace vezavodi::tools
