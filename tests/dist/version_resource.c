/* Reads the version resource of the VEZAVODI.dll this program has loaded, as
 * Windows' file properties do, and compares it with the version macros of
 * vezavodi.h and the copyright line of LICENSE (VEZAVODI_COPYRIGHT, set by
 * the build). */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vezavodi.h>
#include <windows.h>

/* Mismatches are counted rather than ending the run, so one run reports them all; a nonzero count
   makes main return 1. */
static int failures = 0;

/* The value is looked up under language 0409 and code page 04B0 (1200 in decimal), the pair main
   expects in the translation table. The returned pointer lies inside the block, so the block must
   still be allocated here. */
static void expect_text(const void* block, const char* name, const char* expected) {
    /* The fixed part of the path takes 25 characters, which leaves 102 for the name before
       snprintf would cut it. */
    char path[128];
    snprintf(path, sizeof path, "\\StringFileInfo\\040904B0\\%s", name);
    char* value = NULL;
    UINT length = 0;
    if (!VerQueryValueA(block, path, (void**)&value, &length) || value == NULL) {
        fprintf(stderr, "%s: missing\n", name);
        ++failures;
    } else if (strcmp(value, expected) != 0) {
        fprintf(stderr, "%s: \"%s\", expected \"%s\"\n", name, value, expected);
        ++failures;
    }
}

static void expect_number(const char* what, unsigned long actual, unsigned long expected) {
    if (actual != expected) {
        fprintf(stderr, "%s: 0x%lX, expected 0x%lX\n", what, actual, expected);
        ++failures;
    }
}

int main(void) {
    /* Linked against the DLL: the call loads it. */
    expect_number("VezAvodi_Initialize(NULL, NULL)", (uint32_t)VezAvodi_Initialize(NULL, NULL),
                  (uint32_t)QUERY_RESULT_BAD_PARAM);
    char path[MAX_PATH];
    const HMODULE module = GetModuleHandleA("VEZAVODI.dll");
    const DWORD path_length = module ? GetModuleFileNameA(module, path, sizeof path) : 0;
    /* Zero covers both a module that was not found and a failed call. A length equal to the buffer
       size means the path was cut short, and a cut path would name the wrong file. */
    if (path_length == 0 || path_length >= sizeof path) {
        fprintf(stderr, "VEZAVODI.dll is not loaded\n");
        return 1;
    }

    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    void* block = size ? malloc(size) : NULL;
    /* A size of zero leaves the block null, which skips the read and makes the free below
       harmless. */
    if (block == NULL || !GetFileVersionInfoA(path, 0, size, block)) {
        fprintf(stderr, "%s: no version information (error %lu)\n", path, (unsigned long)GetLastError());
        free(block);
        return 1;
    }

    VS_FIXEDFILEINFO* fixed = NULL;
    UINT length = 0;
    /* The root path yields the fixed structure, again as a pointer into the block. Its length is
       checked before a field is read. */
    if (!VerQueryValueA(block, "\\", (void**)&fixed, &length) || length < sizeof *fixed) {
        fprintf(stderr, "no fixed file information\n");
        free(block);
        return 1;
    }
    /* MAKELONG takes the low word first, so the major number lands in the high word. Version 1.2.3
       gives 0x00010002 here and 0x00030000 for the low half. */
    const DWORD version_high = MAKELONG(VEZAVODI_VERSION_MINOR, VEZAVODI_VERSION_MAJOR);
    const DWORD version_low = MAKELONG(0, VEZAVODI_VERSION_PATCH);
    expect_number("signature", fixed->dwSignature, 0xFEEF04BDul);
    expect_number("file version (major, minor)", fixed->dwFileVersionMS, version_high);
    expect_number("file version (patch, 0)", fixed->dwFileVersionLS, version_low);
    expect_number("product version (major, minor)", fixed->dwProductVersionMS, version_high);
    expect_number("product version (patch, 0)", fixed->dwProductVersionLS, version_low);
    expect_number("file type", fixed->dwFileType, VFT_DLL);

    WORD* translation = NULL;
    /* One entry is two 16-bit words, language then code page, hence at least 4 bytes. A missing
       table counts as a failure, but the text checks still run. */
    if (!VerQueryValueA(block, "\\VarFileInfo\\Translation", (void**)&translation, &length) || length < 4) {
        fprintf(stderr, "no translation table\n");
        ++failures;
    } else {
        expect_number("language", translation[0], 0x0409);
        expect_number("code page", translation[1], 1200);
    }

    expect_text(block, "FileVersion", VEZAVODI_VERSION_STRING);
    expect_text(block, "ProductVersion", VEZAVODI_VERSION_STRING);
    expect_text(block, "ProductName", "VEZAVODI");
    expect_text(block, "FileDescription", "VEZAVODI printer query library");
    expect_text(block, "OriginalFilename", "VEZAVODI.dll");
    expect_text(block, "InternalName", "VEZAVODI");
    expect_text(block, "CompanyName", "VEZAVODI");
    expect_text(block, "LegalCopyright", VEZAVODI_COPYRIGHT);
    /* Nothing read from the block is used after this; the path printed below is main's own array. */
    free(block);

    if (failures == 0) printf("%s: version %s\n", path, VEZAVODI_VERSION_STRING);
    return failures == 0 ? 0 : 1;
}
