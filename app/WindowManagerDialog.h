#pragma once
// CWindowManagerDialog: "Window Management" (dialog 629), the list of every
// drawing window with open, save, close and tile for the chosen ones.

#include "platform/win/Dialog.h"
#include "platform/win/ListBox.h"

#include <vector>

class CView;

class CWindowManagerDialog : public CDialog {
public:
    static constexpr UINT IDD = 629;
    explicit CWindowManagerDialog(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

    // Empties the list and fills it again from the open documents.
    void FillWindowList();
    CListBox& WindowList() { return m_list; }

protected:
    afx_msg void OnSelectionChange();
    afx_msg void OnOpen();
    afx_msg void OnCloseWindows();
    afx_msg void OnSave();
    afx_msg void OnTileHorizontally();
    afx_msg void OnTileVertically();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    std::vector<CView*> SelectedViews() const;
    void Tile(UINT command);
    void EnableButtons(BOOL open, BOOL close, BOOL tile, BOOL save);
    CListBox m_list;
};
