#pragma once

#include "coreexp.h"
#include "plugapi.h"
#include "stdmat.h"

// The host's standard coordinate generator: only its blur is kept, which
// the bitmap texture takes for its filter.
class CoreExport StandardUVGen : public StdUVGen {
  public:
    static Class_ID ClassIdentity() { return Class_ID(0x0100, 0); }

    Class_ID ClassID() override { return ClassIdentity(); }

    float GetBlur(TimeValue) override { return blur; }
    void SetBlur(float b, TimeValue t) override;

    void Update(TimeValue, Interval&) override {}
    void Reset() override { blur = 1.0f; }
    Interval Validity(TimeValue) override { return FOREVER; }
    ParamDlg* CreateParamDlg(HWND, IMtlParams*) override { return nullptr; }
    RefTargetHandle Clone(RemapDir& remap) override;

    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

  private:
    float blur = 1.0f;
};

// The class descriptor the host registers the generator under.
CoreExport ClassDesc* GetStdUVGenDesc();
