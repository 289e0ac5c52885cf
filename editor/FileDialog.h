#pragma once

#include <windows.h>
// After the system's types, which it uses.
#include <commdlg.h>

// Shows the multi-select file dialog for request: TRUE when the user picked
// files, FALSE when the user cancelled or the dialog could not be shown.
BOOL ShowOpenFileDialog(OPENFILENAMEA& request);
