// The Windows builds of the tool have no live editor: their runtime has no
// standard threads for its server. The command is there to say so.
#include "tools/quiltra/commands/ServeCommand.h"
#include "tools/quiltra/reports/Messages.h"

#include <CLI/CLI.hpp>
#include <cstdio>

void addServeCommand(CLI::App& app, const PluginSession&) {
    CLI::App* command =
        app.add_subcommand("serve", "The live editor in a browser: not in the Windows builds");
    command->allow_extras();
    command->callback([] {
        std::fprintf(UserErrors(), "quiltra serve: the live editor is not in the Windows builds "
                                   "of the tool; run quiltra serve on Linux\n");
        throw CLI::RuntimeError(2);
    });
}
