#pragma once

#include "tools/quiltra/commands/Command.h"

#include <memory>
#include <vector>

// Parses the arguments and runs the command they name; its exit status. A
// name that is no command gets the names that are, and the closest one.
ExitStatus runCommandLine(int argc, char** argv,
                          const std::vector<std::unique_ptr<Command>>& commands);
