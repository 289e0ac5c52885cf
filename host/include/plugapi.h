#pragma once

#include "baseinterface.h"
#include "box2.h"
#include "coreexp.h"
#include "iparamb2Typedefs.h"
#include "maxheap.h"
#include "maxtypes.h"
#include "strbasic.h"
#include "tab.h"

#include <windows.h>

// The release of the host these headers describe, and the version word a
// plug-in built against them answers from LibVersion: the release in bits
// 31 to 16, the API number in bits 15 to 8, the SDK revision in bits 7 to 0.
// (The substitute host serves three releases; its build says which.)
#define MAX_RELEASE_R9 9000
#define MAX_RELEASE_R11 11000
#define MAX_RELEASE_R12 12000
#if !defined(HOST_SDK_RELEASE)
#error "HOST_SDK_RELEASE is not set: build against the host target"
#elif HOST_SDK_RELEASE == MAX_RELEASE_R9
#define MAX_API_NUM 21
#elif HOST_SDK_RELEASE == MAX_RELEASE_R11
#define MAX_API_NUM 25
#elif HOST_SDK_RELEASE == MAX_RELEASE_R12
#define MAX_API_NUM 33
#else
#error "HOST_SDK_RELEASE must be 9000, 11000 or 12000"
#endif
#define MAX_RELEASE HOST_SDK_RELEASE
#define MAX_SDK_REV 0
#define VERSION_3DSMAX ((MAX_RELEASE << 16) + (MAX_API_NUM << 8) + MAX_SDK_REV)

// Super class IDs: the families of plug-in classes.
#define PARAMETER_BLOCK2_CLASS_ID 0x00000082
#define TEXMAP_CLASS_ID 0x00000C10
#define UVGEN_CLASS_ID 0x00000C20

// Class IDs of the host's own texture maps, the first word of their Class_ID.
#define BMTEX_CLASS_ID 0x00000240

class ActionTable;
class Animatable;
class ILoad;
class INode;
class IObjParam;
class IParamMap2;
class ISave;
class Interface;
class Manipulator;
class ParamBlockDesc2;
class ParamMap2UserDlgProc;
class ReferenceMaker;
class ReferenceTarget;

// Describes one plug-in class to the host: its identity, and how to create
// its objects. The virtual operations stand in the host's table order.
class CoreExport ClassDesc : public MaxHeapOperators {
  public:
    ClassDesc() {}
    virtual ~ClassDesc();

    virtual int IsPublic() = 0;
    virtual void* Create(BOOL loading = FALSE) = 0;
    virtual int BeginCreate(Interface*) { return 0; }
    virtual int EndCreate(Interface*) { return 0; }
    virtual const MCHAR* ClassName() = 0;
    virtual SClass_ID SuperClassID() = 0;
    virtual Class_ID ClassID() = 0;
    virtual const MCHAR* Category() = 0;
    virtual BOOL OkToCreate(Interface*) { return TRUE; }
    virtual BOOL HasClassParams() { return FALSE; }
    virtual void EditClassParams(HWND) {}
    virtual void ResetClassParams(BOOL = FALSE) {}
    virtual int NumActionTables() { return 0; }
    virtual ActionTable* GetActionTable(int) { return NULL; }
    virtual BOOL IsManipulator() { return FALSE; }
    virtual BOOL CanManipulate(ReferenceTarget*) { return FALSE; }
    virtual BOOL CanManipulateNode(INode*) { return FALSE; }
    virtual Manipulator* CreateManipulator(INode*) { return NULL; }
    virtual Manipulator* CreateManipulator(ReferenceTarget*, INode*) { return NULL; }
    virtual BOOL NeedsToSave() { return FALSE; }
    virtual IOResult Save(ISave*) { return IO_OK; }
    virtual IOResult Load(ILoad*) { return IO_OK; }
    virtual DWORD InitialRollupPageState() { return 0x7FFFFFFF; }
    virtual const MCHAR* InternalName() { return NULL; }
    virtual HINSTANCE HInstance() { return NULL; }

    // Parameter blocks and their rollouts; the descriptors of ClassDesc2
    // keep them, this base has none.
    virtual int NumParamBlockDescs() { return 0; }
    virtual ParamBlockDesc2* GetParamBlockDesc(int) { return NULL; }
    virtual ParamBlockDesc2* GetParamBlockDescByID(BlockID) { return NULL; }
    virtual void AddParamBlockDesc(ParamBlockDesc2*) {}
    virtual void BeginEditParams(IObjParam*, ReferenceMaker*, ULONG, Animatable*) {}
    virtual void EndEditParams(IObjParam*, ReferenceMaker*, ULONG, Animatable*) {}
    virtual void InvalidateUI(ParamBlockDesc2*) {}
    // The text of one of the class's string resources.
    virtual const MCHAR* GetRsrcString(INT_PTR id);
    virtual void MakeAutoParamBlocks(ReferenceMaker*) {}
    virtual int NumParamMaps() { return 0; }
    virtual IParamMap2* GetParamMap(ParamBlockDesc2*, MapID = 0) { return NULL; }
    virtual IParamMap2* GetParamMap(int) { return NULL; }
    virtual void SetUserDlgProc(ParamBlockDesc2*, ParamMap2UserDlgProc* = NULL) {}
    virtual ParamMap2UserDlgProc* GetUserDlgProc(ParamBlockDesc2*, MapID = 0) { return NULL; }
    // Draws the class's icon; false when it draws none.
    virtual bool DrawRepresentation(COLORREF, HDC, Rect&) { return false; }

    // Function-publishing interfaces of the class.
    virtual int NumInterfaces() { return interfaces.Count(); }
    virtual FPInterface* GetInterfaceAt(int i) { return interfaces[i]; }
    virtual FPInterface* GetInterface(const MCHAR* name);
    virtual FPInterface* GetInterface(Interface_ID id);
    virtual void AddInterface(FPInterface* fpi);
    virtual void ClearInterfaces() { interfaces.ZeroCount(); }

    virtual Class_ID SubClassID() { return Class_ID(); }
    virtual INT_PTR Execute(int, ULONG_PTR = 0, ULONG_PTR = 0, ULONG_PTR = 0) { return 0; }

  protected:
    // Cleared, the list keeps its storage.
    Tab<FPInterface*> interfaces;

  private:
    ClassDesc(const ClassDesc&);
    ClassDesc& operator=(const ClassDesc&);
};
