// The entry points the kit defines (corvane_free and the ones the simulator
// does not serve) are recorded like the simulator's own; scripted results
// answer them before "function not available".
#include "library_kit/kit_entry_points.h"
#include "src/library_state.h"

using namespace corvanesim;

std::optional<int32_t> corvane::kit::BeforeKitAnswers(const char* entryPoint,
                                                      std::initializer_list<CallArgument> arguments) {
    CallRecorder& recorder = GetState().recorder;
    if (!recorder.Recording()) return recorder.TakeScriptedResult(entryPoint, nullptr);
    std::vector<std::string> formatted;
    for (const CallArgument& argument : arguments) {
        formatted.push_back(std::visit([](auto value) { return FormatArgument(value); }, argument));
    }
    return recorder.RecordCall(entryPoint, nullptr, formatted);
}
