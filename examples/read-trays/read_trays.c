/* Reads a printer's input trays through VEZAVODI, the way a driver does.
 *
 *   read-trays PPD_PATH [SERVER_ADDRESS]
 *
 * The communication library is PPD_PATH with its last three characters
 * replaced by "RPC"; the server address defaults to localhost. A part the
 * printer does not report (QUERY_RESULT_KEY_NOT_FOUND) reads "(not
 * reported)" and the rest is still shown; any other failure is reported and
 * makes the exit code 1. */
#include <stdio.h>
#include <string.h>
#include <vezavodi.h>

static void report(const char* call, int32_t result) {
    fprintf(stderr, "%s failed: 0x%08lX\n", call, (unsigned long)(uint32_t)result);
}

/* What stands in a tray's line for a part that was not read. Returns 1 when
 * the result is a failure, 0 when the printer does not report the part. */
static int unread(const char* call, int32_t result, char* text, size_t size) {
    const char* shown = result == QUERY_RESULT_KEY_NOT_FOUND ? "(not reported)" : "(failed)";
    snprintf(text, size, "%s", shown);
    if (result == QUERY_RESULT_KEY_NOT_FOUND) return 0;
    report(call, result);
    return 1;
}

/* One tray as text. Every buffer has the size vezavodi.h names. */
struct tray_text {
    char name[VEZAVODI_NAME_SIZE], mediaName[VEZAVODI_NAME_SIZE], mediaType[VEZAVODI_NAME_SIZE];
    char pageSize[VEZAVODI_PAGE_SIZE_SIZE], level[16], capacity[16];
};

static int read_number(VEZAVODI_HANDLE* handle, int32_t index, int level, char* text, size_t size) {
    int32_t number = 0;
    int32_t result = Attribute_GetIndexedTrays(handle, &index, NULL, level ? &number : NULL,
                                               level ? NULL : &number, NULL, NULL, NULL);
    if (result != QUERY_RESULT_OK) return unread("Attribute_GetIndexedTrays", result, text, size);
    snprintf(text, size, "%ld", (long)number);
    return 0;
}

/* The first part that fails ends Attribute_GetIndexedTrays, so after a
 * failure each part is asked on its own (the page size with the media name it
 * is looked up by). Returns the number of failures. */
static int read_tray_by_parts(VEZAVODI_HANDLE* handle, int32_t index, struct tray_text* tray) {
    const char* call = "Attribute_GetIndexedTrays";
    int failures = 0;
    int32_t result = Attribute_GetIndexedTrays(handle, &index, tray->name, NULL, NULL, NULL, NULL, NULL);
    if (result != QUERY_RESULT_OK) failures += unread(call, result, tray->name, sizeof tray->name);
    failures += read_number(handle, index, 1, tray->level, sizeof tray->level);
    failures += read_number(handle, index, 0, tray->capacity, sizeof tray->capacity);
    result = Attribute_GetIndexedTrays(handle, &index, NULL, NULL, NULL, NULL, tray->mediaType, NULL);
    if (result != QUERY_RESULT_OK) failures += unread(call, result, tray->mediaType, sizeof tray->mediaType);
    result =
        Attribute_GetIndexedTrays(handle, &index, NULL, NULL, NULL, tray->pageSize, NULL, tray->mediaName);
    if (result != QUERY_RESULT_OK) {
        failures += unread(call, result, tray->mediaName, sizeof tray->mediaName);
        snprintf(tray->pageSize, sizeof tray->pageSize, "%s", tray->mediaName);
    }
    return failures;
}

static int read_tray(VEZAVODI_HANDLE* handle, int32_t index, struct tray_text* tray) {
    int32_t level = 0, capacity = 0;
    memset(tray, 0, sizeof *tray);
    if (Attribute_GetIndexedTrays(handle, &index, tray->name, &level, &capacity, tray->pageSize,
                                  tray->mediaType, tray->mediaName) != QUERY_RESULT_OK) {
        memset(tray, 0, sizeof *tray);
        return read_tray_by_parts(handle, index, tray);
    }
    snprintf(tray->level, sizeof tray->level, "%ld", (long)level);
    snprintf(tray->capacity, sizeof tray->capacity, "%ld", (long)capacity);
    return 0;
}

/* Trays are numbered from 1. Returns the number of failures. */
static int print_trays(VEZAVODI_HANDLE* handle) {
    int32_t count = 0;
    int failures = 0;
    int32_t result = Attribute_GetNumTrays(handle, &count);
    if (result == QUERY_RESULT_KEY_NOT_FOUND) {
        printf("trays: (not reported)\n");
        return 0;
    }
    if (result != QUERY_RESULT_OK) {
        report("Attribute_GetNumTrays", result);
        return 1;
    }
    for (int32_t index = 1; index <= count; ++index) {
        struct tray_text tray;
        failures += read_tray(handle, index, &tray);
        printf("%ld  %-10s %5s/%-5s %-14s %-12s %s\n", (long)index, tray.name, tray.level, tray.capacity,
               tray.mediaName, tray.mediaType, tray.pageSize);
    }
    return failures;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: read-trays PPD_PATH [SERVER_ADDRESS]\n");
        return 2;
    }
    const char* server = argc > 2 ? argv[2] : "localhost";
    printf("VEZAVODI %s\n", VEZAVODI_VERSION_STRING);

    VEZAVODI_HANDLE handle = NULL;
    int32_t result = VezAvodi_Initialize(&handle, argv[1]);
    if (result != QUERY_RESULT_OK) {
        report("VezAvodi_Initialize", result);
        return 1;
    }
    int failures = 0;
    result = VezAvodi_Connect(&handle, server, NULL); /* NULL: the server's first device */
    if (result == QUERY_RESULT_OK) {
        result = Attribute_OpenSession(&handle, NULL, NULL); /* locale "en", encoding "Cp1252" */
        if (result == QUERY_RESULT_OK) {
            failures = print_trays(&handle);
            Attribute_CloseSession(&handle);
        } else {
            report("Attribute_OpenSession", result);
        }
        VezAvodi_Disconnect(&handle);
    } else {
        report("VezAvodi_Connect", result);
    }
    VezAvodi_Terminate(&handle);
    return result == QUERY_RESULT_OK && failures == 0 ? 0 : 1;
}
