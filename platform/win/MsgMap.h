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
class CMenu;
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
    AfxSig_vp,        // void (CPoint)
    AfxSig_vbWW,      // void (BOOL, CWnd*, CWnd*)  WM_MDIACTIVATE
    AfxSig_vMwb,      // void (CMenu*, UINT, BOOL)  WM_INITMENUPOPUP
};

// Command codes inside the WM_COMMAND channel.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI (static_cast<UINT>(-1))
// nMessage of an ON_REGISTERED_MESSAGE entry; nSig holds the address of the
// variable with the registered number.
#define KV_REGISTERED_MESSAGE_MARK 0xC000u

// The handler of an entry, stored under its own signature so that no
// function cast is ever needed; nSig says which member is set.
union AFX_MSGMAP_FN {
    AFX_PMSG pfn;  // the member of the end entry
    BOOL (CCmdTarget::*pfn_bv)();
    void (CCmdTarget::*pfn_vw)(UINT);
    BOOL (CCmdTarget::*pfn_bw)(UINT);
    void (CCmdTarget::*pfn_cmdui)(CCmdUI*);
    void (CCmdTarget::*pfn_cmduiw)(CCmdUI*, UINT);
    LRESULT (CCmdTarget::*pfn_lwl)(WPARAM, LPARAM);
    void (CCmdTarget::*pfn_vNMHDRpl)(NMHDR*, LRESULT*);
    BOOL (CCmdTarget::*pfn_bNMHDRpl)(NMHDR*, LRESULT*);
    void (CCmdTarget::*pfn_vwNMHDRpl)(UINT, NMHDR*, LRESULT*);
    int (CCmdTarget::*pfn_is)(LPCREATESTRUCT);
    void (CCmdTarget::*pfn_vwii)(UINT, int, int);
    void (CCmdTarget::*pfn_vii)(int, int);
    BOOL (CCmdTarget::*pfn_bD)(CDC*);
    void (CCmdTarget::*pfn_vwp)(UINT, CPoint);
    BOOL (CCmdTarget::*pfn_bwsp)(UINT, short, CPoint);
    void (CCmdTarget::*pfn_vwww)(UINT, UINT, UINT);
    void (CCmdTarget::*pfn_vW)(CWnd*);
    void (CCmdTarget::*pfn_vWp)(CWnd*, CPoint);
    void (CCmdTarget::*pfn_vt)(UINT_PTR);
    void (CCmdTarget::*pfn_vwwW)(UINT, UINT, CScrollBar*);
    HBRUSH (CCmdTarget::*pfn_hDWw)(CDC*, CWnd*, UINT);
    HBRUSH (CCmdTarget::*pfn_hDw)(CDC*, UINT);
    void (CCmdTarget::*pfn_vDRAW)(int, LPDRAWITEMSTRUCT);
    void (CCmdTarget::*pfn_vMEASURE)(int, LPMEASUREITEMSTRUCT);
    int (CCmdTarget::*pfn_iCOMPARE)(int, LPCOMPAREITEMSTRUCT);
    void (CCmdTarget::*pfn_vDELETE)(int, LPDELETEITEMSTRUCT);
    void (CCmdTarget::*pfn_vMINMAX)(MINMAXINFO*);
    void (CCmdTarget::*pfn_vbw)(BOOL, UINT);
    void (CCmdTarget::*pfn_vwl)(UINT, LPARAM);
    HCURSOR (CCmdTarget::*pfn_hv)();
    BOOL (CCmdTarget::*pfn_bWww)(CWnd*, UINT, UINT);
    UINT (CCmdTarget::*pfn_wv)();
    LRESULT (CCmdTarget::*pfn_lp)(CPoint);
    void (CCmdTarget::*pfn_vwWb)(UINT, CWnd*, BOOL);
    BOOL (CCmdTarget::*pfn_bb)(BOOL);
    void (CCmdTarget::*pfn_vb)(BOOL);
    int (CCmdTarget::*pfn_iWww)(CWnd*, UINT, UINT);
    void (CCmdTarget::*pfn_vPOS)(WINDOWPOS*);
    void (CCmdTarget::*pfn_vp)(CPoint);
    void (CCmdTarget::*pfn_vbWW)(BOOL, CWnd*, CWnd*);
    void (CCmdTarget::*pfn_vMwb)(CMenu*, UINT, BOOL);
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    UINT_PTR nSig;
    AFX_MSGMAP_FN fn;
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
    {0, 0, 0, 0, AfxSig_end, {nullptr}}};                                       \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                       \
    }

// A handler of the given signature: the compiler checks the class's member
// against it and stores it in the union member of that signature.
#define KV_MSG_FN(sig, fn) {.pfn_##sig = static_cast<decltype(AFX_MSGMAP_FN::pfn_##sig)>(&ThisClass::fn)}
#define KV_MSG_FN_vv(fn) {.pfn = static_cast<AFX_PMSG>(&ThisClass::fn)}

// ---- commands, controls, notifications ----
#define ON_COMMAND(id, fn) \
    {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_vv, KV_MSG_FN_vv(fn)},
#define ON_COMMAND_EX(id, fn) \
    {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_bw, KV_MSG_FN(bw, fn)},
#define ON_COMMAND_RANGE(id, idLast, fn) \
    {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(idLast), AfxSig_vw, KV_MSG_FN(vw, fn)},
#define ON_UPDATE_COMMAND_UI(id, fn) \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_cmdui, KV_MSG_FN(cmdui, fn)},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, fn) \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(id), static_cast<UINT>(idLast), AfxSig_cmduiw, KV_MSG_FN(cmduiw, fn)},
#define ON_CONTROL(code, id, fn) \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_vv, KV_MSG_FN_vv(fn)},
#define ON_CONTROL_RANGE(code, id, idLast, fn) \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(idLast), AfxSig_vw, KV_MSG_FN(vw, fn)},
#define ON_NOTIFY(code, id, fn) \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_vNMHDRpl, KV_MSG_FN(vNMHDRpl, fn)},
#define ON_NOTIFY_RANGE(code, id, idLast, fn) \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(idLast), AfxSig_vwNMHDRpl, KV_MSG_FN(vwNMHDRpl, fn)},
#define ON_NOTIFY_EX(code, id, fn) \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_bNMHDRpl, KV_MSG_FN(bNMHDRpl, fn)},
#define ON_MESSAGE(message, fn) \
    {static_cast<UINT>(message), 0, 0, 0, AfxSig_lwl, KV_MSG_FN(lwl, fn)},
#define ON_REGISTERED_MESSAGE(nMessageVariable, fn) \
    {KV_REGISTERED_MESSAGE_MARK, 0, 0, 0, reinterpret_cast<UINT_PTR>(&nMessageVariable), KV_MSG_FN(lwl, fn)},

// Reflected to the control that sent them.
#define ON_CONTROL_REFLECT(code, fn) \
    {WM_COMMAND + WM_REFLECT_BASE, static_cast<UINT>(code), 0, 0, AfxSig_vv, KV_MSG_FN_vv(fn)},
#define ON_CONTROL_REFLECT_EX(code, fn) \
    {WM_COMMAND + WM_REFLECT_BASE, static_cast<UINT>(code), 0, 0, AfxSig_bv, KV_MSG_FN(bv, fn)},
#define ON_NOTIFY_REFLECT(code, fn) \
    {WM_NOTIFY + WM_REFLECT_BASE, static_cast<UINT>(code), 0, 0, AfxSig_vNMHDRpl, KV_MSG_FN(vNMHDRpl, fn)},
#define ON_NOTIFY_REFLECT_EX(code, fn) \
    {WM_NOTIFY + WM_REFLECT_BASE, static_cast<UINT>(code), 0, 0, AfxSig_bNMHDRpl, KV_MSG_FN(bNMHDRpl, fn)},
#define ON_WM_CTLCOLOR_REFLECT() \
    {WM_CTLCOLORSTATIC + WM_REFLECT_BASE, 0, 0, 0, AfxSig_hDw, KV_MSG_FN(hDw, CtlColor)},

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
#define KV_ON_WM(msg, sig, fn) {static_cast<UINT>(msg), 0, 0, 0, AfxSig_##sig, KV_MSG_FN(sig, fn)},
#define KV_ON_WM_vv(msg, fn) {static_cast<UINT>(msg), 0, 0, 0, AfxSig_vv, KV_MSG_FN_vv(fn)},
#define ON_WM_CREATE() KV_ON_WM(WM_CREATE, is, OnCreate)
#define ON_WM_DESTROY() KV_ON_WM_vv(WM_DESTROY, OnDestroy)
#define ON_WM_NCDESTROY() KV_ON_WM_vv(WM_NCDESTROY, OnNcDestroy)
#define ON_WM_CLOSE() KV_ON_WM_vv(WM_CLOSE, OnClose)
#define ON_WM_PAINT() KV_ON_WM_vv(WM_PAINT, OnPaint)
#define ON_WM_NCPAINT() KV_ON_WM_vv(WM_NCPAINT, OnNcPaint)
#define ON_WM_ERASEBKGND() KV_ON_WM(WM_ERASEBKGND, bD, OnEraseBkgnd)
#define ON_WM_SIZE() KV_ON_WM(WM_SIZE, vwii, OnSize)
#define ON_WM_MOVE() KV_ON_WM(WM_MOVE, vii, OnMove)
#define ON_WM_SHOWWINDOW() KV_ON_WM(WM_SHOWWINDOW, vbw, OnShowWindow)
#define ON_WM_GETMINMAXINFO() KV_ON_WM(WM_GETMINMAXINFO, vMINMAX, OnGetMinMaxInfo)
#define ON_WM_SYSCOMMAND() KV_ON_WM(WM_SYSCOMMAND, vwl, OnSysCommand)
#define ON_WM_QUERYDRAGICON() KV_ON_WM(WM_QUERYDRAGICON, hv, OnQueryDragIcon)
#define ON_WM_TIMER() KV_ON_WM(WM_TIMER, vt, OnTimer)
#define ON_WM_SETFOCUS() KV_ON_WM(WM_SETFOCUS, vW, OnSetFocus)
#define ON_WM_KILLFOCUS() KV_ON_WM(WM_KILLFOCUS, vW, OnKillFocus)
#define ON_WM_CAPTURECHANGED() KV_ON_WM(WM_CAPTURECHANGED, vW, OnCaptureChanged)
#define ON_WM_CONTEXTMENU() KV_ON_WM(WM_CONTEXTMENU, vWp, OnContextMenu)
#define ON_WM_MOUSEMOVE() KV_ON_WM(WM_MOUSEMOVE, vwp, OnMouseMove)
#define ON_WM_LBUTTONDOWN() KV_ON_WM(WM_LBUTTONDOWN, vwp, OnLButtonDown)
#define ON_WM_LBUTTONUP() KV_ON_WM(WM_LBUTTONUP, vwp, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() KV_ON_WM(WM_LBUTTONDBLCLK, vwp, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() KV_ON_WM(WM_RBUTTONDOWN, vwp, OnRButtonDown)
#define ON_WM_RBUTTONUP() KV_ON_WM(WM_RBUTTONUP, vwp, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() KV_ON_WM(WM_RBUTTONDBLCLK, vwp, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() KV_ON_WM(WM_MBUTTONDOWN, vwp, OnMButtonDown)
#define ON_WM_MBUTTONUP() KV_ON_WM(WM_MBUTTONUP, vwp, OnMButtonUp)
#define ON_WM_MOUSEHOVER() KV_ON_WM(WM_MOUSEHOVER, vwp, OnMouseHover)
#define ON_WM_MOUSELEAVE() KV_ON_WM_vv(WM_MOUSELEAVE, OnMouseLeave)
#define ON_WM_MOUSEWHEEL() KV_ON_WM(WM_MOUSEWHEEL, bwsp, OnMouseWheel)
#define ON_WM_KEYDOWN() KV_ON_WM(WM_KEYDOWN, vwww, OnKeyDown)
#define ON_WM_KEYUP() KV_ON_WM(WM_KEYUP, vwww, OnKeyUp)
#define ON_WM_CHAR() KV_ON_WM(WM_CHAR, vwww, OnChar)
#define ON_WM_SYSKEYDOWN() KV_ON_WM(WM_SYSKEYDOWN, vwww, OnSysKeyDown)
#define ON_WM_SYSKEYUP() KV_ON_WM(WM_SYSKEYUP, vwww, OnSysKeyUp)
#define ON_WM_SYSCHAR() KV_ON_WM(WM_SYSCHAR, vwww, OnSysChar)
#define ON_WM_GETDLGCODE() KV_ON_WM(WM_GETDLGCODE, wv, OnGetDlgCode)
#define ON_WM_HSCROLL() KV_ON_WM(WM_HSCROLL, vwwW, OnHScroll)
#define ON_WM_VSCROLL() KV_ON_WM(WM_VSCROLL, vwwW, OnVScroll)
#define ON_WM_CTLCOLOR() KV_ON_WM(WM_CTLCOLORSTATIC, hDWw, OnCtlColor)
#define ON_WM_DRAWITEM() KV_ON_WM(WM_DRAWITEM, vDRAW, OnDrawItem)
#define ON_WM_MEASUREITEM() KV_ON_WM(WM_MEASUREITEM, vMEASURE, OnMeasureItem)
#define ON_WM_COMPAREITEM() KV_ON_WM(WM_COMPAREITEM, iCOMPARE, OnCompareItem)
#define ON_WM_DELETEITEM() KV_ON_WM(WM_DELETEITEM, vDELETE, OnDeleteItem)
#define ON_WM_SETCURSOR() KV_ON_WM(WM_SETCURSOR, bWww, OnSetCursor)
#define ON_WM_NCHITTEST() KV_ON_WM(WM_NCHITTEST, lp, OnNcHitTest)
#define ON_WM_ACTIVATE() KV_ON_WM(WM_ACTIVATE, vwWb, OnActivate)
#define ON_WM_NCACTIVATE() KV_ON_WM(WM_NCACTIVATE, bb, OnNcActivate)
#define ON_WM_ENABLE() KV_ON_WM(WM_ENABLE, vb, OnEnable)
#define ON_WM_MOUSEACTIVATE() KV_ON_WM(WM_MOUSEACTIVATE, iWww, OnMouseActivate)
#define ON_WM_WINDOWPOSCHANGED() KV_ON_WM(WM_WINDOWPOSCHANGED, vPOS, OnWindowPosChanged)
#define ON_WM_WINDOWPOSCHANGING() KV_ON_WM(WM_WINDOWPOSCHANGING, vPOS, OnWindowPosChanging)
#define ON_WM_CANCELMODE() KV_ON_WM_vv(WM_CANCELMODE, OnCancelMode)
#define ON_WM_SYSCOLORCHANGE() KV_ON_WM_vv(WM_SYSCOLORCHANGE, OnSysColorChange)
#define ON_WM_CHILDACTIVATE() KV_ON_WM_vv(WM_CHILDACTIVATE, OnChildActivate)
#define ON_WM_NCLBUTTONDOWN() KV_ON_WM(WM_NCLBUTTONDOWN, vwp, OnNcLButtonDown)
#define ON_WM_MDIACTIVATE() KV_ON_WM(WM_MDIACTIVATE, vbWW, OnMDIActivate)
#define ON_WM_INITMENUPOPUP() KV_ON_WM(WM_INITMENUPOPUP, vMwb, OnInitMenuPopup)
