#pragma once

#include "PB2Export.h"
#include "imtl.h"
#include "iparamb2.h"
#include "maxheap.h"

#include <windows.h>

// A plug-in's handler for the messages of an automatic rollout, for the
// controls that the parameter map does not serve itself.
class PB2Export ParamMap2UserDlgProc : public MaxHeapOperators {
  public:
#if MAX_RELEASE >= MAX_RELEASE_R12
    // This release's table begins with a virtual destructor; earlier ones
    // have none, and the procedure deletes itself in DeleteThis.
    virtual ~ParamMap2UserDlgProc() {}
#endif
    virtual INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam,
                            LPARAM lParam) = 0;
    virtual void DeleteThis() = 0;
    virtual void SetThing(ReferenceTarget*) {}
    virtual void Update(TimeValue t, Interval&, IParamMap2*) {
        Update(t);
    }
    virtual void Update(TimeValue) {}
    virtual void SetParamBlock(IParamBlock2*) {}

#if MAX_RELEASE < MAX_RELEASE_R12
  protected:
    ~ParamMap2UserDlgProc() {}
#endif
};

// Ties one rollout's controls to the values of one parameter block; its
// window's messages go to the user procedure.
class PB2Export IParamMap2 : public MaxHeapOperators {
  public:
    virtual ~IParamMap2() {}
    // Shows every parameter afresh, or parameter id (tabIndex -1: every
    // table entry).
    virtual void Invalidate() = 0;
    virtual void Invalidate(ParamID id, int tabIndex = 0) = 0;
    virtual ParamBlockDesc2* GetDesc() = 0;
    virtual IParamBlock2* GetParamBlock() = 0;
    // The rollout window; null when it could not be made.
    virtual HWND GetHWnd() = 0;
    virtual void SetUserDlgProc(ParamMap2UserDlgProc* proc = NULL) = 0;
    virtual ParamMap2UserDlgProc* GetUserDlgProc() = 0;
};

// The automatic dialog of a map in the material editor: the rollout of its
// automatic-rollout block.
class PB2Export IAutoMParamDlg : public ParamDlg {
  public:
    virtual void InvalidateUI() = 0;
    virtual void MtlChanged() = 0;
    // Secondary dialogs, which the substitute host does not make.
    virtual int NumDlgs() = 0;
    virtual void AddDlg(ParamDlg* dlg) = 0;
    virtual ParamDlg* GetDlg(int i) = 0;
    virtual void SetDlg(int i, ParamDlg* dlg) = 0;
    virtual void DeleteDlg(ParamDlg* dlg) = 0;
    // The rollout; null when it could not be made.
    virtual IParamMap2* GetMap() = 0;
};
