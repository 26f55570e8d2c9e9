// Color_OpenSession and Color_CloseSession: the color-defaults session and the
// localization session that gives its keys and options their display texts.
#include "color/color_call.h"
#include "core/debug_line.h"
#include "core/query_context.h"
#include "core/result_mapping.h"
#include "core/session_locale.h"
#include "corvane/connect.h"

namespace vezavodi {
namespace {

constexpr const char* kOpenCaller = "Color_OpenSession";
constexpr const char* kCloseCaller = "Color_CloseSession";

struct OpenArguments {
    const char* argument1;
    const char* argument2;
    const char* argument3;
    int32_t argument4;
};

int32_t OpenColorDefaults(QueryContext& context, const OpenArguments& open) {
    TraceRecord record = ContextRecord(context, kOpenCaller, "fnCLDF_openSession");
    record.Server = &context.server;
    record.Color = &context.color;
    record.szKey = open.argument1;
    record.TempStr1 = open.argument2;
    record.TempStr2 = open.argument3;
    const int32_t result = CallTraced(
        record,
        [&] {
            return context.entryPoints.CLDF_openSession(
                &context.server, context.deviceName, open.argument1, open.argument2, open.argument3,
                open.argument4, corvane::connect::kColorSessionMode, &context.color, nullptr);
        },
        [&](TraceRecord& after) {
            after.LocalOpen = context.localizationOpen;
            after.Local = &context.local;
        });
    return Outcome(result, ResultKind::ColorDefaults, record.CallLabel);
}

// Opens the localization session. The handle it receives replaces the shared
// local slot whatever the result; it starts as zeros, so a call that fails
// without writing it leaves a zero handle there.
int32_t OpenLocalization(QueryContext& context, const char* argument1, const SessionLocale& locale) {
    TraceRecord record = ContextRecord(context, kOpenCaller, "fnLOCL_openSession");
    record.Server = &context.server;
    record.Color = &context.color;
    record.LocalOpen = context.localizationOpen;
    record.Local = &context.local;
    record.szKey = argument1;
    record.TempStr1 = locale.locale;
    record.TempStr2 = locale.encoding;
    LocalHandle received{};
    const int32_t result = CallTraced(
        record,
        [&] {
            return context.entryPoints.LOCL_openSession(&context.server, context.deviceIndex, locale.locale,
                                                        locale.encoding, &received, nullptr);
        },
        [&](TraceRecord& after) { after.Local = &received; });
    context.local = received;
    context.localTextsInUtf8 = InUtf8(locale);
    return result;
}

}  // namespace
}  // namespace vezavodi

using namespace vezavodi;

extern "C" int32_t VEZAVODI_CALL Color_OpenSession(VEZAVODI_HANDLE* handle, const char* argument1,
                                                   const char* argument2, const char* argument3,
                                                   int32_t argument4, const char* locale,
                                                   const char* encoding) {
    WriteDebugLine("Color_OpenSession\n");
    QueryContext* context = ContextFrom(handle);
    if (context == nullptr) return QUERY_RESULT_BAD_PARAM;
    // A locale or encoding the buffers cannot hold whole would open another
    // one: refused before the library is asked.
    SessionLocale sessionLocale{};
    if (!FillSessionLocale(locale, encoding, sessionLocale)) return QUERY_RESULT_BAD_PARAM;

    const OpenArguments open{argument1, argument2, argument3, argument4};
    if (const int32_t failure = OpenColorDefaults(*context, open); failure != QUERY_RESULT_OK) return failure;

    const int32_t result = OpenLocalization(*context, argument1, sessionLocale);
    if (result != 0) {
        // No color session without localization: close it again, untraced.
        context->entryPoints.CLDF_closeSession(&context->color, nullptr);
        return MapResult(ResultKind::Library, result, "fnLOCL_openSession");
    }
    return QUERY_RESULT_OK;
}

extern "C" int32_t VEZAVODI_CALL Color_CloseSession(VEZAVODI_HANDLE* handle) {
    WriteDebugLine("Color_CloseSession\n");
    QueryContext* context = ContextFrom(handle);
    if (context == nullptr) return QUERY_RESULT_BAD_PARAM;
    // Both closes share one pair of records; their results are not reported.
    const TraceRecord record =
        SessionRecord(*context, kCloseCaller, "fnLOCL_closeSession & fnCLDF_closeSession");
    CallTraced(record, [&] {
        context->entryPoints.LOCL_closeSession(&context->local, nullptr);
        context->entryPoints.CLDF_closeSession(&context->color, nullptr);
        return 0;
    });
    return QUERY_RESULT_OK;
}
