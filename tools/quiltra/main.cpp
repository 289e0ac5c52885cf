/*
 * Entry point. It opens the plug-in session, registers the probe colour map and reads the map
 * class's parameters. It then hands the five commands, each bound to the session and the
 * parameters, to runCommandLine, whose status becomes the exit code. A lone --version is handled
 * before any of this.
 */
#include "plugapi.h"
#include "tools/quiltra/commands/CommandLine.h"
#include "tools/quiltra/commands/PicksCommand.h"
#include "tools/quiltra/commands/RenderCommand.h"
#include "tools/quiltra/commands/SampleCommand.h"
#include "tools/quiltra/commands/ServeCommand.h"
#include "tools/quiltra/commands/ViewportCommand.h"
#include "tools/quiltra/plugin/PluginSession.h"
#include "tools/quiltra/plugin/ProbeColorMap.h"
#include "tools/quiltra/reports/Messages.h"
#include "tools/quiltra/settings/MapParameters.h"

#include <cstdio>
#include <cstring>

namespace {

// The tool's version, and the plug-in's as the host reads it; failed when
// the plug-in cannot be loaded.
ExitStatus printVersion() {
    std::printf("quiltra %s\n", QUILTRA_VERSION);
    std::string error;
    const std::unique_ptr<PluginSession> plugin = PluginSession::Open(error);
    if (!plugin) {
        std::printf("plug-in: %s\n", error.c_str());
        return ExitStatus::failed;
    }
    // The upper 16 bits are printed as the host release: a word of 0x00170002 prints release 23.
    const ULONG word = plugin->VersionWord();
    std::printf("plug-in %s: %s, version word 0x%08lX (host release %lu)\n", plugin->Path().c_str(),
                plugin->MapClass().ClassName(), static_cast<unsigned long>(word),
                static_cast<unsigned long>(word >> 16));
    return ExitStatus::done;
}

} // namespace

int main(int argc, char** argv) {
    // Answered even where the plug-in cannot be loaded, to tell why.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        return static_cast<int>(printVersion());
    }
    std::string error;
    const std::unique_ptr<PluginSession> plugin = PluginSession::Open(error);
    // Every command needs the plug-in, so a failure to load ends the run before the command line
    // is parsed.
    if (!plugin) {
        TellError(error);
        return static_cast<int>(ExitStatus::failed);
    }
    // Scene files of sample --save hold probe colours.
    registerProbeColorMap();
    // Declared before commands, so it and the plug-in session are destroyed after the commands
    // that hold references to them.
    const MapParameters map(plugin->MapClass());
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(sampleCommand(*plugin, map));
    commands.push_back(picksCommand(*plugin, map));
    commands.push_back(renderCommand(*plugin, map));
    commands.push_back(viewportCommand(*plugin, map));
    commands.push_back(serveCommand(*plugin, map));
    return static_cast<int>(runCommandLine(argc, argv, commands));
}
