// Entry points the kit defines for every library (src/kit_entry_points.cpp):
// corvane_free, which gives back what the library's HandedOut() registry
// handed out, and those no library of ours serves (L10N_*, ATTR_getScopes,
// ATTR_getGroups, ATTR_getAttributeKeys, ATTR_checkConstraints,
// ATTR_setDefault, ATTR_getEvents, ATTR_query_api_version,
// CLDF_getDefaultValue, CLDF_setDefaultValue), which answer -100 (function
// not available). A library leaving one out of its exports simply does not
// export it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <variant>

namespace corvane::kit {

// One argument of such a call, as the library may record it: a pointer, a
// string (possibly null) or a number.
using CallArgument = std::variant<const void*, const char*, int32_t>;

// Defined by each library: sees every call of these entry points first, on
// the caller's thread with no lock held (the library locks what it records).
// A result answers the call in the kit's place (the
// simulator records calls and lets its scripts answer here); nullopt leaves
// the answer to the kit. corvane_free takes the memory back whatever this
// returns.
[[nodiscard]] std::optional<int32_t> BeforeKitAnswers(const char* entryPoint,
                                                      std::initializer_list<CallArgument> arguments);

}  // namespace corvane::kit
