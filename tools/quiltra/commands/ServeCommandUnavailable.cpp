// The Windows builds of the tool have no live editor: their runtime has no
// standard threads for its server. The command is there to say so.
#include "tools/quiltra/commands/ServeCommand.h"

#include <CLI/CLI.hpp>

namespace {

class ServeUnavailable : public Command {
  public:
    const char* Name() const override { return "serve"; }
    void AddTo(CLI::App& tool) override {
        tool.add_subcommand("serve", "The live editor in a browser: not in the Windows builds")
            ->allow_extras();
    }
    ExitStatus Run() override {
        return failWith(ExitStatus::badUsage, "the live editor is not in the Windows "
                                              "builds of the tool; run quiltra serve on Linux");
    }
};

} // namespace

std::unique_ptr<Command> serveCommand(const PluginSession&, const MapParameters&) {
    return std::make_unique<ServeUnavailable>();
}
