#include "host/ClassDesc.h"
#include "tools/quiltra/commands/PicksCommand.h"
#include "tools/quiltra/commands/RenderCommand.h"
#include "tools/quiltra/commands/SampleCommand.h"
#include "tools/quiltra/commands/ServeCommand.h"
#include "tools/quiltra/commands/ViewportCommand.h"
#include "tools/quiltra/plugin/PluginSession.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstring>

namespace {

// The tool's version, and the plug-in's as the host reads it; 1 when the
// plug-in cannot be loaded.
int printVersion() {
    std::printf("quiltra %s\n", QUILTRA_VERSION);
    std::string error;
    const std::unique_ptr<PluginSession> plugin = PluginSession::Open(error);
    if (!plugin) {
        std::printf("plug-in: %s\n", error.c_str());
        return 1;
    }
    const ULONG word = plugin->VersionWord();
    std::printf("plug-in %s: %s, version word 0x%08lX (host release %lu)\n", plugin->Path().c_str(),
                plugin->MapClass().ClassName(), static_cast<unsigned long>(word),
                static_cast<unsigned long>(word >> 16));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Answered even where the plug-in cannot be loaded, to tell why.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        return printVersion();
    }
    std::string error;
    const std::unique_ptr<PluginSession> plugin = PluginSession::Open(error);
    if (!plugin) {
        std::fprintf(stderr, "quiltra: %s\n", error.c_str());
        return 1;
    }
    CLI::App app("quiltra: evaluate and preview the Varitile texture map", "quiltra");
    app.require_subcommand(1);
    app.add_flag("--version", "Print the tool's version and the plug-in's, then exit");
    addSampleCommand(app, *plugin);
    addPicksCommand(app, *plugin);
    addRenderCommand(app, *plugin);
    addPreviewCommand(app, *plugin);
    addServeCommand(app, *plugin);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForAllHelp& help) {
        return app.exit(help);
    } catch (const CLI::RuntimeError& done) {
        return done.get_exit_code();
    } catch (const CLI::ParseError& failure) {
        // One line naming the flag and what it accepts.
        std::fprintf(stderr, "quiltra: %s\n", failure.what());
        return 2;
    }
    return 0;
}
