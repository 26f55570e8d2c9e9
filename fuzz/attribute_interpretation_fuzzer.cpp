// The IPP bridge's interpretation of a printer's reply: the fuzzed bytes are
// the reply every request is answered with, run through discovery, every
// attribute key, the color keys, the job templates and the localization
// (support/bridge_replay.h states the rules checked).
#include <fuzzer/FuzzedDataProvider.h>

#include "bridge_replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    vezavodi::fuzz::BridgeReplay replay;
    replay.addressNamesPath = input.ConsumeBool();
    replay.strings = input.ConsumeRandomLengthString(512);
    replay.reply = input.ConsumeRemainingBytesAsString();
    vezavodi::fuzz::RunBridgeReplay(replay);
    return 0;
}
