#pragma once

#include <string>
#include <vector>

// What one run of the quiltra tool gave.
struct ToolRun {
    int status = -1;
    std::string out;
    std::vector<std::string> errLines;
};

// Runs the tool with the arguments (each quoted for the shell).
ToolRun runTool(const std::vector<std::string>& args);
// Runs program with the arguments, with the environment's assignments
// ("NAME=value ...", quoted as the shell wants them) in front.
ToolRun runProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::string& environment = "");
// The text quoted for the shell.
std::string shellQuoted(const std::string& text);

std::vector<std::string> splitLines(const std::string& text);
std::vector<std::string> splitFields(const std::string& line, char separator);
