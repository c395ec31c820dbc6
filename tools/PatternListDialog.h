#pragma once
// CPatternListDialog: what the two pattern dialogs share: the folder, the
// list of its pattern files of the active document's kind, the preview of
// the row last clicked, the "..." folder choice and the button that shows
// the folder on the desktop.

#include "platform/core/String.h"
#include "platform/win/Dialog.h"
#include "tools/PatternWnd.h"
#include "uitools/ListCtrlEx.h"

class CDataContainer;
class CLentraxDoc;

class CPatternListDialog : public CDialog {
public:
    enum : UINT {
        IDC_PATTERN_LOCATION = 1118,
        IDC_PATTERN_LIST = 1342,
        IDC_PATTERN_BROWSE = 1517,
        IDC_PATTERN_PREVIEW = 1520,
        IDC_PATTERN_OPEN_FOLDER = 1521,
        kPatternFolderIcon = 744,
    };

    CPatternListDialog(UINT templateId, CWnd* parent);
    ~CPatternListDialog() override;

    // Set before DoModal: the opening view's objects.
    void SetViewObjects(CLentraxDoc* doc, CDataContainer* page);

    CString m_strLocation;
    // PEX files when the opening document is a drawing of the newest
    // versions, else PFW.
    BOOL m_bExpanded = FALSE;

    CListCtrlEx& List() { return m_List; }
    CPatternWnd* Preview() const { return m_pPreview; }
    // "%s\\%s.%s": the location, the name and the kind's extension.
    CString PatternPath(const CString& name) const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Sets the list up (widths scaled by the display factor when scaled),
    // creates the preview and fills the list.
    void SetupPatternList(BOOL scaled);
    void FillList();
    // The selected row, -1 for none.
    int SelectedRow() const;
    // Previews the row unless it is the row shown; FALSE when nothing new.
    BOOL ShowRow(int row);
    // A row was clicked (the selection has been updated).
    virtual void OnRowClicked(int row);

    afx_msg void OnListClick(NMHDR* hdr, LRESULT* result);
    afx_msg void OnListDoubleClick(NMHDR* hdr, LRESULT* result);
    afx_msg void OnFollowClick();
    afx_msg void OnBrowse();
    afx_msg void OnOpenFolder();
    DECLARE_MESSAGE_MAP()

protected:

    CListCtrlEx m_List;
    CPatternWnd* m_pPreview = nullptr;
    int m_nShownRow = -1;
    CLentraxDoc* m_pDoc = nullptr;
    CDataContainer* m_pPage = nullptr;
};
