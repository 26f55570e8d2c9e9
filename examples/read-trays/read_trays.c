/* Reads a printer's input trays through VEZAVODI, the way a driver does.
 *
 *   read-trays PPD_PATH [SERVER_ADDRESS]
 *
 * The communication library is PPD_PATH with its last three characters
 * replaced by "RPC"; the server address defaults to localhost. */
#include <stdio.h>
#include <vezavodi.h>

static void report(const char* call, int32_t result) {
    fprintf(stderr, "%s failed: 0x%08lX\n", call, (unsigned long)(uint32_t)result);
}

/* Trays are numbered from 1. Every buffer has the size vezavodi.h names. */
static int32_t print_trays(VEZAVODI_HANDLE* handle) {
    int32_t count = 0;
    int32_t result = Attribute_GetNumTrays(handle, &count);
    if (result != QUERY_RESULT_OK) {
        report("Attribute_GetNumTrays", result);
        return result;
    }
    for (int32_t index = 1; index <= count; ++index) {
        char name[VEZAVODI_NAME_SIZE], mediaName[VEZAVODI_NAME_SIZE], mediaType[VEZAVODI_NAME_SIZE];
        char pageSize[VEZAVODI_PAGE_SIZE_SIZE];
        int32_t level = 0, capacity = 0;
        result = Attribute_GetIndexedTrays(handle, &index, name, &level, &capacity, pageSize, mediaType,
                                           mediaName);
        if (result != QUERY_RESULT_OK) {
            report("Attribute_GetIndexedTrays", result);
            return result;
        }
        printf("%ld  %-10s %5ld/%-5ld %-14s %-12s %s\n", (long)index, name, (long)level, (long)capacity,
               mediaName, mediaType, pageSize);
    }
    return QUERY_RESULT_OK;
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
    result = VezAvodi_Connect(&handle, server, NULL); /* NULL: the server's first device */
    if (result == QUERY_RESULT_OK) {
        result = Attribute_OpenSession(&handle, NULL, NULL); /* locale "en", encoding "Cp1252" */
        if (result == QUERY_RESULT_OK) {
            result = print_trays(&handle);
            Attribute_CloseSession(&handle);
        } else {
            report("Attribute_OpenSession", result);
        }
        VezAvodi_Disconnect(&handle);
    } else {
        report("VezAvodi_Connect", result);
    }
    VezAvodi_Terminate(&handle);
    return result == QUERY_RESULT_OK ? 0 : 1;
}
