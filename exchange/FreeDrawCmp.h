#pragma once
// CFreeDrawCmp ("Free Drawing Comparison", template 726): the free drawing pages
// (page kind 7) of the two drawings chosen in the comparison by device
// code, paired by hand from two page lists and compared figure by figure.
// Modeless; the device comparison dialog opens it on its "Drafting" button
// and is shown again when this one closes.

#include "common/PageSelection.h"
#include "exchange/ComparisonDialog.h"
#include "exchange/FreeCompare.h"
#include "platform/core/ObList.h"
#include "platform/win/MsgMap.h"
#include "uitools/ListCtrlEx.h"

#include <memory>
#include <vector>

#define IDD_FREE_DRAW_CMP 726

class CDeviceCmpDlg;

// One free drawing page of a chosen drawing.
class CFreePageItem : public CObject {
public:
    int m_nPage = 0;
    CString m_strPageName;  // "^" separates lines
    int m_nSide = 0;        // 1 the standard drawing, 0 the comparison drawing
};

// Checks a typed page list ("1,3,5", "2-6") against the drawing's page
// count: empty items, numbers outside 1..count refused (0). An item with
// more than one "-" is taken unchecked. On success the pages are filled.
int ValidatePageRangeList(const CString& text, CPageSet& pages, int pageCount);

class CFreeDrawCmp : public CComparisonDialog {
public:
    static constexpr int IDC_COLOR_CAPTION = 2418;
    static constexpr int IDC_FREE_PAGES = 2403;
    static constexpr int IDC_PAIRS = 2423;
    static constexpr int IDC_STANDARD_PAGES = 2414;
    static constexpr int IDC_COMPARISON_PAGES = 2415;
    static constexpr int IDC_STANDARD_LABEL = 2419;
    static constexpr int IDC_COMPARISON_LABEL = 2420;
    static constexpr int IDC_HINT = 2421;
    static constexpr int IDC_SIDE_BY_SIDE = 2412;
    static constexpr int IDC_RESULT_LIST = 2406;
    static constexpr int IDC_SHOW = 2410;
    static constexpr int IDC_DELETE = 2407;
    static constexpr int IDC_LOG_SWITCH = 2405;
    static constexpr int IDC_LOG_LABEL = 2413;
    static constexpr int IDC_LOG_FOLDER = 2408;
    static constexpr int IDC_CHOOSE_LOG_FOLDER = 2409;
    static constexpr int IDC_LOG_FILE = 2411;
    static constexpr int IDC_MINIMIZE = 2424;
    static constexpr int IDC_SYNC_SCROLL = 2426;

    explicit CFreeDrawCmp(CWnd* parent = nullptr);
    ~CFreeDrawCmp() override;

    // Reads both drawings' free pages again and refills the free page list.
    void ReloadPages();
    // Enter of one side's page entry (0 standard, 1 comparison): the
    // number of pages written into the pair list, 0 after a message.
    int EnterPages(int side);

    // The findings in m_Results are CMismatchFree records.
    CDeviceCmpDlg* m_pOwner = nullptr;
    CListCtrlEx m_FreePages;
    CListCtrlEx m_Pairs;
    CString m_strStandardPages;
    CString m_strComparisonPages;
    int m_nStandardFree = 0;
    int m_nComparisonFree = 0;
    CObList m_StandardItems;    // CFreePageItem*, owned
    CObList m_ComparisonItems;  // CFreePageItem*, owned

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
    void OnCancel() override;
    CString LogFileName() const override;
    void SetProgramSyncScroll(BOOL on) override;
    bool IsComparable(DWORD_PTR finding) const override;
    void ShowPair(const ShowRecords& show) override;

    afx_msg void OnFreePageDraw(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    int ReadFreePages(const CString& path, CObList& items, int& count, int side);
    void FillFreePages();
    void FillResultList();
    void EnableShow(BOOL on);
    // The page numbers of a pair list column, in row order.
    std::vector<short> PairColumn(int column) const;
};
