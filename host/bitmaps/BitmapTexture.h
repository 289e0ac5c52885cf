#pragma once

#include "coreexp.h"
#include "host/references/ReferenceKinds.h"
#include "iparamb2.h"
#include "stdmat.h"

#include <memory>

class BitmapImage;

// The host's bitmap texture: an image file mapped through a standard
// coordinate generator. Its parameter block 0 holds the filtering selector,
// the file name and the file's colour space. The update starts reading the
// file (BitmapImage.h) and takes the filtering and the generator's blur for
// shading, which may then run on many threads. A file that cannot be read
// shows as transparent black, as does a bitmap without a file.
class CoreExport BitmapTexture : public BitmapTex, private ReferenceKinds {
  public:
    // The parameters of its block.
    enum ParamIds : ParamID {
        kFiltering = 8, // 0 pyramidal, 1 summed area, 2 none
        kFileName = 16,
        kColorSpace = 20, // BitmapImage::FileColorSpace: 0 as stored, 1 linear
    };
    enum RefIds { kParamBlockRef = 0, kUVGenRef = 1, kNumRefs };

    BitmapTexture();
    ~BitmapTexture() override;

    Class_ID ClassID() override { return Class_ID(BMTEX_CLASS_ID, 0); }
    void GetClassName(MSTR& s) override { s = "Bitmap"; }

    AColor EvalColor(ShadeContext& sc) override;
    // The image's intensity taken as a relief: the perturbation points down
    // its slope, made of the context's bump basis, and is as long as the
    // slope is steep per unit of the renderer's length. The slope is taken
    // across the sample's footprint, filtered as the colour is, so that
    // detail too fine for the pixel does not sparkle.
    Point3 EvalNormalPerturb(ShadeContext& sc) override;
    UVGen* GetTheUVGen() override;

    void Update(TimeValue t, Interval& valid) override;
    void Reset() override;
    Interval Validity(TimeValue t) override;
    ParamDlg* CreateParamDlg(HWND, IMtlParams*) override { return nullptr; }

    void SetFilterType(int ft) override;
    int GetFilterType() override;
    void SetMapName(const MCHAR* name) override;
    const MCHAR* GetMapName() override;
    StdUVGen* GetUVGen() override { return uvGen; }
    // Reads the image file named at the current time again, dropping what
    // the cache holds of it, and tells the dependents.
    void ReloadBitmapAndUpdate() override;
    // How many reloads were asked for.
    int LoadCount() const { return loads; }

    int NumRefs() override { return kNumRefs; }
    RefTargetHandle GetReference(int i) override;
    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(int i) override { return i == 0 ? pblock : nullptr; }
    IParamBlock2* GetParamBlockByID(BlockID id) override;
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
    RefTargetHandle Clone(RemapDir& remap) override;
    void* GetInterface(ULONG id) override;

  protected:
    // A target of another kind than the reference holds is not taken.
    void SetReference(int i, RefTargetHandle target) override;

  private:
    Kind KindOfReference(int i) override;

    IParamBlock2* pblock = nullptr;
    StdUVGen* uvGen = nullptr;
    int loads = 0;

    // What shading reads; written by the update only.
    std::unique_ptr<BitmapImage> image;
    int filtering = 0;
    float blur = 1.0f;
};

// The class descriptor the host registers bitmap textures under.
CoreExport ClassDesc2* GetBitmapTexDesc();
