#include "library/QuiltraClassDesc.h"

#include "library/StringLoader.h"
#include "resources/ResourceIds.h"
#include "texmap/Quiltra.h"

#include <new>

void* QuiltraClassDesc::Create(BOOL) {
    // The host heap's nothrow form yields null when it cannot allocate; no
    // constructor runs then.
    return new (std::nothrow) Quiltra();
}

const MCHAR* QuiltraClassDesc::ClassName() {
    return LoadResString(IDS_CLASS_NAME);
}

HINSTANCE QuiltraClassDesc::HInstance() {
    return libInstance;
}

void QuiltraClassDesc::SetUserDlgProc(ParamBlockDesc2* pbd, ParamMap2UserDlgProc* proc) {
    ClassDesc2::SetUserDlgProc(pbd, 0, proc);
}
