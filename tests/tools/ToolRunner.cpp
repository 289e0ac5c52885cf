/*
 * Runs a program through the shell and collects what it did: each argument is single-quoted,
 * standard output is read through a pipe, and standard error goes to a temporary file that is read
 * back into lines and then deleted. runTool is runProgram with the tool's path fixed at build time
 * by QUILTRA_TOOL. The exit status is the program's exit code, or -1 when the pipe could not be
 * opened or the program did not exit normally. splitLines and splitFields break text apart for the
 * tests that read the output.
 */
#include "tests/tools/ToolRunner.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

// Each embedded quote closes the quoted text, adds an escaped quote and reopens it, so it's
// becomes 'it'\''s' and the shell passes every character through literally.
std::string shellQuoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

ToolRun runTool(const std::vector<std::string>& args) {
    return runProgram(QUILTRA_TOOL, args);
}

ToolRun runProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::string& environment) {
    // The process id keeps test processes that run at the same time from sharing one error file;
    // the file lies in the current directory.
    const std::string errPath = "tool-stderr-" + std::to_string(getpid()) + ".txt";
    // Under the sanitizers, leaks inside the image libraries' own error paths
    // are known and suppressed, quietly; the full stacks let the suppressions
    // match.
    std::string command =
        "ASAN_OPTIONS=fast_unwind_on_malloc=0 LSAN_OPTIONS=print_suppressions=0:suppressions=" +
        shellQuoted(QUILTRA_LSAN_SUPPRESSIONS) + " " + environment + " " + shellQuoted(program);
    for (const std::string& a : args) {
        command += " " + shellQuoted(a);
    }
    // popen reads only standard output, so standard error is sent to the file instead.
    command += " 2>" + shellQuoted(errPath);

    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.out.append(buffer, n);
    }
    const int status = pclose(pipe);
    // A program killed by a signal gives -1, not an exit code.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

    std::ifstream err(errPath);
    std::stringstream text;
    text << err.rdbuf();
    run.errLines = splitLines(text.str());
    std::remove(errPath.c_str());
    return run;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops each newline; a last line without one is still kept, and empty text gives no
    // lines.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> splitFields(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    // "a,,b" gives three fields, the middle one empty; a trailing separator adds no empty last
    // field.
    for (std::string field; std::getline(in, field, separator);) {
        fields.push_back(field);
    }
    return fields;
}
