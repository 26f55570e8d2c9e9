// What the library adds to the entry points the kit defines
// (library_kit/kit_entry_points.h): nothing. The IPP bridge neither records
// calls nor scripts their results.
#include "library_kit/kit_entry_points.h"

std::optional<int32_t> corvane::kit::BeforeKitAnswers(const char* /*entryPoint*/,
                                                      std::initializer_list<CallArgument> /*arguments*/) {
    return std::nullopt;
}
