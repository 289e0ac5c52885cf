#pragma once

// The part of the Windows API that the plug-in and the host use, where the
// system has none: the same names, types and sizes, so that code written
// against the system's headers reads the same here. The functions are the
// host's stand-ins (host/windows/): dialogs are windows without pixels,
// string tables are read from a symbol of the module.
#if defined(_WIN32)
#error "the system's own windows.h serves Windows builds"
#endif

#include <stddef.h>
#include <stdint.h>

// The system's libraries: here the host's library exports them.
#define WINBASEAPI __attribute__((visibility("default")))
#define WINUSERAPI __attribute__((visibility("default")))
#define WINAPI
#define CALLBACK

typedef int BOOL;
typedef int INT;
typedef unsigned int UINT;
typedef uint32_t ULONG; // 32 bits, as on Windows
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint16_t WORD;
typedef unsigned short USHORT;
typedef uint8_t BYTE;
typedef uint8_t UINT8;
typedef uint32_t UINT32;
typedef int32_t INT32;
typedef uint64_t UINT64;
typedef int64_t INT64;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef uintptr_t ULONG_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef DWORD COLORREF;
typedef void* LPVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* HANDLE;

struct HWND__;
typedef HWND__* HWND;
struct HINSTANCE__;
typedef HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
struct HDC__;
typedef HDC__* HDC;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// The longest path the system's fixed-size path buffers hold, terminator included.
#define MAX_PATH 260

struct RECT {
    LONG left, top, right, bottom;
};

// A library's entry function is told why it is called.
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

// After this call the library gets no thread attach and detach notices.
WINBASEAPI BOOL WINAPI DisableThreadLibraryCalls(HINSTANCE module);

// Copies string id of the module's string table into buffer, cut to
// bufferMax - 1 characters and terminated; the number of characters copied,
// 0 when the module has no such string or it is empty.
WINUSERAPI int WINAPI LoadStringA(HINSTANCE module, UINT id, LPSTR buffer, int bufferMax);

// A device-independent bitmap's header and pixels.
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight; // positive: the bottom row comes first
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
struct RGBQUAD {
    BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
#define BI_RGB 0

// Messages of the dialog manager.
#define WM_DESTROY 0x0002
#define WM_PAINT 0x000F
#define WM_NOTIFY 0x004E
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112

// Notification codes of WM_COMMAND, in the high word of wParam.
#define BN_CLICKED 0
#define BN_DOUBLECLICKED 5
#define STN_CLICKED 0
#define STN_DBLCLK 1

#define SW_SHOWNORMAL 1

// Where a dialog keeps its own value for its procedure.
#define DWLP_USER (2 * (int)sizeof(LONG_PTR))

#define LOWORD(value) ((WORD)(((DWORD_PTR)(value)) & 0xFFFF))
#define HIWORD(value) ((WORD)((((DWORD_PTR)(value)) >> 16) & 0xFFFF))
#define MAKEWPARAM(low, high) ((WPARAM)(DWORD)(((WORD)(low)) | (((DWORD)(WORD)(high)) << 16)))
#define MAKEINTRESOURCEA(id) ((LPSTR)(ULONG_PTR)(WORD)(id))

typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// A modeless dialog: a window whose messages go to proc. proc receives
// WM_INITDIALOG with init before the call returns. The template is not
// laid out here: the dialog has no controls of its own.
WINUSERAPI HWND WINAPI CreateDialogParamA(HINSTANCE module, LPCSTR templateName, HWND parent,
                                          DLGPROC proc, LPARAM init);
// Sends WM_DESTROY to the window and to its child windows, then removes them.
WINUSERAPI BOOL WINAPI DestroyWindow(HWND hWnd);
WINUSERAPI BOOL WINAPI IsWindow(HWND hWnd);
WINUSERAPI HWND WINAPI GetParent(HWND hWnd);
// Hands the message to the window's procedure and answers what it answers;
// 0 for a window that does not exist.
WINUSERAPI LRESULT WINAPI SendMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The dialog's DWLP_USER value; other indices are not kept.
WINUSERAPI LONG_PTR WINAPI SetWindowLongPtrA(HWND hWnd, int index, LONG_PTR value);
WINUSERAPI LONG_PTR WINAPI GetWindowLongPtrA(HWND hWnd, int index);
