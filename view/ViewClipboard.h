#pragma once
// The program's own clipboard: one entity list shared by every document and
// view, with where the data came from. Copy and Cut fill it, the paste
// command places duplicates of it, so one content pastes any number of times.
// It lives for the whole run and owns its entities.

#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "uitools/DoublePoint.h"

struct KvViewClipboard {
    CObList list;  // CEntity*, owned
    CString sourcePath;
    int sourcePage = 0;
    int sourceOldVersion = 0;
    double sourceScale = 1.0;
    int cut = 0;
    CDoublePoint basePoint;
    CDoublePoint savedBasePoint;
};

KvViewClipboard& TheViewClipboard();
// Deletes the clipboard's entities.
void KvEmptyViewClipboard();

class CWnd;
// For a buffer the program builds to be placed in the view (a table, a
// reference symbol): its source scale becomes the scale of the view's page,
// so the paste places it at its own size, whatever page an earlier copy
// came from.
void KvTakeClipboardScaleFromView(CWnd* view);

// The commands of the clipboard, selection and page-wide deletion.
constexpr unsigned ID_VIEW_EDIT_COPY = 57634;
constexpr unsigned ID_VIEW_EDIT_CUT = 57635;
constexpr unsigned ID_VIEW_EDIT_PASTE = 57637;
constexpr unsigned ID_VIEW_PASTE_ABSOLUTE = 33329;
constexpr unsigned ID_VIEW_PASTE_TEXT = 33291;
constexpr unsigned ID_VIEW_EDIT_DELETE = 32918;
constexpr unsigned ID_VIEW_SELECT_ALL_DATA = 33378;
constexpr unsigned ID_VIEW_DELETE_ALL_DATA = 33130;
constexpr unsigned ID_VIEW_DELETE_ALL_AUXILIARY = 33320;
constexpr unsigned ID_VIEW_CANCEL_ALL_GROUPS = 33641;
constexpr unsigned ID_VIEW_DELETE_OVERLAPPING = 33642;
// The view connects the clipboard's symbols to its page before a paste.
constexpr unsigned ID_VIEW_CONNECT_CLIPBOARD_SYMBOLS = 33226;
// Option data, references and views refreshed after an option changed.
constexpr unsigned ID_VIEW_OPTIONS_CHANGED = 33633;
// Return to the standard screen.
constexpr unsigned ID_VIEW_STANDARD_SCREEN = 33691;

// Strings of these commands.
constexpr unsigned IDS_VIEW_ASK_DELETE_ALL = 24355;
constexpr unsigned IDS_VIEW_ASK_DELETE_AUXILIARY = 24529;
constexpr unsigned IDS_VIEW_ASK_CANCEL_GROUPS = 25044;
constexpr unsigned IDS_VIEW_GROUPS_CANCELLED = 25045;
constexpr unsigned IDS_VIEW_OVERLAPS_DELETED = 25047;
constexpr unsigned IDS_VIEW_ASK_DELETE_OVERLAPS = 25049;
constexpr unsigned IDS_VIEW_REMOVING_OVERLAPS = 25050;

// The warning before newer data is pasted into an older-version drawing;
// IDOK to go on. The program may install its own dialog (null: the default
// message box).
using KvOldVersionPasteAsk = int (*)(CWnd* view);
void KvSetOldVersionPasteAsk(KvOldVersionPasteAsk ask);
int KvConfirmOldVersionPaste(CWnd* view);
