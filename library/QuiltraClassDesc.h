#pragma once

#include "imtl.h"
#include "iparamb2.h"
#include "plugapi.h"

// The identity the host lists the class under and stores its objects by.
// Saved in every scene: never change it.
#define QUILTRA_CLASS_ID Class_ID(0x55C6D763, 0xC637BB2E)
#define QUILTRA_INTERNAL_NAME _M("Varitile")

// The descriptor of the one class the library offers.
class QuiltraClassDesc : public ClassDesc2 {
  public:
    int IsPublic() { return 1; }
    void* Create(BOOL loading = FALSE);
    int BeginCreate(Interface*) { return 0; }
    int EndCreate(Interface*) { return 0; }
    const MCHAR* ClassName();
    SClass_ID SuperClassID() { return TEXMAP_CLASS_ID; }
    Class_ID ClassID() { return QUILTRA_CLASS_ID; }
    const MCHAR* Category() { return TEXMAP_CAT_COMP; }
    BOOL OkToCreate(Interface*) { return 1; }
    BOOL HasClassParams() { return 0; }
    void EditClassParams(HWND) {}
    int NumActionTables() { return 0; }
    ActionTable* GetActionTable(int) { return NULL; }
    BOOL IsManipulator() { return 0; }
    BOOL CanManipulate(ReferenceTarget*) { return 0; }
    BOOL CanManipulateNode(INode*) { return 0; }
    Manipulator* CreateManipulator(INode*) { return NULL; }
    Manipulator* CreateManipulator(ReferenceTarget*, INode*) { return NULL; }
    BOOL NeedsToSave() { return 0; }
    IOResult Save(ISave*) { return IO_OK; }
    IOResult Load(ILoad*) { return IO_OK; }
    DWORD InitialRollupPageState() { return 0x7FFFFFFF; }
    const MCHAR* InternalName() { return QUILTRA_INTERNAL_NAME; }
    HINSTANCE HInstance();
    IParamMap2* GetParamMap(ParamBlockDesc2*, MapID = 0) { return NULL; }
    void SetUserDlgProc(ParamBlockDesc2* pbd, ParamMap2UserDlgProc* proc = NULL);
    ParamMap2UserDlgProc* GetUserDlgProc(ParamBlockDesc2*, MapID = 0) { return NULL; }
    bool DrawRepresentation(COLORREF, HDC, Rect&) { return false; }
    int NumInterfaces() { return interfaces.Count(); }
    FPInterface* GetInterfaceAt(int i) { return interfaces[i]; }
    void ClearInterfaces() { interfaces.ZeroCount(); }
    Class_ID SubClassID() { return Class_ID(0xFFFFFFFF, 0xFFFFFFFF); }
    INT_PTR Execute(int, ULONG_PTR = 0, ULONG_PTR = 0, ULONG_PTR = 0) { return 0; }

    using ClassDesc2::GetParamMap;
    using ClassDesc2::SetUserDlgProc;
};

// The one descriptor, built when the library is loaded before the block
// descriptor that names it as owner (texmap/ParamBlock.cpp defines both).
extern QuiltraClassDesc quiltraDesc;
