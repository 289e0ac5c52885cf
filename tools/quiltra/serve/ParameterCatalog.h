#pragma once

#include <nlohmann/json.hpp>

class ClassDesc;
class MapParameters;

// The map's parameters as the page builds its controls from them, read from
// the plug-in's own parameter block descriptor at run time: for each, its
// ID, internal name and setting name, its local name from the plug-in's
// string table, its type, its control (a spinner with its edit and spinner
// IDs, or radio buttons with one ID and one choice name each), the
// descriptor's default, range and spinner step ("auto" where the spinner
// scales its step with the value), and the value a new map holds.
nlohmann::ordered_json parameterCatalog(ClassDesc& mapClass, const MapParameters& parameters);
