#pragma once

#include "tools/quiltra/commands/ExitStatus.h"

namespace CLI {
class App;
}

// One command of the tool: its flags, added to the command line as a
// sub-command of its name, and what it does once they are parsed.
class Command {
  public:
    virtual ~Command() = default;

    virtual const char* Name() const = 0;
    virtual void AddTo(CLI::App& tool) = 0;
    virtual ExitStatus Run() = 0;
};
