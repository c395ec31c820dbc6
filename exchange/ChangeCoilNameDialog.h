#pragma once
// CChangeCoilNameDialog ("Batch Alteration for Coil Name", template 445):
// lists the coils of a drawing from its cross references, takes a new name
// beside each coil to rename, refuses names that would overlap and runs the
// rename over every page. CCccResultDialog (template 446) shows the count and
// opens the log.

#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/win/Dialog.h"
#include "platform/win/ImageList.h"
#include "platform/win/MsgMap.h"
#include "uitools/ListCtrlEx.h"

#include <memory>
#include <vector>

#define IDD_CHANGE_COIL_NAME 445
#define IDD_CCC_RESULT 446

class CLentraxDoc;
class CChangeName;
class CCoilRef;
class CReference;

// The attribute codes the coil list takes: coils, coil names, soft coils and
// input devices.
BOOL KvIsCoilListCode(const CString& code);
// A prefix match without case; an empty search text takes every name.
BOOL KvCoilNameMatches(const CString& nameKey, const CString& searchText);
// A name as the overlap check compares it: without "^" marks and, when the
// drawing hides it, without the first delimiter.
CString KvCoilComparisonForm(const CString& name, wchar_t delimiter, BOOL hideDelimiter);

// The row icon of a coil on a page of the kind (images of bitmap 130).
int KvCoilRowImage(int pageKind);

// One requested rename as the dialog keeps it.
struct KvCoilRenameRow {
    int page = 0;
    CString newName;
    CString deviceCode;
    CReference* reference = nullptr;   // not owned; null once its page was collected again
};

// The overlap text ("device code + new name" entries joined by ","):
// first among the new names of one device code; only when there is none,
// against the coils that keep their names. Empty when the run may go.
CString KvFindCoilOverlaps(const std::vector<KvCoilRenameRow>& rows, const CObList& refManagers, wchar_t delimiter,
                           BOOL hideDelimiter);

class CChangeCoilNameDialog : public CDialog {
public:
    static constexpr int IDC_COIL_LIST = 1591;
    static constexpr int IDC_SEARCH_TEXT = 1592;
    static constexpr int IDC_SEARCH = 1605;
    static constexpr int IDC_EXECUTE = 1607;
    static constexpr int IDC_LOG_BROWSE = 1608;
    static constexpr int IDC_LOG_PATH = 1609;
    static constexpr int IDC_HELP_BUTTON = 1388;
    static constexpr UINT kEndEdit = 1124;
    enum { kColPage, kColDevice, kColAttribute, kColComment, kColPresent, kColNew };

    CChangeCoilNameDialog(CLentraxDoc& doc, CWnd* pParent = nullptr);
    ~CChangeCoilNameDialog() override;

    // The rows with a new name, in row order.
    std::vector<KvCoilRenameRow> RequestedRows() const;
    CReference* RowReference(int row) const;

    CListCtrlEx m_List;
    CString m_strSearch;
    CString m_strLogPath;
    int m_nLastCount = -1;   // the count of the last run (-1: none)

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnSearch();
    afx_msg void OnExecute();
    afx_msg void OnLogBrowse();
    afx_msg void OnHelpButton();
    afx_msg void OnDestroy();
    afx_msg void OnListDoubleClick(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateExecute();
    void DeleteRecords();

    CLentraxDoc& m_Doc;
    CImageList m_Images;
    CObList m_Records;                            // CChangeName, owned
    std::vector<std::unique_ptr<CCoilRef>> m_Coils;  // the records' old names
};

class CCccResultDialog : public CDialog {
public:
    static constexpr int IDC_COUNT = 1610;
    static constexpr int IDC_OPEN_LOG = 1611;
    explicit CCccResultDialog(CWnd* pParent = nullptr);
    CString m_strCount;
    CString m_strLogPath;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnOpenLog();
    DECLARE_MESSAGE_MAP()
};
