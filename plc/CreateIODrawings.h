#pragma once
// Edit > Import > Create I/O Drawings: I/O cards (CParamIO) edited in the
// card list (CCreateIOCard, 581) and the card editor (CCreateIOSet, 582),
// then every card's templates become pages behind the active page with the
// card's addresses counted into their address texts.

#include "plc/IOCardAddress.h"
#include "platform/win/ButtonST.h"
#include "platform/win/Dialog.h"
#include "uitools/ListCtrlEx.h"

#include <string>
#include <vector>

class CLentraxDoc;
class CObList;
class CPageInfo;

// What one template page takes: its type and its first and last address.
struct KvIOPagePlan {
    int number = 0;     // running number over all cards' templates, 1-based
    int pageKind = 0;
    CString first, last;
};

// Numbers the address texts ("*ds" on input pages, "*es" otherwise) of the
// list in list order with the counter's addresses.
void KvNumberPageAddresses(CObList* list, int pageKind, KvCardAddressCounter& counter, BOOL convert,
                           CString& first, CString& last);

// The wire-number texts ("*ES", "*EO", "*EN", "*IS", "*ID") of the page's
// symbols on the row of an address symbol take that address (line feeds
// removed). Symbols are visited from the end on an input page (kind 3),
// from the start otherwise; symbols outside the page's grid or without
// texts are passed over. With sorted 0 the list is first put in reading
// order. Returns the number of texts set.
int MatchWireNumbersToAddresses(CObList* list, const CPageInfo& page, BOOL sorted);

// The Prior Check: the same numbering over the templates as read (no
// page is touched), one plan per readable template.
void KvPlanIOPages(const std::vector<const CParamIO*>& cards, std::vector<KvIOPagePlan>& plans);
// "%d,%s,%s-%s" lines, CR LF, in the system's 8-bit code page.
std::string KvIOPlanText(const std::vector<KvIOPagePlan>& plans);

// Makes the pages: each card's templates in order, inserted from
// activePage + 1 on. A template that cannot be read is skipped. Stops with
// a message when the drawing refuses a page, a page cannot be written (the
// page inserted for it goes again) or a card runs out of addresses.
// Returns the number of pages made.
int KvCreateIODrawings(CLentraxDoc& doc, const std::vector<const CParamIO*>& cards, int activePage, int pageName,
                       BOOL matchWires = FALSE);

// The card editor.
class CCreateIOSet : public CDialog {
public:
    enum {
        IDD = 582,
        IDC_FRONT = 2400, IDC_CENTRE = 2401, IDC_REAR = 2402,
        IDC_FRONT_STEP = 2403, IDC_CENTRE_STEP = 2404, IDC_REAR_STEP = 2405,
        IDC_LINE_FEED = 2406, IDC_DELIMITER1 = 2407, IDC_DELIMITER2 = 2408, IDC_PREVIEW = 2409,
        IDC_FIXED_DIGITS = 2410, IDC_TEMPLATES = 2411,
        IDC_ADD = 2412, IDC_UP = 2413, IDC_DOWN = 2414, IDC_DELETE = 2415, IDC_SET_HELP = 1388,
        IDC_READ_UNIT = 2416, IDC_REGISTER_UNIT = 2417, IDC_READ_ADDRESS = 2418, IDC_REGISTER_ADDRESS = 2419,
    };
    // card: the record edited, or null for a new one (then m_pCreated on IDOK).
    explicit CCreateIOSet(CParamIO* card, BOOL newFormat, CWnd* parent = nullptr);

    CListCtrlEx m_list;
    CString m_strFront, m_strCentre, m_strRear, m_strPreview, m_strDelimiter1, m_strDelimiter2;
    int m_nFrontStep = 0, m_nCentreStep = 0, m_nRearStep = 0, m_nLineFeed = 0, m_bFixedDigits = 1;
    CParamIO* m_pCard = nullptr;
    BOOL m_bCreated = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnPartChanged();
    afx_msg void OnAdd();
    afx_msg void OnUp();
    afx_msg void OnDown();
    afx_msg void OnDelete();
    afx_msg void OnListClick(NMHDR* nmhdr, LRESULT* result);
    afx_msg void OnListDoubleClick(NMHDR* nmhdr, LRESULT* result);
    afx_msg void OnHelpButton();
    afx_msg void OnReadUnit();
    afx_msg void OnRegisterUnit();
    afx_msg void OnReadAddressSet();
    afx_msg void OnRegisterAddressSet();
    DECLARE_MESSAGE_MAP()

private:
    void UpdatePreview();
    void UpdateButtons();
    void RenumberRows();
    void SwapRows(int a, int b);
    void ChooseTemplate(int row);

    BOOL m_bNewFormat;
    BOOL m_bReady = FALSE;
    // Add, Move Upward, Move Downward, Delete, then the four named-set buttons.
    CButtonST m_setButtons[8];
};

// The card list.
class CCreateIOCard : public CDialog {
public:
    enum {
        IDD = 581,
        IDC_CARDS = 2420, IDC_ADD = 2421, IDC_UP = 2422, IDC_DOWN = 2423, IDC_DELETE = 2424,
        IDC_WIRE_MATCH = 2425, IDC_PAGE_NAME = 2426, IDC_PRIOR_CHECK = 2427, IDC_CARD_HELP = 1388,
    };
    CCreateIOCard(CLentraxDoc& doc, int activePage, CWnd* parent = nullptr);
    ~CCreateIOCard() override;

    CListCtrlEx m_list;
    int m_bWireMatch = 0;
    int m_nPageName = 0;
    int m_nCreated = 0;

    CParamIO* CardOf(int row) const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnAdd();
    afx_msg void OnUp();
    afx_msg void OnDown();
    afx_msg void OnDelete();
    afx_msg void OnListClick(NMHDR* nmhdr, LRESULT* result);
    afx_msg void OnListDoubleClick(NMHDR* nmhdr, LRESULT* result);
    afx_msg void OnHelpButton();
    afx_msg void OnPriorCheck();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void EditCard(int row);
    void ShowCard(int row, const CParamIO& card);
    void SwapRows(int a, int b);
    void UpdateButtons();

    std::vector<const CParamIO*> Cards() const;
    CLentraxDoc& m_doc;
    int m_nActivePage;
    // Add, Move Upward, Move Downward, Delete.
    CButtonST m_listButtons[4];
};

// The Prior Check's result ("Create I/O Drawings - Test result"): the
// rows of the result file.
class CCreateIOTest : public CDialog {
public:
    enum { IDD = 587, IDC_RESULT = 2430 };
    explicit CCreateIOTest(const CString& path, CWnd* parent = nullptr);
    CListCtrlEx m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    CString m_strPath;
};

// Document command 33625; it runs on a drawing while the program lets
// pages be written (not while the frame closes views without saving).
BOOL KvCanCreateIODrawings(const CLentraxDoc* doc);
void KvOnCreateIODrawings(CLentraxDoc& doc, int activePage);
