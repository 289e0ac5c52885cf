#pragma once

#include "coreexp.h"
#include "imtl.h"

// The host's standard generator: the sample's mapping channel, with a blur
// that widens the texture filter.
class CoreExport StdUVGen : public UVGen {
  public:
    BOOL IsStdUVGen() { return TRUE; }
    // Tells the generator's dependents of the change.
    virtual void SetBlur(float f, TimeValue t) = 0;
    virtual float GetBlur(TimeValue t) = 0;
};

CoreExport StdUVGen* NewDefaultStdUVGen();

// The host's bitmap texture (class ID (BMTEX_CLASS_ID, 0)): an image file
// mapped through a standard coordinate generator.
class CoreExport BitmapTex : public Texmap {
  public:
    // 0 pyramidal, 1 summed area, 2 none.
    virtual void SetFilterType(int ft) = 0;
    virtual int GetFilterType() = 0;
    virtual void SetMapName(const MCHAR* name) = 0;
    virtual const MCHAR* GetMapName() = 0;
    virtual StdUVGen* GetUVGen() = 0;
    // Reads the image file again and tells the dependents.
    virtual void ReloadBitmapAndUpdate() = 0;
};
