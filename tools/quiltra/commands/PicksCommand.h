#pragma once

namespace CLI {
class App;
}
class PluginSession;

// quiltra picks: which image and which tint each key gets, for a list of
// keys or for the tiles of a scene, as a table or as JSON.
void addPicksCommand(CLI::App& app, const PluginSession& plugin);
