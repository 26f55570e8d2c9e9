// Records and entry points of a communication library: what VEZAVODI loads
// at run time and what every communication library of ours implements.
#pragma once

#include <cstdint>

#if defined(_WIN32)
// On 32-bit x86 the called function pops its own arguments under this convention.
// EntryPointTable's pointers and the library's definitions both take it from this macro, because a
// caller and a callee that disagreed would leave the stack pointer wrong after a call.
#define CORVANE_CALL __stdcall
#else
#define CORVANE_CALL
#endif

extern "C" {

// Filled through the INIT_connect calls and passed back by pointer afterwards. The library is
// bound at run time, so no compiler compares the two sides: the order and width of the fields are
// a binary contract. With 8-byte pointers the three texts take 24 bytes and the three numbers 12,
// padded to 40 in total.
struct CorvaneServerHandle {
    char* HostName;
    char* UserName;
    char* Password;
    int32_t UID;
    int32_t TimeOut;
    int32_t TRPCVersion;
};

// The three session handles share one shape.
struct ColorHandle {
    // With 8-byte pointers, four bytes of padding follow this field, which puts Server at offset 8
    // and makes the record 16 bytes; with 4-byte pointers it is 8 bytes without padding.
    int32_t SecureHandle;
    // Holds an address and not a copy, so the server record must stay in place for as long as it
    // is reached through this session.
    CorvaneServerHandle* Server;
};
// Serves both the L10N_ and the LOCL_ calls. Being a type of its own, it cannot be passed where a
// ColorHandle is expected, despite the equal layout.
struct LocalHandle {
    int32_t SecureHandle;
    CorvaneServerHandle* Server;
};
// Filled by ATTR_openSession and taken by the other ATTR_ calls, except ATTR_query_api_version,
// which needs no session.
struct AttributeHandle {
    int32_t SecureHandle;
    CorvaneServerHandle* Server;
};

// One record of the job-template array: 72 bytes back to back.
constexpr int kJobTemplateNameSize = 64;
// RQMM_getJobTemplates hands out one block of these with a count, so record i starts at byte 72 *
// i, the third one at 144.
struct JobTemplate {
    // The type does not promise a terminator: a name of 64 bytes fills the field, so reads must
    // stop at kJobTemplateNameSize.
    char Name[kJobTemplateNameSize];
    // Assemble the number by shifting, widening each byte to 64 bits first: 01 02 followed by
    // zeros is 0x0201, or 513. A byte array works at any alignment and on any host byte order.
    unsigned char ModifiedTime[8];  // 64-bit little-endian
};
// 64 + 8 with no padding, as both members are byte arrays. A changed size would make every record
// after the first be read from the wrong place.
static_assert(sizeof(JobTemplate) == 72, "JobTemplate records are 72 bytes");

}  // extern "C"

// The 37 entry points, in binding order, with their parameter lists. Every
// entry point returns int32 (0 on success). The trailing `reserved` argument
// is always passed as null.
// clang-format off
#define CORVANE_ENTRY_POINTS(X) \
    X(INIT_connectToNonStandardServer, (const char* address, const char* userName, const char* password, int32_t port, int32_t protocol, int32_t retries, CorvaneServerHandle* server, void* reserved)) \
    X(INIT_connectToServer, (const char* address, CorvaneServerHandle* server, void* reserved)) \
    X(INIT_disconnectFromServer, (CorvaneServerHandle* server, void* reserved)) \
    X(DEV_getPrettyDeviceNameList, (CorvaneServerHandle* server, char*** names, int32_t* count, void* reserved)) \
    X(CLDF_openSession, (CorvaneServerHandle* server, const char* deviceName, const char* argument1, const char* argument2, const char* argument3, int32_t argument4, int32_t mode, ColorHandle* color, void* reserved)) \
    X(CLDF_saveSettings, (ColorHandle* color, void* reserved)) \
    X(CLDF_closeSession, (ColorHandle* color, void* reserved)) \
    X(CLDF_getCurrentKey, (ColorHandle* color, char* key, void* reserved)) \
    X(CLDF_setCurrentKey, (ColorHandle* color, const char* key, void* reserved)) \
    X(CLDF_getDefaultValue, (ColorHandle* color, char** value, void* reserved)) \
    X(CLDF_setDefaultValue, (ColorHandle* color, const char* value, void* reserved)) \
    X(CLDF_setNextKey, (ColorHandle* color, void* reserved)) \
    X(CLDF_getNextValue, (ColorHandle* color, char** value, void* reserved)) \
    X(CLDF_setCurrentKey_getDefaultValue, (ColorHandle* color, const char* key, char** value, void* reserved)) \
    X(CLDF_setCurrentKey_setDefaultValue, (ColorHandle* color, const char* key, const char* value, void* reserved)) \
    X(L10N_getString, (LocalHandle* local, const char* key, char** text, void* reserved)) \
    X(L10N_encodeString, (LocalHandle* local, const char* text, char** encoded, void* reserved)) \
    X(L10N_decodeString, (LocalHandle* local, const char* text, char** decoded, void* reserved)) \
    X(L10N_openSession, (CorvaneServerHandle* server, const char* locale, LocalHandle* local, void* reserved)) \
    X(L10N_closeSession, (LocalHandle* local, void* reserved)) \
    X(L10N_loadDictionary, (LocalHandle* local, const char* name, void* reserved)) \
    X(corvane_free, (void* memory)) \
    X(RQMM_getJobTemplates, (CorvaneServerHandle* server, JobTemplate** templates, int32_t* count, void* reserved)) \
    X(RQMM_getJobTemplateItem, (CorvaneServerHandle* server, int32_t index, char** text, int32_t* length, void* reserved)) \
    X(ATTR_openSession, (CorvaneServerHandle* server, AttributeHandle* attribute, void* reserved)) \
    X(ATTR_closeSession, (AttributeHandle* attribute, void* reserved)) \
    X(ATTR_getScopes, (AttributeHandle* attribute, char*** scopes, int32_t* count, void* reserved)) \
    X(ATTR_getGroups, (AttributeHandle* attribute, const char* scope, char*** groups, int32_t* count, void* reserved)) \
    X(ATTR_getAttributeKeys, (AttributeHandle* attribute, const char* scope, const char* group, char*** keys, int32_t* count, void* reserved)) \
    X(ATTR_getAttributeValues, (AttributeHandle* attribute, const char* scope, const char* key, char*** values, int32_t** flags, int32_t* count, void* reserved)) \
    X(ATTR_checkConstraints, (AttributeHandle* attribute, const char* key, const char* value, void* reserved)) \
    X(ATTR_setDefault, (AttributeHandle* attribute, const char* key, const char* value, void* reserved)) \
    X(ATTR_getEvents, (AttributeHandle* attribute, char*** events, int32_t* count, void* reserved)) \
    X(ATTR_query_api_version, (int32_t* major, int32_t* minor)) \
    X(LOCL_openSession, (CorvaneServerHandle* server, int32_t deviceIndex, const char* locale, const char* encoding, LocalHandle* local, void* reserved)) \
    X(LOCL_closeSession, (LocalHandle* local, void* reserved)) \
    X(LOCL_getString, (LocalHandle* local, const char* key, char** text, void* reserved))
// clang-format on

// Longest current key, in bytes with the terminator, that CLDF_getCurrentKey
// writes into the buffer it is given.
constexpr int kCorvaneKeyBufferSize = 256;
