/*
 * Lists the picture views with their names and help text, and looks an entry up by value or by
 * name in that list's order.
 */
#include "tools/quiltra/scene/Views.h"

const std::vector<ViewEntry>& views() {
    static const std::vector<ViewEntry> all = {
        {View::perspective, "perspective",
         "the scene seen from standing height, lit by a lamp that brings out the map's bump"},
        {View::flat, "flat", "head-on and unlit: the map's colours as they are"},
    };
    return all;
}

const ViewEntry& viewEntry(View view) {
    for (const ViewEntry& entry : views()) {
        if (entry.view == view) {
            return entry;
        }
    }
    // A value missing from the list falls back to the first entry, perspective, so callers always
    // get an entry.
    return views().front();
}

std::optional<View> viewNamed(const std::string& name) {
    for (const ViewEntry& entry : views()) {
        if (name == entry.name) {
            return entry.view;
        }
    }
    return std::nullopt;
}
