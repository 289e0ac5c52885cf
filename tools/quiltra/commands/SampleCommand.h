#pragma once

#include "tools/quiltra/commands/Command.h"

#include <memory>

class MapParameters;
class PluginSession;

// quiltra sample: the map's colour for a list of keys, over constant-colour
// sub-maps or the map of a scene file.
std::unique_ptr<Command> sampleCommand(const PluginSession& plugin, const MapParameters& map);
