/* Refers to every export through the declarations of vezavodi.h. Linked against
 * an import library, it links only when the library defines each name the
 * compiler uses for a declaration (i686: the stdcall name _Name@N); run, it
 * resolves every import from the DLL by the import names the library holds. */
#include <stdio.h>
#include <vezavodi.h>

typedef void (*any_function)(void);

#define EXPORT(name) \
    { #name, (any_function)name }
static const struct {
    const char* name;
    any_function address;
} exports[] = {
    EXPORT(VezAvodi_Initialize),
    EXPORT(VezAvodi_Terminate),
    EXPORT(VezAvodi_Connect),
    EXPORT(VezAvodi_Disconnect),
    EXPORT(Attribute_OpenSession),
    EXPORT(Attribute_CloseSession),
    EXPORT(Attribute_GetNumTrays),
    EXPORT(Attribute_GetNumColors),
    EXPORT(Attribute_GetSorter),
    EXPORT(Attribute_GetDuplex),
    EXPORT(Attribute_GetLowerTray),
    EXPORT(Attribute_GetFax),
    EXPORT(Attribute_GetFinisher),
    EXPORT(Attribute_GetFaceDownUnit),
    EXPORT(Attribute_GetFinisherType),
    EXPORT(Attribute_GetFinisherOption),
    EXPORT(Attribute_GetMFPOption),
    EXPORT(Attribute_GetIndexedTrays),
    EXPORT(Attribute_GetIndexedColors),
    EXPORT(Misc_GetEMail_Notification),
    EXPORT(Color_OpenSession),
    EXPORT(Color_CloseSession),
    EXPORT(Color_GetCurrentKey),
    EXPORT(Color_SetCurrentKey),
    EXPORT(Color_GetSelectedOption),
    EXPORT(Color_SetKeyValue),
    EXPORT(Color_SetNextKey),
    EXPORT(Color_GetNextOption),
    EXPORT(JobTPlate_QueryTemplateNames),
    EXPORT(JobTPlate_GetTemplateNames),
    EXPORT(JobTPlate_GetTemplateItems),
};

int main(void) {
    const size_t count = sizeof exports / sizeof exports[0];
    for (size_t i = 0; i < count; ++i) {
        if (exports[i].address == NULL) {
            fprintf(stderr, "%s has no address\n", exports[i].name);
            return 1;
        }
    }
    /* A call through the import: a null handle address is refused before
     * anything is loaded. */
    const int32_t result = VezAvodi_Initialize(NULL, NULL);
    if (result != QUERY_RESULT_BAD_PARAM) {
        fprintf(stderr, "VezAvodi_Initialize(NULL, NULL) returned 0x%08lX\n",
                (unsigned long)(uint32_t)result);
        return 1;
    }
    printf("%u exports resolved\n", (unsigned)count);
    return 0;
}
