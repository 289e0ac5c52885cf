#pragma once

namespace CLI {
class App;
}
class PluginSession;

// quiltra preview: the map as the viewport shows it, the texture that the
// map hands the viewport through GetActiveTexHandle, written as a picture.
void addPreviewCommand(CLI::App& app, const PluginSession& plugin);
