#pragma once
// The window API by handle: creation, messages and queues, relations,
// geometry, input state, timers, cursors and system metrics. The class
// library's objects (CWnd and its kin) are built on these calls.
//
// Windows belong to the thread that runs the toolkit (the UI thread).
// PostMessage may be called from any thread; SendMessage from another thread
// waits until the UI thread has handled the message. Messages never come
// from another process.

#include "platform/core/String.h"
#include "platform/win/WinStructs.h"

// Creates the toolkit application once (the one place that does); a program
// calls it first thing, and the window calls create it when needed.
BOOL AfxWinInit();
// TRUE when windows can be shown on a real display (not the offscreen or
// minimal platform of tests and unattended runs).
BOOL KvHasDisplay();
// Who answers what waits for a person (message boxes, modal dialogs, common
// dialogs, drags, the desktop's help opener). By default someone does when
// there is a display; tests and batch runs say explicitly that nobody does.
enum class KvAttendance { FollowDisplay, Unattended, Attended };
// Sets who answers; returns the previous setting.
KvAttendance KvSetAttendance(KvAttendance attendance);
KvAttendance KvGetAttendance();
// TRUE when nobody will answer: such a wait takes its default at once and
// says so on standard error instead of blocking.
BOOL KvIsUnattended();

// ---- window classes ----
WORD RegisterClass(const WNDCLASS* lpWndClass);
BOOL UnregisterClass(LPCWSTR lpClassName, HINSTANCE hInstance);
BOOL GetClassInfo(HINSTANCE hInstance, LPCWSTR lpClassName, WNDCLASS* lpWndClass);
BOOL AfxRegisterClass(WNDCLASS* lpWndClass);
// A class name for the style, cursor, background and icon; the same name for
// the same values.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                            HICON hIcon = nullptr);

// ---- creation ----
HWND CreateWindowEx(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                    LPVOID lpParam);
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);

// ---- messages ----
LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int nExitCode);
LRESULT CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Takes a queued message (posted messages, timers, input caught while a
// pump peeks, and WM_PAINT for windows with an invalid area) between the
// filter numbers (0, 0 = all). Lets the toolkit deliver its events first.
BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
// Waits for a message; FALSE on WM_QUIT.
BOOL GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
BOOL TranslateMessage(const MSG* lpMsg);
LRESULT DispatchMessage(const MSG* lpMsg);
BOOL IsDialogMessage(HWND hDlg, LPMSG lpMsg);
// Ctrl+F4, Ctrl+F6 and Ctrl+Tab (Shift: backwards) for the active child of an MDI client.
BOOL TranslateMDISysAccel(HWND hWndClient, LPMSG lpMsg);
DWORD GetQueueStatus(UINT flags);
// The class library's pump step: PreTranslateMessage of the window and its
// parents, then translate and dispatch. FALSE when WM_QUIT was taken.
BOOL AfxPumpMessage();
// Runs the toolkit's pending events and the queued messages until none is
// left (a test's "let the program catch up").
void KvPumpPendingMessages();
// Walks PreTranslateMessage from the message's window up to its top-level
// window; TRUE when one of them took the message.
BOOL AfxPreTranslateMessage(MSG* pMsg);
UINT RegisterWindowMessage(LPCWSTR lpString);
DWORD GetMessagePos();
LONG GetMessageTime();

// ---- relations ----
HWND GetParent(HWND hWnd);
HWND SetParent(HWND hWndChild, HWND hWndNewParent);
HWND GetWindow(HWND hWnd, UINT uCmd);
HWND GetAncestor(HWND hWnd, UINT gaFlags);
HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
int GetDlgCtrlID(HWND hWnd);
HWND GetDesktopWindow();
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND hWnd);
HWND GetActiveWindow();
HWND WindowFromPoint(POINT pt);
HWND ChildWindowFromPoint(HWND hWndParent, POINT pt);
BOOL IsChild(HWND hWndParent, HWND hWnd);
int GetClassName(HWND hWnd, LPWSTR lpClassName, int nMaxCount);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam);
BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam);
HWND FindWindow(LPCWSTR lpClassName, LPCWSTR lpWindowName);
HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious);

// ---- state, style and text ----
BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL IsWindowVisible(HWND hWnd);
BOOL IsWindowEnabled(HWND hWnd);
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsIconic(HWND hWnd);
BOOL IsZoomed(HWND hWnd);
LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex);
LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
#define GetWindowLong GetWindowLongPtr
#define SetWindowLong SetWindowLongPtr
// Fills at most nMaxCount - 1 characters and a terminator; the count stored.
int GetWindowText(HWND hWnd, LPWSTR lpString, int nMaxCount);
CString KvGetWindowText(HWND hWnd);
int GetWindowTextLength(HWND hWnd);
BOOL SetWindowText(HWND hWnd, LPCWSTR lpString);
BOOL SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCWSTR lpString);
UINT GetDlgItemText(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax);

// ---- geometry ----
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);
BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);
int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints);
BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl);
BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* lpwndpl);
BOOL BringWindowToTop(HWND hWnd);

// ---- painting and scroll bars ----
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
BOOL InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase);
BOOL ValidateRect(HWND hWnd, const RECT* lpRect);
BOOL UpdateWindow(HWND hWnd);
BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, void* hrgnUpdate, UINT flags);
BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
BOOL ScrollWindow(HWND hWnd, int XAmount, int YAmount, const RECT* lpRect, const RECT* lpClipRect);
// The region type of what the scroll uncovered (NULLREGION ...), ERROR for a bad window.
int ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip, HRGN hrgnUpdate,
                   LPRECT prcUpdate, UINT flags);
int SetScrollInfo(HWND hWnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw);
BOOL GetScrollInfo(HWND hWnd, int nBar, LPSCROLLINFO lpsi);
int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw);
int GetScrollPos(HWND hWnd, int nBar);
BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw);
BOOL GetScrollRange(HWND hWnd, int nBar, int* lpMinPos, int* lpMaxPos);
BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow);
BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows);

// ---- focus, capture and input state ----
HWND SetFocus(HWND hWnd);
HWND GetFocus();
HWND SetCapture(HWND hWnd);
BOOL ReleaseCapture();
HWND GetCapture();
// Key state from the key and button events the program has received: bit 15
// set while down, bit 0 toggles on each press.
SHORT GetKeyState(int nVirtKey);
// The same state (keys pressed while another program has the focus are not
// seen); bit 0 set when pressed since the last call.
SHORT GetAsyncKeyState(int vKey);
BOOL GetCursorPos(LPPOINT lpPoint);
// FALSE where the window system does not let a program move the pointer.
BOOL SetCursorPos(int X, int Y);
// Confining the pointer is not possible here: FALSE, nothing changes.
BOOL ClipCursor(const RECT* lpRect);
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack);
#define _TrackMouseEvent TrackMouseEvent
BOOL MessageBeep(UINT uType);
// Input-method composition on or off for a window (null context: off).
using HIMC = void*;
HIMC ImmAssociateContext(HWND hWnd, HIMC hIMC);
HIMC ImmGetContext(HWND hWnd);
BOOL ImmReleaseContext(HWND hWnd, HIMC hIMC);

// ---- timers ----
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);

// ---- cursors ----
HCURSOR LoadCursor(HINSTANCE hInstance, LPCWSTR lpCursorName);
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();
int ShowCursor(BOOL bShow);
HCURSOR AfxGetStandardCursor(LPCWSTR id);
HICON LoadIcon(HINSTANCE hInstance, LPCWSTR lpIconName);
BOOL DestroyCursor(HCURSOR hCursor);
BOOL DestroyIcon(HICON hIcon);

// ---- metrics and monitors (fixed in tests: 96 DPI, one 1920 x 1080 screen) ----
int GetSystemMetrics(int nIndex);
BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, void* pvParam, UINT fWinIni);
LONG GetDialogBaseUnits();
using MONITORENUMPROC = BOOL (*)(HMONITOR, HDC, LPRECT, LPARAM);
BOOL EnumDisplayMonitors(HDC hdc, LPCRECT lprcClip, MONITORENUMPROC lpfnEnum, LPARAM dwData);
HMONITOR MonitorFromWindow(HWND hwnd, DWORD dwFlags);
HMONITOR MonitorFromPoint(POINT pt, DWORD dwFlags);
BOOL GetMonitorInfo(HMONITOR hMonitor, LPMONITORINFO lpmi);
// Fixes the screen metrics of tests (96 DPI, 1920 x 1080); the test main
// calls it. Metrics otherwise come from the toolkit's primary screen.
void KvUseFixedMetrics(BOOL bFixed);

// ---- message boxes ----
int MessageBox(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType);
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));

// ---- window devices (the drawing layer's HDC over the backing image) ----
HDC GetDC(HWND hWnd);
HDC GetWindowDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hDC);
HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
