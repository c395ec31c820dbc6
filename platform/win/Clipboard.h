#pragma once
// The clipboard by its API, on the toolkit's clipboard. Text crosses as
// CF_UNICODETEXT (UTF-16 code units in the block) or CF_TEXT (CP932 bytes);
// a list of files as CF_HDROP (a DROPFILES block with UTF-16 names); the
// program's registered formats and any other format travel as raw bytes.
// Blocks given to SetClipboardData belong to the clipboard from then on
// (readable until CloseClipboard, which frees them); blocks from
// GetClipboardData stay the clipboard's and are valid until CloseClipboard. Data set while open reaches the clipboard at CloseClipboard.
// Delayed rendering (a null block) is not offered: SetClipboardData fails.

#include "platform/core/String.h"
#include "platform/core/files/GlobalMemory.h"
#include "platform/win/WinStructs.h"

#include <vector>

using CLIPFORMAT = WORD;

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_UNICODETEXT 13
#define CF_ENHMETAFILE 14
#define CF_HDROP 15
#define CF_LOCALE 16

BOOL OpenClipboard(HWND hWndNewOwner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
HANDLE GetClipboardData(UINT uFormat);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
// The format after this one (0 starts); 0 after the last.
UINT EnumClipboardFormats(UINT format);
// The same number for the same name (case ignored), from 0xC000 up; 0 for
// an empty name.
UINT RegisterClipboardFormat(LPCWSTR lpszFormat);
int GetClipboardFormatName(UINT format, LPWSTR lpszFormatName, int cchMaxCount);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();

// ---- lists of files (CF_HDROP, WM_DROPFILES) ----
using HDROP = HANDLE;
// The head of a CF_HDROP block; the names follow at pFiles, each ended by a
// NUL, with one more NUL after the last.
struct DROPFILES {
    DWORD pFiles;
    POINT pt;
    BOOL fNC;
    BOOL fWide;
};
// iFile 0xFFFFFFFF: the number of files. A null buffer: the length of the
// name (no terminator). Otherwise copies at most cch - 1 characters and a
// terminator and answers the count copied.
UINT DragQueryFile(HDROP hDrop, UINT iFile, LPWSTR lpszFile, UINT cch);
// Where the files were dropped (client coordinates); TRUE inside the client area.
BOOL DragQueryPoint(HDROP hDrop, LPPOINT lppt);
void DragFinish(HDROP hDrop);
// A CF_HDROP block for these paths (wide names); the caller owns it.
HGLOBAL KvMakeDropFiles(const std::vector<CString>& paths, POINT pt = POINT{0, 0});
