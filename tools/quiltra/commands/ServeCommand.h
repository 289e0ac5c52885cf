#pragma once

#include "tools/quiltra/commands/Command.h"

#include <memory>

class MapParameters;
class PluginSession;

// quiltra serve: the map's rollout in a browser, with a live preview of the
// user's images. The Windows builds have the command only to say that they
// have no editor.
std::unique_ptr<Command> serveCommand(const PluginSession& plugin, const MapParameters& map);
