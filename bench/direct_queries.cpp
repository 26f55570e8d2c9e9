#include "direct_queries.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "attribute/decimal_value.h"
#include "attribute/upper_case.h"
#include "core/text.h"
#include "corvane/attribute_keys.h"
#include "platform/posix/profile_file.h"

namespace keys = corvane::keys;

namespace vezavodi::bench {
namespace {

// Stands for a call that succeeded but returned no first value, so that callers need to test only
// the result code.
constexpr int32_t kValueNotFound = -19;

// The strings and their flags are parallel arrays: flags[i] belongs to values[i], and count covers
// both.
struct Values {
    char** values = nullptr;
    int32_t* flags = nullptr;
    int32_t count = 0;
};

int32_t Ask(const corvane::EntryPointTable& library, DirectSessions& sessions, const char* key,
            Values& list) {
    return library.ATTR_getAttributeValues(&sessions.attribute, nullptr, key, &list.values, &list.flags,
                                           &list.count, nullptr);
}

// The first value of `key`, or null with the failure in `result`.
const char* FirstValue(const corvane::EntryPointTable& library, DirectSessions& sessions, const char* key,
                       int32_t& result) {
    Values list;
    result = Ask(library, sessions, key, list);
    if (result != 0) return nullptr;
    if (list.values == nullptr || list.values[0] == nullptr) result = kValueNotFound;
    return result == 0 ? list.values[0] : nullptr;
}

// The templates are constants of this file; the format check cannot see that.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
// The template must hold exactly one int conversion, which receives the index. A finished key over
// 63 characters would be cut by snprintf.
const char* IndexedValue(const corvane::EntryPointTable& library, DirectSessions& sessions,
                         const char* keyTemplate, int32_t index, int32_t& result) {
    char key[64];
    std::snprintf(key, sizeof key, keyTemplate, static_cast<int>(index));
    return FirstValue(library, sessions, key, result);
}
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

// The page-size file read as VEZAVODI reads it: afresh, through the
// platform's profile reader.
void ReadPageSize(const char* file, const char* mediaName, char* pageSize) {
    platform::ReadProfileFileString(file, "PageSize", mediaName, "", pageSize, 64);
}

// There is no break, so the last match wins: with bit 0x1 and flags 1, 0, 1, values[0] is copied
// and then replaced by values[2]. Without a match the choice keeps its old content.
void ChooseByFlag(const Values& list, int32_t bit, char (&choice)[64]) {
    for (int32_t i = 0; i < list.count; ++i) {
        if ((list.flags[i] & bit) != 0) CopyBounded(choice, list.values[i]);
    }
}

// A failed query or an empty list reads as no. Values flagged 0x1 are tried first, and those
// flagged 0x2 count only when the first pass left the choice empty. The comparison ignores case.
bool ReadsYes(const corvane::EntryPointTable& library, DirectSessions& sessions, const char* key) {
    char choice[64] = "";
    Values list;
    if (Ask(library, sessions, key, list) != 0 || list.values == nullptr || list.values[0] == nullptr ||
        list.flags == nullptr) {
        return false;
    }
    ChooseByFlag(list, 0x1, choice);
    if (choice[0] == '\0') ChooseByFlag(list, 0x2, choice);
    char upper[64];
    UpperCaseCopy(choice, upper);
    return std::strcmp(upper, "YES") == 0;
}

}  // namespace

// The result is set while the argument is evaluated, so it must be read after the call. The count
// is written on failure too and means something only when 0 is returned.
int32_t DirectCount(const corvane::EntryPointTable& library, DirectSessions& sessions, const char* key,
                    int32_t& count) {
    int32_t result = 0;
    count = ReadDecimal(FirstValue(library, sessions, key, result));
    return result;
}

// The value needs room for 40 characters and stays untouched on failure.
int32_t DirectFeature(const corvane::EntryPointTable& library, DirectSessions& sessions, const char* key,
                      char* value) {
    int32_t result = 0;
    const char* first = FirstValue(library, sessions, key, result);
    if (result == 0) CopyBounded(value, 40, first);
    return result;
}

int32_t DirectSecondOption(const corvane::EntryPointTable& library, DirectSessions& sessions, const char* key,
                           char* value) {
    Values list;
    const int32_t result = Ask(library, sessions, key, list);
    if (result != 0) return result;
    if (list.values == nullptr || list.values[0] == nullptr) return kValueNotFound;
    // A list with one entry, or with a null second one, falls back to the first value.
    CopyBounded(value, 40, list.count > 1 && list.values[1] != nullptr ? list.values[1] : list.values[0]);
    return 0;
}

// Stops at the first failing query and returns its code; the fields read before it are already
// written, so a failed call leaves the tray partly filled.
int32_t DirectTray(const corvane::EntryPointTable& library, DirectSessions& sessions, int32_t index,
                   const char* pageSizeFile, TrayOutputs& tray) {
    int32_t result = 0;
    const char* name = IndexedValue(library, sessions, keys::kTrayName, index, result);
    if (result != 0) return result;
    CopyBounded(tray.trayName, name);
    tray.currentLevel = ReadDecimal(IndexedValue(library, sessions, keys::kTrayCurrentLevel, index, result));
    if (result != 0) return result;
    tray.maxCapacity = ReadDecimal(IndexedValue(library, sessions, keys::kTrayMaxCapacity, index, result));
    if (result != 0) return result;
    const char* media = IndexedValue(library, sessions, keys::kMediaName, index, result);
    if (result != 0) return result;
    CopyBounded(tray.mediaName, media);
    // The lookup uses the copied media name, so it must follow that copy, and a name cut to fit
    // the field is searched for in its cut form.
    ReadPageSize(pageSizeFile, tray.mediaName, tray.pageSize);
    const char* type = IndexedValue(library, sessions, keys::kTrayMediaType, index, result);
    if (result != 0) return result;
    CopyBounded(tray.mediaType, type);
    return 0;
}

// Both outputs need room for 256 characters. The option is filled first and then serves as the
// lookup string for its display text, so the library's own string can be freed in between. If the
// lookup fails, the option is already set and the display text is not.
int32_t DirectSelectedOption(const corvane::EntryPointTable& library, DirectSessions& sessions,
                             const char* key, char* option, char* displayText) {
    char* received = nullptr;
    int32_t result = library.CLDF_setCurrentKey_getDefaultValue(&sessions.color, key, &received, nullptr);
    if (result != 0) return result;
    CopyBounded(option, 256, received);
    if (received != nullptr) library.corvane_free(received);
    char* display = nullptr;
    result = library.LOCL_getString(&sessions.local, option, &display, nullptr);
    if (result != 0) return result;
    CopyBounded(displayText, 256, display);
    if (display != nullptr) library.corvane_free(display);
    return 0;
}

// The second key is asked only when the first reads yes, so a printer without the capability costs
// one query instead of two.
int32_t DirectEmailNotification(const corvane::EntryPointTable& library, DirectSessions& sessions) {
    return ReadsYes(library, sessions, keys::kMailCapable) && ReadsYes(library, sessions, keys::kMailEnable)
               ? 1
               : 0;
}

// The outputs are cleared first, so a null listing or an index outside 0..count-1 gives an empty
// name and time 0.
void DirectTemplateName(const JobTemplate* templates, int32_t count, int32_t index, char* name,
                        int32_t& modifiedTime) {
    name[0] = '\0';
    modifiedTime = 0;
    if (templates == nullptr || index < 0 || index >= count) return;
    CopyBounded(name, 64, templates[index].Name);
    uint32_t low = 0;
    // Takes the first four bytes as the low half of the value: 01 02 00 00 gives 0x0201, which is
    // 513.
    std::memcpy(&low, templates[index].ModifiedTime, sizeof low);  // little-endian hosts
    modifiedTime = static_cast<int32_t>(low);
}

}  // namespace vezavodi::bench
