#pragma once

#include "tools/quiltra/commands/Command.h"

#include <memory>

class MapParameters;
class PluginSession;

// quiltra picks: which image and which tint each key gets, for a list of
// keys or for the tiles of a scene, as a table or as JSON.
std::unique_ptr<Command> picksCommand(const PluginSession& plugin, const MapParameters& map);
