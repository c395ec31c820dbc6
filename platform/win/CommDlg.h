#pragma once
// The common dialogs by their API: open and save file, folder chooser and
// colour. Each asks the scripted user first (file and folder answers share
// its file-dialog queue); without one and with a display it shows the
// toolkit's dialog; with neither it cancels and says so on standard error.
// The class library's wrappers (CFileDialog, CColorDialog) sit on these.

#include "platform/core/String.h"
#include "platform/win/WinStructs.h"

// ---- file dialogs ----
#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000
#define OFN_EXPLORER 0x00080000
#define OFN_NODEREFERENCELINKS 0x00100000
#define OFN_LONGNAMES 0x00200000
#define OFN_ENABLESIZING 0x00800000
#define OFN_DONTADDTORECENT 0x02000000
#define OFN_FORCESHOWHIDDEN 0x10000000

// CommDlgExtendedError's answers.
#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_INITIALIZATION 0x0002
#define FNERR_BUFFERTOOSMALL 0x3003
#define FNERR_INVALIDFILENAME 0x3002

// File-dialog notifications (WM_NOTIFY codes).
#define CDN_FIRST (0U - 601U)
#define CDN_INITDONE (CDN_FIRST - 0x0000)
#define CDN_SELCHANGE (CDN_FIRST - 0x0001)
#define CDN_FOLDERCHANGE (CDN_FIRST - 0x0002)
#define CDN_FILEOK (CDN_FIRST - 0x0004)
#define CDN_TYPECHANGE (CDN_FIRST - 0x0006)

using LPOFNHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// Filters are pairs of NUL-ended strings (description, patterns separated
// by ';') with an empty string at the end. nFilterIndex counts from 1.
// The answer in lpstrFile is one full path, or with OFN_ALLOWMULTISELECT and
// several files the folder followed by the names, each NUL-ended, and an
// extra NUL at the end.
struct OPENFILENAMEW {
    DWORD lStructSize = sizeof(OPENFILENAMEW);
    HWND hwndOwner = nullptr;
    HINSTANCE hInstance = nullptr;
    LPCWSTR lpstrFilter = nullptr;
    LPWSTR lpstrCustomFilter = nullptr;
    DWORD nMaxCustFilter = 0;
    DWORD nFilterIndex = 0;
    LPWSTR lpstrFile = nullptr;
    DWORD nMaxFile = 0;
    LPWSTR lpstrFileTitle = nullptr;
    DWORD nMaxFileTitle = 0;
    LPCWSTR lpstrInitialDir = nullptr;
    LPCWSTR lpstrTitle = nullptr;
    DWORD Flags = 0;
    WORD nFileOffset = 0;
    WORD nFileExtension = 0;
    LPCWSTR lpstrDefExt = nullptr;
    LPARAM lCustData = 0;
    LPOFNHOOKPROC lpfnHook = nullptr;
    LPCWSTR lpTemplateName = nullptr;
    void* pvReserved = nullptr;
    DWORD dwReserved = 0;
    DWORD FlagsEx = 0;
};
using OPENFILENAME = OPENFILENAMEW;
using LPOPENFILENAME = OPENFILENAMEW*;

// TRUE when the user chose; FALSE on Cancel, or with the reason in
// CommDlgExtendedError (FNERR_BUFFERTOOSMALL: the first WORD of lpstrFile
// holds the characters needed).
BOOL GetOpenFileName(LPOPENFILENAME ofn);
BOOL GetSaveFileName(LPOPENFILENAME ofn);

// A panel of the program's below the toolkit's file dialog: the class
// library's file dialog with a child template sets one for its next
// GetOpenFileName/GetSaveFileName. The host is a window of ours placed in
// the toolkit's dialog; the program puts its panel into it and sizes it.
// A scripted answer makes and tells the host as well (hidden), then
// reports the answer as the selection before it returns.
class CKvFileDialogPanel {
public:
    virtual ~CKvFileDialogPanel() = default;
    virtual void OnPanelHostCreated(HWND host) = 0;
    // The file under the selection (a full path; empty when none).
    virtual void OnSelectionChanged(const CString& path) = 0;
    virtual void OnFolderChanged(const CString& folder) = 0;
    // The host goes with the dialog, right after this.
    virtual void OnPanelHostClosing() = 0;
};
void KvSetFileDialogPanel(CKvFileDialogPanel* panel);
// Ends the running file dialog with OK and this path (a choice the panel
// made); FALSE when no dialog runs.
BOOL KvAcceptFileDialog(const CString& path);
DWORD CommDlgExtendedError();
// The file-name part of a path into a buffer; 0 on success, else the size needed.
short GetFileTitle(LPCWSTR lpszFile, LPWSTR buf, WORD cchSize);

// ---- folder chooser ----
#define BIF_RETURNONLYFSDIRS 0x0001
#define BIF_DONTGOBELOWDOMAIN 0x0002
#define BIF_STATUSTEXT 0x0004
#define BIF_EDITBOX 0x0010
#define BIF_VALIDATE 0x0020
#define BIF_NEWDIALOGSTYLE 0x0040
#define BIF_USENEWUI (BIF_NEWDIALOGSTYLE | BIF_EDITBOX)
#define BIF_NONEWFOLDERBUTTON 0x0200

#define BFFM_INITIALIZED 1
#define BFFM_SELCHANGED 2
#define BFFM_SETSTATUSTEXTW (WM_USER + 104)
#define BFFM_ENABLEOK (WM_USER + 101)
#define BFFM_SETSELECTIONW (WM_USER + 103)
#define BFFM_SETSELECTION BFFM_SETSELECTIONW

// An item of the shell's name space: here always a file-system folder.
struct ITEMIDLIST;
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using PIDLIST_ABSOLUTE = ITEMIDLIST*;
using BFFCALLBACK = int (*)(HWND hwnd, UINT uMsg, LPARAM lParam, LPARAM lpData);

struct BROWSEINFOW {
    HWND hwndOwner = nullptr;
    LPCITEMIDLIST pidlRoot = nullptr;
    LPWSTR pszDisplayName = nullptr;  // MAX_PATH characters: the chosen folder's name
    LPCWSTR lpszTitle = nullptr;
    UINT ulFlags = 0;
    BFFCALLBACK lpfn = nullptr;
    LPARAM lParam = 0;
    int iImage = 0;
};
using BROWSEINFO = BROWSEINFOW;
using LPBROWSEINFO = BROWSEINFOW*;

// Null on Cancel. The callback gets BFFM_INITIALIZED with a handle that
// takes BFFM_SETSELECTION (lParam TRUE: wParam-less path string) to choose
// the folder the chooser opens at. Free the answer with CoTaskMemFree.
LPITEMIDLIST SHBrowseForFolder(LPBROWSEINFO lpbi);
// The folder path (MAX_PATH buffer); FALSE for null or when it does not fit.
BOOL SHGetPathFromIDList(LPCITEMIDLIST pidl, LPWSTR pszPath);
void CoTaskMemFree(void* pv);
void ILFree(LPITEMIDLIST pidl);
// CString forms for new code.
CString KvPathFromIDList(LPCITEMIDLIST pidl);

// ---- colour ----
#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_PREVENTFULLOPEN 0x00000004
#define CC_SHOWHELP 0x00000008
#define CC_ENABLEHOOK 0x00000010
#define CC_SOLIDCOLOR 0x00000080
#define CC_ANYCOLOR 0x00000100

using LPCCHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
struct CHOOSECOLORW {
    DWORD lStructSize = sizeof(CHOOSECOLORW);
    HWND hwndOwner = nullptr;
    HWND hInstance = nullptr;
    COLORREF rgbResult = 0;
    COLORREF* lpCustColors = nullptr;  // 16 custom colours, kept across calls by the caller
    DWORD Flags = 0;
    LPARAM lCustData = 0;
    LPCCHOOKPROC lpfnHook = nullptr;
    LPCWSTR lpTemplateName = nullptr;
};
using CHOOSECOLOR = CHOOSECOLORW;
using LPCHOOSECOLOR = CHOOSECOLORW*;

// Scripted answers come from the scripted user's colour queue.
BOOL ChooseColor(LPCHOOSECOLOR lpcc);
