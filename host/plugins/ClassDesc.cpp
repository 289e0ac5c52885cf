/*
 * Base ClassDesc behavior: strings come from the class's module resources, no interface is found
 * by name or by ID, and AddInterface appends the pointer it is given.
 */
#include "imtl.h"
#include "plugapi.h"

const MCHAR* const TEXMAP_CAT_COMP = "Compositors";

ClassDesc::~ClassDesc() {}

const MCHAR* ClassDesc::GetRsrcString(INT_PTR id) {
    // One buffer for every class, as the host's own string loader has.
    static char buffer[256];
    HINSTANCE module = HInstance();
    // Null when the class has no module or the module holds no string of that ID. The returned
    // text lasts only until the next call overwrites the buffer.
    if (!module || LoadStringA(module, static_cast<UINT>(id), buffer, sizeof buffer) == 0) {
        return nullptr;
    }
    return buffer;
}

FPInterface* ClassDesc::GetInterface(const MCHAR*) {
    return nullptr;
}

FPInterface* ClassDesc::GetInterface(Interface_ID) {
    return nullptr;
}

void ClassDesc::AddInterface(FPInterface* fpi) {
    interfaces.Append(1, &fpi);
}
