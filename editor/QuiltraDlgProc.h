#pragma once

#include "iparamm2.h"

class Quiltra;

// The rollout's procedure for the three controls that the parameter map
// does not serve: "Open files", "Reload files" and the banner. The host
// owns it once the rollout has it.
class QuiltraDlgProc : public ParamMap2UserDlgProc {
  public:
    explicit QuiltraDlgProc(Quiltra* map) : texMap(map) {}

    // 1 for every command message, 0 for every other message.
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam,
                    LPARAM lParam);
    // Ends the procedure, always of this very class: destroyed, and freed on
    // the host heap it was made on.
    void DeleteThis() {
        this->QuiltraDlgProc::~QuiltraDlgProc();
        MaxHeapOperators::operator delete(this);
    }
    // Later commands act on m when it is a map of this class, and on none
    // otherwise.
    void SetThing(ReferenceTarget* m);

    Quiltra* texMap; // not owned
};
