#pragma once
// The directory chooser's dialog (template 129 of the library's own
// resources): a folder tree, the directory text and the drive list.

#include "fileformats/kvfile/DriveCombo.h"
#include "platform/gdi/Font.h"
#include "platform/win/Dialog.h"
#include "platform/win/ImageList.h"
#include "platform/win/TreeCtrl.h"

class CSelDirDialog : public CDialog {
public:
    enum { IDD = 129 };
    static constexpr UINT_PTR kDriveTimer = 248;

    CSelDirDialog(const CString& initialDir, int english, CWnd* parent = nullptr);

    CString m_directory;      // shown in the edit box
    int m_drive = -1;         // the drive shown in the combo
    CString m_initialDir;
    int m_english = 0;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Rebuilds the tree down the folders of a directory.
    void FillTree(const CString& directory);
    // The item's path: its texts from the root down, "x:" for the root.
    CString PathOf(HTREEITEM item) const;
    // Lists the folders under the selected item once, and flips its image
    // between closed and open.
    void ListSubdirectories();

    CTreeCtrl& Tree() { return m_tree; }
    CDriveCombo& Drives() { return m_drives; }

    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnTreeDoubleClick(NMHDR* header, LRESULT* result);
    afx_msg void OnTreeSelChanged(NMHDR* header, LRESULT* result);

private:
    bool CreateDriveCombo();
    void FillTreeItems(const CString& directory);
    HTREEITEM FindChild(HTREEITEM parent, const CString& name) const;
    void OpenItem(HTREEITEM item);

    CTreeCtrl m_tree;
    CDriveCombo m_drives;
    CFont m_font;
    CImageList m_images;
    bool m_hasDrives = false;

    DECLARE_MESSAGE_MAP()
};
