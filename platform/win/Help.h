#pragma once
// Help calls. A help file "<folder>\Help\<name>.chm" is installed here as
// HTML pages in the folder "<folder>\Help\<name>\": the page of a context
// number n is "<n>.htm" or "<n>.html", the contents, index and search all
// open "index.htm(l)", and HH_DISPLAY_TOPIC takes a page name (or none for
// the contents). Pages open in the desktop's browser; with no display the
// page is written to standard error instead. The help file counts as there
// when its page folder or the file itself exists.

#include "platform/core/String.h"
#include "platform/win/WinStructs.h"

#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_CONTEXTPOPUP 0x0008
#define HELP_FINDER 0x000B
#define HELP_PARTIALKEY 0x0105

#define HH_DISPLAY_TOPIC 0x0000
#define HH_DISPLAY_TOC 0x0001
#define HH_DISPLAY_INDEX 0x0002
#define HH_DISPLAY_SEARCH 0x0003
#define HH_HELP_CONTEXT 0x000F
#define HH_CLOSE_ALL 0x0012

// The page a help call shows; empty when the file or the page is missing.
CString KvHelpPage(LPCWSTR helpFile, UINT command, DWORD_PTR data);
BOOL KvHelpFileExists(LPCWSTR helpFile);
// The last page a help call opened (tests read it back); empty at first.
CString KvLastHelpPage();

// Shows the page; null when the file or the page is missing (nothing is
// shown then: the caller says so), the desktop window otherwise.
HWND HtmlHelp(HWND hwndCaller, LPCWSTR pszFile, UINT uCommand, DWORD_PTR dwData);
// The Windows help call onto the HTML pages (HELP_CONTEXT to a context
// page, HELP_CONTENTS, HELP_FINDER and HELP_PARTIALKEY to the contents).
// A missing file or page is said in a message box, and FALSE is answered.
BOOL WinHelp(HWND hWndMain, LPCWSTR lpszHelp, UINT uCommand, ULONG_PTR dwData);
