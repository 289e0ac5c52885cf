#include "tools/quiltra/commands/CommandLine.h"

#include "tools/quiltra/reports/Messages.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <string>

ExitStatus failWith(ExitStatus status, const std::string& message) {
    TellError(message);
    return status;
}

namespace {

// The fewest letters added, removed or changed that turn a into b.
std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string unknownCommand(const std::string& name,
                           const std::vector<std::unique_ptr<Command>>& commands) {
    std::string names;
    std::string closest;
    std::size_t closestDistance = 3; // a slip of at most two letters
    for (const auto& command : commands) {
        names += (names.empty() ? "" : ", ") + std::string(command->Name());
        const std::size_t distance = editDistance(name, command->Name());
        if (distance < closestDistance) {
            closestDistance = distance;
            closest = command->Name();
        }
    }
    return "unknown command \"" + name + "\"" +
           (closest.empty() ? "" : " (did you mean " + closest + "?)") + "; the commands are " +
           names + " (quiltra --help)";
}

} // namespace

ExitStatus runCommandLine(int argc, char** argv,
                          const std::vector<std::unique_ptr<Command>>& commands) {
    CLI::App tool("quiltra: evaluate and preview the Varitile texture map", "quiltra");
    // Flags start with dashes on every system: a path starting with a slash
    // is a path on Windows too. The commands inherit it.
    tool.allow_windows_style_options(false);
    tool.require_subcommand(1);
    tool.add_flag("--version", "Print the tool's version and the plug-in's, then exit");
    for (const auto& command : commands) {
        command->AddTo(tool);
    }
    std::string names;
    for (const auto& command : commands) {
        names += (names.empty() ? "" : ", ") + std::string(command->Name());
    }
    if (argc < 2) {
        return failWith(ExitStatus::badUsage,
                        "give a command: one of " + names + " (quiltra --help)");
    }
    // The command named, for messages: the first argument, where it is one.
    Command* named = nullptr;
    if (argc > 1 && argv[1][0] != '-') {
        for (const auto& command : commands) {
            if (argv[1] == std::string(command->Name())) {
                named = command.get();
            }
        }
        if (!named) {
            return failWith(ExitStatus::badUsage, unknownCommand(argv[1], commands));
        }
        NameCommandInMessages(named->Name());
    }
    try {
        tool.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return static_cast<ExitStatus>(tool.exit(help));
    } catch (const CLI::CallForAllHelp& help) {
        return static_cast<ExitStatus>(tool.exit(help));
    } catch (const CLI::ParseError& failure) {
        // One line naming the flag and what it takes.
        return failWith(ExitStatus::badUsage, failure.what());
    }
    return named ? named->Run() : ExitStatus::badUsage;
}
