#pragma once
// Batch alteration of page records: the user selects pages in the drawing's
// page list, gives one value and executes; the dialog stays open and the
// list always shows the records as written.
// - CCollectiveChangeFormatDlg (template 395, Edit > Batch Alteration >
//   Batch Alteration for Format file..., command 33313): the format chosen
//   from the program's format list or through the Detailed Selection of
//   Format dialog.
// - CCollectiveChangeSymbolDlg (template 391, ... Batch Alteration for
//   Symbol file..., command 33309): a symbol library of the symbol folder.

#include "controls/ResizingDialog.h"
#include "document/PageList.h"
#include "formats/FormatSelectDialogs.h"
#include "platform/win/ComboBox.h"

#include <memory>
#include <vector>

class CLentraxDoc;
class CObList;
class CWordArray;

constexpr UINT ID_BATCH_FORMAT_FILE = 33313;
constexpr UINT ID_BATCH_SYMBOL_FILE = 33309;

// What the members share: the page list (control 1427), Select All, Execute
// and Help, and the step after a write.
class CCollectiveChangePageDlg : public CResizingDialog {
public:
    static constexpr int IDC_PAGE_LIST = 1427;
    static constexpr int IDC_EXECUTE = 1430;
    static constexpr int IDC_SELECT_ALL = 1431;
    static constexpr int IDC_HELP_BUTTON = 1388;

    // entries: the document's page records (CRefManager), borrowed.
    CCollectiveChangePageDlg(UINT templateId, int listMode, DWORD helpContext, CObList* entries, CLentraxDoc* doc,
                             CWnd* parent);

    CPageList m_PageList;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnExecute();
    afx_msg void OnSelectAll();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

protected:
    // The member's checks and its write for the selected pages; false when
    // nothing was written.
    virtual bool Apply(const CWordArray& pages) = 0;
    // The selected pages in row order; null (after the message) for none.
    std::unique_ptr<CWordArray> SelectedPagesOrSay();
    // The list refilled from the written records, the same pages selected.
    void Refill(const CWordArray& pages);

    CObList* m_pEntries;
    CLentraxDoc* m_pDoc;

private:
    int m_nListMode;
    DWORD m_nHelpContext;
};

class CCollectiveChangeFormatDlg : public CCollectiveChangePageDlg {
public:
    enum { IDD = 395 };
    static constexpr int IDC_FORMAT = 1442;
    static constexpr int IDC_DETAILS = 1443;

    CCollectiveChangeFormatDlg(CObList* entries, CLentraxDoc* doc, CWnd* parent = nullptr);

    CComboBox m_Format;
    // The formats the combo lists; item data indexes them.
    const std::vector<KvFormatListEntry>& Formats() const { return m_formats; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    bool Apply(const CWordArray& pages) override;
    afx_msg void OnDetails();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void FillFormats();
    // The selected pages' common paper kind; -1 (after the message) when
    // nothing is selected or the kinds differ.
    int SelectedPaperKind();
    void SavePlacement();

    std::vector<KvFormatListEntry> m_formats;
};

class CCollectiveChangeSymbolDlg : public CCollectiveChangePageDlg {
public:
    enum { IDD = 391 };
    static constexpr int IDC_SYMBOL = 1429;

    CCollectiveChangeSymbolDlg(CObList* entries, CLentraxDoc* doc, CWnd* parent = nullptr);

    CComboBox m_Symbol;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    bool Apply(const CWordArray& pages) override;
};

// The symbol libraries the symbol-file member lists: the titles of the
// folder's files of the extension the drawing's family uses (the program's
// symbol path of a name tells folder and extension); titles longer than 15
// characters are left out for old-family drawings.
std::vector<CString> KvSymbolLibraryTitles(const CString& samplePath, bool oldFamily);

// Commands 33313 and 33309 on a drawing document.
BOOL KvCanBatchPageRecords(const CLentraxDoc* doc);
void KvOnBatchFormatFile(CLentraxDoc& doc);
void KvOnBatchSymbolFile(CLentraxDoc& doc);
