/*
 * Keeps process-wide lists of the open parameter rollouts and automatic dialogs, so that
 * DetachOpenRollouts can clear every pointer they hold to a deleted target. Each IParamMap2 adds
 * itself to its list and then creates its dialog window. The window's static procedure finds the
 * map through the window's user data and hands each message to the map's user procedure. An
 * IAutoMParamDlg owns its maps: when it is destroyed it removes each map from the class descriptor
 * and then deletes it.
 */
#include "host/ParamMap2.h"

#include "host/ClassDesc2.h"
#include "host/IParamBlock2.h"
#include "host/Interface.h"
#include "host/OpenRollouts.h"
#include "host/ParamBlockDesc2.h"
#include "host/ParamMapControls.h"
#include "host/ReferenceTarget.h"

#include <algorithm>

namespace {

// The rollouts and dialogs open now, in any class's editor. Never freed, so
// that an object destroyed as the program ends still finds them.
std::vector<IParamMap2*>& openRollouts() {
    static auto* rollouts = new std::vector<IParamMap2*>();
    return *rollouts;
}
std::vector<IAutoMParamDlg*>& openDialogs() {
    static auto* dialogs = new std::vector<IAutoMParamDlg*>();
    return *dialogs;
}

template <typename T>
void forget(std::vector<T*>& list, T* item) {
    // Removes every copy of item; an item that is not in the list leaves it unchanged.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

} // namespace

void DetachOpenRollouts(ReferenceTarget* deleted) {
    // A dialog's target is cleared through SetThing, so each of its maps' procedures also gets
    // null.
    for (IAutoMParamDlg* dialog : openDialogs()) {
        if (dialog->GetThing() == deleted) {
            dialog->SetThing(nullptr);
        }
    }
    for (IParamMap2* rollout : openRollouts()) {
        rollout->forgetBlock(deleted);
    }
}

IParamMap2::IParamMap2(ParamBlockDesc2* d, IParamBlock2* b, HWND parent) : desc(d), block(b) {
    openRollouts().push_back(this);
    HINSTANCE module = desc && desc->cd ? desc->cd->HInstance() : nullptr;
    const WORD dialog = static_cast<WORD>(desc ? desc->dlg_template : 0);
    // CreateDialogParamA sends WM_INITDIALOG before it returns, with this map as lParam, so hWnd
    // is already set when creation succeeds.
    CreateDialogParamA(module, MAKEINTRESOURCEA(dialog), parent, rolloutProc,
                       reinterpret_cast<LPARAM>(this));
}

IParamMap2::~IParamMap2() {
    // The map leaves the list first, so DetachOpenRollouts never reaches a map that is being
    // destroyed.
    forget(openRollouts(), this);
    // The procedure still hears of the window's end.
    if (hWnd) {
        DestroyWindow(hWnd);
    }
    // Releases the procedure under the shared-ownership rule of SetUserDlgProc.
    SetUserDlgProc(nullptr);
}

INT_PTR CALLBACK IParamMap2::rolloutProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtrA(hWnd, DWLP_USER, lParam);
        auto* opened = reinterpret_cast<IParamMap2*>(lParam);
        opened->hWnd = hWnd;
#if defined(_WIN32)
        if (opened->desc && opened->block) {
            ShowParamValues(hWnd, *opened->desc, *opened->block, GetCOREInterface()->GetTime());
        }
#endif
    }
    auto* map = reinterpret_cast<IParamMap2*>(GetWindowLongPtrA(hWnd, DWLP_USER));
    // Messages that arrive before WM_INITDIALOG find no map and are left to default handling.
    if (!map) {
        return FALSE;
    }
    const INT_PTR result = map->HandleMessage(GetCOREInterface()->GetTime(), msg, wParam, lParam);
    if (msg == WM_DESTROY) {
        // Later messages, such as WM_NCDESTROY, then find no map, and the map knows it no longer
        // has a window.
        SetWindowLongPtrA(hWnd, DWLP_USER, 0);
        map->hWnd = nullptr;
    }
    return result;
}

void IParamMap2::SetUserDlgProc(ParamMap2UserDlgProc* newProc) {
    // Setting the same procedure again must not discard it.
    if (proc == newProc) {
        return;
    }
    ParamMap2UserDlgProc* old = proc;
    proc = newProc;
    ClassDesc2* cd = desc ? desc->cd : nullptr;
    if (old && !(cd && cd->HoldsUserDlgProc(old))) {
        // The descriptor must not hand the discarded procedure to a later rollout.
        if (desc) {
            desc->ForgetUserDlgProc(old);
        }
        old->DeleteThis();
    }
}

INT_PTR IParamMap2::HandleMessage(TimeValue t, UINT msg, WPARAM wParam, LPARAM lParam) {
    return proc ? proc->DlgProc(t, this, hWnd, msg, wParam, lParam) : 0;
}

void IParamMap2::forgetBlock(ReferenceTarget* deleted) {
    if (block && static_cast<ReferenceTarget*>(block) == deleted) {
        block = nullptr;
    }
}

void IParamMap2::Invalidate(ParamID id, int tabIndex) {
    // Recorded even without a window, so the list holds every request; the controls are refreshed
    // only on Windows.
    invalidations.push_back(Invalidation{id, tabIndex});
#if defined(_WIN32)
    if (hWnd && desc && block) {
        ShowParamValues(hWnd, *desc, *block, GetCOREInterface()->GetTime(), id);
    }
#endif
}

IAutoMParamDlg::IAutoMParamDlg(ClassDesc2* c, ReferenceTarget* t, std::vector<IParamMap2*> m)
    : cd(c), thing(t), maps(std::move(m)) {
    openDialogs().push_back(this);
}

IAutoMParamDlg::~IAutoMParamDlg() {
    forget(openDialogs(), this);
    for (IParamMap2* map : maps) {
        if (cd) {
            cd->RemoveParamMap(map);
        }
        delete map;
    }
}

Class_ID IAutoMParamDlg::ClassID() {
    return thing ? thing->ClassID() : Class_ID();
}

void IAutoMParamDlg::SetThing(ReferenceTarget* m) {
    thing = m;
    for (IParamMap2* map : maps) {
        if (ParamMap2UserDlgProc* proc = map->GetUserDlgProc()) {
            proc->SetThing(m);
        }
    }
}
