#pragma once
// The two modeless windows that show where a device is used across a
// drawing: the reference list (template 222) of one name-map key, and the
// search window (template 650, "Search and Reference") whose four combos -
// device name, address, comment, sub comment - pick the device. A double
// click on a line sends command 33001 to the owner, whose active view takes
// the selected entry and jumps to it; closing tells the main frame (command
// 33744), which deletes the window.

#include "platform/win/ComboBox.h"
#include "platform/win/Dialog.h"
#include "platform/win/ListBox.h"
#include "platform/win/MsgMap.h"

#include <vector>

#define IDD_REFERENCE_LIST 222
#define IDD_REFERENCE_SEARCH 650

class CLentraxDoc;
class CReference;

// One combo item: its text and the entry it stands for.
struct KvReferenceSearchItem {
    CString text;
    CReference* entry = nullptr;
};

// What the search window's combos list, from the document's page records.
struct KvReferenceSearchLists {
    std::vector<KvReferenceSearchItem> names;     // coils may repeat; I/O references once each
    std::vector<KvReferenceSearchItem> addresses;
    std::vector<KvReferenceSearchItem> comments;
    std::vector<KvReferenceSearchItem> subComments;
    std::vector<CString> pagePrefixes;             // by page number - 1
};
KvReferenceSearchLists KvCollectReferenceSearchLists(const CLentraxDoc& doc);
// The entry's text in the device-name combo: the page's device-name prefix
// in front for device-name codes whose drawn name has no comma.
CString KvReferenceSearchName(const std::vector<CString>& pagePrefixes, const CReference& entry);
// The first item whose whole text equals text ignoring case; -1 when none.
int KvFindItemNoCase(const CComboBox& combo, const CString& text);

// Sent to the owner on a double click in either window's list.
constexpr UINT ID_JUMP_TO_LISTED_REFERENCE = 33001;

// The entry of the line selected in a reference window's list (either
// kind) of doc; null for another window, a window of another drawing (its
// place would be looked for in the wrong file), no selection or an entry
// that is gone.
const CReference* KvSelectedReferenceEntry(CWnd* window, const CLentraxDoc& doc);

class CRefListDialog : public CDialog {
public:
    static constexpr int IDC_LIST = 1026;
    CRefListDialog(CLentraxDoc& doc, const CString& key, const CString& title);
    // Made as a child of owner, filled, not shown yet.
    BOOL Create(CWnd* owner);
    CLentraxDoc& Document() const { return m_doc; }

    CListBox m_List;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    afx_msg void OnDblclkList();
    // The window shows one drawing's entries: 1 when that drawing closes,
    // and the frame lets the window go.
    afx_msg LRESULT OnDocumentClosing(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CLentraxDoc& m_doc;
    CString m_strKey;
    CString m_strTitle;
};

class CReflistSearchDialog : public CDialog {
public:
    static constexpr int IDC_NAME = 2273;
    static constexpr int IDC_ADDRESS = 2274;
    static constexpr int IDC_COMMENT = 1004;
    static constexpr int IDC_SUB_COMMENT = 2077;
    static constexpr int IDC_LIST = 1026;

    CReflistSearchDialog(CLentraxDoc& doc, const CString& name);
    BOOL Create(CWnd* owner);
    CLentraxDoc& Document() const { return m_doc; }
    // Whether the focus lies in the window or one of its children.
    BOOL HasFocusWithin() const;

    // The selections; each runs as the combo's own selection change does.
    void SelectName(int item);
    void SelectOther(CComboBox& combo, int item);
    void OnEditChanged(CComboBox& combo);

    CComboBox m_Name;
    CComboBox m_Address;
    CComboBox m_Comment;
    CComboBox m_SubComment;
    CListBox m_List;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    afx_msg void OnDblclkList();
    afx_msg void OnNameSelChange();
    afx_msg void OnAddressSelChange();
    afx_msg void OnCommentSelChange();
    afx_msg void OnSubCommentSelChange();
    afx_msg void OnNameEditChange();
    afx_msg void OnAddressEditChange();
    afx_msg void OnCommentEditChange();
    afx_msg void OnSubCommentEditChange();
    afx_msg LRESULT OnDocumentClosing(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void FillList(const CString& key);
    void ClearOthers(const CComboBox* keep);

    CLentraxDoc& m_doc;
    CString m_strInitialName;
    std::vector<CString> m_PagePrefixes;
};
