/*
 * Puts a bitmap file on surfaces as a host texture map. A class descriptor lets the host create
 * it, a parameter block holds its filtering, file name and colour space, and a standard coordinate
 * generator supplies blur. Update reads the block, reopens the BitmapImage only when the file or
 * colour space changed, and copies blur from the generator. EvalColor and EvalNormalPerturb then
 * look up the image at the sample's UV channel 1 with its footprint, using the filtering and blur
 * that the last Update stored.
 */
#include "host/bitmaps/BitmapTexture.h"

#include "host/bitmaps/BitmapImage.h"
#include "maxapi.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <utility>

namespace {

// Lets the host create bitmaps under Maps. Create returns null when allocation fails.
class BitmapTexClassDesc : public ClassDesc2 {
  public:
    int IsPublic() override { return TRUE; }
    void* Create(BOOL) override { return new (std::nothrow) BitmapTexture(); }
    const MCHAR* ClassName() override { return "Bitmap"; }
    SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(BMTEX_CLASS_ID, 0); }
    const MCHAR* Category() override { return "Maps"; }
    const MCHAR* InternalName() override { return "Bitmap"; }
};

BitmapTexClassDesc bitmapTexDesc;

// clang-format off
ParamBlockDesc2 bitmapTexParams(
    0, "bitmap", 0, &bitmapTexDesc, P_AUTO_CONSTRUCT, BitmapTexture::kParamBlockRef,
    BitmapTexture::kFiltering, "filtering", TYPE_INT, 0, 0,
        p_default, 0,
        p_range, 0, 2,
        end,
    BitmapTexture::kFileName, "fileName", TYPE_FILENAME, 0, 0,
        p_default, "",
        end,
    BitmapTexture::kColorSpace, "colorSpace", TYPE_INT, 0, 0,
        p_default, 0,
        p_range, 0, 1,
        end,
    end);
// clang-format on

} // namespace

ClassDesc2* GetBitmapTexDesc() {
    return &bitmapTexDesc;
}

// Building the parameter block through the descriptor fills the block reference. The default
// generator fills the other reference, so both are set once construction ends.
BitmapTexture::BitmapTexture() : image(std::make_unique<BitmapImage>()) {
    bitmapTexDesc.MakeAutoParamBlocks(this);
    ReplaceReference(kUVGenRef, NewDefaultStdUVGen());
}

BitmapTexture::~BitmapTexture() = default;

RefTargetHandle BitmapTexture::GetReference(int i) {
    if (i == kParamBlockRef) {
        return pblock;
    }
    return i == kUVGenRef ? uvGen : nullptr;
}

void BitmapTexture::SetReference(int i, RefTargetHandle target) {
    // A target is kept only when its superclass matches the slot's kind; otherwise the slot
    // becomes null. A generator must also be the standard one, since uvGen is held as a StdUVGen.
    const bool fits = target && target->SuperClassID() == KindOfReference(i).superClass;
    if (i == kParamBlockRef) {
        pblock = fits ? static_cast<IParamBlock2*>(target) : nullptr;
    } else if (i == kUVGenRef) {
        UVGen* generator = fits ? static_cast<UVGen*>(target) : nullptr;
        uvGen = generator && generator->IsStdUVGen() ? static_cast<StdUVGen*>(generator) : nullptr;
    }
}

// SetReference checks targets against these kinds, and GetInterface exposes them under
// I_REFERENCE_KINDS.
ReferenceKinds::Kind BitmapTexture::KindOfReference(int i) {
    switch (i) {
    case kParamBlockRef:
        return Kind{PARAMETER_BLOCK2_CLASS_ID, "its parameter block"};
    case kUVGenRef:
        return Kind{UVGEN_CLASS_ID, "its coordinate generator"};
    default:
        return Kind{0, "nothing (a bitmap has two references)"};
    }
}

void* BitmapTexture::GetInterface(ULONG id) {
    if (id == I_REFERENCE_KINDS) {
        return static_cast<ReferenceKinds*>(this);
    }
    return Texmap::GetInterface(id);
}

IParamBlock2* BitmapTexture::GetParamBlockByID(BlockID id) {
    return pblock && pblock->ID() == id ? pblock : nullptr;
}

UVGen* BitmapTexture::GetTheUVGen() {
    return uvGen;
}

// Both evaluations keep their result in the context's cache, as the host's
// maps do: a renderer that knows a sample's bitmap results outlive it may
// answer them from there.
AColor BitmapTexture::EvalColor(ShadeContext& sc) {
    AColor c;
    // A hit skips the lookup entirely, including its derivatives.
    if (sc.GetCache(this, c)) {
        return c;
    }
    Point3 dx;
    Point3 dy;
    // The derivatives of channel 1 across the pixel give the filter its footprint.
    sc.DUVWdXY(dx, dy, 1);
    c = image->Lookup(static_cast<BitmapImage::Filter>(filtering), blur, sc.UVW(1), dx, dy);
    sc.PutCache(this, c);
    return c;
}

Point3 BitmapTexture::EvalNormalPerturb(ShadeContext& sc) {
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
    // A point's brightness is the mean of red, green and blue, looked up with the sample's own
    // filter and footprint.
    const auto intensity = [&](float u, float v) {
        const AColor c = image->Lookup(filter, blur, Point3(u, v, uvw.z), dx, dy);
        return (c.r + c.g + c.b) / 3.0f;
    };

    // Central differences half a footprint to either side.
    const float du = std::max(0.5f * (std::fabs(dx.x) + std::fabs(dy.x)), kSmallestStep);
    // dv, like du, is half the footprint's extent along its axis: dx.y = 0.002 and dy.y = -0.001
    // give 0.0015. A sample with no footprint falls back to 1/8192.
    const float dv = std::max(0.5f * (std::fabs(dx.y) + std::fabs(dy.y)), kSmallestStep);
    const float slopeU =
        (intensity(uvw.x + du, uvw.y) - intensity(uvw.x - du, uvw.y)) / (2.0f * du);
    // Each slope is the brightness difference over the 2 dv between its two samples.
    const float slopeV =
        (intensity(uvw.x, uvw.y + dv) - intensity(uvw.x, uvw.y - dv)) / (2.0f * dv);

    // A slope per unit of u is one per unit of length once divided by the
    // length one unit of u spans; the direction is the basis vector's.
    Point3 dP[3];
    sc.DPdUVW(dP, 1);
    Point3 downhill;
    for (const auto& [axis, slope] : {std::pair{dP[0], slopeU}, std::pair{dP[1], slopeV}}) {
        const float lengthSquared = axis.x * axis.x + axis.y * axis.y + axis.z * axis.z;
        if (lengthSquared > 0.0f) {
            // For example, if one unit of u spans a length of 2 and slopeU is 1, this adds -axis *
            // 0.25, a vector of length 0.5: a rise of 1 over a length of 2. An axis of zero length
            // adds nothing, which avoids dividing by zero.
            downhill = downhill - axis * (slope / lengthSquared);
        }
    }
    sc.PutCache(this, downhill);
    return downhill;
}

namespace {

// Any value but 1 reads as stored, which matches the block's range of 0 to 1.
BitmapImage::FileColorSpace colorSpaceOf(int value) {
    return value == 1 ? BitmapImage::FileColorSpace::Linear : BitmapImage::FileColorSpace::AsStored;
}

} // namespace

void BitmapTexture::Update(TimeValue t, Interval& valid) {
    if (pblock) {
        const MCHAR* name = nullptr;
        int space = 0;
        pblock->GetValue(kFileName, t, name, valid);
        pblock->GetValue(kFiltering, t, filtering, valid);
        pblock->GetValue(kColorSpace, t, space, valid);
        const std::string file = name ? name : "";
        // Comparing first keeps repeated updates from reopening an unchanged file. A null name
        // counts as empty.
        if (file != image->File() || colorSpaceOf(space) != image->ColorSpace()) {
            image->Open(file, colorSpaceOf(space));
        }
    }
    if (uvGen) {
        uvGen->Update(t, valid);
        blur = uvGen->GetBlur(t);
    }
}

// Restores the block's defaults at the current time and resets the generator.
void BitmapTexture::Reset() {
    if (pblock) {
        const TimeValue t = GetCOREInterface()->GetTime();
        pblock->SetValue(kFiltering, t, 0);
        pblock->SetValue(kFileName, t, "");
        pblock->SetValue(kColorSpace, t, 0);
    }
    if (uvGen) {
        uvGen->Reset();
    }
}

// Runs a full Update to collect the interval, so it can reopen the image as a side effect.
Interval BitmapTexture::Validity(TimeValue t) {
    Interval valid = FOREVER;
    Update(t, valid);
    return valid;
}

// Reads the block at the current time and rereads the file even when nothing changed. It then
// tells dependents that everything changed, for all time.
void BitmapTexture::ReloadBitmapAndUpdate() {
    ++loads;
    const MCHAR* name = nullptr;
    int space = 0;
    if (pblock) {
        Interval valid = FOREVER;
        const TimeValue t = GetCOREInterface()->GetTime();
        pblock->GetValue(kFileName, t, name, valid);
        pblock->GetValue(kColorSpace, t, space, valid);
    }
    image->Reload(name ? name : "", colorSpaceOf(space));
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

RefTargetHandle BitmapTexture::Clone(RemapDir& remap) {
    auto* clone = new (std::nothrow) BitmapTexture();
    if (!clone) {
        return nullptr;
    }
    *static_cast<MtlBase*>(clone) = *this;
    clone->ReplaceReference(kParamBlockRef, remap.CloneRef(pblock));
    clone->ReplaceReference(kUVGenRef, remap.CloneRef(uvGen));
    BaseClone(this, clone, remap);
    return clone;
}

void BitmapTexture::SetFilterType(int ft) {
    if (pblock) {
        pblock->SetValue(kFiltering, GetCOREInterface()->GetTime(), ft);
    }
}

// Getters and setters act at the current time. Without a block, getters return 0 or null and
// setters do nothing.
int BitmapTexture::GetFilterType() {
    int ft = 0;
    Interval any = FOREVER;
    if (pblock) {
        pblock->GetValue(kFiltering, GetCOREInterface()->GetTime(), ft, any);
    }
    return ft;
}

void BitmapTexture::SetMapName(const MCHAR* name) {
    if (pblock) {
        pblock->SetValue(kFileName, GetCOREInterface()->GetTime(), name);
    }
}

const MCHAR* BitmapTexture::GetMapName() {
    const MCHAR* name = nullptr;
    Interval any = FOREVER;
    if (pblock) {
        pblock->GetValue(kFileName, GetCOREInterface()->GetTime(), name, any);
    }
    return name;
}
