/*
 * Wraps the map's I_SHADING_FIELDS interface. For dereferences the fields, so call it only when
 * Known() is true.
 */
#include "tools/quiltra/plugin/MapPicks.h"

#include "imtl.h"

MapPicks::MapPicks(Texmap& map)
    : fields(static_cast<const ShadingFields*>(map.GetInterface(I_SHADING_FIELDS))) {}

int MapPicks::EntryCount() const {
    return fields ? fields->subMapCount : 0;
}

KeyPick MapPicks::For(std::uint32_t key) const {
    return pickOfKey(*fields, key);
}
