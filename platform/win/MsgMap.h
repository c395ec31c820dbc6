#pragma once
// Message maps: each class lists the messages, commands and notifications it
// handles, and the dispatcher walks the class's map and then its bases'.
// Entries keep the class library's macro names and handler signatures.
//
// Two channels never mix: ON_MESSAGE(n, ...) matches the message number n
// itself, ON_COMMAND(n, ...) matches WM_COMMAND with n in the low word of
// wParam, even when both use the same number.

#include "platform/win/WinStructs.h"

class CCmdTarget;
class CCmdUI;
class CDC;
class CScrollBar;
class CPoint;

using AFX_PMSG = void (CCmdTarget::*)();

// Handler signatures.
enum AfxSig : UINT_PTR {
    AfxSig_end = 0,
    AfxSig_vv,        // void ()
    AfxSig_bv,        // BOOL ()
    AfxSig_vw,        // void (UINT)         command and control ranges
    AfxSig_bw,        // BOOL (UINT)         ON_COMMAND_EX
    AfxSig_cmdui,     // void (CCmdUI*)
    AfxSig_cmduiw,    // void (CCmdUI*, UINT)
    AfxSig_lwl,       // LRESULT (WPARAM, LPARAM)
    AfxSig_vNMHDRpl,  // void (NMHDR*, LRESULT*)
    AfxSig_bNMHDRpl,  // BOOL (NMHDR*, LRESULT*)
    AfxSig_vwNMHDRpl, // void (UINT, NMHDR*, LRESULT*)
    AfxSig_is,        // int (LPCREATESTRUCT)
    AfxSig_vwii,      // void (UINT, int, int)
    AfxSig_vii,       // void (int, int)
    AfxSig_bD,        // BOOL (CDC*)
    AfxSig_vwp,       // void (UINT, CPoint)
    AfxSig_bwsp,      // BOOL (UINT, short, CPoint)
    AfxSig_vwww,      // void (UINT, UINT, UINT)
    AfxSig_vW,        // void (CWnd*)
    AfxSig_vWp,       // void (CWnd*, CPoint)
    AfxSig_vt,        // void (UINT_PTR)
    AfxSig_vwwW,      // void (UINT, UINT, CScrollBar*)
    AfxSig_hDWw,      // HBRUSH (CDC*, CWnd*, UINT)
    AfxSig_hDw,       // HBRUSH (CDC*, UINT)   reflected colour
    AfxSig_vDRAW,     // void (int, LPDRAWITEMSTRUCT)
    AfxSig_vMEASURE,  // void (int, LPMEASUREITEMSTRUCT)
    AfxSig_iCOMPARE,  // int (int, LPCOMPAREITEMSTRUCT)
    AfxSig_vDELETE,   // void (int, LPDELETEITEMSTRUCT)
    AfxSig_vMINMAX,   // void (MINMAXINFO*)
    AfxSig_vbw,       // void (BOOL, UINT)
    AfxSig_vwl,       // void (UINT, LPARAM)
    AfxSig_hv,        // HCURSOR ()
    AfxSig_bWww,      // BOOL (CWnd*, UINT, UINT)
    AfxSig_wv,        // UINT ()
    AfxSig_lp,        // LRESULT (CPoint)
    AfxSig_vwWb,      // void (UINT, CWnd*, BOOL)
    AfxSig_bb,        // BOOL (BOOL)
    AfxSig_vb,        // void (BOOL)
    AfxSig_iWww,      // int (CWnd*, UINT, UINT)
    AfxSig_vPOS,      // void (WINDOWPOS*)
    AfxSig_vp,        // void (CPoint)  unused by the map macros, kept for extensions
};

// Command codes inside the WM_COMMAND channel.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI (static_cast<UINT>(-1))
// nMessage of an ON_REGISTERED_MESSAGE entry; nSig holds the address of the
// variable with the registered number.
#define KV_REGISTERED_MESSAGE_MARK 0xC000u

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    UINT_PTR nSig;
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

#define afx_msg

#define DECLARE_MESSAGE_MAP()                          \
protected:                                             \
    static const AFX_MSGMAP* GetThisMessageMap();      \
    const AFX_MSGMAP* GetMessageMap() const override;  \
                                                       \
private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                               \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                          \
    {                                                                        \
        using ThisClass = theClass;                                          \
        using TheBaseClass = baseClass;                                      \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                     \
    {0, 0, 0, 0, AfxSig_end, nullptr}};                                       \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                       \
    }

// A handler pointer of the given signature, checked by the compiler against
// the class's member, then stored in the common form.
#define KV_MSG_FN(sig, fn) reinterpret_cast<AFX_PMSG>(static_cast<sig>(fn))

// ---- commands, controls, notifications ----
#define ON_COMMAND(id, fn) \
    {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_vv, KV_MSG_FN(void (CCmdTarget::*)(), &ThisClass::fn)},
#define ON_COMMAND_EX(id, fn) \
    {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_bw, KV_MSG_FN(BOOL (CCmdTarget::*)(UINT), &ThisClass::fn)},
#define ON_COMMAND_RANGE(id, idLast, fn) \
    {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(idLast), AfxSig_vw, KV_MSG_FN(void (CCmdTarget::*)(UINT), &ThisClass::fn)},
#define ON_UPDATE_COMMAND_UI(id, fn) \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_cmdui, KV_MSG_FN(void (CCmdTarget::*)(CCmdUI*), &ThisClass::fn)},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, fn) \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(id), static_cast<UINT>(idLast), AfxSig_cmduiw, KV_MSG_FN(void (CCmdTarget::*)(CCmdUI*, UINT), &ThisClass::fn)},
#define ON_CONTROL(code, id, fn) \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_vv, KV_MSG_FN(void (CCmdTarget::*)(), &ThisClass::fn)},
#define ON_CONTROL_RANGE(code, id, idLast, fn) \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(idLast), AfxSig_vw, KV_MSG_FN(void (CCmdTarget::*)(UINT), &ThisClass::fn)},
#define ON_NOTIFY(code, id, fn) \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_vNMHDRpl, KV_MSG_FN(void (CCmdTarget::*)(NMHDR*, LRESULT*), &ThisClass::fn)},
#define ON_NOTIFY_RANGE(code, id, idLast, fn) \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(idLast), AfxSig_vwNMHDRpl, KV_MSG_FN(void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), &ThisClass::fn)},
#define ON_NOTIFY_EX(code, id, fn) \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_bNMHDRpl, KV_MSG_FN(BOOL (CCmdTarget::*)(NMHDR*, LRESULT*), &ThisClass::fn)},
#define ON_MESSAGE(message, fn) \
    {static_cast<UINT>(message), 0, 0, 0, AfxSig_lwl, KV_MSG_FN(LRESULT (CCmdTarget::*)(WPARAM, LPARAM), &ThisClass::fn)},
#define ON_REGISTERED_MESSAGE(nMessageVariable, fn) \
    {KV_REGISTERED_MESSAGE_MARK, 0, 0, 0, reinterpret_cast<UINT_PTR>(&nMessageVariable), KV_MSG_FN(LRESULT (CCmdTarget::*)(WPARAM, LPARAM), &ThisClass::fn)},

// Reflected to the control that sent them.
#define ON_CONTROL_REFLECT(code, fn) \
    {WM_COMMAND + WM_REFLECT_BASE, static_cast<UINT>(code), 0, 0, AfxSig_vv, KV_MSG_FN(void (CCmdTarget::*)(), &ThisClass::fn)},
#define ON_CONTROL_REFLECT_EX(code, fn) \
    {WM_COMMAND + WM_REFLECT_BASE, static_cast<UINT>(code), 0, 0, AfxSig_bv, KV_MSG_FN(BOOL (CCmdTarget::*)(), &ThisClass::fn)},
#define ON_NOTIFY_REFLECT(code, fn) \
    {WM_NOTIFY + WM_REFLECT_BASE, static_cast<UINT>(code), 0, 0, AfxSig_vNMHDRpl, KV_MSG_FN(void (CCmdTarget::*)(NMHDR*, LRESULT*), &ThisClass::fn)},
#define ON_NOTIFY_REFLECT_EX(code, fn) \
    {WM_NOTIFY + WM_REFLECT_BASE, static_cast<UINT>(code), 0, 0, AfxSig_bNMHDRpl, KV_MSG_FN(BOOL (CCmdTarget::*)(NMHDR*, LRESULT*), &ThisClass::fn)},
#define ON_WM_CTLCOLOR_REFLECT() \
    {WM_CTLCOLORSTATIC + WM_REFLECT_BASE, 0, 0, 0, AfxSig_hDw, KV_MSG_FN(HBRUSH (CCmdTarget::*)(CDC*, UINT), &ThisClass::CtlColor)},

// Button, edit, combo and list notifications.
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_BN_SETFOCUS(id, fn) ON_CONTROL(BN_SETFOCUS, id, fn)
#define ON_BN_KILLFOCUS(id, fn) ON_CONTROL(BN_KILLFOCUS, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_MAXTEXT(id, fn) ON_CONTROL(EN_MAXTEXT, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_DBLCLK(id, fn) ON_CONTROL(CBN_DBLCLK, id, fn)
#define ON_CBN_SETFOCUS(id, fn) ON_CONTROL(CBN_SETFOCUS, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_EDITUPDATE(id, fn) ON_CONTROL(CBN_EDITUPDATE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_CBN_SELENDCANCEL(id, fn) ON_CONTROL(CBN_SELENDCANCEL, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_LBN_SETFOCUS(id, fn) ON_CONTROL(LBN_SETFOCUS, id, fn)
#define ON_LBN_KILLFOCUS(id, fn) ON_CONTROL(LBN_KILLFOCUS, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
#define ON_STN_DBLCLK(id, fn) ON_CONTROL(STN_DBLCLK, id, fn)

// ---- window messages by their handler names ----
#define KV_ON_WM(msg, sig, type, fn) {static_cast<UINT>(msg), 0, 0, 0, sig, KV_MSG_FN(type, &ThisClass::fn)},
#define ON_WM_CREATE() KV_ON_WM(WM_CREATE, AfxSig_is, int (CCmdTarget::*)(LPCREATESTRUCT), OnCreate)
#define ON_WM_DESTROY() KV_ON_WM(WM_DESTROY, AfxSig_vv, void (CCmdTarget::*)(), OnDestroy)
#define ON_WM_NCDESTROY() KV_ON_WM(WM_NCDESTROY, AfxSig_vv, void (CCmdTarget::*)(), OnNcDestroy)
#define ON_WM_CLOSE() KV_ON_WM(WM_CLOSE, AfxSig_vv, void (CCmdTarget::*)(), OnClose)
#define ON_WM_PAINT() KV_ON_WM(WM_PAINT, AfxSig_vv, void (CCmdTarget::*)(), OnPaint)
#define ON_WM_NCPAINT() KV_ON_WM(WM_NCPAINT, AfxSig_vv, void (CCmdTarget::*)(), OnNcPaint)
#define ON_WM_ERASEBKGND() KV_ON_WM(WM_ERASEBKGND, AfxSig_bD, BOOL (CCmdTarget::*)(CDC*), OnEraseBkgnd)
#define ON_WM_SIZE() KV_ON_WM(WM_SIZE, AfxSig_vwii, void (CCmdTarget::*)(UINT, int, int), OnSize)
#define ON_WM_MOVE() KV_ON_WM(WM_MOVE, AfxSig_vii, void (CCmdTarget::*)(int, int), OnMove)
#define ON_WM_SHOWWINDOW() KV_ON_WM(WM_SHOWWINDOW, AfxSig_vbw, void (CCmdTarget::*)(BOOL, UINT), OnShowWindow)
#define ON_WM_GETMINMAXINFO() KV_ON_WM(WM_GETMINMAXINFO, AfxSig_vMINMAX, void (CCmdTarget::*)(MINMAXINFO*), OnGetMinMaxInfo)
#define ON_WM_SYSCOMMAND() KV_ON_WM(WM_SYSCOMMAND, AfxSig_vwl, void (CCmdTarget::*)(UINT, LPARAM), OnSysCommand)
#define ON_WM_QUERYDRAGICON() KV_ON_WM(WM_QUERYDRAGICON, AfxSig_hv, HCURSOR (CCmdTarget::*)(), OnQueryDragIcon)
#define ON_WM_TIMER() KV_ON_WM(WM_TIMER, AfxSig_vt, void (CCmdTarget::*)(UINT_PTR), OnTimer)
#define ON_WM_SETFOCUS() KV_ON_WM(WM_SETFOCUS, AfxSig_vW, void (CCmdTarget::*)(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS() KV_ON_WM(WM_KILLFOCUS, AfxSig_vW, void (CCmdTarget::*)(CWnd*), OnKillFocus)
#define ON_WM_CAPTURECHANGED() KV_ON_WM(WM_CAPTURECHANGED, AfxSig_vW, void (CCmdTarget::*)(CWnd*), OnCaptureChanged)
#define ON_WM_CONTEXTMENU() KV_ON_WM(WM_CONTEXTMENU, AfxSig_vWp, void (CCmdTarget::*)(CWnd*, CPoint), OnContextMenu)
#define ON_WM_MOUSEMOVE() KV_ON_WM(WM_MOUSEMOVE, AfxSig_vwp, void (CCmdTarget::*)(UINT, CPoint), OnMouseMove)
#define ON_WM_LBUTTONDOWN() KV_ON_WM(WM_LBUTTONDOWN, AfxSig_vwp, void (CCmdTarget::*)(UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP() KV_ON_WM(WM_LBUTTONUP, AfxSig_vwp, void (CCmdTarget::*)(UINT, CPoint), OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() KV_ON_WM(WM_LBUTTONDBLCLK, AfxSig_vwp, void (CCmdTarget::*)(UINT, CPoint), OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() KV_ON_WM(WM_RBUTTONDOWN, AfxSig_vwp, void (CCmdTarget::*)(UINT, CPoint), OnRButtonDown)
#define ON_WM_RBUTTONUP() KV_ON_WM(WM_RBUTTONUP, AfxSig_vwp, void (CCmdTarget::*)(UINT, CPoint), OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() KV_ON_WM(WM_RBUTTONDBLCLK, AfxSig_vwp, void (CCmdTarget::*)(UINT, CPoint), OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() KV_ON_WM(WM_MBUTTONDOWN, AfxSig_vwp, void (CCmdTarget::*)(UINT, CPoint), OnMButtonDown)
#define ON_WM_MBUTTONUP() KV_ON_WM(WM_MBUTTONUP, AfxSig_vwp, void (CCmdTarget::*)(UINT, CPoint), OnMButtonUp)
#define ON_WM_MOUSEHOVER() KV_ON_WM(WM_MOUSEHOVER, AfxSig_vwp, void (CCmdTarget::*)(UINT, CPoint), OnMouseHover)
#define ON_WM_MOUSELEAVE() KV_ON_WM(WM_MOUSELEAVE, AfxSig_vv, void (CCmdTarget::*)(), OnMouseLeave)
#define ON_WM_MOUSEWHEEL() KV_ON_WM(WM_MOUSEWHEEL, AfxSig_bwsp, BOOL (CCmdTarget::*)(UINT, short, CPoint), OnMouseWheel)
#define ON_WM_KEYDOWN() KV_ON_WM(WM_KEYDOWN, AfxSig_vwww, void (CCmdTarget::*)(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP() KV_ON_WM(WM_KEYUP, AfxSig_vwww, void (CCmdTarget::*)(UINT, UINT, UINT), OnKeyUp)
#define ON_WM_CHAR() KV_ON_WM(WM_CHAR, AfxSig_vwww, void (CCmdTarget::*)(UINT, UINT, UINT), OnChar)
#define ON_WM_SYSKEYDOWN() KV_ON_WM(WM_SYSKEYDOWN, AfxSig_vwww, void (CCmdTarget::*)(UINT, UINT, UINT), OnSysKeyDown)
#define ON_WM_SYSKEYUP() KV_ON_WM(WM_SYSKEYUP, AfxSig_vwww, void (CCmdTarget::*)(UINT, UINT, UINT), OnSysKeyUp)
#define ON_WM_SYSCHAR() KV_ON_WM(WM_SYSCHAR, AfxSig_vwww, void (CCmdTarget::*)(UINT, UINT, UINT), OnSysChar)
#define ON_WM_GETDLGCODE() KV_ON_WM(WM_GETDLGCODE, AfxSig_wv, UINT (CCmdTarget::*)(), OnGetDlgCode)
#define ON_WM_HSCROLL() KV_ON_WM(WM_HSCROLL, AfxSig_vwwW, void (CCmdTarget::*)(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_VSCROLL() KV_ON_WM(WM_VSCROLL, AfxSig_vwwW, void (CCmdTarget::*)(UINT, UINT, CScrollBar*), OnVScroll)
#define ON_WM_CTLCOLOR() KV_ON_WM(WM_CTLCOLORSTATIC, AfxSig_hDWw, HBRUSH (CCmdTarget::*)(CDC*, CWnd*, UINT), OnCtlColor)
#define ON_WM_DRAWITEM() KV_ON_WM(WM_DRAWITEM, AfxSig_vDRAW, void (CCmdTarget::*)(int, LPDRAWITEMSTRUCT), OnDrawItem)
#define ON_WM_MEASUREITEM() KV_ON_WM(WM_MEASUREITEM, AfxSig_vMEASURE, void (CCmdTarget::*)(int, LPMEASUREITEMSTRUCT), OnMeasureItem)
#define ON_WM_COMPAREITEM() KV_ON_WM(WM_COMPAREITEM, AfxSig_iCOMPARE, int (CCmdTarget::*)(int, LPCOMPAREITEMSTRUCT), OnCompareItem)
#define ON_WM_DELETEITEM() KV_ON_WM(WM_DELETEITEM, AfxSig_vDELETE, void (CCmdTarget::*)(int, LPDELETEITEMSTRUCT), OnDeleteItem)
#define ON_WM_SETCURSOR() KV_ON_WM(WM_SETCURSOR, AfxSig_bWww, BOOL (CCmdTarget::*)(CWnd*, UINT, UINT), OnSetCursor)
#define ON_WM_NCHITTEST() KV_ON_WM(WM_NCHITTEST, AfxSig_lp, LRESULT (CCmdTarget::*)(CPoint), OnNcHitTest)
#define ON_WM_ACTIVATE() KV_ON_WM(WM_ACTIVATE, AfxSig_vwWb, void (CCmdTarget::*)(UINT, CWnd*, BOOL), OnActivate)
#define ON_WM_NCACTIVATE() KV_ON_WM(WM_NCACTIVATE, AfxSig_bb, BOOL (CCmdTarget::*)(BOOL), OnNcActivate)
#define ON_WM_ENABLE() KV_ON_WM(WM_ENABLE, AfxSig_vb, void (CCmdTarget::*)(BOOL), OnEnable)
#define ON_WM_MOUSEACTIVATE() KV_ON_WM(WM_MOUSEACTIVATE, AfxSig_iWww, int (CCmdTarget::*)(CWnd*, UINT, UINT), OnMouseActivate)
#define ON_WM_WINDOWPOSCHANGED() KV_ON_WM(WM_WINDOWPOSCHANGED, AfxSig_vPOS, void (CCmdTarget::*)(WINDOWPOS*), OnWindowPosChanged)
#define ON_WM_WINDOWPOSCHANGING() KV_ON_WM(WM_WINDOWPOSCHANGING, AfxSig_vPOS, void (CCmdTarget::*)(WINDOWPOS*), OnWindowPosChanging)
#define ON_WM_CANCELMODE() KV_ON_WM(WM_CANCELMODE, AfxSig_vv, void (CCmdTarget::*)(), OnCancelMode)
#define ON_WM_SYSCOLORCHANGE() KV_ON_WM(WM_SYSCOLORCHANGE, AfxSig_vv, void (CCmdTarget::*)(), OnSysColorChange)
#define ON_WM_CHILDACTIVATE() KV_ON_WM(WM_CHILDACTIVATE, AfxSig_vv, void (CCmdTarget::*)(), OnChildActivate)
