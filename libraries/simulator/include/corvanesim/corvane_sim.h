/*
 * Control interface of the simulated print controller.
 *
 * Tests load the simulator library by the same path that VEZAVODI loads it
 * from (so both reach the same instance) and resolve these functions by name.
 * Every function uses the library's calling convention and returns 0 on
 * success or -1 for a bad argument.
 */
#ifndef CORVANE_SIM_H
#define CORVANE_SIM_H

#include <stdint.h>

#if defined(_WIN32)
#define CORVANE_SIM_CALL __stdcall
#define CORVANE_SIM_EXPORT
#else
#define CORVANE_SIM_CALL
#define CORVANE_SIM_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Forgets scripts, overrides and recorded calls, and restores the built-in
 * sample printer. Live allocations are kept (they still await corvane_free). */
CORVANE_SIM_EXPORT int32_t CORVANE_SIM_CALL SimControl_Reset(void);

/* The next `times` calls of `entryPoint` (all calls when times < 0) whose
 * string argument equals `match` (any call when match is NULL) return `result`
 * without doing anything else. The string argument is the key for
 * ATTR_getAttributeValues, LOCL_getString and the CLDF_*Key* calls, the
 * address for INIT_connectToNonStandardServer. */
CORVANE_SIM_EXPORT int32_t CORVANE_SIM_CALL SimControl_ScriptResult(const char* entryPoint, const char* match,
                                                                    int32_t result, int32_t times);

/* Serves `key` to ATTR_getAttributeValues with exactly these outputs, over the
 * printer model: `values` (NULL gives a null value array; entries may be NULL)
 * and `flags` (NULL gives a null flag array) hold `stored` entries, and
 * `count` is what the call reports. */
CORVANE_SIM_EXPORT int32_t CORVANE_SIM_CALL SimControl_SetAttribute(const char* key, int32_t count,
                                                                    int32_t stored, const char* const* values,
                                                                    const int32_t* flags);

/* Removes `key` from what ATTR_getAttributeValues serves (it answers -18). */
CORVANE_SIM_EXPORT int32_t CORVANE_SIM_CALL SimControl_RemoveAttribute(const char* key);

/* The device list DEV_getPrettyDeviceNameList hands out: `count` names
 * (count 0 gives an empty list). */
CORVANE_SIM_EXPORT int32_t CORVANE_SIM_CALL SimControl_SetDeviceNames(int32_t count,
                                                                      const char* const* names);

/* Recorded calls of the 37 entry points, oldest first (the newest 16,384 are
 * kept), each as one line such as
 *   ATTR_getAttributeValues(@7ffc10, null, "vidInputNumOfTrays", @7ffc20, @7ffc28, @7ffc30, null)
 * Pointers read "@" and lower-case hex, or "null"; strings are quoted and cut
 * after 200 characters with "...". */
CORVANE_SIM_EXPORT int32_t CORVANE_SIM_CALL SimControl_CallCount(void);
CORVANE_SIM_EXPORT int32_t CORVANE_SIM_CALL SimControl_GetCall(int32_t index, char* buffer, int32_t size);
CORVANE_SIM_EXPORT int32_t CORVANE_SIM_CALL SimControl_ClearCalls(void);

/* Memory handed out and not yet given back through corvane_free, and the
 * number of corvane_free calls with a pointer the simulator never handed out
 * or already took back. */
CORVANE_SIM_EXPORT int32_t CORVANE_SIM_CALL SimControl_LiveAllocations(void);
CORVANE_SIM_EXPORT int32_t CORVANE_SIM_CALL SimControl_FreeErrors(void);

/* The next `times` calls of `entryPoint` (all calls when times < 0) whose
 * string argument equals `match` (any call when match is NULL) succeed and hand
 * out `text` (NULL: a null string) without doing anything else:
 *   LOCL_getString, CLDF_getNextValue, CLDF_setCurrentKey_getDefaultValue:
 *     `text` as the returned string;
 *   CLDF_getCurrentKey: `text` written into the key buffer (cut to the
 *     library's key size; NULL writes nothing);
 *   RQMM_getJobTemplateItem: `text` as the item and `length` as its length;
 *   RQMM_getJobTemplates: a null template array and `length` as the count.
 * A result scripted with SimControl_ScriptResult takes precedence. */
CORVANE_SIM_EXPORT int32_t CORVANE_SIM_CALL SimControl_ScriptOutput(const char* entryPoint, const char* match,
                                                                    const char* text, int32_t length,
                                                                    int32_t times);

/* The job templates every server lists: `count` names with their 64-bit
 * modified times. */
CORVANE_SIM_EXPORT int32_t CORVANE_SIM_CALL SimControl_SetJobTemplates(int32_t count,
                                                                       const char* const* names,
                                                                       const uint64_t* modifiedTimes);
/* Replaces the model by the one printer of a model file (see docs/simulator.md), with
 * its saved color defaults from the state folder laid over it. Returns -2, and
 * writes the reason to stderr, when the file is refused; the model stays. */
CORVANE_SIM_EXPORT int32_t CORVANE_SIM_CALL SimControl_LoadModel(const char* path);

/* The folder CLDF_saveSettings writes saved color defaults to and
 * SimControl_LoadModel reads them from; NULL restores the default
 * ($CORVANE_SIM_STATE, else the user's state folder). */
CORVANE_SIM_EXPORT int32_t CORVANE_SIM_CALL SimControl_SetStateFolder(const char* path);

/* Switches the recording of calls on (on != 0, the default) or off. Off, the
 * entry points still answer, scripts included, but add nothing to the
 * recorded calls: a long run (a benchmark) neither grows the call log nor pays
 * for formatting it. SimControl_Reset switches recording back on. */
CORVANE_SIM_EXPORT int32_t CORVANE_SIM_CALL SimControl_SetCallRecording(int32_t on);

/* The device list DEV_getPrettyDeviceNameList hands out, shaped exactly:
 * `names` (NULL gives a null list; entries may be NULL) holds `stored`
 * entries and `count` is what the call reports. Takes precedence over
 * SimControl_SetDeviceNames until SimControl_Reset. */
CORVANE_SIM_EXPORT int32_t CORVANE_SIM_CALL SimControl_ShapeDeviceList(int32_t count, int32_t stored,
                                                                       const char* const* names);

/* The job-template array RQMM_getJobTemplates serves: `stored` records named
 * by `names` (NULL gives a null array; a name of 64 characters or more fills
 * its field without a terminator) with the low 32 bits of their modified
 * times (`modifiedTimes` may be NULL: 0), and `count` is what the call
 * reports. Kept until SimControl_Reset or the next call of this function;
 * an array already listed stays valid until the next listing through the
 * same server handle. */
CORVANE_SIM_EXPORT int32_t CORVANE_SIM_CALL SimControl_ShapeJobTemplates(int32_t count, int32_t stored,
                                                                         const char* const* names,
                                                                         const uint32_t* modifiedTimes);

#ifdef __cplusplus
}
#endif

#endif /* CORVANE_SIM_H */
