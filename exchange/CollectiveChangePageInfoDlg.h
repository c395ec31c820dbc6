#pragma once
// Batch Alteration for Page Information (template 394, Edit > Batch
// Alteration > Batch Alteration for Page Information..., command 33312): the
// title-block fields of the selected pages, each with a Change button of its
// own; a double-click on a row copies that page's fields into the dialog.

#include "exchange/CollectiveChangePageRecords.h"
#include "platform/win/DateTimeCtrl.h"

#include <cstdint>
#include <vector>

constexpr UINT ID_BATCH_PAGE_INFO = 33312;

// What a changing-number text means: the letter's code in letter mode
// (its first character A..Z), else the number before any point (only
// digits and points, empty = 0, at most 255). The string number of the
// refusal in message, 0 when accepted.
struct KvChangingNumber {
    WORD value = 0;
    UINT message = 0;
};
KvChangingNumber KvParseBatchChangingNumber(const CString& text, bool letters);

// The local midnight of a day, as the page records keep times.
std::int64_t KvMidnightOf(int year, int month, int day);

class CCollectiveChangePageInfoDlg : public CCollectiveChangePageDlg {
public:
    enum { IDD = 394 };
    static constexpr int IDC_NAME = 1037;
    static constexpr int IDC_DRAFTER = 1038;
    static constexpr int IDC_REVISER = 1039;
    static constexpr int IDC_COMMENT1 = 1040;
    static constexpr int IDC_COMMENT2 = 1045;  // to 1048 for comment 5
    static constexpr int IDC_CREATED = 1052;
    static constexpr int IDC_MODIFIED = 1053;
    static constexpr int IDC_CHANGING_NO = 2277;
    static constexpr int IDC_CHANGE_NAME = 1432;
    static constexpr int IDC_CHANGE_DRAFTER = 1433;
    static constexpr int IDC_CHANGE_REVISER = 1434;
    static constexpr int IDC_CHANGE_COMMENT1 = 1435;  // to 1439 for comment 5
    static constexpr int IDC_CHANGE_CREATED = 1440;
    static constexpr int IDC_CHANGE_MODIFIED = 1441;
    static constexpr int IDC_CHANGE_CHANGING_NO = 2278;
    // The labels that go grey with their fields for old-family drawings.
    static constexpr int IDC_LABEL_DRAFTER = 2281;
    static constexpr int IDC_LABEL_REVISER = 2282;
    static constexpr int IDC_LABEL_COMMENT3 = 2283;
    static constexpr int IDC_LABEL_COMMENT4 = 2284;

    CCollectiveChangePageInfoDlg(CObList* entries, CLentraxDoc* doc, CWnd* parent = nullptr);

    // The edit of comment i (0..4).
    static int CommentId(int i) { return i == 0 ? IDC_COMMENT1 : IDC_COMMENT2 + i - 1; }

    CComboBox m_Drafter;
    CComboBox m_Reviser;
    CDateTimeCtrl m_Created;
    CDateTimeCtrl m_Modified;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    bool Apply(const CWordArray& pages) override;
    afx_msg void OnChange(UINT id);
    afx_msg void OnListDoubleClick(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void FillTimes();
    // The picker's day at local midnight; 0 when it holds none.
    static std::int64_t PickedDay(const CDateTimeCtrl& picker);
    static void ShowDay(CDateTimeCtrl& picker, std::int64_t time);

    DWORD m_dwSelector = 0;
    // Creation and modification times of every page, by page number.
    std::vector<std::int64_t> m_created;
    std::vector<std::int64_t> m_modified;
    bool m_bAsked = false;
    bool m_bAllowed = false;
};

// Command 33312 on a drawing document.
void KvOnBatchPageInfo(CLentraxDoc& doc);
