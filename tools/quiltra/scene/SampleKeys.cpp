/*
 * Converts RandomizeBy values to the names material, object and face and back, through the single
 * table kKeys. keyName and keyNamed both scan that table. keyNames copies its names once, in table
 * order.
 */
#include "tools/quiltra/scene/SampleKeys.h"

namespace {

struct KeyEntry {
    RandomizeBy key;
    const char* name;
};

// The table's order fixes the order of keyNames, and the scans take the first entry that matches,
// so each key and each name should appear once.
const KeyEntry kKeys[] = {
    {kRandomizeByMaterial, "material"},
    {kRandomizeByObject, "object"},
    {kRandomizeByFace, "face"},
};

} // namespace

const char* keyName(RandomizeBy key) {
    for (const KeyEntry& entry : kKeys) {
        if (entry.key == key) {
            return entry.name;
        }
    }
    // The map keys by face for any value but material and object.
    return keyName(kRandomizeByFace);
}

// Matching is exact and case-sensitive, so "Face" or " face" gives nullopt.
std::optional<RandomizeBy> keyNamed(const std::string& name) {
    for (const KeyEntry& entry : kKeys) {
        if (name == entry.name) {
            return entry.key;
        }
    }
    return std::nullopt;
}

const std::vector<std::string>& keyNames() {
    // A function-local static is built on the first call, once, even across threads, and each
    // later call returns the same vector.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const KeyEntry& entry : kKeys) {
            all.push_back(entry.name);
        }
        return all;
    }();
    return names;
}
