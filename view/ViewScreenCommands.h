#pragma once
// Numbers of the view's screen, grid, origin and page-jump commands, of the
// private messages that set origins and frames, jump to a page, expand title
// keywords and preview joins, and of the internal view commands around the
// select command's edit modes.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <functional>

class CLentraxView;
class CObList;
class CPageInfo;
class CSymbol;
class CEntity;

// ---- Screen, View and Setting menu commands (WM_COMMAND) ----
constexpr UINT ID_VIEW_PREVIOUS_SCREEN = 32865;   // 0x8061
constexpr UINT ID_VIEW_PAGE_GENERAL = 32854;      // 0x8056
constexpr UINT ID_VIEW_FIGURES_GENERAL = 32855;   // 0x8057
constexpr UINT ID_VIEW_SCREEN_REDRAW = 32780;     // 0x800C
constexpr UINT ID_VIEW_GRID_DISPLAY = 32851;      // 0x8053
constexpr UINT ID_VIEW_GRID_SETTING = 33026;      // 0x8102
constexpr UINT ID_VIEW_ORIGIN_CENTER = 33027;     // 0x8103
constexpr UINT ID_VIEW_ORIGIN_LOWER_LEFT = 33028; // 0x8104
constexpr UINT ID_VIEW_ORIGIN_OPTIONAL = 33029;   // 0x8105
constexpr UINT ID_VIEW_TOP_PAGE = 33100;          // 0x814C
constexpr UINT ID_VIEW_PREVIOUS_PAGE = 33101;     // 0x814D
constexpr UINT ID_VIEW_NEXT_PAGE = 33103;         // 0x814F
constexpr UINT ID_VIEW_LAST_PAGE = 33104;         // 0x8150
constexpr UINT ID_VIEW_RECT_DISPLAY = 33289;      // 0x8209
constexpr UINT ID_VIEW_FORMAT_ASSIST = 33333;     // 0x8235
constexpr UINT ID_VIEW_WHEEL_ZOOM_IN = 33686;     // 0x8396
constexpr UINT ID_VIEW_WHEEL_ZOOM_OUT = 33690;    // 0x839A
constexpr UINT ID_FRAME_REDRAW_ALL = 32866;       // 0x8062, to the main frame

// ---- internal view commands (WM_COMMAND) ----
constexpr UINT ID_VIEW_NEXT_PAGE_KEY = 33011;
constexpr UINT ID_VIEW_PREVIOUS_PAGE_KEY = 33012;
constexpr UINT ID_VIEW_JUMP_TO_LISTED_REFERENCE = 33001;  // from the reference windows
constexpr UINT ID_VIEW_PICK_UP_SYMBOL = 33004;
constexpr UINT ID_VIEW_END_SELECT_INTERRUPT = 33094;
constexpr UINT ID_VIEW_DELETE_AT_HELD_POINT = 33095;
constexpr UINT ID_VIEW_REFRESH_FORMAT_LABELS = 33153;
constexpr UINT ID_VIEW_REBUILD_CAPTION = 33156;
constexpr UINT ID_VIEW_DIVISION_POINTS = 33186;
constexpr UINT ID_VIEW_JOIN_CORNER_ARC = 33187;
constexpr UINT ID_VIEW_JOIN_CORNER_CUT = 33188;
constexpr UINT ID_VIEW_JOIN_LINES = 33189;
constexpr UINT ID_VIEW_AUTO_COUNTUP = 33198;
constexpr UINT ID_VIEW_DELETE_CONNECTION_POINTS = 33225;
constexpr UINT ID_VIEW_COPY_FORMAT_OLE = 33246;
constexpr UINT ID_VIEW_CONTEXT_OR_BACK = 33252;

// ---- private messages to the view ----
constexpr UINT VM_SET_SYMBOL_ORIGIN = 33076;      // 0x8134: wParam CDoublePoint*
constexpr UINT VM_SET_SYMBOL_FRAME = 33077;       // 0x8135: wParam CDoubleRect*
constexpr UINT VM_SET_FORMAT_FRAME = 33160;       // 0x8188: wParam CDoubleRect*
constexpr UINT VM_GO_TO_PAGE = 33109;             // 0x8155: wParam page number
constexpr UINT VM_EXPAND_TITLE_KEYWORDS = 33131;  // 0x816B: wParam source, lParam output
constexpr UINT VM_PREVIEW_JOIN = 33193;           // 0x81A9: wParam candidate
constexpr UINT VM_PREVIEW_CORNER_ARC = 33194;     // 0x81AA: wParam candidate, negative none
constexpr UINT VM_PREVIEW_CORNER_CUT = 33195;     // 0x81AB: wParam candidate, negative none


// ---- strings ----
constexpr UINT IDS_VIEW_PAGES_EXCEEDED = 24332;   // "... (The maximum is %d pages)"

// ---- the grid dialog ----
constexpr UINT IDD_GRID = 282;
constexpr int IDC_GRID_DOTTED_COLOR = 1405;
constexpr int IDC_GRID_SOLID_COLOR = 1406;
constexpr int IDC_GRID_FRAME_COLOR = 1994;
constexpr int IDC_GRID_AXIS_COLOR = 1995;
constexpr int IDC_GRID_MARGIN = 1141;
constexpr int IDC_GRID_PITCH_X = 1138;
constexpr int IDC_GRID_PITCH_Y = 1139;
constexpr int IDC_GRID_DISPLAY = 1136;
constexpr int IDC_GRID_DOTTED = 1978;
constexpr int IDC_GRID_SOLID = 1979;
constexpr int IDC_GRID_DOTTED_LABEL = 2391;
constexpr int IDC_GRID_SOLID_LABEL = 2392;
constexpr int IDC_GRID_FRAME_LABEL = 2393;
constexpr int IDC_GRID_AXIS_LABEL = 2394;
constexpr int IDC_GRID_HELP = 1388;
constexpr int IDC_GRID_DEFAULT = 1789;

// The select command's edit mode of a view command; -1 for none.
int KvEditModeOfViewCommand(UINT command);

// The room the senders of 33131 give for the expanded text, terminator
// included; a longer expansion is cut there.
constexpr int kViewExpandedTextCapacity = 1024;

// The title-keyword values of a view's page ("*DN", "*DNO" ...): nonzero
// when the keyword is known and its value written. The program installs
// the document's answers; without one no keyword is known.
using KvTitleKeywordSource = std::function<int(CLentraxView* view, const CString& keyword, CString& value)>;
void KvSetTitleKeywordSource(KvTitleKeywordSource source);
// The keywords of a text expanded through lookup (four characters before
// three; a star that starts none is copied); 1 when one was expanded.
using KvTitleKeywordLookup = std::function<bool(const CString& keyword, CString& value)>;
int KvExpandTitleKeywords(const CString& source, CString& out, const KvTitleKeywordLookup& lookup);

// The division of Insert Division Points (program-wide, not saved).
struct KvDivisionSettings {
    int method = 0;
    int count = 2;
};
KvDivisionSettings& TheDivisionSettings();
// The division dialog: IDOK with the values chosen. The program installs
// its dialog; without one the command does nothing.
using KvDivisionDialogRunner = std::function<int(CLentraxView* view, KvDivisionSettings& values, BOOL circle)>;
void KvSetDivisionDialogRunner(KvDivisionDialogRunner runner);
const KvDivisionDialogRunner& KvGetDivisionDialogRunner();

// What the symbol attribute dialog of message 32997 is opened with.
struct KvSymbolAttributeRequest {
    CObList* definition = nullptr;  // the symbol's definition entities
    CSymbol* symbol = nullptr;
    int eraseAround = 0;            // bit 0 of the message's lParam
    int passedFlag = 0;             // bit 1
    int page = 0;
    CPageInfo* record = nullptr;
    BOOL startAtRow = FALSE;        // bit 31
    int row = 0;                    // bits 16-30
};
// The cam-switch dialog (positions beyond the first two and the contact
// mask of bits 0-14, changed in place) and the attribute dialog; each
// answers IDOK or IDCANCEL. The program installs its dialogs; without them
// both count as cancelled.
struct KvSymbolAttributeDialogs {
    std::function<int(CLentraxView* view, int& positions, WORD& mask)> camSwitch;
    std::function<int(CLentraxView* view, const KvSymbolAttributeRequest& request)> attributes;
};
void KvSetSymbolAttributeDialogs(KvSymbolAttributeDialogs dialogs);
const KvSymbolAttributeDialogs& KvGetSymbolAttributeDialogs();
// The symbol whose attributes are being edited and the two default texts
// the attribute dialog offers (cleared at each start).
struct KvSymbolAttributeEditState {
    CEntity* symbol = nullptr;
    BOOL editing = FALSE;
    CString defaultName;
    CString defaultNumber;
};
KvSymbolAttributeEditState& TheSymbolAttributeEditState();
