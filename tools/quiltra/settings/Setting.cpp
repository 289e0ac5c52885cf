/*
 * Finds a setting by exact name with a linear scan, giving the first match or null.
 */
#include "tools/quiltra/settings/Setting.h"

const Setting* findSetting(const std::vector<Setting>& settings, const std::string& name) {
    for (const Setting& setting : settings) {
        if (setting.name == name) {
            return &setting;
        }
    }
    return nullptr;
}
