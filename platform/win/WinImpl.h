#pragma once
// Private to platform/win's .cpp files: the data behind a window handle and
// the bridge to the toolkit's widgets. Like every header it only declares the
// toolkit's classes; the .cpp files include what they use.

#include "platform/gdi/Boxed.h"
#include "platform/win/WidgetRef.h"
#include "platform/win/WinApi.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CWnd;
class QComboBox;
class QImage;
class QMargins;
class QPoint;
class QRect;
class QRegion;
class QSize;
class QString;
class QTimer;
class QWidget;

namespace kvwin {

// Built-in control kinds; a registered class of the program is Custom.
enum class Kind { Custom, Dialog, Button, Static, Edit, ComboBox, ListBox, ScrollBar, UpDown, Progress,
                  ListView, Header, TreeView, Tab, DateTime, ToolTip };

// The items of a common control (list, tree, tab ...), kept beside its widget.
struct ControlState {
    virtual ~ControlState() = default;
};

struct WndClassInfo {
    std::wstring name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH brush = nullptr;
    HICON icon = nullptr;
    Kind kind = Kind::Custom;
};

struct ScrollState {
    SCROLLINFO info{sizeof(SCROLLINFO), 0, 0, 100, 0, 0, 0};
    bool shown = true;
};

struct WndData {
    HWND handle = nullptr;
    const WndClassInfo* cls = nullptr;
    WNDPROC proc = nullptr;
    CWnd* perm = nullptr;             // the attached object
    std::unique_ptr<CWnd> temp;       // FromHandle's temporary object
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;
    HMENU menu = nullptr;
    HWND parent = nullptr;            // WS_CHILD windows
    HWND owner = nullptr;             // popups and top-level windows
    std::vector<HWND> children;       // z-order, top (first created) first
    std::wstring text;
    kvgdi::Boxed<QRect> rect;         // window rectangle: parent client or screen
    kvgdi::Boxed<QRect> normalRect;   // placement's normal rectangle
    int showState = SW_SHOWNORMAL;    // SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED
    bool visible = false;
    bool destroying = false;
    bool redraw = true;
    bool imeOff = false;
    WidgetRef widget;
    HFONT font = nullptr;
    HICON iconBig = nullptr;
    HICON iconSmall = nullptr;
    LONG_PTR userData = 0;
    ScrollState hscroll, vscroll;
    std::map<UINT_PTR, QTimer*> timers;
    kvgdi::Boxed<QRegion> invalid;
    bool eraseNeeded = false;
    kvgdi::Boxed<QImage> backing;     // drawn by window DCs, shown at repaint
    // Client pixels of the backing that are white but not yet written: the
    // window's devices fill them when first taking the pixels, unless an
    // opaque fill (a paint's background) covers them first.
    kvgdi::Boxed<QRegion> unfilled;
    bool trackLeave = false;
    bool trackHover = false;
    // Bumped by every hover request: only the newest request's timer speaks,
    // so a pointer that keeps moving (and asking again) gets no hover.
    unsigned hoverRequest = 0;
    // Control state the built-in procedures keep beside their widgets.
    std::map<int, LONG_PTR> extra;
    std::unique_ptr<ControlState> state;
};

// The data of a live handle, or nullptr. UI thread only.
WndData* Data(HWND h);
// The handle table is shared with PostMessage from other threads.
bool IsLive(HWND h);
const WndClassInfo* FindClass(const std::wstring& name);
// Ensures the toolkit application exists.
void EnsureApp();
bool IsUiThread();

// Non-client insets of a window from its style (border, caption, edge).
QMargins NcInsets(const WndData* d);
// Where the client area's origin lies inside the widget.
QPoint ClientOriginInWidget(const WndData* d);
// The window's backing image, as large as its client area; a new size
// invalidates the window. Devices over it go through WindowImageDC; whoever
// takes its pixels otherwise calls SettledBacking.
QImage* EnsureBacking(WndData* d);
QImage* SettledBacking(WndData* d);
QImage* SettledBacking(WndData* d, const QRegion& client);  // only that part
HDC WindowImageDC(WndData* d);
// Hands the backing of a closed window over for reuse (left null).
void KeepSpareBacking(QImage& img);
// Has the screen show part of the backing image (client pixels); never for
// the widget whose paint event is running.
void ShowBacking(WndData* d, const QRect& client);
extern thread_local QWidget* g_paintingWidget;
// Adds to the window's update region; the WM_PAINT follows from the pump.
BOOL InvalidateRegion(WndData* d, const QRegion& r, bool erase);
void SyncWidgetGeometry(WndData* d);
void ApplyVisibility(WndData* d);

// Creates the widget of a window (the class's kind decides which).
QWidget* CreateWidget(WndData* d, QWidget* parentWidget);
// The widget of a plain window or dialog.
QWidget* CreatePlainWidget(WndData* d, QWidget* parentWidget);
// Nesting depth of pumps that peek: input for plain windows is queued then.
extern thread_local int g_peekDepthPublic;
// Attaches the event bridge to a widget: toolkit events become messages.
void BridgeWidget(WndData* d, QWidget* w);
// Set by the default procedure when an input message reached it, so the
// bridge lets the toolkit run its own behaviour for the event.
extern thread_local bool g_defaultReached;
// The toolkit input event being delivered now (null when none): a message
// that matches it gets the toolkit's own behaviour, any other one was sent
// by the program and the control acts on it itself.
extern thread_local const MSG* g_toolkitInput;

// The built-in control procedures (Controls.cpp).
LRESULT ControlProc(WndData* d, UINT msg, WPARAM wParam, LPARAM lParam, bool& handled);
// The common controls (CommonControls.cpp): their widgets and procedures.
QWidget* CreateCommonWidget(WndData* d, QWidget* parentWidget);
LRESULT CommonControlProc(WndData* d, UINT msg, WPARAM wParam, LPARAM lParam, bool& handled);
// The class procedure of the extended combo box, over the combo box's own.
LRESULT ComboBoxExProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
// The toolkit's alignment and wrapping flags a button draws its caption
// with, from its style (Controls.cpp).
int ButtonTextFlags(const WndData* d);
// Sends a control's notification to its parent as WM_COMMAND.
void NotifyParent(HWND hwnd, UINT code);
// Owner-draw sizing of a list or combo item, asked of the parent.
void ControlCreated(WndData* d);
// A drop-down combo box is given its dropped height (the closed field with
// its list below): it keeps that for its list and answers the field's
// height, the rectangle it stands in while closed (ComboBoxProc.cpp). Any
// other window keeps the height given.
int FitDropComboHeight(WndData* d, int height);
// The closed field's height of a drop-down combo box (its item height, or
// its template's line) and its dropped height; the box takes the field's.
void SetDropComboHeights(WndData* d, int fieldHeight, int droppedHeight);
// An owner-drawn drop list's closed field is drawn by its owner too
// (ComboEditPainter.cpp).
void InstallComboEditPainter(HWND h, QComboBox* combo);

// The device of an owner-drawn item's picture; null until the drawing layer
// provides one.
HDC BeginItemImage(QImage& img, const QSize& size);
void EndItemImage(HDC dc);
void ScrollStateChanged(HWND h, int bar);
void StyleChanged(WndData* d, DWORD oldStyle);
// The class background, for WM_ERASEBKGND.
LRESULT EraseBackground(WndData* d, HDC dc);
// Message queue of the UI thread.
void EnqueueMessage(const MSG& msg);
// The message being handled now (Default, GetCurrentMessage).
struct CurrentMessage {
    MSG msg{};
    CurrentMessage* prev = nullptr;
};
extern thread_local CurrentMessage* g_current;

QString ToQ(const std::wstring& s);
QString ToQ(LPCWSTR s);
std::wstring FromQ(const QString& s);

// WM_SETFONT's font on the window's widget; a template's font as a handle
// shared by the dialogs that use it (WindowFont.cpp).
void ApplyFont(WndData* d, HFONT font, bool redraw);
HFONT TemplateFont(const std::wstring& face, int pointSize, int weight, bool italic);
// Makes a built-in control ask its parent for colours (WM_CTLCOLOR...)
// before it paints (CtlColor.cpp).
void InstallCtlColor(WndData* d);

// The height of a top-level window's menu bar (0 without one); the bar
// sits above the client area, inside the window's widget (Menu.cpp).
int MenuBarHeight(const WndData* d);
void MenuBarResized(WndData* d);

// Keyboard and button state the layer has seen. The program reads
// (GetKeyState) the state as it was when the message it handles was made,
// as Windows keeps it; the toolkit's events run ahead of that
// (GetAsyncKeyState). NoteKey sets both: scripted input and mouse messages,
// whose flags carry the modifiers.
void NoteKey(int vk, bool down);
// A toolkit key event: its key and the modifiers the event carried. The
// event itself notes the key at once (NoteAsyncKey); its message applies
// the rest when it is taken to be handled, so Ctrl released a moment after
// Z still counts for that Z.
struct KeyEventState {
    int vk = 0;
    bool down = false;
    bool shift = false;
    bool control = false;
    bool alt = false;
};
void NoteAsyncKey(int vk, bool down);
void ApplyKeyEventState(const KeyEventState& state);
// The modifiers a pointer event carried: held as it says, for both.
void NoteModifierKeys(bool shift, bool control, bool alt);
// Queues a key message with the state its event carried.
void EnqueueKeyMessage(const MSG& msg, const KeyEventState& state);
// Queues a pointer message of a toolkit event: taken, it goes to the
// window that has the capture then.
void EnqueuePointerMessage(const MSG& msg);
int VirtualKeyFromQt(int qtKey, std::uint32_t nativeVirtualKey);

}  // namespace kvwin
