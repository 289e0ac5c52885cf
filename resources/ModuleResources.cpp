// The string table laid into the module, where the platform has no resource
// compiler of its own; the system's LoadStringA reads it by the module handle.
#include "resources/ResourceIds.h"

#include <windows.h>
// After the system's types, which it uses.
#include <winresrc.h>

namespace {

const RESOURCE_STRING strings[] = {
#define QUILTRA_STRING(id, text) {id, text},
#include "resources/StringTable.inc"
#undef QUILTRA_STRING
};

} // namespace

RESOURCE_STRING_TABLE_OF_MODULE = {strings, static_cast<int>(sizeof strings / sizeof strings[0])};
