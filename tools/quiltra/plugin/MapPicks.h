#pragma once

#include "shading/KeyPick.h"

#include <cstdint>

class Texmap;

// Which entry of a map's table each key gets, and with which tint: the
// plug-in's own draws (shading/KeyPick.h) over the fields the map's last
// update left for shading, which the map gives through its interface
// I_SHADING_FIELDS. Holds for as long as the map lives unchanged.
class MapPicks {
  public:
    // Known() is false for a map that gives no shading fields.
    explicit MapPicks(Texmap& map);

    bool Known() const { return fields != nullptr; }
    // The number of entries the picks choose among.
    int EntryCount() const;
    KeyPick For(std::uint32_t key) const;

  private:
    const ShadingFields* fields = nullptr;
};
