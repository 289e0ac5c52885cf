#include "editor/QuiltraDlgProc.h"

#include "editor/HomePage.h"
#include "library/QuiltraClassDesc.h"
#include "resources/ResourceIds.h"
#include "texmap/ParamBlock.h"
#include "texmap/Quiltra.h"

#include <new>

#include <windows.h>
// After the system's types, which it uses.
#include <shellapi.h>

ParamDlg* Quiltra::CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp) {
    IAutoMParamDlg* dialog = quiltraDesc.CreateParamDlgs(hwMtlEdit, imp, this);
    // Without a dialog, or without its rollout, there is no rollout of this
    // map to serve; another map's open rollout would take the procedure.
    if (dialog && dialog->GetMap()) {
        paramBlockDesc.SetUserDlgProc(0, new (std::nothrow) QuiltraDlgProc(this));
    }
    return dialog;
}

INT_PTR QuiltraDlgProc::DlgProc(TimeValue, IParamMap2*, HWND hWnd, UINT msg, WPARAM wParam,
                                LPARAM) {
    if (msg != WM_COMMAND) {
        return 0;
    }
    // Whatever the notification: every command from these controls acts.
    switch (LOWORD(wParam)) {
    case IDC_OPEN_FILES:
        if (texMap) {
            texMap->OpenFiles(hWnd);
        }
        break;
    case IDC_RELOAD_FILES:
        if (texMap) {
            texMap->ReloadFiles();
        }
        break;
    case IDC_BANNER:
        // Without a browser nothing opens, and nothing needs saying.
        ShellExecuteA(NULL, "open", kHomePage, NULL, NULL, SW_SHOWNORMAL);
        break;
    default:
        break;
    }
    return 1;
}

void QuiltraDlgProc::SetThing(ReferenceTarget* m) {
    // Anything but a map of this class leaves the commands nothing to act on.
    const bool ofThisClass =
        m && m->SuperClassID() == TEXMAP_CLASS_ID && m->ClassID() == QUILTRA_CLASS_ID;
    texMap = ofThisClass ? static_cast<Quiltra*>(m) : NULL;
}
