#pragma once

// What a resource compiler lays into a module, where the platform has none:
// the module's string table, one array under a fixed symbol name, which
// LoadStringA finds by the module handle.
#include <windows.h>

struct RESOURCE_STRING {
    UINT id;
    const char* text;
};
struct RESOURCE_STRING_TABLE {
    const RESOURCE_STRING* strings;
    int count;
};
#define RESOURCE_STRING_TABLE_SYMBOL "ModuleStringTable"
// Defines the module's table: RESOURCE_STRING_TABLE_OF_MODULE = {strings, count};
#define RESOURCE_STRING_TABLE_OF_MODULE                                                            \
    extern "C" __attribute__((visibility("default"))) const RESOURCE_STRING_TABLE ModuleStringTable
