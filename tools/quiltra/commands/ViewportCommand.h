#pragma once

#include "tools/quiltra/commands/Command.h"

#include <memory>

class MapParameters;
class PluginSession;

// quiltra preview: the map as the viewport shows it, the texture that the
// map hands the viewport through GetActiveTexHandle, written as a picture.
std::unique_ptr<Command> viewportCommand(const PluginSession& plugin, const MapParameters& map);
