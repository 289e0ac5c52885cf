#pragma once

#include <optional>
#include <string>
#include <vector>

// How a picture sees its scene.
enum class View {
    perspective, // from standing height, lit by a lamp that brings out the bump
    flat,        // head-on and unlit: the map's colours as it returns them
};

struct ViewEntry {
    View view;
    const char* name;
    const char* help;
};

// Every view, the default first.
const std::vector<ViewEntry>& views();
const ViewEntry& viewEntry(View view);
std::optional<View> viewNamed(const std::string& name);
