/**
 * @file vezavodi.h
 * @brief VEZAVODI: printer query interface.
 *
 * A driver (or its user interface) creates one query context per printer,
 * connects it to a print server, and then reads printer attributes, walks and
 * changes color-default settings, and lists job templates. Every function
 * returns an int32 result code (0 on success, see @ref results) and takes the
 * address of the caller's handle variable as its first argument. On Windows
 * every function uses the __stdcall convention.
 *
 * Every function returns ::QUERY_RESULT_BAD_PARAM for a null handle address,
 * a handle variable holding null, or a null pointer the call needs, before the
 * communication library is asked (the exceptions are named at the functions).
 *
 * Output buffers are supplied by the caller; each parameter names the size it
 * must have (the @ref buffer_sizes "VEZAVODI_*_SIZE constants", terminator
 * included). Longer texts are cut to fit.
 *
 * @par Thread safety
 * What a caller may do at once:
 * - any number of handles (query contexts), on any threads; each handle is
 *   used by one thread at a time (the functions take no lock on a context,
 *   and the sessions it holds are not guarded);
 * - a handle may move from one thread to another between calls.
 * VEZAVODI itself holds no process-wide lock across a call into the
 * communication library: whether one handle's call waits for another's is up
 * to the library (see below).
 *
 * Shared by every handle of the process:
 * - the call-trace log window, created once by the first thread that logs;
 *   each trace record (the lines before or after one call) is appended as one
 *   block, so records of several threads follow one another whole. On
 *   Windows the window runs on a thread of its own, which VEZAVODI starts
 *   with it and which only handles its messages: no caller's thread has to
 *   handle window messages, and the window stays open after the thread that
 *   logged first has ended, until its user closes it or the process ends
 *   (VEZAVODI stays loaded while it is open);
 * - the error box: a failure that shows one blocks the calling thread until
 *   the box is closed, and boxes of several threads may be open at once;
 * - the profile file and the debugger output (read and written, never held);
 * - the communication library: each context loads it, the system keeps one
 *   copy per process.
 *
 * What every communication library must guarantee: its entry points may be
 * called on several threads at once for different sessions, and whatever it
 * hands out (value lists, texts, job-template listings) stays valid until the
 * same session (for listings: the same connection) asks for it again or
 * closes, whatever other sessions and handles do meanwhile. The simulated controller and the IPP bridge meet this
 * through the kit they share; with the IPP bridge, a handle's call never waits
 * for another handle's network exchange.
 */
#ifndef VEZAVODI_H
#define VEZAVODI_H

#include <stdint.h>

#include "vezavodi_version.h" /* VEZAVODI_VERSION_MAJOR, ..._STRING */

#if defined(_WIN32)
#define VEZAVODI_CALL __stdcall
#define VEZAVODI_EXPORT
#else
/** The calling convention of every export: __stdcall on Windows, the
 *  platform's own elsewhere. */
#define VEZAVODI_CALL
/** Marks an export: visible from the shared library (Windows: the .def file
 *  names the exports). */
#define VEZAVODI_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/** Opaque query context. Callers keep it in a variable and pass that
 *  variable's address to every function. */
typedef struct VezAvodiQueryContext* VEZAVODI_HANDLE;

/**
 * @defgroup results Result codes
 * @brief What the functions return.
 *
 * | Value | Meaning |
 * |---|---|
 * | 0 | success (::QUERY_RESULT_OK) |
 * | 0x80000001..0x80000004 | VEZAVODI's own codes below |
 * | 0x90000001..0x90000024 | a communication-library failure, mapped: ::VEZAVODI_LIBRARY_RESULT_BASE plus the row (from 1) of the library's code in its table (for example -18 becomes ::QUERY_RESULT_CORVANE_RESULT_KEY_NOT_FOUND, 0x90000012) |
 * | 0xA0000001..0xA0000009 | a color-defaults failure 1..9, mapped: ::VEZAVODI_COLOR_DEFAULT_RESULT_BASE plus the code |
 * | any other value | a communication-library code passed on unchanged: a code the tables do not hold (such as ::CORVANE_RESULT_CERTIFICATE_CHANGED, -104, which our communication libraries add), or any failure of the JobTPlate_* functions (named by the CORVANE_RESULT_* constants) |
 *
 * Every mapped result has a name in vezavodi_results.h, which this header
 * includes; VezAvodi_ResultName() and VezAvodi_LibraryCodeName() name any of
 * them. When the profile switch ErrorEnabled is on, a failure looked up in
 * the tables also shows the error box: the row's name, or "New Corvane Error
 * Code" for a code passed on unchanged (the JobTPlate_* functions show none).
 * @{
 */
#define QUERY_RESULT_OK ((int32_t)0)                   /**< success */
#define QUERY_RESULT_LOAD_FAILED ((int32_t)0x80000001) /**< the communication library could not be loaded */
#define QUERY_RESULT_BAD_PARAM ((int32_t)0x80000003)   /**< a null or over-long argument; nothing was done */
#define QUERY_RESULT_NO_MEMORY ((int32_t)0x80000004)   /**< the context could not be allocated */

/* Frequently tested mapped codes, by shorter names. */
#define QUERY_RESULT_HOST_NOT_FOUND ((int32_t)0x90000007)       /**< no server at the address (library code -7) */
#define QUERY_RESULT_KEY_NOT_FOUND ((int32_t)0x90000012)        /**< the printer lacks the attribute (-18) */
#define QUERY_RESULT_VALUE_NOT_FOUND ((int32_t)0x90000013)      /**< the attribute has no value (-19) */
#define QUERY_RESULT_MALFORMED_ATTRIBUTES ((int32_t)0x90000014) /**< the library's answer is malformed (-20) */
/** @} */

/* Every mapped result by name (QUERY_RESULT_CORVANE_RESULT_...,
 * QUERY_RESULT_COLOR_DEFAULT_...), the library's own codes, and
 * VezAvodi_ResultName() to name any of them. */
#include "vezavodi_results.h"

/**
 * @defgroup buffer_sizes Buffer sizes
 * @brief Sizes of the caller's output buffers, in bytes, terminator included.
 * @{
 */
#define VEZAVODI_FEATURE_SIZE 40       /**< printer feature values */
#define VEZAVODI_NAME_SIZE 32          /**< tray, media and colorant names, media types */
#define VEZAVODI_PAGE_SIZE_SIZE 64     /**< page-size texts */
#define VEZAVODI_TEMPLATE_NAME_SIZE 64 /**< job template names */
#define VEZAVODI_TEXT_SIZE 256         /**< color keys, options and display texts */
/** @} */

/**
 * @defgroup lifecycle Context and connection
 * @brief Creating a context, connecting it to a print server, releasing it.
 * @{
 */

/**
 * Creates a context and binds the communication library.
 *
 * The library is @p ppdPath with its last three characters replaced by "RPC";
 * without a path, for a path under 3 or over 255 characters, or when that file
 * does not load, the fixed fallback library is used. The PPD's base name is
 * kept (cut to 127 characters) to find the page-size file.
 *
 * @param handle  address of the caller's handle variable; receives the new
 *                context, NULL after a failure (nothing is written when
 *                @p handle itself is NULL)
 * @param ppdPath the printer's PPD file; may be NULL
 * @retval QUERY_RESULT_OK          the context is in @p *handle
 * @retval QUERY_RESULT_BAD_PARAM   @p handle is NULL, or the library lacks one
 *                                  of its entry points
 * @retval QUERY_RESULT_NO_MEMORY   the context could not be allocated
 * @retval QUERY_RESULT_LOAD_FAILED neither the PPD's library nor the fallback
 *                                  loads
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL VezAvodi_Initialize(VEZAVODI_HANDLE* handle, const char* ppdPath);

/**
 * Unloads the library and releases the context. Closes no session and does
 * not disconnect: call Attribute_CloseSession(), Color_CloseSession() and
 * VezAvodi_Disconnect() first.
 *
 * @param handle address of the handle variable; @p *handle is left as it is and
 *               must not be used again
 * @retval QUERY_RESULT_OK        released
 * @retval QUERY_RESULT_BAD_PARAM no context
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL VezAvodi_Terminate(VEZAVODI_HANDLE* handle);

/**
 * Connects to a print server and picks its device.
 *
 * When @p deviceName is NULL and the server lists no device, the call fails
 * with 0x9000000F and the connection stays open, as after any other failure
 * of the device list. A device name the server reports is kept cut to 127
 * characters.
 *
 * @param handle        address of the handle variable
 * @param serverAddress the server's address, at most 127 characters
 * @param deviceName    the device, at most 127 characters; NULL: the server's
 *                      first device
 * @retval QUERY_RESULT_OK        connected
 * @retval QUERY_RESULT_BAD_PARAM no context, @p serverAddress NULL, or a name
 *                                over 127 characters (nothing done)
 * @retval 0x900000xx             a library failure, mapped (@ref results):
 *                                ::QUERY_RESULT_HOST_NOT_FOUND (0x90000007)
 *                                no server at the address,
 *                                ::QUERY_RESULT_CORVANE_RESULT_ITEM_NOT_FOUND
 *                                (0x9000000F) no device listed
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL VezAvodi_Connect(VEZAVODI_HANDLE* handle, const char* serverAddress,
                                                       const char* deviceName);

/**
 * Disconnects from the server; the stored address and device stay.
 *
 * @param handle address of the handle variable
 * @retval QUERY_RESULT_OK        disconnected
 * @retval QUERY_RESULT_BAD_PARAM no context
 * @retval 0x900000xx             a library failure, mapped (@ref results)
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL VezAvodi_Disconnect(VEZAVODI_HANDLE* handle);
/** @} */

/**
 * @defgroup attributes Attribute session and queries
 * @brief Trays, colorants, printer features and e-mail notification.
 *
 * The queries need a connected context with an open attribute session.
 * Counts and levels are read from the attribute's first value as decimal
 * numbers: leading white space and one sign accepted, reading stops at the
 * first non-digit, no digits give 0, and a number outside the int32 range
 * reads as INT32_MIN or INT32_MAX.
 * @{
 */

/**
 * Opens the attribute session and a localization session.
 *
 * A server that answers -100 or -37 to the localization session still gets a
 * working attribute session, without an error box.
 *
 * @param handle   address of the handle variable (connected)
 * @param locale   at most 15 characters; NULL: "en"
 * @param encoding at most 15 characters; NULL: "Cp1252"
 * @retval QUERY_RESULT_OK        open
 * @retval QUERY_RESULT_BAD_PARAM no context, or @p locale or @p encoding over
 *                                15 characters (nothing opened)
 * @retval 0x900000xx             a library failure, mapped (@ref results)
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Attribute_OpenSession(VEZAVODI_HANDLE* handle, const char* locale,
                                                            const char* encoding);
/**
 * Closes the localization session (when open) and the attribute session.
 *
 * @param handle address of the handle variable
 * @retval QUERY_RESULT_OK        whenever the library was reached, whatever it
 *                                answered
 * @retval QUERY_RESULT_BAD_PARAM no context
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Attribute_CloseSession(VEZAVODI_HANDLE* handle);

/**
 * The number of input trays.
 *
 * @param handle address of the handle variable (attribute session open)
 * @param count  receives the number; 0 after any failure
 * @retval QUERY_RESULT_OK            @p *count holds the number
 * @retval QUERY_RESULT_BAD_PARAM     no context, or @p count NULL
 * @retval QUERY_RESULT_VALUE_NOT_FOUND the attribute has no value
 * @retval 0x900000xx                 another library failure, mapped (@ref results)
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Attribute_GetNumTrays(VEZAVODI_HANDLE* handle, int32_t* count);
/**
 * The number of colorants, as Attribute_GetNumTrays().
 *
 * @param handle address of the handle variable (attribute session open)
 * @param count  receives the number; 0 after any failure
 * @retval QUERY_RESULT_OK            @p *count holds the number
 * @retval QUERY_RESULT_BAD_PARAM     no context, or @p count NULL
 * @retval QUERY_RESULT_VALUE_NOT_FOUND the attribute has no value
 * @retval 0x900000xx                 another library failure, mapped (@ref results)
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Attribute_GetNumColors(VEZAVODI_HANDLE* handle, int32_t* count);

/**
 * Whether the printer has a sorter ("Yes" / "No" with the bridge; the value
 * as the printer reports it).
 *
 * The nine feature functions behave alike: @p value receives the attribute's
 * first value, cut to ::VEZAVODI_FEATURE_SIZE bytes.
 *
 * @param handle   address of the handle variable (attribute session open)
 * @param value    ::VEZAVODI_FEATURE_SIZE bytes; NULL only tests whether the
 *                 printer has the attribute
 * @param reserved not read
 * @retval QUERY_RESULT_OK              the printer has the attribute
 * @retval QUERY_RESULT_BAD_PARAM       no context
 * @retval QUERY_RESULT_KEY_NOT_FOUND   the printer lacks the attribute
 * @retval QUERY_RESULT_VALUE_NOT_FOUND the attribute has no value
 * @retval 0x900000xx                   another library failure, mapped (@ref results)
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Attribute_GetSorter(VEZAVODI_HANDLE* handle, char* value,
                                                          int32_t reserved);
/**
 * Whether the printer has a duplex unit, as Attribute_GetSorter().
 *
 * @param handle   address of the handle variable (attribute session open)
 * @param value    ::VEZAVODI_FEATURE_SIZE bytes, or NULL
 * @param reserved not read
 * @retval QUERY_RESULT_OK              the printer has the attribute
 * @retval QUERY_RESULT_BAD_PARAM       no context
 * @retval 0x900000xx                   a library failure, mapped (@ref results)
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Attribute_GetDuplex(VEZAVODI_HANDLE* handle, char* value,
                                                          int32_t reserved);
/**
 * Whether the printer has a lower tray, as Attribute_GetSorter().
 *
 * @param handle   address of the handle variable (attribute session open)
 * @param value    ::VEZAVODI_FEATURE_SIZE bytes, or NULL
 * @param reserved not read
 * @retval QUERY_RESULT_OK              the printer has the attribute
 * @retval QUERY_RESULT_BAD_PARAM       no context
 * @retval 0x900000xx                   a library failure, mapped (@ref results)
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Attribute_GetLowerTray(VEZAVODI_HANDLE* handle, char* value,
                                                             int32_t reserved);
/**
 * Whether the printer has a fax unit, as Attribute_GetSorter().
 *
 * @param handle   address of the handle variable (attribute session open)
 * @param value    ::VEZAVODI_FEATURE_SIZE bytes, or NULL
 * @param reserved not read
 * @retval QUERY_RESULT_OK              the printer has the attribute
 * @retval QUERY_RESULT_BAD_PARAM       no context
 * @retval 0x900000xx                   a library failure, mapped (@ref results)
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Attribute_GetFax(VEZAVODI_HANDLE* handle, char* value,
                                                       int32_t reserved);
/**
 * Whether the printer has a finisher, as Attribute_GetSorter().
 *
 * @param handle   address of the handle variable (attribute session open)
 * @param value    ::VEZAVODI_FEATURE_SIZE bytes, or NULL
 * @param reserved not read
 * @retval QUERY_RESULT_OK              the printer has the attribute
 * @retval QUERY_RESULT_BAD_PARAM       no context
 * @retval 0x900000xx                   a library failure, mapped (@ref results)
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Attribute_GetFinisher(VEZAVODI_HANDLE* handle, char* value,
                                                            int32_t reserved);
/**
 * Whether the printer has a face-down output unit, as Attribute_GetSorter().
 *
 * @param handle   address of the handle variable (attribute session open)
 * @param value    ::VEZAVODI_FEATURE_SIZE bytes, or NULL
 * @param reserved not read
 * @retval QUERY_RESULT_OK              the printer has the attribute
 * @retval QUERY_RESULT_BAD_PARAM       no context
 * @retval 0x900000xx                   a library failure, mapped (@ref results)
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Attribute_GetFaceDownUnit(VEZAVODI_HANDLE* handle, char* value,
                                                                int32_t reserved);
/**
 * The finisher's type, as Attribute_GetSorter().
 *
 * @param handle   address of the handle variable (attribute session open)
 * @param value    ::VEZAVODI_FEATURE_SIZE bytes, or NULL
 * @param reserved not read
 * @retval QUERY_RESULT_OK              the printer has the attribute
 * @retval QUERY_RESULT_BAD_PARAM       no context
 * @retval 0x900000xx                   a library failure, mapped (@ref results)
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Attribute_GetFinisherType(VEZAVODI_HANDLE* handle, char* value,
                                                                int32_t reserved);
/**
 * The first finisher option, as Attribute_GetSorter().
 *
 * @param handle   address of the handle variable (attribute session open)
 * @param value    ::VEZAVODI_FEATURE_SIZE bytes, or NULL
 * @param reserved not read
 * @retval QUERY_RESULT_OK              the printer has the attribute
 * @retval QUERY_RESULT_BAD_PARAM       no context
 * @retval 0x900000xx                   a library failure, mapped (@ref results)
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Attribute_GetFinisherOption(VEZAVODI_HANDLE* handle, char* value,
                                                                  int32_t reserved);
/**
 * The second finisher option when there are at least two, else the first, as
 * Attribute_GetSorter().
 *
 * @param handle   address of the handle variable (attribute session open)
 * @param value    ::VEZAVODI_FEATURE_SIZE bytes, or NULL
 * @param reserved not read
 * @retval QUERY_RESULT_OK              the printer has the attribute
 * @retval QUERY_RESULT_BAD_PARAM       no context
 * @retval 0x900000xx                   a library failure, mapped (@ref results)
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Attribute_GetMFPOption(VEZAVODI_HANDLE* handle, char* value,
                                                             int32_t reserved);

/**
 * One input tray.
 *
 * Every output may be NULL (that part is not queried); the others are filled
 * in this order, and the first failure ends the call. The page size is looked
 * up by the media name just read in section [PageSize] of the page-size file
 * "<PPD base name>.pge" ("pagesize.pge" without a PPD name) in the folder of
 * this library: it is empty when the media name is not asked for or has no
 * entry, and never a failure. Integer outputs are written only when their
 * query succeeds.
 *
 * @param handle       address of the handle variable (attribute session open)
 * @param index        the tray, from 1
 * @param trayName     ::VEZAVODI_NAME_SIZE bytes, or NULL
 * @param currentLevel receives the tray's level as the printer reports it, or
 *                     NULL: -2 the printer does not know it, -3 some paper
 *                     remains but not how much (neither means empty)
 * @param maxCapacity  receives the tray's capacity as reported, or NULL
 * @param pageSize     ::VEZAVODI_PAGE_SIZE_SIZE bytes, or NULL
 * @param mediaType    ::VEZAVODI_NAME_SIZE bytes, or NULL
 * @param mediaName    ::VEZAVODI_NAME_SIZE bytes, or NULL
 * @retval QUERY_RESULT_OK        every part asked for was read
 * @retval QUERY_RESULT_BAD_PARAM no context, or @p index NULL
 * @retval 0x900000xx             the first part that failed, mapped (@ref results)
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Attribute_GetIndexedTrays(VEZAVODI_HANDLE* handle, const int32_t* index,
                                                                char* trayName, int32_t* currentLevel,
                                                                int32_t* maxCapacity, char* pageSize,
                                                                char* mediaType, char* mediaName);
/**
 * One colorant, as Attribute_GetIndexedTrays().
 *
 * @param handle      address of the handle variable (attribute session open)
 * @param index       the colorant, from 1
 * @param colorant    ::VEZAVODI_NAME_SIZE bytes, or NULL
 * @param supplyLevel receives the supply level as the printer reports it, or
 *                    NULL: -2 unknown, -3 some remaining (not empty)
 * @param maxCapacity receives the supply's capacity, or NULL
 * @retval QUERY_RESULT_OK        every part asked for was read
 * @retval QUERY_RESULT_BAD_PARAM no context, or @p index NULL
 * @retval 0x900000xx             the first part that failed, mapped (@ref results)
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Attribute_GetIndexedColors(VEZAVODI_HANDLE* handle,
                                                                 const int32_t* index, char* colorant,
                                                                 int32_t* supplyLevel, int32_t* maxCapacity);

/**
 * Whether e-mail notification is available and switched on.
 *
 * Library failures read as 0 and are not returned. Values of 64 characters or
 * more are cut to 63 and never read as "YES".
 *
 * @param handle  address of the handle variable (attribute session open)
 * @param enabled receives 1 when available and switched on, else 0; written
 *                before the handle is checked
 * @retval QUERY_RESULT_OK        @p *enabled holds the answer
 * @retval QUERY_RESULT_BAD_PARAM no context, or @p enabled NULL
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Misc_GetEMail_Notification(VEZAVODI_HANDLE* handle, int32_t* enabled);
/** @} */

/**
 * @defgroup color Color defaults
 * @brief Walking and changing the printer's color-default settings.
 *
 * The functions need a connected context with an open color session. Keys,
 * options and display texts are ::VEZAVODI_TEXT_SIZE-byte buffers; longer
 * texts are cut. A library failure is returned mapped: color-defaults calls
 * as 0xA00000xx, the localization's display texts as 0x900000xx. A null
 * pointer argument returns ::QUERY_RESULT_BAD_PARAM before the library is
 * called, so the current key or option does not move. Null strings from a
 * successful library call read as the empty text.
 * @{
 */

/**
 * Opens the color-defaults session and its localization session.
 *
 * The device comes from the connection. The localization session replaces
 * the one an attribute session may hold; when it cannot be opened (any code,
 * -37 and -100 included) the color session is closed again and the open
 * fails.
 *
 * @param handle    address of the handle variable (connected)
 * @param argument1 passed to the library unchanged; may be NULL
 * @param argument2 passed to the library unchanged; may be NULL
 * @param argument3 passed to the library unchanged; may be NULL
 * @param argument4 passed to the library unchanged
 * @param locale    as for Attribute_OpenSession()
 * @param encoding  as for Attribute_OpenSession()
 * @retval QUERY_RESULT_OK        open
 * @retval QUERY_RESULT_BAD_PARAM no context, or @p locale or @p encoding over
 *                                15 characters (the library is not asked)
 * @retval 0xA00000xx             the color session failed, mapped (@ref results)
 * @retval 0x900000xx             the localization session failed, mapped
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Color_OpenSession(VEZAVODI_HANDLE* handle, const char* argument1,
                                                        const char* argument2, const char* argument3,
                                                        int32_t argument4, const char* locale,
                                                        const char* encoding);
/**
 * Closes the color and localization sessions.
 *
 * @param handle address of the handle variable
 * @retval QUERY_RESULT_OK        whenever the library was reached, whatever it
 *                                answered
 * @retval QUERY_RESULT_BAD_PARAM no context
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Color_CloseSession(VEZAVODI_HANDLE* handle);
/**
 * The current key and its display text. Both buffers are emptied first.
 *
 * @param handle      address of the handle variable (color session open)
 * @param key         ::VEZAVODI_TEXT_SIZE bytes
 * @param displayText ::VEZAVODI_TEXT_SIZE bytes
 * @retval QUERY_RESULT_OK        both read
 * @retval QUERY_RESULT_BAD_PARAM no context, or a buffer NULL
 * @retval 0xA00000xx             the key could not be read, mapped (@ref results)
 * @retval 0x900000xx             the display text could not be read, mapped
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Color_GetCurrentKey(VEZAVODI_HANDLE* handle, char* key,
                                                          char* displayText);
/**
 * Makes @p key the current key.
 *
 * @param handle address of the handle variable (color session open)
 * @param key    the key
 * @retval QUERY_RESULT_OK        done
 * @retval QUERY_RESULT_BAD_PARAM no context, or @p key NULL
 * @retval 0xA00000xx             a library failure, mapped (@ref results)
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Color_SetCurrentKey(VEZAVODI_HANDLE* handle, const char* key);
/**
 * Makes @p key current and reads its selected option with the option's
 * display text. The buffers are written only on success.
 *
 * @param handle      address of the handle variable (color session open)
 * @param key         the key
 * @param option      ::VEZAVODI_TEXT_SIZE bytes
 * @param displayText ::VEZAVODI_TEXT_SIZE bytes
 * @retval QUERY_RESULT_OK        both read
 * @retval QUERY_RESULT_BAD_PARAM no context, or an argument NULL
 * @retval 0xA00000xx             a color-defaults failure, mapped (@ref results)
 * @retval 0x900000xx             the display text could not be read, mapped
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Color_GetSelectedOption(VEZAVODI_HANDLE* handle, const char* key,
                                                              char* option, char* displayText);
/**
 * Selects @p option for @p key and saves the settings at once.
 *
 * @param handle address of the handle variable (color session open)
 * @param key    the key
 * @param option one of the key's options
 * @retval QUERY_RESULT_OK        selected and saved
 * @retval QUERY_RESULT_BAD_PARAM no context, or an argument NULL
 * @retval 0xA00000xx             a library failure, mapped (@ref results);
 *                                ::QUERY_RESULT_COLOR_DEFAULT_INVALID_VALUE
 *                                (0xA0000003) for an option the key lacks
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Color_SetKeyValue(VEZAVODI_HANDLE* handle, const char* key,
                                                        const char* option);
/**
 * Moves to the next key; a failure marks the end of the keys.
 *
 * @param handle address of the handle variable (color session open)
 * @retval QUERY_RESULT_OK        the next key is current
 * @retval QUERY_RESULT_BAD_PARAM no context
 * @retval 0xA00000xx             a library failure, mapped (@ref results): the
 *                                end of the keys (0xA0000002 with the
 *                                simulated controller and the IPP bridge)
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Color_SetNextKey(VEZAVODI_HANDLE* handle);
/**
 * The current key's next option and its display text; a failure marks the
 * end.
 *
 * @param handle      address of the handle variable (color session open)
 * @param option      ::VEZAVODI_TEXT_SIZE bytes
 * @param displayText ::VEZAVODI_TEXT_SIZE bytes
 * @retval QUERY_RESULT_OK        both read
 * @retval QUERY_RESULT_BAD_PARAM no context, or a buffer NULL
 * @retval 0xA00000xx             a library failure, mapped (@ref results): the
 *                                end of the options (0xA0000003 with the
 *                                simulated controller and the IPP bridge)
 * @retval 0x900000xx             the display text could not be read, mapped
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL Color_GetNextOption(VEZAVODI_HANDLE* handle, char* option,
                                                          char* displayText);
/** @} */

/**
 * @defgroup job_templates Job templates
 * @brief Listing the server's job templates and reading their items.
 *
 * The functions need a connected context. Library failures are returned
 * unchanged (the library's own codes, CORVANE_RESULT_*).
 * @{
 */

/**
 * Lists the server's job templates into the context.
 *
 * The list belongs to the communication library, which keeps it until the
 * next listing through the same connection replaces it: it is never released
 * by the caller or by VEZAVODI. A listing reporting a negative count or no
 * records is kept as empty.
 *
 * @param handle address of the handle variable (connected)
 * @param count  receives the number of templates (0 for an empty listing)
 * @retval QUERY_RESULT_OK        listed
 * @retval QUERY_RESULT_BAD_PARAM no context, or @p count NULL
 * @retval CORVANE_RESULT_...     the library's failure, unchanged
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL JobTPlate_QueryTemplateNames(VEZAVODI_HANDLE* handle, int32_t* count);
/**
 * One entry of the last listing.
 *
 * @param handle       address of the handle variable
 * @param index        the entry, from 0
 * @param name         ::VEZAVODI_TEMPLATE_NAME_SIZE bytes; empty when @p *index
 *                     names no entry
 * @param modifiedTime receives the low 32 bits of the entry's modified time; 0
 *                     when @p *index names no entry
 * @retval QUERY_RESULT_OK        written (also for an index that names no entry)
 * @retval QUERY_RESULT_BAD_PARAM no context, or an argument NULL
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL JobTPlate_GetTemplateNames(VEZAVODI_HANDLE* handle,
                                                                 const int32_t* index, char* name,
                                                                 int32_t* modifiedTime);
/**
 * One template item.
 *
 * The interface passes no buffer size: @p text receives at most
 * @p *length - 1 characters and a terminator, where @p *length is the length
 * the library reports, so the buffer must hold that many bytes. Give it room
 * for the longest item (the simulated controller's and the IPP bridge's are at
 * most 1023 characters).
 *
 * @param handle    address of the handle variable (connected)
 * @param itemIndex the item, from 0
 * @param text      the caller's buffer (see above); left as it is for a
 *                  length of 0 or less
 * @param length    receives the length the library reports, terminator
 *                  included
 * @retval QUERY_RESULT_OK        copied
 * @retval QUERY_RESULT_BAD_PARAM no context, or @p text or @p length NULL
 * @retval CORVANE_RESULT_...     the library's failure, unchanged
 *                                (::CORVANE_RESULT_ITEM_NOT_FOUND, -15, after
 *                                the last item with the simulated controller)
 */
VEZAVODI_EXPORT int32_t VEZAVODI_CALL JobTPlate_GetTemplateItems(VEZAVODI_HANDLE* handle, int32_t itemIndex,
                                                                 char* text, int32_t* length);
/** @} */

#ifdef __cplusplus
}
#endif

#endif /* VEZAVODI_H */
