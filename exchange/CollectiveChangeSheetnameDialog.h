#pragma once
// Batch Alteration for Sheet name (template 612, Edit > Batch Alteration >
// Batch Alteration for Sheet Name..., command 33659): the sheet names are
// edited in the page list or allocated to the selected rows from the page
// numbers or by counting up, checked for repeats and written on Decision.

#include "document/PageList.h"
#include "platform/win/Dialog.h"
#include "platform/win/MsgMap.h"

#include <vector>

class CLentraxDoc;
class CObList;

constexpr UINT ID_BATCH_SHEET_NAME = 33659;

// How Allocates numbers the rows.
struct KvSheetNameAllocation {
    int method = 0;         // 0 the row's page number, 1 counting up from initial
    bool fillZero = false;  // method 0: zero-padded to digits
    int digits = 4;
    CString initial;        // method 1: digits only; a leading 0 keeps its width
};

// The names of rows with these page numbers, in row order, each cut to its
// rightmost 7 characters: a count-up past 9999999 goes on as 0000000 and the
// duplicate check shows it.
void KvAllocateSheetNames(const KvSheetNameAllocation& how, const std::vector<int>& pages,
                          std::vector<CString>& names);
// The indexes of the names that equal (case counts) another non-empty name.
std::vector<size_t> KvRepeatedSheetNames(const std::vector<CString>& names);

class CCollectiveChangeSheetnameDialog : public CDialog {
public:
    enum { IDD = 612 };
    static constexpr int IDC_PAGE_LIST = 1427;
    static constexpr int IDC_SELECT_ALL = 1431;
    static constexpr int IDC_HELP_BUTTON = 1388;
    static constexpr int IDC_BY_PAGE = 1054;
    static constexpr int IDC_COUNT_UP = 1055;
    static constexpr int IDC_FILL_ZERO = 2160;
    static constexpr int IDC_DIGITS = 2161;
    static constexpr int IDC_DIGITS_SPIN = 2163;
    static constexpr int IDC_INITIAL = 2166;
    static constexpr int IDC_ALLOCATE = 2167;
    static constexpr int IDC_DUP_CHECK = 2168;
    static constexpr int kSheetColumn = 2;
    static constexpr int kSheetNameLength = 7;

    // entries: the document's page records (CRefManager), borrowed.
    CCollectiveChangeSheetnameDialog(CObList* entries, CLentraxDoc* doc, CWnd* parent = nullptr);

    CPageList m_PageList;
    int m_nMethod = 0;
    BOOL m_bFillZero = FALSE;
    int m_nDigits = 4;
    CString m_strInitial;
    // Pages whose records were written by the last Decision.
    int WrittenCount() const { return m_nWritten; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnMethod();
    afx_msg void OnAllocate();
    afx_msg void OnDupCheck();
    afx_msg void OnSelectAll();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    void EnableMethodControls();
    // Selects the repeated rows and returns their page numbers joined by
    // ","; empty when nothing repeats.
    CString MarkRepeats();
    // Writes the rows whose names differ from their records; false when a
    // write failed (after its message).
    bool WriteChangedNames();

    CObList* m_pEntries;
    CLentraxDoc* m_pDoc;
    int m_nWritten = 0;
    bool m_bAsked = false;
    bool m_bAllowed = false;
};

// Command 33659 on a drawing document.
void KvOnBatchSheetName(CLentraxDoc& doc);
