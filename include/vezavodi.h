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

#include "vezavodi_version.h" /* VEZAVODI_VERSION_MAJOR, ..._STRING */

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

/* Frequently tested mapped codes, by shorter names. */
#define QUERY_RESULT_HOST_NOT_FOUND ((int32_t)0x90000007)
#define QUERY_RESULT_KEY_NOT_FOUND ((int32_t)0x90000012)
#define QUERY_RESULT_VALUE_NOT_FOUND ((int32_t)0x90000013)
#define QUERY_RESULT_MALFORMED_ATTRIBUTES ((int32_t)0x90000014)

/* Every mapped result by name (QUERY_RESULT_CORVANE_RESULT_...,
 * QUERY_RESULT_COLOR_DEFAULT_...), the library's own codes, and
 * VezAvodi_ResultName() to name any of them. */
#include "vezavodi_results.h"

/* ---- Buffer sizes (bytes, terminator included) ------------------------- */
#define VEZAVODI_FEATURE_SIZE 40       /* printer feature values */
#define VEZAVODI_NAME_SIZE 32          /* tray, media and colorant names, media types */
#define VEZAVODI_PAGE_SIZE_SIZE 64     /* page-size texts */
#define VEZAVODI_TEMPLATE_NAME_SIZE 64 /* job template names */
#define VEZAVODI_TEXT_SIZE 256         /* color keys, options and display texts */

/* ---- Lifecycle ----------------------------------------------------------- */

/* Creates a context and binds the communication library: <ppdPath with its
 * last three characters replaced by "RPC">, else the fixed fallback library
 * (also for a path under 3 or over 255 characters). ppdPath may be NULL. On
 * failure *handle is NULL. Returns 0, QUERY_RESULT_NO_MEMORY,
 * QUERY_RESULT_LOAD_FAILED or QUERY_RESULT_BAD_PARAM (null handle address, or
 * an entry point missing from the library). */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL VezAvodi_Initialize(VEZAVODI_HANDLE* handle, const char* ppdPath);

/* Unloads the library and releases the context. Closes no session and does not
 * disconnect; *handle is left as it is and must not be used again. */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL VezAvodi_Terminate(VEZAVODI_HANDLE* handle);

/* Connects to a print server. deviceName may be NULL: the server's first device
 * is used then. serverAddress and deviceName hold at most 127 characters. */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL VezAvodi_Connect(VEZAVODI_HANDLE* handle, const char* serverAddress,
                                                       const char* deviceName);

/* Disconnects from the server; the stored address and device stay. */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL VezAvodi_Disconnect(VEZAVODI_HANDLE* handle);

/* ---- Attribute session and queries ---------------------------------------
 * Need a connected context with an open attribute session. */

/* Opens the attribute session and a localization session for locale (NULL:
 * "en") and encoding (NULL: "Cp1252"), each at most 15 characters (longer:
 * QUERY_RESULT_BAD_PARAM, nothing done). A server without localization still
 * gets a working attribute session. */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Attribute_OpenSession(VEZAVODI_HANDLE* handle, const char* locale,
                                                            const char* encoding);
/* Closes the localization (when open) and the attribute session; returns 0
 * whenever it reaches the library. */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Attribute_CloseSession(VEZAVODI_HANDLE* handle);

/* Counts: *count receives the number (0 after any failure), read from the
 * attribute's first value as a decimal number: leading white space and one
 * sign accepted, reading stops at the first non-digit, no digits give 0, and a
 * number outside the int32 range reads as INT32_MIN or INT32_MAX. */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Attribute_GetNumTrays(VEZAVODI_HANDLE* handle, int32_t* count);
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Attribute_GetNumColors(VEZAVODI_HANDLE* handle, int32_t* count);

/* Features: value receives the attribute's value (VEZAVODI_FEATURE_SIZE bytes,
 * longer values cut). value may be NULL to test whether the printer has the
 * attribute. `reserved` is not read. */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Attribute_GetSorter(VEZAVODI_HANDLE* handle, char* value,
                                                          int32_t reserved);
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Attribute_GetDuplex(VEZAVODI_HANDLE* handle, char* value,
                                                          int32_t reserved);
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Attribute_GetLowerTray(VEZAVODI_HANDLE* handle, char* value,
                                                             int32_t reserved);
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Attribute_GetFax(VEZAVODI_HANDLE* handle, char* value,
                                                       int32_t reserved);
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Attribute_GetFinisher(VEZAVODI_HANDLE* handle, char* value,
                                                            int32_t reserved);
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Attribute_GetFaceDownUnit(VEZAVODI_HANDLE* handle, char* value,
                                                                int32_t reserved);
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Attribute_GetFinisherType(VEZAVODI_HANDLE* handle, char* value,
                                                                int32_t reserved);
/* The first finisher option. */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Attribute_GetFinisherOption(VEZAVODI_HANDLE* handle, char* value,
                                                                  int32_t reserved);
/* The second finisher option when there are at least two, else the first. */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Attribute_GetMFPOption(VEZAVODI_HANDLE* handle, char* value,
                                                             int32_t reserved);

/* One input tray, named by *index. Every output may be NULL (that part is not
 * queried); the others are filled in this order, and the first failure ends
 * the call. Names and media type: VEZAVODI_NAME_SIZE bytes; page size:
 * VEZAVODI_PAGE_SIZE_SIZE bytes, looked up by the media name just read in the
 * page-size file "<PPD base name>.pge" beside this library (empty when the
 * media name is not asked for or has no entry; never a failure). Integer
 * outputs are written only when their query succeeds.
 * *currentLevel and *maxCapacity are the printer's numbers as reported,
 * negative ones included: -2 means the printer does not know the level, -3
 * that some paper remains but not how much (neither means empty). */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Attribute_GetIndexedTrays(VEZAVODI_HANDLE* handle, const int32_t* index,
                                                                char* trayName, int32_t* currentLevel,
                                                                int32_t* maxCapacity, char* pageSize,
                                                                char* mediaType, char* mediaName);
/* One colorant, named by *index, as Attribute_GetIndexedTrays. *supplyLevel
 * is the printer's number as reported: -2 unknown, -3 some remaining (not
 * empty). */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Attribute_GetIndexedColors(VEZAVODI_HANDLE* handle,
                                                                 const int32_t* index, char* colorant,
                                                                 int32_t* supplyLevel, int32_t* maxCapacity);

/* *enabled receives 1 when e-mail notification is available and switched on,
 * else 0 (also when handle is invalid). Library failures read as 0; returns 0
 * or QUERY_RESULT_BAD_PARAM. */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Misc_GetEMail_Notification(VEZAVODI_HANDLE* handle, int32_t* enabled);

/* ---- Color defaults ------------------------------------------------------
 * Need a connected context with an open color session. Keys, options and
 * display texts are VEZAVODI_TEXT_SIZE-byte buffers; longer texts are cut. A
 * library failure is returned mapped (CLDF calls 0xA00000xx, localization
 * 0x900000xx); a null pointer argument returns QUERY_RESULT_BAD_PARAM before
 * the library is called, so its position does not move. */

/* Opens the color-defaults session (device from the connection; arguments 1 to
 * 4 passed to the library unchanged) and its localization session, which
 * replaces the one an attribute session may hold. locale and encoding as for
 * Attribute_OpenSession. When the localization session cannot be opened the
 * color session is closed again and the open fails. */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Color_OpenSession(VEZAVODI_HANDLE* handle, const char* argument1,
                                                        const char* argument2, const char* argument3,
                                                        int32_t argument4, const char* locale,
                                                        const char* encoding);
/* Closes both sessions; returns 0 whenever it reaches the library. */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Color_CloseSession(VEZAVODI_HANDLE* handle);
/* The current key and its display text. Both buffers are emptied first. */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Color_GetCurrentKey(VEZAVODI_HANDLE* handle, char* key,
                                                          char* displayText);
/* Makes `key` the current key. */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Color_SetCurrentKey(VEZAVODI_HANDLE* handle, const char* key);
/* Makes `key` current; its selected option and the option's display text.
 * The buffers are written only on success. */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Color_GetSelectedOption(VEZAVODI_HANDLE* handle, const char* key,
                                                              char* option, char* displayText);
/* Selects `option` for `key` and saves the settings at once. */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Color_SetKeyValue(VEZAVODI_HANDLE* handle, const char* key,
                                                        const char* option);
/* Moves to the next key; a failure marks the end of the keys. */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Color_SetNextKey(VEZAVODI_HANDLE* handle);
/* The current key's next option and its display text; a failure marks the end. */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Color_GetNextOption(VEZAVODI_HANDLE* handle, char* option,
                                                          char* displayText);

/* ---- Job templates ------------------------------------------------------
 * Need a connected context. Library failures are returned unchanged. */

/* Lists the server's job templates into the context; *count receives their
 * number. The list belongs to the communication library, which keeps it until
 * the next listing replaces it: it is never released by the caller or by
 * VEZAVODI. A listing reporting a negative count or no records is kept as
 * empty (*count 0). */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL JobTPlate_QueryTemplateNames(VEZAVODI_HANDLE* handle, int32_t* count);
/* Entry *index of the last listing: name (VEZAVODI_TEMPLATE_NAME_SIZE bytes)
 * and the low 32 bits of its modified time; an empty name and 0 when the index
 * names no entry. */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL JobTPlate_GetTemplateNames(VEZAVODI_HANDLE* handle,
                                                                 const int32_t* index, char* name,
                                                                 int32_t* modifiedTime);
/* Template item `itemIndex`: text receives at most *length - 1 characters and a
 * terminator, where *length is the length the library reports (the buffer must
 * hold that many bytes); a length of 0 or less leaves text as it is. */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL JobTPlate_GetTemplateItems(VEZAVODI_HANDLE* handle, int32_t itemIndex,
                                                                 char* text, int32_t* length);

#ifdef __cplusplus
}
#endif

#endif /* VEZAVODI_H */
