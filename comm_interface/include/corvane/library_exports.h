// The entry points as a communication library of ours defines them: declared
// here from the entry-point list with C linkage, the library's calling
// convention and default visibility, so a definition whose parameters differ
// from the contract does not compile. Define each one with CORVANE_ENTRY.
#pragma once

#include "corvane/comm_library.h"

#if defined(_WIN32)
#define CORVANE_EXPORT  // exported through the .def file made from the same list
#else
#define CORVANE_EXPORT __attribute__((visibility("default")))
#endif

#define CORVANE_DECLARE_ENTRY_POINT(name, params) extern "C" CORVANE_EXPORT int32_t CORVANE_CALL name params;
CORVANE_ENTRY_POINTS(CORVANE_DECLARE_ENTRY_POINT)
#undef CORVANE_DECLARE_ENTRY_POINT

#define CORVANE_ENTRY extern "C" int32_t CORVANE_CALL
