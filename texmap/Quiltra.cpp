#include "texmap/Quiltra.h"

#include "library/QuiltraClassDesc.h"
#include "library/StringLoader.h"
#include "maxapi.h"
#include "resources/ResourceIds.h"
#include "shading/Evaluation.h"
#include "texmap/ParamBlock.h"

#include <algorithm>
#include <new>

Quiltra::Quiltra()
    : pblock(NULL), ivalid(NEVER), lastFiltering(kNothingPushed), lastBlur(-1.0f), texHandle(NULL),
      texHandleValid(NEVER), unreportedRefs(0), pushing(false) {
    shading.outsideRender = TRUE;
    quiltraDesc.MakeAutoParamBlocks(this);
    Reset();
}

Quiltra::~Quiltra() {
    // The host drops the references that remain; only the array and the
    // viewport texture are the map's own.
    delete[] shading.subMaps;
    releaseTexHandle();
}

void Quiltra::GetClassName(MSTR& s) {
    s = LoadResString(IDS_CLASS_NAME);
}

Class_ID Quiltra::ClassID() {
    return QUILTRA_CLASS_ID;
}

bool Quiltra::isSubMapRef(int i) const {
    return i >= 1 && i <= shading.subMapCount;
}

Animatable* Quiltra::SubAnim(int i) {
    if (i == 0) {
        return pblock;
    }
    return isSubMapRef(i) ? shading.subMaps[i - 1] : NULL;
}

MSTR Quiltra::SubAnimName(int i) {
    if (i == 0) {
        return MSTR(LoadResString(IDS_PARAMS));
    }
    return isSubMapRef(i) ? GetSubTexmapTVName(i - 1) : MSTR();
}

int Quiltra::RenderBegin(TimeValue, ULONG flags) {
    if (flags == 0) {
        shading.outsideRender = FALSE;
    }
    return 1;
}

int Quiltra::RenderEnd(TimeValue) {
    shading.outsideRender = TRUE;
    return 1;
}

IParamBlock2* Quiltra::GetParamBlockByID(BlockID id) {
    return pblock && pblock->ID() == id ? pblock : NULL;
}

void* Quiltra::GetInterface(ULONG id) {
    if (id == I_SHADING_FIELDS) {
        return &shading;
    }
    return Texmap::GetInterface(id);
}

RefTargetHandle Quiltra::GetReference(int i) {
    if (i == 0) {
        return pblock;
    }
    if (!isSubMapRef(i)) {
        return NULL;
    }
    // An unnamed sub-map is not reported: the table saves it for the map.
    Texmap* subMap = shading.subMaps[i - 1];
    return subMap && !subMap->GetName().isNull() ? subMap : NULL;
}

void Quiltra::SetReference(int i, RefTargetHandle rtarg) {
    // Only a target of the kind the reference holds is taken for one.
    if (i == 0) {
        pblock = rtarg && rtarg->SuperClassID() == PARAMETER_BLOCK2_CLASS_ID
                     ? static_cast<IParamBlock2*>(rtarg)
                     : NULL;
    } else if (isSubMapRef(i)) {
        shading.subMaps[i - 1] =
            rtarg && rtarg->SuperClassID() == TEXMAP_CLASS_ID ? static_cast<Texmap*>(rtarg) : NULL;
    } else if (i > 0 && rtarg) {
        // The host keeps a reference beyond the copy all the same (a scene
        // saved while the copy held more entries than the table brings them
        // back); the next update lets it go.
        unreportedRefs = std::max(unreportedRefs, i);
    }
}

RefResult Quiltra::NotifyRefChanged(Interval, RefTargetHandle hTarget, PartID&,
                                    RefMessage message) {
    if (message != REFMSG_CHANGE) {
        return REF_SUCCEED;
    }
    if (pushing) {
        // A bitmap's change, reaching the map through the table's entry
        // too; whoever depends on the map was told of the change pushed.
        return REF_STOP;
    }
    ivalid = NEVER;
    if (hTarget != pblock) {
        return REF_SUCCEED;
    }
    const ParamID changed = pblock->LastNotifyParamID();
    quiltraDesc.InvalidateUI(&paramBlockDesc, changed, -1);
    if (changed != -1) {
        releaseTexHandle();
    }
    return REF_SUCCEED;
}

RefTargetHandle Quiltra::Clone(RemapDir& remap) {
    Quiltra* clone = new (std::nothrow) Quiltra();
    if (!clone) {
        return NULL;
    }
    *static_cast<MtlBase*>(clone) = *this;

    const int count = shading.subMapCount;
    Texmap** copy = new (std::nothrow) Texmap*[count > 0 ? count : 0]();
    if (!copy) {
        clone->DeleteMe();
        return NULL;
    }
    delete[] clone->shading.subMaps;
    clone->shading.subMaps = copy;
    clone->shading.subMapCount = count;
    // A clone whose own block could not be made takes the source's block's clone alone.
    if (clone->pblock) {
        clone->pblock->SetCount(submaps, count);
    }
    for (int i = 0; i < count; ++i) {
        clone->shading.subMaps[i] = NULL;
        clone->ReplaceReference(i + 1, remap.CloneRef(shading.subMaps[i]));
    }
    // The clone shades as its source does until its first update reads its
    // own block again, and for good when the source has none.
    clone->shading.rndBy = shading.rndBy;
    clone->shading.rndSeed = shading.rndSeed;
    clone->shading.variation = shading.variation;
    clone->factorTables.Rebuild(shading.variation);
    clone->shading.factors = clone->factorTables.Lookups();
    clone->ivalid = NEVER;
    // The block's clone refers to the same cloned sub-maps: the remap
    // directory clones every target once.
    clone->ReplaceReference(0, remap.CloneRef(pblock));
    BaseClone(this, clone, remap);
    return clone;
}

void Quiltra::Reset() {
    const TimeValue t = GetCOREInterface()->GetTime();
    for (int r = 1; r <= std::max(shading.subMapCount, unreportedRefs); ++r) {
        DeleteReference(r);
    }
    unreportedRefs = 0;
    if (pblock) {
        pblock->ZeroCount(submaps);
    }
    delete[] shading.subMaps;
    shading.subMaps = NULL;
    shading.subMapCount = 0;
    if (pblock) {
        writeResetValues(*pblock, t);
    }
    ivalid = NEVER;
}

void Quiltra::releaseTexHandle() {
    if (texHandle) {
        texHandle->DeleteThis();
        texHandle = NULL;
    }
}

DWORD_PTR Quiltra::GetActiveTexHandle(TimeValue t, TexHandleMaker& thmaker) {
    if (texHandle) {
        if (texHandleValid.InInterval(t)) {
            return texHandle->GetHandle();
        }
        releaseTexHandle();
    }
    BITMAPINFO* bitmap = GetVPDisplayDIB(t, thmaker, texHandleValid, FALSE, 0, 0);
    if (!bitmap) {
        return 0;
    }
    texHandle = thmaker.MakeHandle(bitmap);
    return texHandle ? texHandle->GetHandle() : 0;
}

void Quiltra::ActivateTexDisplay(BOOL onoff) {
    if (!onoff) {
        releaseTexHandle();
    }
}

AColor Quiltra::EvalColor(ShadeContext& sc) {
    return ::EvalColor(*this, shading, sc);
}

float Quiltra::EvalMono(ShadeContext& sc) {
    return ::EvalMono(*this, sc);
}

Point3 Quiltra::EvalNormalPerturb(ShadeContext& sc) {
    return ::EvalNormalPerturb(*this, shading, sc);
}

Texmap* Quiltra::GetSubTexmap(int i) {
    return i >= 0 && i < shading.subMapCount ? shading.subMaps[i] : NULL;
}

void Quiltra::SetSubTexmap(int i, Texmap* m) {
    if (i < 0 || i >= shading.subMapCount) {
        return;
    }
    // The table's entry first: it is what the next update copies and what
    // is saved. A map the block refuses (one that holds this map) is not
    // taken anywhere. Should the table have changed since the last update,
    // so that its entry i is another than slot i, the slot alone takes the
    // map until the update copies the table again; so it does for good in a
    // map without a block.
    const TimeValue t = GetCOREInterface()->GetTime();
    Texmap* entry = NULL;
    Interval any = FOREVER;
    if (pblock && pblock->GetValue(submaps, t, entry, any, i) && entry == shading.subMaps[i] &&
        !pblock->SetValue(submaps, t, m, i)) {
        return;
    }
    ReplaceReference(i + 1, m, TRUE);
}
