#pragma once
// Edit > Import > Indexed Title Page (command 33435): cover pages whose
// format lists the drawing's pages, made by the sheet kit's CCover and
// inserted before the first page or written over the present page.
// - KvCoverPageCount, KvShiftIndexPageNumbers: the sums of the run.
// - KvImportCoverPages: the run over an open drawing. Every insert is
//   checked; a failed insert or write removes the pages inserted so far.
// - CImportCoverDialog (template 462): format list by paper type, preview,
//   page name, placement.

#include "controls/ResizingDialog.h"
#include "platform/core/String.h"
#include "platform/win/ComboBox.h"
#include "uitools/ListCtrlEx.h"
#include "view/PagePreview.h"

#include <memory>
#include <vector>

class CLentraxDoc;
class CObList;

constexpr UINT ID_IMPORT_INDEXED_TITLE_PAGE = 33435;

// The number of cover pages for entries index records: rows1 (firstRows1
// of them taking no record) on the chosen format, rows2 on each further
// sheet of a second format (hasSecond). Never less than 1.
int KvCoverPageCount(int entries, int rows1, int firstRows1, int rows2, bool hasSecond);

// The records' page numbers after shift pages come in: over the present
// page (overwrite) its record's end grows and later pages move; before the
// first page every record moves.
void KvShiftIndexPageNumbers(CObList& records, int shift, int currentPage, bool overwrite);

struct KvCoverRequest {
    bool overwrite = false;   // false: before the first page
    int paperKind = 0;
    CString pageName;
    int lfCut = 0;
    CString format;           // file name without extension
    CString secondFormat;     // "" for none
    int currentPage = 1;
};

enum class KvCoverOutcome {
    Written,    // pages made; the dialog closes
    Declined,   // a question answered No or a format refused; nothing changed
    Failed,     // a page could not be inserted or written; the pages written so far stay
};

// The run: index, count, question, pages. view is the active view (the
// sheet kit keeps it only).
KvCoverOutcome KvImportCoverPages(CLentraxDoc& doc, const KvCoverRequest& request, CWnd* view);

class CImportCoverDialog : public CResizingDialog {
public:
    enum { IDD = 462 };
    static constexpr int IDC_FORMAT_LIST = 1671;
    static constexpr int IDC_PAPER = 1684;
    static constexpr int IDC_INSERT = 1685;
    static constexpr int IDC_OVERWRITE = 1686;
    static constexpr int IDC_PREVIEW = 1687;
    static constexpr int IDC_PAGE_NAME = 1698;
    static constexpr int IDC_LFCUT = 2072;
    static constexpr int IDC_HELP_BUTTON = 1388;

    explicit CImportCoverDialog(CWnd* parent = nullptr);
    ~CImportCoverDialog() override;

    CListCtrlEx m_List;
    CComboBox m_Paper;
    int m_nPlacement = 0;
    int m_nPaperType = -1;
    CString m_strPageName;
    int m_bLfCut = 0;
    CString m_strFormat;
    int m_nCurrentPage = 1;

    // The rows of the paper type; the chosen format stays when listed.
    void FillFormatList();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnListChanged(NMHDR* nmhdr, LRESULT* result);
    afx_msg void OnPaperChanged();
    afx_msg void OnHelp();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ShowFormatPreview();
    void EnableExecute();
    void SavePlacement();

    std::unique_ptr<CPagePreview> m_pPreview;
};

BOOL KvCanImportCover(const CLentraxDoc* doc, BOOL readOnly);
void KvOnImportCover(CLentraxDoc& doc);
