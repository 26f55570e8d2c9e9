/*
 * VEZAVODI: printer query interface.
 *
 * A driver (or its user interface) creates one query context per printer,
 * connects it to a print server, and then reads printer attributes, walks and
 * changes color-default settings, and lists job templates. Every function
 * returns an int32 result code (0 on success, see the QUERY_RESULT_* names)
 * and takes the address of the caller's handle variable as its first
 * argument. On Windows every function uses the __stdcall convention.
 *
 * Output buffers are supplied by the caller; each parameter names the size it
 * must have (the VEZAVODI_*_SIZE constants below, terminator included).
 */
#ifndef VEZAVODI_H
#define VEZAVODI_H

#include <stdint.h>

#if defined(_WIN32)
#define VEZAVODI_CALL __stdcall
#define VEZAVODI_EXPORT
#else
#define VEZAVODI_CALL
#define VEZAVODI_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Opaque query context. Callers keep it in a variable and pass that
 * variable's address to every function. */
typedef struct VezAvodiQueryContext* VEZAVODI_HANDLE;

/* ---- Result codes -------------------------------------------------------
 * 0                        success
 * 0x80000001..0x80000004   the library's own codes below
 * 0x90000001..0x90000024   a communication-library failure, mapped
 *                          (0x90000000 + row of the library result table)
 * 0xA0000001..0xA0000009   a color-defaults failure, mapped
 * any other value          a communication-library code passed on unchanged
 */
#define QUERY_RESULT_OK ((int32_t)0)
#define QUERY_RESULT_LOAD_FAILED ((int32_t)0x80000001)
#define QUERY_RESULT_BAD_PARAM ((int32_t)0x80000003)
#define QUERY_RESULT_NO_MEMORY ((int32_t)0x80000004)

/* Frequently tested mapped codes (the full tables are in the README). */
#define QUERY_RESULT_HOST_NOT_FOUND ((int32_t)0x90000007)
#define QUERY_RESULT_KEY_NOT_FOUND ((int32_t)0x90000012)
#define QUERY_RESULT_VALUE_NOT_FOUND ((int32_t)0x90000013)
#define QUERY_RESULT_MALFORMED_ATTRIBUTES ((int32_t)0x90000014)

/* ---- Buffer sizes (bytes, terminator included) ------------------------- */
#define VEZAVODI_FEATURE_SIZE 40       /* printer feature values */
#define VEZAVODI_NAME_SIZE 32          /* tray, media and colorant names, media types */
#define VEZAVODI_PAGE_SIZE_SIZE 64     /* page-size texts */
#define VEZAVODI_TEMPLATE_NAME_SIZE 64 /* job template names */
#define VEZAVODI_TEXT_SIZE 256         /* color keys, options and display texts */

/* ---- Lifecycle ----------------------------------------------------------- */

/* Creates a context and binds the communication library: <ppdPath with its
 * last three characters replaced by "RPC">, else the fixed fallback library.
 * ppdPath may be NULL. On failure *handle is NULL. Returns 0,
 * QUERY_RESULT_NO_MEMORY, QUERY_RESULT_LOAD_FAILED or QUERY_RESULT_BAD_PARAM
 * (null handle address, path over 255 characters, or an entry point missing
 * from the library). */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL VezAvodi_Initialize(VEZAVODI_HANDLE* handle,
                                                          const char* ppdPath);

/* Unloads the library and releases the context. Closes no session and does not
 * disconnect; *handle is left as it is and must not be used again. */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL VezAvodi_Terminate(VEZAVODI_HANDLE* handle);

/* Connects to a print server. deviceName may be NULL: the server's first device
 * is used then. serverAddress and deviceName hold at most 127 characters. */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL VezAvodi_Connect(VEZAVODI_HANDLE* handle,
                                                       const char* serverAddress,
                                                       const char* deviceName);

/* Disconnects from the server; the stored address and device stay. */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL VezAvodi_Disconnect(VEZAVODI_HANDLE* handle);

#ifdef __cplusplus
}
#endif

#endif /* VEZAVODI_H */
