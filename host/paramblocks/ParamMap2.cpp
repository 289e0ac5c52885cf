/*
 * Tracks every open rollout and material editor dialog in two process-wide lists, so
 * DetachOpenRollouts can clear a deleted object out of them. A RolloutMap opens its dialog from
 * the descriptor's template and passes each message to its user procedure, which it frees when
 * replaced unless the class descriptor holds it. A MtlEditorDialog owns its rollouts, deletes them
 * with itself and passes its object on to their procedures.
 */
#include "host/paramblocks/ParamMap2.h"

#include "host/paramblocks/OpenRollouts.h"
#include "host/paramblocks/ParamMapControls.h"
#include "maxapi.h"

#include <algorithm>

namespace {

// The rollouts and dialogs open now, in any class's editor. Never freed, so
// that an object destroyed as the program ends still finds them.
std::vector<RolloutMap*>& openRollouts() {
    static auto* rollouts = new std::vector<RolloutMap*>();
    return *rollouts;
}
std::vector<MtlEditorDialog*>& openDialogs() {
    static auto* dialogs = new std::vector<MtlEditorDialog*>();
    return *dialogs;
}

template <typename T>
void forget(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

} // namespace

// Given an object being deleted, a dialog showing it and a rollout editing it drop their pointer.
void DetachOpenRollouts(ReferenceTarget* deleted) {
    for (MtlEditorDialog* dialog : openDialogs()) {
        if (dialog->GetThing() == deleted) {
            dialog->SetThing(nullptr);
        }
    }
    for (RolloutMap* rollout : openRollouts()) {
        rollout->forgetBlock(deleted);
    }
}

RolloutMap::RolloutMap(ParamBlockDesc2* d, IParamBlock2* b, HWND parent) : desc(d), block(b) {
    openRollouts().push_back(this);
    HINSTANCE module = desc && desc->cd ? desc->cd->HInstance() : nullptr;
    const WORD dialog = static_cast<WORD>(desc ? desc->dlg_template : 0);
    // The creation data carries this map, which rolloutProc stores at WM_INITDIALOG.
    CreateDialogParamA(module, MAKEINTRESOURCEA(dialog), parent, rolloutProc,
                       reinterpret_cast<LPARAM>(this));
}

RolloutMap::~RolloutMap() {
    forget(openRollouts(), this);
    // The procedure still hears of the window's end.
    if (hWnd) {
        DestroyWindow(hWnd);
    }
    SetUserDlgProc(nullptr);
}

INT_PTR CALLBACK RolloutMap::rolloutProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Messages before WM_INITDIALOG find no map stored and return FALSE.
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtrA(hWnd, DWLP_USER, lParam);
        auto* opened = reinterpret_cast<RolloutMap*>(lParam);
        opened->hWnd = hWnd;
#if defined(_WIN32)
        if (opened->desc && opened->block) {
            ShowParamValues(hWnd, *opened->desc, *opened->block, GetCOREInterface()->GetTime());
        }
#endif
    }
    auto* map = reinterpret_cast<RolloutMap*>(GetWindowLongPtrA(hWnd, DWLP_USER));
    if (!map) {
        return FALSE;
    }
    const INT_PTR result = map->HandleMessage(GetCOREInterface()->GetTime(), msg, wParam, lParam);
    // The procedure sees WM_DESTROY first; then window and map forget each other, so the
    // destructor does not destroy the window twice.
    if (msg == WM_DESTROY) {
        SetWindowLongPtrA(hWnd, DWLP_USER, 0);
        map->hWnd = nullptr;
    }
    return result;
}

// Setting the same procedure again does nothing, so it is never freed while still in use.
void RolloutMap::SetUserDlgProc(ParamMap2UserDlgProc* newProc) {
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

INT_PTR RolloutMap::HandleMessage(TimeValue t, UINT msg, WPARAM wParam, LPARAM lParam) {
    return proc ? proc->DlgProc(t, this, hWnd, msg, wParam, lParam) : 0;
}

void RolloutMap::forgetBlock(ReferenceTarget* deleted) {
    if (block && static_cast<ReferenceTarget*>(block) == deleted) {
        block = nullptr;
    }
}

// Records the request and, on Windows, redraws the shown values of that parameter.
void RolloutMap::Invalidate(ParamID id, int tabIndex) {
    invalidations.push_back(Invalidation{id, tabIndex});
#if defined(_WIN32)
    if (hWnd && desc && block) {
        ShowParamValues(hWnd, *desc, *block, GetCOREInterface()->GetTime(), id);
    }
#endif
}

MtlEditorDialog::MtlEditorDialog(ClassDesc2* c, ReferenceTarget* t, std::vector<RolloutMap*> m)
    : cd(c), thing(t), maps(std::move(m)) {
    openDialogs().push_back(this);
}

// Each rollout is removed from the class descriptor before it is deleted.
MtlEditorDialog::~MtlEditorDialog() {
    forget(openDialogs(), this);
    for (RolloutMap* map : maps) {
        if (cd) {
            cd->RemoveParamMap(map);
        }
        delete map;
    }
}

Class_ID MtlEditorDialog::ClassID() {
    return thing ? thing->ClassID() : Class_ID();
}

void MtlEditorDialog::SetThing(ReferenceTarget* m) {
    thing = m;
    for (RolloutMap* map : maps) {
        if (ParamMap2UserDlgProc* proc = map->GetUserDlgProc()) {
            proc->SetThing(m);
        }
    }
}

void MtlEditorDialog::InvalidateUI() {
    for (RolloutMap* map : maps) {
        map->Invalidate();
    }
}
