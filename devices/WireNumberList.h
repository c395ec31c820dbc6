#pragma once
// The wire number list (Edit > Import > Wire Number List, command 33327):
// the drawing's wire numbers laid out by the wire-numbering library as list
// pages and written into the drawing. CWireListDialog (409) gives the
// options and exports the same wires as a CSV file.

#include "platform/core/String.h"
#include "platform/win/Dialog.h"

class CLentraxDoc;
class CObList;
class CPageInfo;

class CWireListDialog : public CDialog {
public:
    enum : UINT { IDD = 409, IDC_SINGLE = 1509, IDC_METHOD = 2157, IDC_PAGE_NAME = 2158, IDC_EXPORT_CSV = 2275 };
    explicit CWireListDialog(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    int m_nSingle = 0;     // wires at one apparatus: 0 count 0, 1 count 2, 2 left out
    int m_nMethod = 0;     // 0 over the present page, 1 after it, 2 at the end
    CString m_strPageName; // at most 40 characters

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnExportCsv();
    DECLARE_MESSAGE_MAP()
};

// Writes the list pages (CEntityList*, freed with their entities) as the
// command does: method 0 over the active page and the rest after it, 1
// after the active page, 2 after the last page; each with the active page's
// record under the page name (a drafting page, kind 7, for methods 1 and 2).
// Stops at a page the page table cannot take or the file does not take.
// The number of pages written.
int KvWriteWireListPages(CLentraxDoc& doc, CObList& pages, int activePage, int method, const CString& pageName);
// The same with the pages' record given whole.
int KvWriteListPages(CLentraxDoc& doc, CObList& pages, int activePage, int method, const CPageInfo& record);

// A drawing that may be written.
BOOL KvCanWireNumberList(const CLentraxDoc* doc);
// The command on the drawing shown by the active view at activePage.
INT_PTR KvOnWireNumberList(CLentraxDoc& doc, int activePage);
