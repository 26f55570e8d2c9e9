// Defines CLDF_closeSession as a library would: with the contract's
// parameters, or with a wrong type for one of them.
#include "corvane/library_exports.h"

#if defined(ENTRY_POINT_right)
CORVANE_ENTRY CLDF_closeSession(ColorHandle*, void*) { return 0; }
#else
CORVANE_ENTRY CLDF_closeSession(ColorHandle*, int) { return 0; }
#endif
