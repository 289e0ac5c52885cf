/*
 * Reads library strings through LoadStringA into one static buffer; a missing or empty string
 * gives null.
 */
#include "library/StringLoader.h"

HINSTANCE libInstance = NULL;

namespace {
char stringBuffer[256];
}

const char* LoadResString(int id) {
    if (!libInstance) {
        return NULL;
    }
    if (LoadStringA(libInstance, static_cast<UINT>(id), stringBuffer, sizeof stringBuffer) == 0) {
        return NULL;
    }
    return stringBuffer;
}
