#pragma once

#include <stddef.h>
#include <windows.h>

// The factor tables of every map in the process, one per distinct setting:
// maps whose three values of a factor are equal share its table, which
// lives as long as the last map that refers to it. A table is 32768 floats
// (128 KiB), the factor for every draw of the generator. Tables are taken
// and let go in updates and deletions, which the host makes on its main
// thread; shading threads only read them.
enum FactorKind { kExponentFactor, kTurnsFactor, kSaturationFactor };

struct FactorSetting {
    FactorKind kind;
    float occ, rnd, all; // compared bit for bit
};

// A counted reference to one shared table, or to none.
class FactorTableRef {
  public:
    FactorTableRef() : entry(NULL) {}
    FactorTableRef(const FactorTableRef& other);
    FactorTableRef& operator=(const FactorTableRef& other);
    ~FactorTableRef();

    // The table for setting, from the tables in use or else made now with
    // fill(setting, table), which writes all 32768 entries. None when no
    // memory could be had for a new table.
    static FactorTableRef Shared(const FactorSetting& setting,
                                 void (*fill)(const FactorSetting&, float* table));

    const float* get() const;
    // Lets go of the table: the last reference frees it.
    void reset();

    struct Entry;

  private:
    explicit FactorTableRef(Entry* e) : entry(e) {}
    Entry* entry;
};

// Bytes held by all tables in use now, each counted once.
size_t SharedFactorTableBytes();
