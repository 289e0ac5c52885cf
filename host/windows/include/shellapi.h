#pragma once

// The shell's way of opening a document or an address with the program the
// user chose for it, where the system has none: the host records what it
// was asked (host/windows/Shell.h) and opens nothing.
#include <windows.h>

// A value above 32 when the shell started the program, an error code of 32
// or less when it did not.
WINUSERAPI HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR operation, LPCSTR file,
                                          LPCSTR parameters, LPCSTR directory, INT showCmd);
