#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The factor tables of every map in the process, one per distinct setting:
// maps whose three values of a factor are equal share its table, which
// lives as long as the last map that refers to it. A table is 32768 floats
// (128 KiB), the factor for every draw of the generator.
enum class FactorKind : std::uint8_t { Exponent, Turns, Saturation };

struct FactorSetting {
    FactorKind kind;
    float occ, rnd, all; // compared bit for bit
};

// The table for setting, from the tables in use or else made now with
// fill(table), which writes all 32768 entries. Null when no memory could be
// had for a new table.
std::shared_ptr<const float> SharedFactorTable(const FactorSetting& setting,
                                               void (*fill)(const FactorSetting&, float* table));

// Bytes held by all tables in use now, each counted once.
std::size_t SharedFactorTableBytes();
