/*
 * Implements the host's bitmap texture. A class descriptor and a parameter block descriptor
 * register it, and the constructor builds its block and a default coordinate generator, both held
 * as references. Update copies the file name, the filtering and the generator's blur into members,
 * opening the image only when the name changed. The evaluations then read only those members and
 * keep their results in the shade context's cache. ReloadBitmapAndUpdate rereads the file whatever
 * its name, and Clone copies the base state before giving the copy its own references.
 */
#include "host/BitmapTex.h"

#include "host/BitmapImage.h"
#include "host/ClassDesc2.h"
#include "host/IParamBlock2.h"
#include "host/Interface.h"
#include "host/ParamBlockDesc2.h"
#include "host/RemapDir.h"
#include "host/ShadeContext.h"
#include "host/UVGen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

class BitmapTexClassDesc : public ClassDesc2 {
  public:
    int IsPublic() override { return TRUE; }
    void* Create(BOOL) override { return new BitmapTex(); }
    const MCHAR* ClassName() override { return "Bitmap"; }
    SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }
    Class_ID ClassID() override { return BMTEX_CLASS_ID; }
    const MCHAR* Category() override { return "Maps"; }
    const MCHAR* InternalName() override { return "Bitmap"; }
};

BitmapTexClassDesc bitmapTexDesc;

// clang-format off
ParamBlockDesc2 bitmapTexParams(
    0, "bitmap", 0, &bitmapTexDesc, P_AUTO_CONSTRUCT, BitmapTex::kParamBlockRef,
    BitmapTex::bmtex_filtering, "filtering", TYPE_INT, 0, 0,
        p_default, 0,
        p_range, 0, 2,
        p_end,
    BitmapTex::bmtex_filename, "fileName", TYPE_FILENAME, 0, 0,
        p_default, "",
        p_end,
    p_end);
// clang-format on

} // namespace

ClassDesc2* GetBitmapTexDesc() {
    return &bitmapTexDesc;
}

BitmapTex::BitmapTex() : image(std::make_unique<BitmapImage>()) {
    // Builds the auto-constructed block that the descriptor above places at kParamBlockRef.
    bitmapTexDesc.MakeAutoParamBlocks(this);
    ReplaceReference(kUVGenRef, NewDefaultStdUVGen());
}

BitmapTex::~BitmapTex() = default;

RefTargetHandle BitmapTex::GetReference(int i) {
    if (i == kParamBlockRef) {
        return pblock;
    }
    // Any index other than the two references answers null.
    return i == kUVGenRef ? uvGen : nullptr;
}

void BitmapTex::SetReference(int i, RefTargetHandle target) {
    if (i == kParamBlockRef) {
        pblock = static_cast<IParamBlock2*>(target);
    } else if (i == kUVGenRef) {
        uvGen = static_cast<StdUVGen*>(target);
    }
}

IParamBlock2* BitmapTex::GetParamBlockByID(BlockID id) {
    return pblock && pblock->ID() == id ? pblock : nullptr;
}

UVGen* BitmapTex::GetTheUVGen() {
    return uvGen;
}

// Both evaluations keep their result in the context's cache, as the host's
// maps do: a renderer that knows a sample's bitmap results outlive it may
// answer them from there.
AColor BitmapTex::EvalColor(ShadeContext& sc) {
    AColor c;
    if (sc.GetCache(this, c)) {
        return c;
    }
    Point3 dx;
    Point3 dy;
    sc.DUVWdXY(dx, dy, 1);
    // The filtering selector, range 0 to 2, is cast straight to the image's filter. The
    // coordinates and their derivatives come from map channel 1.
    c = image->Lookup(static_cast<BitmapImage::Filter>(filtering), blur, sc.UVW(1), dx, dy);
    sc.PutCache(this, c);
    return c;
}

Point3 BitmapTex::EvalNormalPerturb(ShadeContext& sc) {
    Point3 cached;
    if (sc.GetCache(this, cached)) {
        return cached;
    }
    // The smallest step of the difference, for a sample without a footprint:
    // a fraction of a texel of any image the host reads whole.
    constexpr float kSmallestStep = 1.0f / 8192.0f;
    Point3 dx;
    Point3 dy;
    sc.DUVWdXY(dx, dy, 1);
    const Point3 uvw = sc.UVW(1);
    const auto filter = static_cast<BitmapImage::Filter>(filtering);
    const auto intensity = [&](float u, float v) {
        const AColor c = image->Lookup(filter, blur, Point3(u, v, uvw.z), dx, dy);
        return (c.r + c.g + c.b) / 3.0f;
    };

    // Central differences half a footprint to either side.
    const float du = std::max(0.5f * (std::fabs(dx.x) + std::fabs(dy.x)), kSmallestStep);
    const float dv = std::max(0.5f * (std::fabs(dx.y) + std::fabs(dy.y)), kSmallestStep);
    const float slopeU =
        (intensity(uvw.x + du, uvw.y) - intensity(uvw.x - du, uvw.y)) / (2.0f * du);
    const float slopeV =
        (intensity(uvw.x, uvw.y + dv) - intensity(uvw.x, uvw.y - dv)) / (2.0f * dv);

    // A slope per unit of u is one per unit of length once divided by the
    // length one unit of u spans; the direction is the basis vector's.
    Point3 dP[3];
    sc.DPdUVW(dP, 1);
    Point3 downhill;
    // Each axis takes away its slope divided by its squared length: one division turns a slope per
    // unit of u into one per unit of length, and the other scales the axis down to a unit
    // direction. An axis of zero length adds nothing.
    for (const auto& [axis, slope] : {std::pair{dP[0], slopeU}, std::pair{dP[1], slopeV}}) {
        const float lengthSquared = axis.x * axis.x + axis.y * axis.y + axis.z * axis.z;
        if (lengthSquared > 0.0f) {
            downhill = downhill - axis * (slope / lengthSquared);
        }
    }
    sc.PutCache(this, downhill);
    return downhill;
}

void BitmapTex::Update(TimeValue t, Interval& valid) {
    if (pblock) {
        const MCHAR* name = nullptr;
        pblock->GetValue(bmtex_filename, t, name, valid);
        pblock->GetValue(bmtex_filtering, t, filtering, valid);
        // A null name reads as empty. The image is opened only when the name differs from the file
        // it holds, so repeated updates do not read the file again.
        const std::string file = name ? name : "";
        if (file != image->File()) {
            image->Open(file);
        }
    }
    if (uvGen) {
        uvGen->Update(t, valid);
        // Blur is read after the generator's own update, so that it reflects the same time t.
        blur = uvGen->GetBlur(t);
    }
}

void BitmapTex::Reset() {
    if (pblock) {
        const TimeValue t = GetCOREInterface()->GetTime();
        // Back to the descriptor's defaults: filtering 0 and an empty file name.
        pblock->SetValue(bmtex_filtering, t, 0);
        pblock->SetValue(bmtex_filename, t, "");
    }
    if (uvGen) {
        uvGen->Reset();
    }
}

Interval BitmapTex::Validity(TimeValue t) {
    Interval valid = FOREVER;
    // Asking for validity runs a full update, so it also refreshes what shading reads.
    Update(t, valid);
    return valid;
}

void BitmapTex::ReloadBitmapAndUpdate() {
    // Counted even when there is no block and the name stays empty.
    ++loads;
    const MCHAR* name = nullptr;
    if (pblock) {
        Interval valid = FOREVER;
        pblock->GetValue(bmtex_filename, GetCOREInterface()->GetTime(), name, valid);
    }
    // Unlike Update, this reloads even when the name has not changed. The notification then makes
    // the dependents evaluate again.
    image->Reload(name ? name : "");
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

RefTargetHandle BitmapTex::Clone(RemapDir& remap) {
    BitmapTex* clone = new BitmapTex();
    if (!clone) {
        return nullptr;
    }
    *static_cast<MtlBase*>(clone) = *this;
    // The base assignment copies MtlBase state only. Both references are replaced through remap,
    // so that the copy gets its own block and generator, or the ones already cloned in the same
    // operation.
    clone->ReplaceReference(kParamBlockRef, remap.CloneRef(pblock));
    clone->ReplaceReference(kUVGenRef, remap.CloneRef(uvGen));
    BaseClone(this, clone, remap);
    return clone;
}
