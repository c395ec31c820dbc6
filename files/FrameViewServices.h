#pragma once
// The main frame's services that keep the views and the page combo box in
// step with the documents, the conversion of drawings of the oldest file
// family, and the rows of a drawing's parts-list pages read back into
// records.

#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

class CLentraxDoc;

// Set while the frame closes the windows that show a page being deleted
// (CFrameViewServices::ClosePageViews); the frame's document commands stay
// disabled meanwhile, and the save question of a closing page leaves the
// running command alone and offers no Cancel.
extern BOOL g_BatchClosing;
// Set while the program closes windows itself without a question: the save
// question of a closing page asks nothing.
extern BOOL g_NoPrompt;

// The frame message that closes the page preview window.
inline constexpr UINT kFrameClosePagePreview = 0x822B;
// The frame message that reads the rows of parts-list pages.
inline constexpr UINT FM_PARTSLIST_FROM_PAGES = 33863;

// The values of one row of a parts list, filled from the texts on the row
// that carry the mark codes; the members without a code stay empty or 0.
struct KvPartsRowValues {
    CString m_strMN;        // "!MN"
    CString m_strNJ;        // "!NJ"
    CString m_strNE;        // "!NE"
    CString m_strSC;        // "!SC"
    CString m_strRA;        // "!RA"
    int m_nNM = 0;          // "!NM", the text read as a decimal number
    CString m_strUT;        // "!UT"
    CString m_strMJ;        // "!MJ"
    CString m_strME;        // "!ME"
    CString m_strSJ;        // "!SJ"
    CString m_strSE;        // "!SE"
    int m_nValue12 = 0;
    int m_nValue13 = 0;
    CString m_strPN;        // "!PN"
    int m_nValue15 = 0;
    int m_nValue16 = 0;
    CString m_strR[8];      // "!R1" to "!R8"
    CString m_strText25;
    int m_nValue26 = 0;
    CString m_strText27;
    CString m_strText28;
    CString m_strText29;
    int m_nValue30 = 0;
    int m_nValue31 = 0;
};

// One row of a parts list as the list holds it.
class CPartsGridData : public CObject, public KvPartsRowValues {
public:
    CPartsGridData() = default;
    CPartsGridData(const CPartsGridData& other) : CObject(), KvPartsRowValues(other) {}
    CPartsGridData& operator=(const CPartsGridData& other)
    {
        KvPartsRowValues::operator=(other);
        return *this;
    }

    // Nothing was filled.
    bool IsEmpty() const;
};

class CFrameViewServices {
public:
    // The page combo box follows the document when it is the active view's
    // and the combo box is in use.
    static void RefreshPageCombo(CLentraxDoc* doc);
    // Every view of every open drawing reloads its page format.
    static void RefreshDrawingViews();
    // The views of page n of the open drawing reload its format (the page's
    // OLE items are released and made again).
    static void ReloadPageFormat(const CString& path, int page);
    // Every view erases its location mark.
    static void EraseLocationMarks();
    // The windows of page n of the open drawing closed, without saving it.
    static void ClosePageViews(const CString& path, int page);
    // The symbol bar follows a symbol only while this is set; creating a
    // symbol or sign-symbol file clears it.
    static BOOL GetSymbolBarSyncFlag();
    static void SetSymbolBarSyncFlag(BOOL on);
    // Asks, then converts a ZMN drawing into a PDN drawing beside it:
    // nonzero when converted, 0 when declined or failed.
    static int ConvertOldDrawing(const CString& path);
    // The rows of the parts-list pages first..last of the drawing: a new
    // list of new CPartsGridData (the caller owns both), NULL when the file
    // cannot be read or no page yields rows.
    static CObList* PartsListFromPartsListPage(const CString& path, int first, int last);
    // Message 33863: wParam the path, lParam first (low 16 bits) and last.
    static LRESULT OnPartsListFromPartsListPage(WPARAM wParam, LPARAM lParam);
    // Deletes such a list with its rows.
    static void FreePartsList(CObList* list);
};
