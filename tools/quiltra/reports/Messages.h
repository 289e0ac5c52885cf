#pragma once

#include <cstdio>
#include <string>

// The tool's own lines for the user, on stderr. While reading damaged files
// the image library, and the codec libraries under it, print complaints of
// their own on stderr, often several lines for one file; the tool says what
// went wrong in one line of its own instead.

// From here on what the process writes to stderr goes nowhere, except what
// goes through UserErrors(), and the sanitizers' reports in the builds that
// have them.
void KeepLibraryMessagesFromUser();

// The user's stderr.
std::FILE* UserErrors();

// Every error and warning the tool gives, one line each on the user's
// stderr: "quiltra COMMAND: what went wrong", "quiltra COMMAND: warning:
// what was done instead". The command is the one running, once named.
void NameCommandInMessages(const std::string& command);
void TellError(const std::string& text);
void TellWarning(const std::string& text);
