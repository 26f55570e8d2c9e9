// The baselines of the query exports: the same library calls on the direct
// handles, with the same value handling (the same bounded copies into buffers
// of the same sizes, the same decimal parse, the same page-size file read),
// and nothing else.
#pragma once

#include <cstdint>

#include "direct_library.h"

namespace vezavodi::bench {

struct TrayOutputs {
    char trayName[32];
    int32_t currentLevel;
    int32_t maxCapacity;
    char pageSize[64];
    char mediaType[32];
    char mediaName[32];
};

int32_t DirectCount(const corvane::EntryPointTable& library, DirectSessions& sessions, const char* key,
                    int32_t& count);
int32_t DirectFeature(const corvane::EntryPointTable& library, DirectSessions& sessions, const char* key,
                      char* value);
int32_t DirectSecondOption(const corvane::EntryPointTable& library, DirectSessions& sessions, const char* key,
                           char* value);
// Tray `index` with every output; the page size from `pageSizeFile`.
int32_t DirectTray(const corvane::EntryPointTable& library, DirectSessions& sessions, int32_t index,
                   const char* pageSizeFile, TrayOutputs& tray);
int32_t DirectSelectedOption(const corvane::EntryPointTable& library, DirectSessions& sessions,
                             const char* key, char* option, char* displayText);
int32_t DirectEmailNotification(const corvane::EntryPointTable& library, DirectSessions& sessions);
// Entry `index` of a job-template listing.
void DirectTemplateName(const JobTemplate* templates, int32_t count, int32_t index, char* name,
                        int32_t& modifiedTime);

}  // namespace vezavodi::bench
