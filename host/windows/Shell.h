#pragma once

// What the shell was asked, where the system has none: the host opens
// nothing and records each call of ShellExecuteA (shellapi.h) for the tests.
#include "coreexp.h"

#include <windows.h>

#if !defined(_WIN32)
#include <optional>
#include <string>
#include <vector>

// One call of ShellExecuteA, with its strings copied; an absent string (a
// null argument) has no value.
struct ShellExecuteCall {
    HWND hwnd;
    std::optional<std::string> operation;
    std::optional<std::string> file;
    std::optional<std::string> parameters;
    std::optional<std::string> directory;
    INT showCmd;
};
// The calls so far, oldest first.
CoreExport std::vector<ShellExecuteCall> ShellExecuteCalls();
// Forgets the calls and makes later calls succeed again.
CoreExport void ResetShellExecute();
// What the following calls answer, for instance 31 when no program is
// associated with the file; 42 until told otherwise.
CoreExport void SetShellExecuteResult(INT_PTR result);
#endif
