#pragma once
// Accelerator tables: the ACCELERATORS resources of a module, or tables made
// at run time, and the translation of a key message into the command of its
// shortcut (WM_COMMAND with 1 in the high word, as from the keyboard).

#include "platform/win/WinStructs.h"

#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
using LPACCEL = ACCEL*;

// The table of a module's ACCELERATORS resource (null module: the current
// resource module, then the application's); null when there is none.
HACCEL LoadAccelerators(HINSTANCE hInstance, LPCWSTR lpTableName);
HACCEL CreateAcceleratorTable(const ACCEL* paccel, int cAccel);
// Copies up to cAccelEntries entries; with a null buffer answers the count.
int CopyAcceleratorTable(HACCEL hAccelSrc, ACCEL* lpAccelDst, int cAccelEntries);
BOOL DestroyAcceleratorTable(HACCEL hAccel);
// The command a key message (WM_KEYDOWN, WM_SYSKEYDOWN, WM_CHAR, WM_SYSCHAR)
// stands for in the table with the keys held now; 0 when none.
UINT KvAcceleratorCommand(HACCEL hAccel, const MSG* lpMsg);
// Sends the command of the key's shortcut to hWnd; nonzero when it did.
int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, const MSG* lpMsg);
