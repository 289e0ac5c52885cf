#pragma once

#include "tools/quiltra/settings/PictureSettings.h"
#include "tools/quiltra/settings/Setting.h"
#include "tools/quiltra/settings/ValueRule.h"

#include <deque>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
class Validator;
} // namespace CLI

// Checks a flag's value by the rule as the command line is parsed, writing
// it the way the tool writes it; the message of a value it does not take
// says what it takes. Help shows the rule's range.
CLI::Validator ruleValidator(const ValueRule& rule);

// The settings' flags on a command: one option per setting, "--" and its
// name, with its help, kind, range and default.
class SettingFlags {
  public:
    // Adds the flags of settings to command.
    void Add(CLI::App& command, const std::vector<Setting>& settings);

    bool IsGiven(const std::string& name) const;
    // The settings given on the command line.
    PictureSettings Given() const;

  private:
    struct Flag {
        std::string name;
        std::string text;
        CLI::Option* option = nullptr;
    };
    // Stable addresses: the options write into them.
    std::deque<Flag> flags;
};
