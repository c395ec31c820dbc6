#pragma once
// Private to the built-in control procedures (Controls.cpp and the
// <kind>Proc.cpp files beside it): the list items' roles, the keys of
// WndData::extra and the helpers the procedures share. Qt types are only
// named here; the .cpp files include the toolkit's headers.

#include "platform/core/ResourceTable.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiImpl.h"
#include "platform/gdi/ResourceImage.h"
#include "platform/win/WinImpl.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QString;
class QVariant;
class QWidget;

namespace kvwin::ctl {

// Keys of WndData::extra.
enum Extra { kItemHeight = 1, kLimit, kDefId, kUdMin, kUdMax, kUdPos, kUdBuddy, kPbMin, kPbMax, kPbPos, kPbStep, kCheck,
             kButtonImage, kButtonImageType, kComboFieldHeight, kComboDroppedHeight, kComboMinVisible };

UINT ButtonType(const WndData* d);
bool IsOwnerDrawList(const WndData* d);
bool HasStrings(const WndData* d);

// Item roles past the toolkit's own (Qt::UserRole is 0x0100).
constexpr int kDataRole = 0x0100;
constexpr int kHeightRole = kDataRole + 1;

QString TextArg(LPARAM l);

int CopyOut(const QString& text, WPARAM cap, LPARAM buf);

QListWidget* List(WndData* d);
QComboBox* Combo(WndData* d);

// Asks the parent for an owner-drawn item's height.
int MeasureItem(WndData* d, int item, ULONG_PTR data);

void SetItemRole(WndData* d, int row, int role, const QVariant& v);

int Count(WndData* d);

QString ItemText(WndData* d, int row);

ULONG_PTR ItemData(WndData* d, int row);

// Inserts an item; for sorted lists the place comes from the text (or from
// WM_COMPAREITEM for owner-drawn lists without strings).
int InsertItem(WndData* d, int row, LPARAM l, bool add);

void DeleteItemNotify(WndData* d, int row);

int FindItem(WndData* d, int start, const QString& text, bool exact);

// The radio buttons of one group: from the WS_GROUP item before the button
// to the next WS_GROUP item.
std::vector<HWND> RadioGroup(WndData* d);

void SetButtonCheck(WndData* d, int state);

// A read-only edit sits on the dialog's face colour, as the system draws it,
// so that it does not look writable; the parent's WM_CTLCOLORSTATIC answer
// still wins when it gives one.
void ShowReadOnly(QWidget* e, bool readOnly);

// Shows an icon on an SS_ICON static (a QLabel); null clears it.
void ShowStaticIcon(WndData* d, HICON icon);

// An ICON line of a template names its icon by number or name; the dialog
// shows it from the start, as the system's dialog manager loads it.
HICON LoadTemplateIcon(const std::wstring& name);

// A BITMAP static shows its picture at its own size, as the system's does.
void ShowStaticBitmap(WndData* d, HBITMAP bitmap);

// A BITMAP line of a template names its picture by number or name. The
// pictures are loaded once and kept for the process, as icons are, so no
// static has to free what it shows.
HBITMAP LoadTemplateBitmap(const std::wstring& name);

// A static shows "&x" as x underlined and "&&" as one ampersand, as the
// system draws labels, unless SS_NOPREFIX asks for the text as it is.
void SetStaticText(QLabel* l, const std::wstring& text, DWORD style);

// A click as the user makes it: automatic styles change their state first.
void ButtonClicked(HWND h);

void UpDownStep(HWND h, int delta);

// The messages list and combo boxes answer alike, each under its own
// numbers: adding, inserting, deleting and clearing items, their count, an
// item's text and its length, item data, finding and selecting by text; and
// the focus notifications (a list sends them only with notifyStyle).
struct ItemMessageNumbers {
    UINT addString, insertString, deleteString, resetContent, getCount;
    UINT getText, getTextLength, getItemData, setItemData, findString, findStringExact, selectString, setCurSel;
    LRESULT error;
    UINT setFocusNote, killFocusNote;
    DWORD notifyStyle;
};
inline constexpr ItemMessageNumbers kListItems{
    LB_ADDSTRING,       LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_GETCOUNT,
    LB_GETTEXT,         LB_GETTEXTLEN,   LB_GETITEMDATA,  LB_SETITEMDATA,  LB_FINDSTRING,
    LB_FINDSTRINGEXACT, LB_SELECTSTRING, LB_SETCURSEL,    LB_ERR,
    LBN_SETFOCUS,       LBN_KILLFOCUS,   LBS_NOTIFY};
inline constexpr ItemMessageNumbers kComboItems{
    CB_ADDSTRING,       CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_GETCOUNT,
    CB_GETLBTEXT,       CB_GETLBTEXTLEN, CB_GETITEMDATA,  CB_SETITEMDATA,  CB_FINDSTRING,
    CB_FINDSTRINGEXACT, CB_SELECTSTRING, CB_SETCURSEL,    CB_ERR,
    CBN_SETFOCUS,       CBN_KILLFOCUS,   0};
// True, with the answer in result, when msg is one of those messages.
bool ItemMessage(WndData* d, const ItemMessageNumbers& m, UINT msg, WPARAM w, LPARAM l, LRESULT& result);

// One procedure per control kind; ControlProc picks by kind.
LRESULT ButtonProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled);
LRESULT StaticProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled);
LRESULT EditProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled);
LRESULT ListProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled);
LRESULT ComboProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled);
// A drop-down combo box (not a simple one).
bool IsDropCombo(const WndData* d);
// The height of a drop-down combo's closed field.
int FieldHeight(const WndData* d);
// The rows of this height that the combo's list, with its frame, shows in
// its dropped height (no more than its CB_SETMINVISIBLE count); 0 when it
// was given no room for a list.
int DroppedListRows(WndData* d, int rowHeight, int frame);
LRESULT UpDownProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled);
LRESULT ProgressProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled);
LRESULT ScrollBarProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled);
LRESULT DialogProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled);

}  // namespace kvwin::ctl
