/*
 * Turns settings into command-line options whose values each setting's rule checks and rewrites,
 * then collects the flags that were given as PictureSettings.
 */
#include "tools/quiltra/settings/SettingFlags.h"

#include <CLI/CLI.hpp>

CLI::Validator ruleValidator(const ValueRule& rule) {
    return CLI::Validator(
        [rule](std::string& text) -> std::string {
            const std::optional<std::string> read = rule.Read(text);
            if (!read) {
                return "expects " + rule.Takes() + ", got \"" + text + "\"";
            }
            // Writing the rule's reading back into text stores the value already in the form the
            // tool writes.
            text = *read;
            return std::string();
        },
        rule.Range());
}

void SettingFlags::Add(CLI::App& command, const std::vector<Setting>& settings) {
    for (const Setting& setting : settings) {
        // A deque keeps each earlier flag.text at its address as more flags are pushed, since each
        // option writes into its own.
        flags.push_back({setting.name, setting.defaultText, nullptr});
        Flag& flag = flags.back();
        flag.option = command.add_option("--" + setting.name, flag.text, setting.help)
                          ->type_name(setting.rule.KindName())
                          ->transform(ruleValidator(setting.rule))
                          ->default_str(setting.defaultText.empty() ? setting.defaultTold
                                                                    : setting.defaultText);
    }
}

bool SettingFlags::IsGiven(const std::string& name) const {
    for (const Flag& flag : flags) {
        if (flag.name == name) {
            return flag.option->count() > 0;
        }
    }
    return false;
}

PictureSettings SettingFlags::Given() const {
    PictureSettings given;
    for (const Flag& flag : flags) {
        // Only flags that were given are reported, so their defaults are never recorded as set.
        if (flag.option->count() > 0) {
            given.Set(flag.name, flag.text);
        }
    }
    return given;
}
