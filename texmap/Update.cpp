// The update: the one writer of the fields shading reads.
#include "stdmat.h"
#include "texmap/ParamIds.h"
#include "texmap/Quiltra.h"

#include <algorithm>
#include <new>

namespace {
const float kPercent = 0.01f;

// Holds a flag up for a scope, down again however the scope ends.
class RaisedFlag {
  public:
    explicit RaisedFlag(bool& flag) : flag(flag) { flag = true; }
    ~RaisedFlag() { flag = false; }

  private:
    bool& flag;
};
} // namespace

void Quiltra::Update(TimeValue t, Interval& valid) {
    if (!pblock) {
        return;
    }
    if (!ivalid.InInterval(t)) {
        ivalid = FOREVER;
        const bool listed = refreshSubMaps(t);

        ColorVariation& v = shading.variation;
        pblock->GetValue(all_gamma, t, v.allGamma, ivalid);
        pblock->GetValue(all_hue, t, v.allHue, ivalid);
        pblock->GetValue(all_sat, t, v.allSat, ivalid);
        pblock->GetValue(rnd_gamma, t, v.rndGamma, ivalid);
        pblock->GetValue(rnd_hue, t, v.rndHue, ivalid);
        pblock->GetValue(rnd_sat, t, v.rndSat, ivalid);
        pblock->GetValue(occ_gamma, t, v.occGamma, ivalid);
        pblock->GetValue(occ_hue, t, v.occHue, ivalid);
        pblock->GetValue(occ_sat, t, v.occSat, ivalid);
        pblock->GetValue(rnd_by, t, shading.rndBy, ivalid);
        pblock->GetValue(seed, t, shading.rndSeed, ivalid);

        // Distributions as fractions; gamma's is reversed, so that a high
        // percentage leans the exponent down and the others up.
        v.occHue = v.occHue * kPercent;
        v.occGamma = 1.0f - v.occGamma * kPercent;
        v.occSat = v.occSat * kPercent;
        // Each factor is a function of the draw alone: tabulated here, once
        // per change, instead of worked out for every sample.
        factorTables.Rebuild(v);
        shading.factors = factorTables.Lookups();

        // Without the copy no bitmap can take the pair: it stays owed, and
        // the next update, which reads everything again, pushes it.
        if (listed) {
            pushFilteringAndBlur(t);
        }

        for (int i = 0; i < shading.subMapCount; ++i) {
            if (Texmap* subMap = shading.subMaps[i]) {
                subMap->Update(t, ivalid);
            }
        }
    }
    valid &= ivalid;
}

Interval Quiltra::Validity(TimeValue t) {
    Interval local = NEVER;
    Update(t, local);
    return ivalid;
}

bool Quiltra::refreshSubMaps(TimeValue t) {
    // Release the previous copy first, and any reference the host restored
    // beyond it: a sub-map that has left the table goes with this last
    // reference, so that the map references exactly what it reports.
    for (int r = std::max(shading.subMapCount, unreportedRefs); r >= 1; --r) {
        DeleteReference(r);
    }
    unreportedRefs = 0;
    delete[] shading.subMaps;
    shading.subMaps = NULL;
    shading.subMapCount = 0;

    const int count = pblock->Count(submaps);
    if (count <= 0) {
        return true;
    }
    Texmap** copy = new (std::nothrow) Texmap*[count]();
    if (!copy) {
        // Shade an empty list for now; the next update tries again.
        ivalid = NEVER;
        return false;
    }
    shading.subMaps = copy;
    shading.subMapCount = count;
    for (int i = 0; i < count; ++i) {
        Texmap* entry = NULL;
        pblock->GetValue(submaps, t, entry, ivalid, i);
        ReplaceReference(i + 1, entry);
    }
    return true;
}

void Quiltra::pushFilteringAndBlur(TimeValue t) {
    int filteringNow = 0;
    float blurNow = 0.0f;
    pblock->GetValue(filtering, t, filteringNow, ivalid);
    pblock->GetValue(blur, t, blurNow, ivalid);
    if (filteringNow == lastFiltering && blurNow == lastBlur) {
        return;
    }
    lastBlur = blurNow;
    lastFiltering = filteringNow;
    RaisedFlag whilePushing(pushing);
    for (int i = 0; i < shading.subMapCount; ++i) {
        Texmap* subMap = shading.subMaps[i];
        if (!subMap || subMap->ClassID() != Class_ID(BMTEX_CLASS_ID, 0)) {
            continue;
        }
        if (IParamBlock2* bitmapBlock = subMap->GetParamBlock(0)) {
            bitmapBlock->SetValue(kBitmapFilteringParam, t, lastFiltering);
        }
        UVGen* generator = subMap->GetTheUVGen();
        if (generator && generator->IsStdUVGen()) {
            static_cast<StdUVGen*>(generator)->SetBlur(lastBlur, t);
        }
    }
}
