#pragma once

#include <string>

// The tool's exit status, the same for every command.
enum class ExitStatus {
    done = 0,
    // A failure while working: the plug-in cannot be loaded, no image of the
    // picture could be read, the output cannot be written.
    failed = 1,
    // Bad usage, found before any work: a bad flag or value, a settings file
    // that does not check, a folder that cannot be read or holds no images,
    // an output that would lose a file.
    badUsage = 2,
};

// Tells the error, one line, and gives the status.
ExitStatus failWith(ExitStatus status, const std::string& message);
