#pragma once

#include "tools/quiltra/commands/Command.h"

#include <memory>

class MapParameters;
class PluginSession;

// quiltra render: a picture of a scene of tiles shaded with a map made by
// the plug-in from the user's images, or a contact sheet of seeds.
std::unique_ptr<Command> renderCommand(const PluginSession& plugin, const MapParameters& map);
