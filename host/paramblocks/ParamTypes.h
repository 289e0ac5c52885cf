#pragma once

#include "paramtype.h"

// The kinds of parameter type the host's blocks keep.
constexpr bool isTableType(int type) {
    return type == TYPE_TEXMAP_TAB;
}
constexpr bool isTexmapType(int type) {
    return type == TYPE_TEXMAP || type == TYPE_TEXMAP_TAB;
}
constexpr bool isStringType(int type) {
    return type == TYPE_STRING || type == TYPE_FILENAME;
}
