#include "shading/SharedFactorTables.h"

#include <map>
#include <new>

#include <string.h>

namespace {

const size_t kTableEntries = 32768;

// A setting as the registry orders it: the kind and the three values' bits.
struct Key {
    int kind;
    UINT32 occ, rnd, all;

    bool operator<(const Key& other) const {
        if (kind != other.kind) {
            return kind < other.kind;
        }
        if (occ != other.occ) {
            return occ < other.occ;
        }
        if (rnd != other.rnd) {
            return rnd < other.rnd;
        }
        return all < other.all;
    }
};

UINT32 bitsOf(float f) {
    UINT32 bits;
    memcpy(&bits, &f, sizeof bits);
    return bits;
}

Key keyOf(const FactorSetting& s) {
    Key key = {static_cast<int>(s.kind), bitsOf(s.occ), bitsOf(s.rnd), bitsOf(s.all)};
    return key;
}

// Set when the registry below has been destroyed, with the module's other
// statics; a plain flag, still readable after that.
bool registryGone = false;

typedef std::map<Key, FactorTableRef::Entry*> Tables;

// The tables in use, by setting. A table released after the registry is gone
// (its map outlived the module's statics) frees itself alone.
struct Registry {
    Tables tables;
    ~Registry() { registryGone = true; }
};

Registry& registry() {
    static Registry instance;
    return instance;
}

} // namespace

struct FactorTableRef::Entry {
    Key key;
    float* table;
    int references;
};

FactorTableRef FactorTableRef::Shared(const FactorSetting& setting,
                                      void (*fill)(const FactorSetting&, float* table)) {
    Tables& tables = registry().tables;
    const Key key = keyOf(setting);
    const Tables::iterator found = tables.find(key);
    if (found != tables.end()) {
        ++found->second->references;
        return FactorTableRef(found->second);
    }
    Entry* entry = new (std::nothrow) Entry;
    float* table = new (std::nothrow) float[kTableEntries];
    if (!entry || !table) {
        delete entry;
        delete[] table;
        return FactorTableRef();
    }
    fill(setting, table);
    entry->key = key;
    entry->table = table;
    entry->references = 1;
    tables[key] = entry;
    return FactorTableRef(entry);
}

FactorTableRef::FactorTableRef(const FactorTableRef& other) : entry(other.entry) {
    if (entry) {
        ++entry->references;
    }
}

FactorTableRef& FactorTableRef::operator=(const FactorTableRef& other) {
    if (other.entry) {
        ++other.entry->references;
    }
    reset();
    entry = other.entry;
    return *this;
}

FactorTableRef::~FactorTableRef() {
    reset();
}

const float* FactorTableRef::get() const {
    return entry ? entry->table : NULL;
}

void FactorTableRef::reset() {
    if (!entry) {
        return;
    }
    if (--entry->references == 0) {
        // The last reference takes the entry out of the registry with the table.
        if (!registryGone) {
            registry().tables.erase(entry->key);
        }
        delete[] entry->table;
        delete entry;
    }
    entry = NULL;
}

size_t SharedFactorTableBytes() {
    const Tables& tables = registry().tables;
    return tables.size() * kTableEntries * sizeof(float);
}
