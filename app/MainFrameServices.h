#pragma once
// The main frame's services that need no window: version codes of drawing
// files, keyed values of text files, the workspace entry search, the saved
// window rectangle's correction, the attribute-text history file and the
// texts of tool tips and the message bar.

#include "commands/ScreenScale.h"
#include "platform/core/ObList.h"
#include "platform/core/Rect.h"
#include "platform/core/String.h"
#include "platform/core/StringList.h"
#include "platform/core/Types.h"

class CFont;
struct ZbnHeaderED;

// The version code of a drawing file's 4-character head tag: 1 "#ZMN" ...
// 10 "#PDX", 0 for anything else (also a tag shorter than 4 characters).
int FileTagToVersion(const wchar_t* tag);
// The version code of a closed drawing file; with header, its drawing
// header as well. A file that does not open shows the file error and gives 0.
int ReadClosedFileVersion(const CString& path, ZbnHeaderED* header);

// The text after the first ':' of the first line that begins with the key
// (lines without ':' are passed over). A file opening with the UTF-16LE
// mark is read as UTF-16, any other as CP932. Empty for an empty key, no
// match, or a file that does not open (its error is shown first).
CString ReadKeyedValue(const CString& path, const CString& key);

// The saved frame rectangle made usable on this screen: one whose left or
// top edge lies beyond the screen becomes the whole screen; then the task
// bars at the top and left move it from work-area to screen coordinates.
CRect FitFrameRect(const CRect& saved, int screenWidth, int screenHeight, int topBars, int leftBars);

// How far a view scrolls, in client pixels, to bring its visible centre
// onto another view's: world y grows upwards and screen y downwards, so
// the y difference is taken the other way round. toDevice converts a
// non-negative world length.
CSize ViewScrollDelta(double fromX, double fromY, double toX, double toY, int (*toDevice)(double, void*),
                      void* context);

// rsat.txt: the attribute-text history, one entry a line. Read as CP932
// text, or as UTF-16LE when it opens with the mark or holds a zero byte in
// its first 256 bytes; the file is never deleted. FALSE (and no entries)
// when it cannot be read.
BOOL ReadAttributeHistory(const CString& path, CStringList& entries);
// Written through a file beside it: CP932 when every entry converts,
// otherwise UTF-16LE with the mark, so nothing typed is lost.
BOOL WriteAttributeHistory(const CString& path, const CStringList& entries);

// The tool tip of a command from its string (the text after the first line
// feed): with a shortcut, the tip, a blank and the key in parentheses.
// Empty when the string has no tip.
CString MakeCommandToolTip(const CString& commandString, BOOL hasShortcut, UINT key, int modifiers);
// Commands whose tips the frame leaves to the bar itself.
BOOL IsToolTipLeftToBar(UINT command);

// The message-bar id to show for a requested one: the close command's text
// becomes the preview's close text while print preview runs.
UINT MapMessageStringId(UINT id, BOOL previewActive);

// The help topic tried next for a window's parent: its control id with
// 0x50000 set; 0 when there is no parent.
DWORD ParentHelpTopic(int parentControlId, BOOL hasParent);

// The program's scale of the active page (ten times the page's) and its text.
void KvSetAppScale(double scale, const CString& text);
double KvAppScale();
CString KvAppScaleText();

// A command's short name: the text after the first line feed of its
// string, when the line feed is not the first character; else empty.
CString CommandShortName(UINT command);

// Where a notice window stands on a monitor: 370 x 60, centred across, its
// top an eighth of the monitor's height down.
CRect ToastRect(const CRect& monitor);

// The window list's label of a view: a format document's path alone, any
// other with its page; " *" when the page is changed.
CString WindowListLabel(const CString& path, int fileKind, int page, BOOL modified);

// The horizontal scroll position that puts a comparison point at the same
// fraction of the client width as it has of the paper width: d.x - w * x / P,
// truncated.
int ComparisonScrollX(int deviceX, int clientWidth, double x, int paperWidth);
