#pragma once
// The view's circuit-line, symbol, capacity and page services, its text and
// cross-reference services, and the small commands through which tools,
// dialogs and the main frame reach it; what they need of the subsystems
// above the view comes through CViewServiceHost.

#include "common/HookInterface.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"
#include "view/ViewScreenCommands.h"

class CEntity;
class CLentraxDoc;
class CObList;

// ---- private messages: circuit lines, symbols, capacity and pages ----
constexpr UINT VM_RECORD_REPLACEMENT = 33362;      // 0x8252: (added, removed)
constexpr UINT VM_RENAME_COILS = 33396;            // 0x8274: (rename table, log path)
constexpr UINT VM_REPLACE_LIST_TEXTS = 33461;      // 0x82B5: (CObList*)
constexpr UINT VM_CROSSHAIR = 33485;               // 0x82CD: 0 off, 1 on
constexpr UINT VM_SET_PAGES_OFFSET = 33513;        // 0x82E9: (WORD pages[], MAKELONG(x, y))
constexpr UINT VM_SET_PAGES_GRID = 33515;          // 0x82EB: (WORD pages[], CPageInfo*)
constexpr UINT VM_LINE_NUMBER_POINT = 33530;       // 0x82FA
constexpr UINT VM_SYMBOL_EXISTS = 33531;           // 0x82FB: symbol number
constexpr UINT VM_ALT_KEY_LINE = 33533;            // 0x82FD: key
constexpr UINT VM_SYMBOL_ALLOWED_FOR_PLC = 33536;  // 0x8300: symbol number
constexpr UINT VM_REMOVE_SYMBOLS_AT = 33561;       // 0x8319: (double[2])
constexpr UINT VM_SYMBOL_TEXTS_AT = 33562;         // 0x831A: (CDoublePoint*, CObList*)
constexpr UINT VM_AUTO_CAPACITY = 33574;           // 0x8326: (MAKELONG(first, last), result path)
constexpr UINT VM_CAPACITY_BAND = 33577;           // 0x8329: (CPageInfo*, CDoublePoint*)
constexpr UINT VM_ALWAYS_YES_1 = 33629;            // 0x835D
constexpr UINT VM_ALWAYS_YES_2 = 33630;            // 0x835E
constexpr UINT VM_RENEW_SELECTED_SYMBOLS = 33710;  // 0x83AE
constexpr UINT VM_HELD_EDIT_ENTITY = 33714;        // 0x83B2
constexpr UINT VM_DRAWING_HEADER = 33722;          // 0x83BA
constexpr UINT VM_GO_TO_SEARCH_HIT = 33778;        // 0x83F2: (KvSearchHitRecord*)
constexpr UINT VM_EXPANDED_FORMAT = 33805;         // 0x840D
constexpr UINT VM_EMBED_FORMAT = 33813;            // 0x8415: (format name)
constexpr UINT VM_INVALIDATE_WORLD_RECT = 33884;   // 0x845C: (double[4] left, top, right, bottom)
constexpr UINT VM_HOT_POINT_LOCK = 33911;          // 0x8477

// ---- private messages: text and cross-reference services ----
constexpr UINT VM_SET_REF_TEXT_PAGE = 33349;       // 0x8245: page
constexpr UINT VM_EXPAND_PAGE_TITLE_KEYWORDS = 33350;   // 0x8246: (source, out[kViewServiceTextCapacity])
constexpr UINT VM_EXPAND_AND_MASK = 33681;         // 0x8391: as 33350
constexpr UINT VM_MASK_LIST_TEXTS = 33677;         // 0x838D: (CObList*)
constexpr UINT VM_MASK_TEXT = 33680;               // 0x8390: (text, changed in place)
constexpr UINT VM_SET_REF_TEXT_POINT = 33866;      // 0x844A: (CDoublePoint*)
constexpr UINT VM_FROM_REFERENCE_TEXT = 33678;     // 0x838E: (key, in/out[kViewServiceTextCapacity])
constexpr UINT VM_TO_REFERENCE_TEXT = 33679;       // 0x838F: as 33678
constexpr UINT VM_DEVICE_REFERENCES = 33797;       // 0x8405: (symbol, out[kViewServiceTextCapacity])
constexpr UINT VM_REF_MANAGER = 33682;             // 0x8392: page
constexpr UINT VM_COIL_REFERENCE = 33683;          // 0x8393: device name
constexpr UINT VM_COIL_SECOND_COMMENT = 33684;     // 0x8394: (name, out[kViewServiceTextCapacity])
constexpr UINT VM_OPTION_AREA_LISTED = 33739;      // 0x83CB: option-area item
constexpr UINT VM_REF_PAGE_RECORD = 33773;         // 0x83ED: page

// The room every text buffer of these messages has, terminator included;
// longer texts are cut at whole characters.
constexpr int kViewServiceTextCapacity = 512;

// ---- commands to the view (WM_COMMAND) ----
constexpr UINT ID_VIEW_ERASE_FEEDBACK = 33379;
constexpr UINT ID_VIEW_CONNECT_PATTERN_FIRST = 33425;
constexpr UINT ID_VIEW_CONNECT_PATTERN_LAST = 33434;
constexpr UINT ID_VIEW_CANCEL_COMMAND = 33486;
constexpr UINT ID_VIEW_FINISH_SYMBOL_NUMBER = 33529;
constexpr UINT ID_VIEW_STEP_LINE_CURSOR = 33532;
constexpr UINT ID_VIEW_ATTRIBUTE_ORDER = 33591;
constexpr UINT ID_VIEW_SYMBOL_ARRANGEMENT = 33598;
constexpr UINT ID_VIEW_REFRESH_OPTION_AREAS = 33633;
constexpr UINT ID_VIEW_FOLLOWUP_CROSS = 33671;
constexpr UINT ID_VIEW_ERASE_FOLLOWUP_CROSS = 33672;
constexpr UINT ID_VIEW_VERTICAL_PAGE = 33685;
constexpr UINT ID_VIEW_ZOOM_IN_AT_CURSOR = 33686;
constexpr UINT ID_VIEW_ARROW_UP = 33687;
constexpr UINT ID_VIEW_ARROW_DOWN = 33688;
constexpr UINT ID_VIEW_ZOOM_OUT_STEP = 33690;
constexpr UINT ID_VIEW_DIVIDE_GRID_1 = 33703;
constexpr UINT ID_VIEW_DIVIDE_GRID_4 = 33706;
constexpr UINT ID_VIEW_AFTER_SHORTCUT = 33707;
constexpr UINT ID_VIEW_CANCEL_WITH_INPUT = 33711;
constexpr UINT ID_VIEW_PUMP_PAINTS = 33726;
constexpr UINT ID_VIEW_RESET_HOVER = 33727;
constexpr UINT ID_VIEW_SEARCH_REFERENCE = 33745;
constexpr UINT ID_VIEW_REBUILD_OPTION_LIST = 33765;
constexpr UINT ID_VIEW_ZOOM_OUT_AT_CURSOR = 33770;
constexpr UINT ID_VIEW_REFRESH_MARKS = 33900;

// What a search hit handed to 33778 carries.
struct KvSearchHitRecord {
    int page = 0;
    CDoublePoint point;
    int markKind = 0;
};

// The document and frame work these services stand on that lives above the
// view. The program installs its own; the defaults do nothing and say so by
// their answers.
class CViewServiceHost : public CHookInterface {
public:
    // A title-block keyword ("*PG", "*DC1" ...) expanded for a page; FALSE
    // when it is none the document knows.
    virtual BOOL ExpandTitleKeyword(CLentraxDoc&, int /*page*/, const CString& /*keyword*/, CString& /*out*/)
    {
        return FALSE;
    }
    // The joined page-line positions of a device's other references, seen
    // from (page, row, column); FALSE when none can be made.
    virtual BOOL GetDeviceReferenceText(CLentraxDoc&, const CString& /*name*/, CString& /*out*/, int /*page*/,
                                        int /*row*/, int /*column*/)
    {
        return FALSE;
    }
    // The coil of a contact name (key form, and as shown) with its comment,
    // address and position text; the position text of the index-th
    // a-contact (aContacts 1) or b-contact of a device. -1 when the host
    // does not answer (the view's own lookup then answers), else 1 found,
    // 0 not found.
    virtual int FindCoilForContact(CLentraxDoc&, const CString& /*key*/, const CString& /*name*/,
                                   CString& /*comment*/, CString& /*address*/, CString& /*position*/)
    {
        return -1;
    }
    virtual int FindContactReference(CLentraxDoc&, const CString& /*key*/, int /*aContacts*/, CString& /*text*/,
                                     int /*index*/)
    {
        return -1;
    }
    // A comment entity of the page with a new text, one undo step: the copy
    // that replaced it, null when none did.
    virtual CEntity* ChangeCommentText(CLentraxDoc&, int /*page*/, CEntity* /*entity*/, const CString& /*text*/)
    {
        return nullptr;
    }
    // Renames the coils and contacts of every page by the table, logging to
    // the path; the number changed.
    virtual int RenameCoilsAndContacts(CLentraxDoc&, CObList* /*table*/, const CString& /*logPath*/) { return 0; }
    // Replaces the text-bearing entities of the list by copies with the
    // current input text, one undo step.
    virtual void ReplaceTextsOfList(CLentraxDoc&, int /*page*/, CObList* /*list*/) {}
    // The pages of the list (ended by 0) take the circuit offset, their data
    // moved with it: 1 when every page was written, 0 when the run stopped.
    virtual int SetPagesCircuitOffset(CLentraxDoc&, const WORD* /*pages*/, int /*x*/, int /*y*/) { return 0; }
    virtual void SetPagesCircuitGrid(CLentraxDoc&, const WORD* /*pages*/, const void* /*source record*/) {}
    virtual void EmbedFormatInPage(CLentraxDoc&, int /*page*/, const CString& /*format*/) {}
    // The document's option side file read again, after its option areas
    // and references were made again.
    virtual void ReadOptionSideFile(CLentraxDoc&) {}
    // The "Warning" dialog about version-4.0 cycle data: TRUE after OK,
    // with the check box as the user left it. Without the dialog: FALSE.
    virtual BOOL ShowV40CycleWarning(BOOL& /*dontShowAgain*/) { return FALSE; }
    // The frame's open reference list or Search and Reference dialog:
    // whether one is open, closing it, opening the Search and Reference one.
    virtual BOOL IsReferencePopupOpen() { return FALSE; }
    virtual void CloseReferencePopup() {}
    virtual void OpenReferenceList(const CString& /*device*/) {}
    // The command id of the shortcut key the main frame ran last; 0 none.
    virtual UINT GetLastShortcutCommand() { return 0; }
};

CViewServiceHost& TheViewServiceHost();
// The caller keeps ownership; nullptr restores the default.
void SetViewServiceHost(CViewServiceHost* host);

// Where the text command puts its next text (world), program-wide; the
// follow-up cross (33671) marks it.
CDoublePoint& KvTextFollowUpPoint();

// True when the whole text is a design-change or signature keyword that
// the design-change side file expands (so title-block expansion skips it).
bool KvIsDesignChangeKeyword(const CString& text);
// Title keywords of text expanded as 33131 does, except that a whole
// design-change or signature keyword gives the empty text.
CString KvExpandPageTitleKeywords(const CString& text, const KvTitleKeywordLookup& expand);
// Copies text into a caller's buffer of kViewServiceTextCapacity, cut at
// a whole character.
void KvCopyServiceText(const CString& text, wchar_t* out);

