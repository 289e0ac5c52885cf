/*
 * Registers the standard coordinate generator under a non-public class descriptor and implements
 * its blur: setting it notifies dependents, and cloning, saving and loading carry it after the
 * material-base fields. Allocation uses nothrow, so creation and cloning answer null when memory
 * runs out.
 */
#include "host/maps/StandardUVGen.h"

#include "ioapi.h"

#include <new>

namespace {

class StdUVGenClassDesc : public ClassDesc {
  public:
    int IsPublic() override { return FALSE; }
    void* Create(BOOL) override { return new (std::nothrow) StandardUVGen(); }
    const MCHAR* ClassName() override { return "UVW Mapping"; }
    SClass_ID SuperClassID() override { return UVGEN_CLASS_ID; }
    Class_ID ClassID() override { return StandardUVGen::ClassIdentity(); }
    const MCHAR* Category() override { return ""; }
};

StdUVGenClassDesc stdUVGenDesc;

} // namespace

ClassDesc* GetStdUVGenDesc() {
    return &stdUVGenDesc;
}

// The time is ignored: blur is one value for all time, and the change is announced for the whole
// interval and every part.
void StandardUVGen::SetBlur(float b, TimeValue) {
    blur = b;
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

RefTargetHandle StandardUVGen::Clone(RemapDir& remap) {
    auto* clone = new (std::nothrow) StandardUVGen();
    if (clone) {
        *static_cast<MtlBase*>(clone) = *this;
        clone->blur = blur;
        BaseClone(this, clone, remap);
    }
    return clone;
}

IOResult StandardUVGen::Save(ISave* isave) {
    MtlBase::Save(isave);
    isave->WriteFloat("blur", blur);
    return IO_OK;
}

IOResult StandardUVGen::Load(ILoad* iload) {
    // Blur is read only when the base fields loaded.
    return MtlBase::Load(iload) == IO_OK && iload->ReadFloat("blur", blur) ? IO_OK : IO_ERROR;
}

StdUVGen* NewDefaultStdUVGen() {
    return new (std::nothrow) StandardUVGen();
}
