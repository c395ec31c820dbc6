#pragma once
// CDeviceCmpDlg ("Drawing comparison by device code", template 717): the
// user picks a standard and a comparison drawing, sees the pages of both
// interleaved, runs the comparison by device code and gets its findings
// listed (and, with the log switch, written as logs). Modeless; the frame
// opens it on 33837 and deletes it on 33834.

#include "exchange/ComparisonDialog.h"
#include "exchange/DeviceCompare.h"
#include "platform/core/ObList.h"
#include "platform/win/ImageList.h"
#include "platform/win/MsgMap.h"
#include "uitools/ListCtrlEx.h"

#include <functional>
#include <memory>
#include <vector>

#define IDD_DEVICE_CMP 717

class CFreeDrawCmp;

// One page of a chosen drawing.
class CPageItem : public CObject {
public:
    int m_nPage = 0;
    int m_nPageKind = 999;  // 999: the page record could not be read
    CString m_strDevice;
    CString m_strPageName;  // "^" separates lines
};

// A string of the table; a page number, empty for 0.
CString KvCmpString(UINT id);
CString KvCmpPageNumber(int page);
// The text colour of the comparison drawing's rows (0 orange, 1 magenta,
// 2 gray).
COLORREF KvComparisonPageColor(int choice);
// The picture of a page kind in the page list's image list.
int KvPageKindPicture(int pageKind);
// The rows of the page list: standard and comparison pages alternately,
// the rest of the longer drawing after; each entry is (side, index), side
// 1 for the comparison drawing.
std::vector<std::pair<int, int>> KvInterleavePages(int standardCount, int comparisonCount);
// The summary log name the comparison writes ("%s\%s.xls"); the folder
// itself while no comparison drawing is chosen.
CString KvDeviceCmpLogFileName(const CString& folder, const CString& comparisonPath);

class CDeviceCmpDlg : public CComparisonDialog {
public:
    static constexpr int IDC_PAGE_LIST = 2372;
    static constexpr int IDC_RESULT_LIST = 2373;
    static constexpr int IDC_STANDARD_PATH = 2380;
    static constexpr int IDC_COMPARISON_PATH = 2381;
    static constexpr int IDC_CHOOSE_STANDARD = 2367;
    static constexpr int IDC_CHOOSE_COMPARISON = 2368;
    static constexpr int IDC_ORANGE = 1978;
    static constexpr int IDC_MAGENTA = 2369;
    static constexpr int IDC_GRAY = 2371;
    static constexpr int IDC_SIDE_BY_SIDE = 2370;
    static constexpr int IDC_FREE_COMPARE = 2417;
    static constexpr int IDC_SHOW = 2376;
    static constexpr int IDC_DELETE = 2377;
    static constexpr int IDC_LOG_SWITCH = 2378;
    static constexpr int IDC_LOG_LABEL = 2382;
    static constexpr int IDC_LOG_FOLDER = 2374;
    static constexpr int IDC_CHOOSE_LOG_FOLDER = 2379;
    static constexpr int IDC_LOG_FILE = 2375;
    static constexpr int IDC_MINIMIZE = 2397;
    static constexpr int IDC_SYNC_SCROLL = 2425;

    explicit CDeviceCmpDlg(CWnd* parent = nullptr);
    ~CDeviceCmpDlg() override;

    // Reads the pages of a drawing into the list; 0 after a message when
    // the file cannot be opened.
    int ReadPageItems(const CString& path, CObList& items, int& pageCount, int side);
    void FillPageList();
    void FillResultList();

    // The findings in m_Results are CMismatch records.
    CListCtrlEx m_PageList;
    CString m_strStandard;
    CString m_strComparison;
    int m_nColor = 0;
    CObList m_StandardPages;
    CObList m_ComparisonPages;
    int m_nStandardPages = 0;
    int m_nComparisonPages = 0;
    CWnd* m_pMainFrame = nullptr;
    // Shows the two sides of a difference next to each other (the frame
    // sets it; its message takes the frame's own records).
    std::function<void(const CTextSearch& standard, const CString& standardPath, const CTextSearch& comparison,
                       const CString& comparisonPath)>
        m_ShowPair;
    // The program's synchronized-scroll switch (the frame sets both).
    std::function<BOOL()> m_GetSyncScroll;
    std::function<void(BOOL)> m_SetSyncScroll;
    // The frame's slot of the free drawing comparison; without one the
    // dialog keeps it itself.
    std::function<CWnd*()> m_HeldFreeDialog;
    std::function<void(CWnd*)> m_HoldFreeDialog;
    // The free drawing comparison shown, NULL before the first.
    CFreeDrawCmp* FreeDialog() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    CString LogFileName() const override;
    void SetProgramSyncScroll(BOOL on) override;
    bool IsComparable(DWORD_PTR finding) const override;
    void ShowPair(const ShowRecords& show) override;

    afx_msg void OnChooseStandard();
    afx_msg void OnChooseComparison();
    afx_msg void OnColor(UINT id);
    afx_msg void OnFreeCompare();
    afx_msg void OnPageListDraw(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void ChooseSide(int side);
    void EnableFreeCompare();
    // A message and the chooser's focus while a drawing is missing.
    BOOL RequireBothDrawings();

    CImageList m_Pictures;
    BOOL m_bSavedSyncScroll = TRUE;
    int m_nSavedFitWidth = 0;
    std::unique_ptr<CWnd> m_pOwnFree;  // only while no frame holds it
};
