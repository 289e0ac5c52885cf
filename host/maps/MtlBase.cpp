/*
 * Gives material bases their copy, submap interface lookup, scene-file persistence of name and
 * G-buffer ID, and a default track-view name for submaps.
 */
#include "imtl.h"
#include "ioapi.h"

// Copies only the name and G-buffer ID; references and dependents stay as they are.
MtlBase& MtlBase::operator=(const MtlBase& other) {
    name = other.name;
    gbufID = other.gbufID;
    return *this;
}

void* MtlBase::GetInterface(ULONG id) {
    if (id == I_SUBMAP) {
        return static_cast<ISubMap*>(this);
    }
    return ReferenceTarget::GetInterface(id);
}

IOResult MtlBase::Save(ISave* isave) {
    isave->WriteString("name", name);
    isave->WriteInt("gbufID", static_cast<int>(gbufID));
    return IO_OK;
}

IOResult MtlBase::Load(ILoad* iload) {
    MSTR loadedName;
    int id = 0;
    // Both fields are read before either is stored, so a failed load leaves the object unchanged.
    if (!iload->ReadString("name", loadedName) || !iload->ReadInt("gbufID", id)) {
        return IO_ERROR;
    }
    name = loadedName;
    gbufID = static_cast<ULONG>(id);
    return IO_OK;
}

// The slot name wins; without one the submap's own name is used, and "None" for an empty slot.
MSTR ISubMap::GetSubTexmapTVName(int i) {
    MSTR slot = GetSubTexmapSlotName(i);
    if (!slot.isNull()) {
        return slot;
    }
    Texmap* map = GetSubTexmap(i);
    return map ? map->GetName() : MSTR("None");
}
