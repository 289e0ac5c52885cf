/*
 * Manages a class descriptor's two tables: parameter block descriptors, kept without duplicates,
 * and the parameter maps currently open for them. Index lookups check bounds and answer null
 * outside them; descriptor lookups scan the open maps oldest first, except NewestParamMap.
 * CreateParamDlgs opens one rollout map per auto-UI descriptor, registers each before the dialog
 * is built, and takes them all back if the dialog cannot be made.
 */
#include "host/paramblocks/ParamMap2.h"
#include "iparamb2.h"

#include <new>
#include <vector>

ClassDesc2::~ClassDesc2() {
    // Descriptors that outlive their owner no longer point back at it.
    for (int i = 0; i < pbDescs.Count(); ++i) {
        pbDescs[i]->cd = nullptr;
    }
}

ParamBlockDesc2* ClassDesc2::GetParamBlockDesc(int i) {
    return i >= 0 && i < NumParamBlockDescs() ? pbDescs[i] : nullptr;
}

ParamBlockDesc2* ClassDesc2::GetParamBlockDescByID(BlockID id) {
    for (int i = 0; i < pbDescs.Count(); ++i) {
        // The first descriptor with a matching ID wins.
        if (pbDescs[i]->ID == id) {
            return pbDescs[i];
        }
    }
    return nullptr;
}

// Adding a descriptor already present does nothing.
void ClassDesc2::AddParamBlockDesc(ParamBlockDesc2* pbd) {
    for (int i = 0; i < pbDescs.Count(); ++i) {
        if (pbDescs[i] == pbd) {
            return;
        }
    }
    pbDescs.Append(1, &pbd);
}

void ClassDesc2::RemoveParamBlockDesc(ParamBlockDesc2* pbd) {
    // Scans backward so Delete's shifting of later entries skips none, removing every copy of pbd.
    for (int i = pbDescs.Count() - 1; i >= 0; --i) {
        if (pbDescs[i] == pbd) {
            pbDescs.Delete(i, 1);
        }
    }
}

void ClassDesc2::InvalidateUI(ParamBlockDesc2* pbd) {
    // Passes -1 for both the parameter ID and the table index to every open map of this
    // descriptor.
    InvalidateUI(pbd, -1, -1);
}

void ClassDesc2::InvalidateUI(ParamBlockDesc2* pbd, ParamID id, int tabIndex) {
    for (int i = 0; i < paramMaps.Count(); ++i) {
        if (paramMaps[i]->GetDesc() == pbd) {
            paramMaps[i]->Invalidate(id, tabIndex);
        }
    }
}

void ClassDesc2::MakeAutoParamBlocks(ReferenceMaker* owner) {
    for (int i = 0; i < pbDescs.Count(); ++i) {
        ParamBlockDesc2* pbd = pbDescs[i];
        if (pbd->flags & P_AUTO_CONSTRUCT) {
            // Each auto-constructed block becomes the owner's reference at the descriptor's
            // ref_no; whatever was there loses that reference.
            owner->ReplaceReference(pbd->ref_no, CreateParameterBlock2(pbd, owner));
        }
    }
}

// The map ID is ignored: the oldest open map of the descriptor answers.
IParamMap2* ClassDesc2::GetParamMap(ParamBlockDesc2* pbd, MapID) {
    for (int i = 0; i < paramMaps.Count(); ++i) {
        if (paramMaps[i]->GetDesc() == pbd) {
            return paramMaps[i];
        }
    }
    return nullptr;
}

IParamMap2* ClassDesc2::GetParamMap(int i) {
    return i >= 0 && i < NumParamMaps() ? paramMaps[i] : nullptr;
}

void ClassDesc2::SetUserDlgProc(ParamBlockDesc2* pbd, ParamMap2UserDlgProc* proc) {
    SetUserDlgProc(pbd, 0, proc);
}

void ClassDesc2::SetUserDlgProc(ParamBlockDesc2* pbd, MapID id, ParamMap2UserDlgProc* proc) {
    if (pbd) {
        pbd->SetUserDlgProc(id, proc);
    }
}

ParamMap2UserDlgProc* ClassDesc2::GetUserDlgProc(ParamBlockDesc2* pbd, MapID id) {
    return pbd ? pbd->GetUserDlgProc(id) : nullptr;
}

IAutoMParamDlg* ClassDesc2::CreateParamDlgs(HWND hwMtlEdit, IMtlParams*, ReferenceTarget* obj) {
    std::vector<RolloutMap*> maps;
    for (int i = 0; i < pbDescs.Count(); ++i) {
        ParamBlockDesc2* pbd = pbDescs[i];
        if (!(pbd->flags & P_AUTO_UI)) {
            continue;
        }
        // Without an object the map is built with no block.
        IParamBlock2* block = obj ? obj->GetParamBlockByID(pbd->ID) : nullptr;
        auto* map = new (std::nothrow) RolloutMap(pbd, block, hwMtlEdit);
        if (!map) {
            continue;
        }
        map->SetUserDlgProc(pbd->GetUserDlgProc());
        AddParamMap(map);
        maps.push_back(map);
    }
    auto* dlg = new (std::nothrow) MtlEditorDialog(this, obj, maps);
    // Without the dialog, every map made here is unregistered and destroyed, leaving the table as
    // before, and null is returned.
    if (!dlg) {
        for (RolloutMap* map : maps) {
            RemoveParamMap(map);
            delete map;
        }
    }
    return dlg;
}

void ClassDesc2::AddParamMap(IParamMap2* map) {
    paramMaps.Append(1, &map);
}

void ClassDesc2::RemoveParamMap(IParamMap2* map) {
    for (int i = paramMaps.Count() - 1; i >= 0; --i) {
        if (paramMaps[i] == map) {
            paramMaps.Delete(i, 1);
        }
    }
}

IParamMap2* ClassDesc2::NewestParamMap(const ParamBlockDesc2* pbd) {
    for (int i = paramMaps.Count() - 1; i >= 0; --i) {
        if (paramMaps[i]->GetDesc() == pbd) {
            return paramMaps[i];
        }
    }
    return nullptr;
}

// True when any open map uses proc as its dialog procedure.
bool ClassDesc2::HoldsUserDlgProc(const ParamMap2UserDlgProc* proc) {
    for (int i = 0; i < paramMaps.Count(); ++i) {
        if (paramMaps[i]->GetUserDlgProc() == proc) {
            return true;
        }
    }
    return false;
}
