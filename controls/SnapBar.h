#pragma once
// CButtonsBar: the snap bar, a dialog bar (template 640, no controls of its
// own) that holds the snap buttons the frame makes and lays them out in one
// row. It tells the frame when it is shown or hidden.

#include "platform/afx/DialogBar.h"

// Sent to the frame with the new show state in wParam.
constexpr UINT FM_SNAPBARSHOWN = 0x80AB;
constexpr UINT IDD_SNAPBAR = 640;
constexpr UINT IDS_SNAPBAR_CAPTION = 24219;

class CButtonsBar : public CDialogBar {
    DECLARE_DYNAMIC(CButtonsBar)
public:
    CButtonsBar();
    ~CButtonsBar() override;

    using CDialogBar::Create;
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) override;

    // Places the snap buttons (children with the snap commands' ids) in one
    // row and sizes the bar, its parent and the parent's parent to hold it.
    void LayoutButtons();

    // The buttons in row order; 0 marks a separator (the separators are the
    // children with the ids IDC_SNAP_SEPARATOR1..4).
    static const UINT kRowOrder[];
    static const int kRowCount;
    static constexpr UINT IDC_SNAP_SEPARATOR1 = 0x7F01;
    // The button whose size every button takes.
    static constexpr UINT kSizeButton = 32889;

protected:
    // The buttons' clicks go on to the frame that owns the bar, floating or
    // docked, as commands.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    DECLARE_MESSAGE_MAP()
};
