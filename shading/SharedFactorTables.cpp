#include "shading/SharedFactorTables.h"

#include "host/HostLock.h"

#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <tuple>

namespace {

constexpr std::size_t kTableBytes = 32768 * sizeof(float);

using Key = std::tuple<std::uint8_t, std::uint32_t, std::uint32_t, std::uint32_t>;

std::uint32_t bitsOf(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

Key keyOf(const FactorSetting& s) {
    return Key{static_cast<std::uint8_t>(s.kind), bitsOf(s.occ), bitsOf(s.rnd), bitsOf(s.all)};
}

// Set when the registry below has been destroyed, with the module's other
// statics; a plain flag, still readable after that.
bool registryGone = false;

// The tables in use, by setting. A table released after the registry is gone
// (its map outlived the module's statics) frees itself alone.
struct Registry {
    HostLock lock;
    std::map<Key, std::weak_ptr<const float>> tables;
    ~Registry() { registryGone = true; }
};

Registry& registry() {
    static Registry instance;
    return instance;
}

} // namespace

std::shared_ptr<const float> SharedFactorTable(const FactorSetting& setting,
                                               void (*fill)(const FactorSetting&, float* table)) {
    Registry& r = registry();
    const Key key = keyOf(setting);
    std::lock_guard<HostLock> guard(r.lock);
    const auto found = r.tables.find(key);
    if (found != r.tables.end()) {
        if (std::shared_ptr<const float> table = found->second.lock()) {
            return table;
        }
    }
    float* table = new (std::nothrow) float[kTableBytes / sizeof(float)];
    if (!table) {
        return nullptr;
    }
    fill(setting, table);
    // The last reference takes the entry out of the registry with the table;
    // an entry already replaced by a newer table of the same setting stays.
    std::shared_ptr<const float> shared(table, [key](const float* t) {
        if (!registryGone) {
            Registry& owner = registry();
            std::lock_guard<HostLock> release(owner.lock);
            const auto entry = owner.tables.find(key);
            if (entry != owner.tables.end() && entry->second.expired()) {
                owner.tables.erase(entry);
            }
        }
        delete[] t;
    });
    r.tables[key] = shared;
    return shared;
}

std::size_t SharedFactorTableBytes() {
    Registry& r = registry();
    std::lock_guard<HostLock> guard(r.lock);
    std::size_t bytes = 0;
    for (const auto& entry : r.tables) {
        if (!entry.second.expired()) {
            bytes += kTableBytes;
        }
    }
    return bytes;
}
