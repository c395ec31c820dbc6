/*
 * Supplies the numbers and memory layouts that a bar and its callers must agree on. Callers send
 * TB_ or SB_ messages, describe buttons with TBBUTTON or TBBUTTONINFO, and exchange drawing
 * details through NMTBCUSTOMDRAW. Message numbers are offsets from WM_USER and have a meaning only
 * together with the receiving window's class: TB_HIDEBUTTON and SB_SETPARTS are both WM_USER + 4,
 * so a message sent to the wrong kind of bar is taken for another one.
 */
#pragma once
// Tool-bar and status-bar control numbers and structures (the common
// controls' share that the bars need).

#include "platform/win/CommCtrl.h"
#include "platform/win/WinStructs.h"

#define TOOLBARCLASSNAME L"ToolbarWindow32"
#define STATUSCLASSNAME L"msctls_statusbar32"

// button styles (fsStyle)
#define TBSTYLE_BUTTON 0x0000
#define TBSTYLE_SEP 0x0001
#define TBSTYLE_CHECK 0x0002
#define TBSTYLE_GROUP 0x0004
// Gives 0x0006: a check button that also belongs to a group, so checking one releases its
// neighbours in the group, like radio buttons.
#define TBSTYLE_CHECKGROUP (TBSTYLE_GROUP | TBSTYLE_CHECK)
#define TBSTYLE_DROPDOWN 0x0008
#define TBSTYLE_AUTOSIZE 0x0010
#define BTNS_BUTTON TBSTYLE_BUTTON
#define BTNS_SEP TBSTYLE_SEP
#define BTNS_CHECK TBSTYLE_CHECK
#define BTNS_SHOWTEXT 0x0040
// control styles (window style)
#define TBSTYLE_TOOLTIPS 0x0100
// Control styles start at 0x0100, above what the one-byte fsStyle can hold, so they belong in the
// window style and never in a TBBUTTON.
#define TBSTYLE_WRAPABLE 0x0200
#define TBSTYLE_ALTDRAG 0x0400
#define TBSTYLE_FLAT 0x0800
#define TBSTYLE_LIST 0x1000
#define TBSTYLE_TRANSPARENT 0x8000

// button states (fsState)
#define TBSTATE_CHECKED 0x01
#define TBSTATE_PRESSED 0x02
#define TBSTATE_ENABLED 0x04
#define TBSTATE_HIDDEN 0x08
#define TBSTATE_INDETERMINATE 0x10
// Marks the last button of a row; the button after it starts the next row.
#define TBSTATE_WRAP 0x20
#define TBSTATE_MARKED 0x80

#define TB_ENABLEBUTTON (WM_USER + 1)
#define TB_CHECKBUTTON (WM_USER + 2)
#define TB_PRESSBUTTON (WM_USER + 3)
#define TB_HIDEBUTTON (WM_USER + 4)
#define TB_ISBUTTONENABLED (WM_USER + 9)
#define TB_ISBUTTONCHECKED (WM_USER + 10)
#define TB_ISBUTTONHIDDEN (WM_USER + 12)
#define TB_SETSTATE (WM_USER + 17)
#define TB_GETSTATE (WM_USER + 18)
#define TB_ADDBITMAP (WM_USER + 19)
#define TB_DELETEBUTTON (WM_USER + 22)
#define TB_GETBUTTON (WM_USER + 23)
#define TB_BUTTONCOUNT (WM_USER + 24)
#define TB_COMMANDTOINDEX (WM_USER + 25)
#define TB_GETITEMRECT (WM_USER + 29)
#define TB_BUTTONSTRUCTSIZE (WM_USER + 30)
#define TB_SETBUTTONSIZE (WM_USER + 31)
#define TB_SETBITMAPSIZE (WM_USER + 32)
#define TB_AUTOSIZE (WM_USER + 33)
#define TB_GETROWS (WM_USER + 40)
#define TB_SETCMDID (WM_USER + 42)
#define TB_SETIMAGELIST (WM_USER + 48)
#define TB_GETIMAGELIST (WM_USER + 49)
#define TB_GETRECT (WM_USER + 51)
#define TB_SETSTYLE (WM_USER + 56)
#define TB_GETSTYLE (WM_USER + 57)
#define TB_GETBUTTONSIZE (WM_USER + 58)
#define TB_GETHOTITEM (WM_USER + 71)
#define TB_SETHOTITEM (WM_USER + 72)
#define TB_HITTEST (WM_USER + 69)
#define TB_GETMAXSIZE (WM_USER + 83)
#define TB_SETEXTENDEDSTYLE (WM_USER + 84)
#define TB_GETEXTENDEDSTYLE (WM_USER + 85)
// This and the five text-related numbers below are the wide-character forms of their messages,
// matching the LPWSTR text in TBBUTTONINFOW.
#define TB_INSERTBUTTON (WM_USER + 67)
#define TB_ADDBUTTONS (WM_USER + 68)
#define TB_SETBUTTONINFO (WM_USER + 64)
#define TB_GETBUTTONINFO (WM_USER + 63)
#define TB_GETBUTTONTEXT (WM_USER + 75)
#define TB_ADDSTRING (WM_USER + 77)

// These bits name the TBBUTTONINFO fields in use and are combined: text and state together give
// 0x00000006.
#define TBIF_IMAGE 0x00000001
#define TBIF_TEXT 0x00000002
#define TBIF_STATE 0x00000004
#define TBIF_STYLE 0x00000008
#define TBIF_LPARAM 0x00000010
#define TBIF_COMMAND 0x00000020
#define TBIF_SIZE 0x00000040
// Names no field; it makes the message's WPARAM a button position instead of a command id.
#define TBIF_BYINDEX 0x80000000

#define TBCDRF_NOEDGES 0x00010000
#define TBCDRF_HILITEHOTTRACK 0x00020000
#define CDIS_HOT 0x0040

// one button: image index (a separator's width), command, state, style,
// item data, text (an index into the bar's strings, or a text pointer)
struct TBBUTTON {
    int iBitmap = 0;
    int idCommand = 0;
    // The default 0 lacks TBSTATE_ENABLED, so a button that should be usable needs that bit set
    // explicitly.
    BYTE fsState = 0;
    BYTE fsStyle = 0;
    // Fills the 10 bytes before it up to 16, which puts dwData on an 8-byte boundary in a 64-bit
    // build.
    BYTE bReserved[6] = {};
    DWORD_PTR dwData = 0;
    INT_PTR iString = 0;
};
using LPTBBUTTON = TBBUTTON*;
using LPCTBBUTTON = const TBBUTTON*;

struct TBBUTTONINFOW {
    // Preset to the structure's own size, while dwMask starts at 0 and so selects no field until
    // the caller sets it.
    UINT cbSize = sizeof(TBBUTTONINFOW);
    DWORD dwMask = 0;
    int idCommand = 0;
    int iImage = 0;
    BYTE fsState = 0;
    BYTE fsStyle = 0;
    WORD cx = 0;
    DWORD_PTR lParam = 0;
    // When text is read, this is the caller's buffer and cchText its size in characters.
    LPWSTR pszText = nullptr;
    int cchText = 0;
};
using TBBUTTONINFO = TBBUTTONINFOW;
using LPTBBUTTONINFO = TBBUTTONINFOW*;

struct NMTBCUSTOMDRAW {
    // Must stay the first member: the notification's LPARAM is read as NMHDR, NMCUSTOMDRAW or this
    // structure, which works only while all start at the same address.
    NMCUSTOMDRAW nmcd{};
    HBRUSH hbrMonoDither = nullptr;
    HBRUSH hbrLines = nullptr;
    HPEN hpenLines = nullptr;
    COLORREF clrText = 0;
    COLORREF clrMark = 0;
    COLORREF clrTextHighlight = 0;
    COLORREF clrBtnFace = 0;
    COLORREF clrBtnHighlight = 0;
    COLORREF clrHighlightHotTrack = 0;
    RECT rcText = {};
    int nStringBkMode = 0;
    int nHLStringBkMode = 0;
    int iListGap = 0;
};
using LPNMTBCUSTOMDRAW = NMTBCUSTOMDRAW*;

// status bar
#define SB_SETTEXTW (WM_USER + 11)
#define SB_SETTEXT SB_SETTEXTW
#define SB_GETTEXTW (WM_USER + 13)
#define SB_GETTEXT SB_GETTEXTW
#define SB_GETTEXTLENGTHW (WM_USER + 12)
#define SB_SETPARTS (WM_USER + 4)
#define SB_GETPARTS (WM_USER + 6)
#define SB_GETRECT (WM_USER + 10)
// Drawing flags for SB_SETTEXT are combined with the part index in WPARAM and lie above its low
// byte: part 2 without borders is 0x0102.
#define SBT_NOBORDERS 0x0100
#define SBT_POPOUT 0x0200
