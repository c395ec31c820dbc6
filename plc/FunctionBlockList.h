#pragma once
// The function-block reference list (Edit > Import > Function Block List,
// command 33654): for every "*fb" block of the soft circuits, its comment
// and the page-and-row references of the symbols naming it, on A3 portrait
// drafting pages written into the drawing.

#include "files/GeneratedListPages.h"
#include "outside/flatten/PageInfo.h"
#include "platform/win/Dialog.h"
#include "platform/core/ObList.h"
#include "platform/core/StringList.h"
#include "platform/core/String.h"

#include <vector>

class CLentraxDoc;

class CFBAddress : public CObject {
public:
    ~CFBAddress() override = default;
    CString m_strComment;
    CString m_strName;
    CStringList m_References;
};

// The 15 reference columns (right edges) of a list page.
std::vector<double> KvFBColumnPositions();

// The references of one page (entities in reading order) added to the
// records: per symbol its last non-empty "*fb" and "*fu", "%d%02d" of page
// and row.
void KvCollectFBPageReferences(CObList& entities, const CPageInfo& page, int pageNumber, CObList& records);
// Stable sort by name (character codes).
void KvSortFBRecords(CObList& records);
// One block at y; FALSE (nothing added) when it does not fit below a block
// already on the page. next receives the next block's top.
BOOL KvAddFBReferenceBlock(CObList& entities, const CFBAddress& record, double y, double& next);
// Raises by d the page part of every reference text above the current page.
int KvShiftReferencePageNumbers(CObList& entities, const std::vector<double>& columns, int d, int currentPage);

using KvFBListSettings = KvListPageChoice;

// Reads every soft-circuit page, writes the list pages. 1 written, 0 nothing
// found (told), -1 cancelled or stopped.
int KvMakeFBReferenceList(CLentraxDoc& doc, int currentPage, const KvFBListSettings& settings);

class CFBReferenceDlg : public CDialog {
public:
    enum { IDD = 603 };
    CFBReferenceDlg(CLentraxDoc& doc, int currentPage, CWnd* parent = nullptr);

    KvFBListSettings m_settings;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnBrowse();
    afx_msg void OnDisableFormat();
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()

private:
    CLentraxDoc& m_doc;
    int m_nCurrentPage;
};

// The command: the dialog on the active drawing's page.
void KvOnFunctionBlockList(CLentraxDoc& doc, int currentPage);
