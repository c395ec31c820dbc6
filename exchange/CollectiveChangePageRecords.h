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

#include <functional>
#include <memory>
#include <vector>

class CLentraxDoc;
class CObList;
class CPageInfo;
class CWordArray;

constexpr UINT ID_BATCH_FORMAT_FILE = 33313;
constexpr UINT ID_BATCH_SYMBOL_FILE = 33309;
constexpr UINT ID_BATCH_DEVICE_CODE = 33397;
constexpr UINT ID_BATCH_BASIC_NUMBER = 33601;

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

// The member of one typed text (an editable combo listing the values the
// pages hold): the selected pages take it, or lose theirs when it is empty,
// after the user confirms.
class CCollectiveChangeTextDlg : public CCollectiveChangePageDlg {
public:
    CCollectiveChangeTextDlg(UINT templateId, int listMode, DWORD helpContext, int comboId, int maxLength,
                             CObList* entries, CLentraxDoc* doc, CWnd* parent);

    CComboBox m_Value;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    bool Apply(const CWordArray& pages) override;
    // The field's text in a record; what the record takes; the question.
    virtual CString FieldOf(const CPageInfo& info) const = 0;
    virtual DWORD Mask() const = 0;
    virtual void Store(CPageInfo& info, const CString& value) const = 0;
    virtual CString Question(const CString& value) = 0;
    virtual BOOL RenameReferences() { return FALSE; }
    virtual void AfterWrite(const CWordArray& pages) = 0;

private:
    int m_nComboId;
    int m_nMaxLength;
};

// Batch Alteration for Basic Drawing Number (template 569, command 33601).
class CCollectiveChangeBaseName : public CCollectiveChangeTextDlg {
public:
    enum { IDD = 569 };
    static constexpr int IDC_BASIC_NUMBER = 2035;

    CCollectiveChangeBaseName(CObList* entries, CLentraxDoc* doc, CWnd* parent = nullptr);

protected:
    CString FieldOf(const CPageInfo& info) const override;
    DWORD Mask() const override;
    void Store(CPageInfo& info, const CString& value) const override;
    CString Question(const CString& value) override;
    void AfterWrite(const CWordArray& pages) override;
};

// Batch Alteration for Device Code (template 447, command 33397); check
// 2039 also renames the external contacts that name the pages' coils.
class CCollectiveChangeDevice : public CCollectiveChangeTextDlg {
public:
    enum { IDD = 447 };
    static constexpr int IDC_DEVICE_CODE = 1612;
    static constexpr int IDC_OUTER_CONTACTS = 2039;

    CCollectiveChangeDevice(CObList* entries, CLentraxDoc* doc, CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    CString FieldOf(const CPageInfo& info) const override;
    DWORD Mask() const override;
    void Store(CPageInfo& info, const CString& value) const override;
    CString Question(const CString& value) override;
    BOOL RenameReferences() override;
    void AfterWrite(const CWordArray& pages) override;
};

// The distinct values of one field over the records, trailing blanks cut,
// empty ones left out, in record order.
std::vector<CString> KvDistinctRecordTexts(CObList* entries, const std::function<CString(const CPageInfo&)>& field);

// The symbol libraries the symbol-file member lists: the titles of the
// folder's files of the extension the drawing's family uses (the program's
// symbol path of a name tells folder and extension); titles longer than 15
// characters are left out for old-family drawings.
std::vector<CString> KvSymbolLibraryTitles(const CString& samplePath, bool oldFamily);

// Commands 33313 and 33309 on a drawing document.
BOOL KvCanBatchPageRecords(const CLentraxDoc* doc);
void KvOnBatchFormatFile(CLentraxDoc& doc);
void KvOnBatchSymbolFile(CLentraxDoc& doc);
// Commands 33397 and 33601 (the latter not for an old-family drawing).
BOOL KvCanBatchBasicNumber(const CLentraxDoc* doc, BOOL oldFamily);
void KvOnBatchDeviceCode(CLentraxDoc& doc);
void KvOnBatchBasicNumber(CLentraxDoc& doc);
