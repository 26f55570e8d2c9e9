// Attribute_OpenSession and Attribute_CloseSession: the attribute session and
// the localization session opened with it.
#include "attribute/attribute_query.h"
#include "core/query_context.h"
#include "core/result_mapping.h"
#include "core/session_locale.h"

namespace vezavodi {
namespace {

constexpr const char* kOpenCaller = "Attribute_OpenSession";
constexpr const char* kCloseCaller = "Attribute_CloseSession";

// Codes of a server without localization: the attribute session works all the
// same.
bool MeansNoLocalization(int32_t result) {
    return result == corvane::kFunctionNotAvailable || result == corvane::kLocalizationUnsupported;
}

int32_t OpenAttributeSession(QueryContext& context) {
    // This record alone carries none of the context's names.
    TraceRecord record;
    record.CallerName = kOpenCaller;
    record.CallLabel = "fnATTR_OpenSession";
    record.Server = &context.server;
    record.Attribute = &context.attribute;
    return CallTraced(record, [&] {
        return context.entryPoints.ATTR_openSession(&context.server, &context.attribute, nullptr);
    });
}

int32_t OpenLocalizationSession(QueryContext& context, SessionLocale& locale) {
    TraceRecord record = ContextRecord(context, kOpenCaller, "fnLOCL_openSession");
    record.Server = &context.server;
    record.LocalOpen = 1;
    record.Local = &context.local;
    record.TempStr1 = locale.locale;
    record.TempStr2 = locale.encoding;
    context.localTextsInUtf8 = InUtf8(locale);
    return CallTraced(record, [&] {
        return context.entryPoints.LOCL_openSession(&context.server, context.deviceIndex, locale.locale,
                                                    locale.encoding, &context.local, nullptr);
    });
}

// Close calls report nothing: their results are traced as 0 and dropped.
void CloseAttributeSession(QueryContext& context, const char* callerName) {
    TraceRecord record = ContextRecord(context, callerName, "fnATTR_CloseSession");
    record.Attribute = &context.attribute;
    CallTraced(record, [&] {
        context.entryPoints.ATTR_closeSession(&context.attribute, nullptr);
        return 0;
    });
}

void CloseLocalizationSession(QueryContext& context) {
    TraceRecord record = ContextRecord(context, kCloseCaller, "fnLOCL_closeSession");
    record.LocalOpen = 1;
    record.Local = &context.local;
    CallTraced(record, [&] {
        context.entryPoints.LOCL_closeSession(&context.local, nullptr);
        return 0;
    });
}

}  // namespace
}  // namespace vezavodi

using namespace vezavodi;

extern "C" int32_t VEZAVODI_CALL Attribute_OpenSession(VEZAVODI_HANDLE* handle, const char* locale,
                                                       const char* encoding) {
    QueryContext* context = ContextFrom(handle);
    if (context == nullptr) return QUERY_RESULT_BAD_PARAM;
    // A locale or encoding the buffers cannot hold whole is refused before
    // anything is opened: cut, it would name another locale.
    SessionLocale sessionLocale{};
    if (!FillSessionLocale(locale, encoding, sessionLocale)) return QUERY_RESULT_BAD_PARAM;

    const int32_t opened = OpenAttributeSession(*context);
    if (opened != 0) return MapResult(ResultKind::Library, opened, "fnATTR_OpenSession");

    context->localizationOpen = 1;
    const int32_t localized = OpenLocalizationSession(*context, sessionLocale);
    if (localized == 0) return QUERY_RESULT_OK;
    if (MeansNoLocalization(localized)) {
        context->localizationOpen = 0;
        return QUERY_RESULT_OK;
    }
    // No half-open session is left behind. The flag keeps its 1.
    CloseAttributeSession(*context, kOpenCaller);
    return MapResult(ResultKind::Library, localized, "fnLOCL_openSession");
}

extern "C" int32_t VEZAVODI_CALL Attribute_CloseSession(VEZAVODI_HANDLE* handle) {
    QueryContext* context = ContextFrom(handle);
    if (context == nullptr) return QUERY_RESULT_BAD_PARAM;
    if (context->localizationOpen != 0) CloseLocalizationSession(*context);
    CloseAttributeSession(*context, kCloseCaller);
    return QUERY_RESULT_OK;
}
