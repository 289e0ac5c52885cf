#pragma once

namespace CLI {
class App;
}
class PluginSession;

// quiltra serve: the map's rollout in a browser, with a live preview of the
// user's images.
void addServeCommand(CLI::App& app, const PluginSession& plugin);
