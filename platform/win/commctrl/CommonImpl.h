#pragma once
// Private to platform/win's .cpp files: the common controls' procedures and
// the painted widget they share.

#include "platform/win/CommCtrl.h"
#include "platform/win/WinImpl.h"

class QImage;
class QPainter;
class QWidget;

namespace kvwin {

// A control drawn from its items by its kind's painter; input reaches the
// control's procedure as messages through the bridge (CommonControls.cpp).
QWidget* NewPaintedControl(HWND h, QWidget* parent);
// The same, with a fresh state of the control's kind.
template <class State>
QWidget* NewPaintedControlWith(WndData* d, QWidget* parent)
{
    d->state = std::make_unique<State>();
    return NewPaintedControl(d->handle, parent);
}

// Sends a WM_NOTIFY record (its header filled here) to the control's parent.
LRESULT SendNotify(WndData* d, NMHDR* hdr, UINT code);
int CopyText(const std::wstring& s, LPWSTR buf, int cap);
std::wstring TextOf(LPCWSTR s);
// A list's or tree's focus change: NM_SETFOCUS or NM_KILLFOCUS to the
// parent, then update(d) repaints the control if it is still there.
LRESULT NotifyFocusChange(WndData* d, UINT msg, void (*update)(WndData*));
// LVM_SETIMAGELIST and TVM_SETIMAGELIST: slot which of images (none past
// last) takes the list and update(d) repaints; answers the list it held.
LRESULT SetImageListSlot(WndData* d, HIMAGELIST* images, WPARAM last, WPARAM which, LPARAM list,
                         void (*update)(WndData*));
// The first row a list or tree of count rows (page to a page) shows after
// WM_VSCROLL or WM_MOUSEWHEEL (three rows a notch), from first.
int ScrolledFirstRow(UINT msg, WPARAM w, int first, int count, int page);
// A row height that fits the control's font.
int RowHeight(WndData* d);

QWidget* CreateListView(WndData* d, QWidget* parent);
LRESULT ListViewProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled);
void PaintListView(WndData* d, QPainter& p);
LRESULT HeaderProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled);
void PaintHeader(WndData* d, QPainter& p);

QWidget* CreateTreeView(WndData* d, QWidget* parent);
LRESULT TreeViewProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled);
void PaintTreeView(WndData* d, QPainter& p);

// In-place label editing of list and tree items. The editor ends the edit
// through end(owner, cancel): Enter keeps the text, Escape cancels, losing
// the focus keeps it (as the controls do).
using LabelEditEnd = void (*)(HWND owner, bool cancel);
// The edit window over the item's text rectangle, not yet started.
HWND CreateLabelEditor(HWND owner, const std::wstring& text, int x, int y, int width, int height);
// Gives the editor its keys and focus, with the whole text selected.
void StartLabelEditor(HWND editor, LabelEditEnd end);
// After the edit ended: the focus returns to the owner, the editor goes.
void CloseLabelEditor(HWND owner, HWND editor);

QWidget* CreateTab(WndData* d, QWidget* parent);
LRESULT TabProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled);
void PaintTab(WndData* d, QPainter& p);

QWidget* CreateDateTime(WndData* d, QWidget* parent);
QWidget* CreateToolTip(WndData* d, QWidget* parent);
// Picture i of an image list as drawn with ILD_NORMAL; null when none.
QImage ImageListPicture(HIMAGELIST list, int i);
// Picture i drawn as the system draws a disabled one: its dark parts
// embossed in the button shadow over a highlight one pixel down and right.
BOOL ImageListDrawDisabled(HIMAGELIST list, int i, HDC dc, int x, int y);
LRESULT ToolTipProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled);
LRESULT DateTimeProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled);

}  // namespace kvwin
