#pragma once
// The design change list (Edit > Import > Design Change List, command
// 33589): the design-change records of the drawing's side file as ruled
// tables on portrait drafting pages written into the drawing.

#include "controls/ListBoxEx.h"
#include "controls/ListBoxExBuddy.h"
#include "platform/win/Dialog.h"
#include "platform/core/ObList.h"
#include "platform/core/StringList.h"
#include "platform/core/String.h"

#include <vector>

class CFile;
class CLentraxDoc;
class CSgnRecord;

struct CSignData {
    BYTE m_nKind = 0;
    int m_nPage = 0;
    int m_nPoints = 0;
    int m_nChangeNumber = 0;
    CString m_strChanger, m_strChangeDate, m_strContents;
    CString m_strNames[5], m_strDates[5];  // drawer, designer, checker 1 and 2, approver
};

// One record of kind 2 with its seal codes turned into names (an unknown
// code gives an empty name); people: CSealPerson records.
void KvFillSignData(const CSgnRecord& record, const CObList& people, CSignData& data);
// The contents laid out in lines of at most 30 Shift-JIS bytes (characters
// never split, the stored line breaks dropped); the lines joined by "\n".
CString KvSplitChangeContents(const CString& contents, int& lines);

// The table's geometry on a paper kind: right edge, top and unit.
struct KvChangeTable {
    double right = 2000, top = 2770, u = 0;
    int h = 0;
    explicit KvChangeTable(int paperKind);
};

// Writes the records as list pages from the first number of the method.
// The number of pages written.
int KvMakeDesignChangePages(CLentraxDoc& doc, int currentPage, int method, const CString& pageName,
                            const std::vector<CSignData>& records);

class CDsnChgListDlg : public CDialog {
public:
    enum { IDD = 558 };
    CDsnChgListDlg(CLentraxDoc& doc, int currentPage, CWnd* parent = nullptr);

    CString m_strPageName;
    int m_nMethod = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()

private:
    CLentraxDoc& m_doc;
    int m_nCurrentPage;
};

void KvOnDesignChangeList(CLentraxDoc& doc, int currentPage);

// The designer names the drawing and page dialogs offer (File > Designer
// Listing, command 33050): section DESIGNER, NAME_1 on.
std::vector<CString> KvReadDesignerNames();
void KvWriteDesignerNames(const std::vector<CString>& names);

class CDesignerListDialog : public CDialog {
public:
    enum { IDD = 277 };
    explicit CDesignerListDialog(CWnd* parent = nullptr);

    CListBoxEx m_list;
    CListBoxExBuddy m_buddy;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()
};
