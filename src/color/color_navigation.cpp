// The navigation over color-default keys and their options: each export makes
// its library calls with trace records around them, copies keys, options and
// display texts into the caller's VEZAVODI_TEXT_SIZE-byte buffers and gives
// the library's strings back. The position (current key, next option) lives in
// the library.
#include "color/color_call.h"
#include "core/debug_line.h"
#include "core/query_context.h"
#include "core/result_mapping.h"
#include "core/text.h"

namespace vezavodi {
namespace {

constexpr std::size_t kTextSize = VEZAVODI_TEXT_SIZE;

// Copies a string the library handed out into a caller's buffer, then gives
// it back. A null string writes the empty text, so the buffer never shows an
// earlier call's text as this one's.
void TakeLibraryString(const corvane::EntryPointTable& library, char* handedOut, char* destination,
                       TextCut cut = TextCut::AnyByte) {
    CopyBounded(destination, kTextSize, handedOut, cut);
    if (handedOut != nullptr) library.corvane_free(handedOut);
}

// Asks the localization session for the display text of `text` and copies it
// into `displayText`. On failure the buffer is left as it is.
int32_t FetchDisplayText(QueryContext& context, const char* callerName, const char* text, char* displayText) {
    char* display = nullptr;
    const int32_t result = CallTracedAndMapped(
        context, callerName, "fnLOCL_getString", ResultKind::Library,
        [&](TraceRecord& record) {
            record.szKey = text;
            record.szValue = &display;
        },
        [&] { return context.entryPoints.LOCL_getString(&context.local, text, &display, nullptr); });
    if (result != QUERY_RESULT_OK) return result;
    // A display text in UTF-8 is cut before a character that does not fit whole.
    TakeLibraryString(context.entryPoints, display, displayText,
                      context.localTextsInUtf8 != 0 ? TextCut::Utf8Character : TextCut::AnyByte);
    return QUERY_RESULT_OK;
}

// Fetches an option through `getOption` (traced under `label` with the key
// `key`), copies it into `option` and its display text into `displayText`.
template <typename GetOption>
int32_t FetchOption(QueryContext& context, const char* callerName, const char* label, const char* key,
                    GetOption&& getOption, char* option, char* displayText) {
    char* received = nullptr;
    const int32_t result = CallTracedAndMapped(
        context, callerName, label, ResultKind::ColorDefaults,
        [&](TraceRecord& record) {
            record.szKey = key;
            record.szValue = &received;
        },
        [&] { return getOption(&received); });
    if (result != QUERY_RESULT_OK) return result;
    TakeLibraryString(context.entryPoints, received, option);
    // The display text asked for is the option's, never the key's.
    return FetchDisplayText(context, callerName, option, displayText);
}

}  // namespace
}  // namespace vezavodi

using namespace vezavodi;

extern "C" int32_t VEZAVODI_CALL Color_GetCurrentKey(VEZAVODI_HANDLE* handle, char* key, char* displayText) {
    constexpr const char* kCaller = "Color_GetCurrentKey";
    WriteDebugLine("Color_GetCurrentKey\n");
    QueryContext* context = ContextFrom(handle);
    if (context == nullptr || key == nullptr || displayText == nullptr) return QUERY_RESULT_BAD_PARAM;
    key[0] = '\0';
    displayText[0] = '\0';
    // The library writes the key into a buffer of the size it promises to
    // keep to; the caller's buffer receives a bounded copy.
    char current[kCorvaneKeyBufferSize] = {};
    const int32_t result = CallTracedAndMapped(
        *context, kCaller, "fnCLDF_getCurrentKey", ResultKind::ColorDefaults,
        [&](TraceRecord& record) { record.szKey = current; },
        [&] {
            const int32_t called = context->entryPoints.CLDF_getCurrentKey(&context->color, current, nullptr);
            current[kCorvaneKeyBufferSize - 1] = '\0';  // terminated whatever the library wrote
            return called;
        });
    if (result != QUERY_RESULT_OK) return result;
    CopyBounded(key, kTextSize, current);
    return FetchDisplayText(*context, kCaller, key, displayText);
}

extern "C" int32_t VEZAVODI_CALL Color_SetCurrentKey(VEZAVODI_HANDLE* handle, const char* key) {
    WriteDebugLine("Color_SetCurrentKey\n");
    QueryContext* context = ContextFrom(handle);
    if (context == nullptr || key == nullptr) return QUERY_RESULT_BAD_PARAM;
    return CallTracedAndMapped(
        *context, "Color_SetCurrentKey", "fnCLDF_setCurrentKey", ResultKind::ColorDefaults,
        [&](TraceRecord& record) { record.szKey = key; },
        [&] { return context->entryPoints.CLDF_setCurrentKey(&context->color, key, nullptr); });
}

extern "C" int32_t VEZAVODI_CALL Color_GetSelectedOption(VEZAVODI_HANDLE* handle, const char* key,
                                                         char* option, char* displayText) {
    WriteDebugLine("Color_GetSelectedOption\n");
    QueryContext* context = ContextFrom(handle);
    if (context == nullptr || key == nullptr || option == nullptr || displayText == nullptr) {
        return QUERY_RESULT_BAD_PARAM;
    }
    return FetchOption(
        *context, "Color_GetSelectedOption", "fnCLDF_setCurrentKey_getDefaultValue", key,
        [&](char** received) {
            return context->entryPoints.CLDF_setCurrentKey_getDefaultValue(&context->color, key, received,
                                                                           nullptr);
        },
        option, displayText);
}

extern "C" int32_t VEZAVODI_CALL Color_SetKeyValue(VEZAVODI_HANDLE* handle, const char* key,
                                                   const char* option) {
    constexpr const char* kCaller = "Color_SetKeyValue";
    WriteDebugLine("Color_SetKeyValue\n");
    QueryContext* context = ContextFrom(handle);
    if (context == nullptr || key == nullptr || option == nullptr) return QUERY_RESULT_BAD_PARAM;
    const int32_t result = CallTracedAndMapped(
        *context, kCaller, "fnCLDF_setCurrentKey_setDefaultValue", ResultKind::ColorDefaults,
        [&](TraceRecord& record) {
            record.szKey = key;
            record.TempStr1 = option;
        },
        [&] {
            return context->entryPoints.CLDF_setCurrentKey_setDefaultValue(&context->color, key, option,
                                                                           nullptr);
        });
    // Only a change the library accepted is saved; a failed save undoes nothing.
    if (result != QUERY_RESULT_OK) return result;
    return CallTracedAndMapped(
        *context, kCaller, "fnCLDF_saveSettings", ResultKind::ColorDefaults, NothingToAdd,
        [&] { return context->entryPoints.CLDF_saveSettings(&context->color, nullptr); });
}

extern "C" int32_t VEZAVODI_CALL Color_SetNextKey(VEZAVODI_HANDLE* handle) {
    WriteDebugLine("Color_SetNextKey\n");
    QueryContext* context = ContextFrom(handle);
    if (context == nullptr) return QUERY_RESULT_BAD_PARAM;
    return CallTracedAndMapped(
        *context, "Color_SetNextKey", "fnCLDF_setNextKey", ResultKind::ColorDefaults, NothingToAdd,
        [&] { return context->entryPoints.CLDF_setNextKey(&context->color, nullptr); });
}

extern "C" int32_t VEZAVODI_CALL Color_GetNextOption(VEZAVODI_HANDLE* handle, char* option,
                                                     char* displayText) {
    WriteDebugLine("Color_GetNextOption\n");
    QueryContext* context = ContextFrom(handle);
    if (context == nullptr || option == nullptr || displayText == nullptr) return QUERY_RESULT_BAD_PARAM;
    return FetchOption(
        *context, "Color_GetNextOption", "fnCLDF_getNextValue", nullptr,
        [&](char** received) {
            return context->entryPoints.CLDF_getNextValue(&context->color, received, nullptr);
        },
        option, displayText);
}
