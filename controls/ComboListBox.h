#pragma once
// CComboListBox: the popup list of the layer combo box, one row per layer
// record (text: the name, data: the record). A click on a row's display,
// lock or print picture toggles that switch, a click on its swatch changes
// the layer's colour, a click on its text (or Enter) chooses the row; each
// choice, Esc and a focus change ask the owner to close the list with
// ID_CLOSE_DROP_LIST.

#include "platform/gdi/Font.h"
#include "platform/win/ListBox.h"
#include "platform/win/ToolTipCtrl.h"

#include <memory>

class CComboBoxLayer;

constexpr UINT ID_CLOSE_DROP_LIST = 32925;
// The command the main window gets after a layer colour changed here, and
// the message (a 256-entry colour array, 0xFFFFFFFF for unchanged) it is
// sent when the colour really changed.
constexpr UINT ID_LAYER_COLOR_CHANGED = 33374;
constexpr UINT WM_LAYER_COLORS_CHANGED = 33374;

class CComboListBox : public CListBox {
public:
    CComboListBox();
    ~CComboListBox() override;

    void SetOwnerCombo(CComboBoxLayer* owner) { m_pOwnerCombo = owner; }
    CComboBoxLayer* GetOwnerCombo() const { return m_pOwnerCombo; }
    // The row that Enter or a click on a row's text chose last; -1 while
    // none was ever chosen.
    int GetChosenRow() const { return m_nChosenRow; }
    // True from a choice until the owner closes the list; tells a choice
    // apart from Esc and a focus change.
    BOOL TakeChoice();
    // Replaces the list's font by a copy of the owner's font, else of
    // fallback; without either the list keeps what it has.
    void RenewFont(CFont* fallback);
    // Four tools per row that fits the list's height: the slots of a row.
    void CreateToolTips();
    CToolTipCtrl& GetToolTips() { return m_toolTip; }
    BOOL IsColorDialogOpen() const { return m_bColorDialog; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override;

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()

private:
    void Choose(int row);
    void AskOwnerToClose();
    void ChangeColor(int row, CObject* record);
    void RepaintRow(int row);

    CComboBoxLayer* m_pOwnerCombo = nullptr;
    int m_nChosenRow = -1;
    BOOL m_bColorDialog = FALSE;
    std::unique_ptr<CFont> m_pFont;
    CToolTipCtrl m_toolTip;
    BOOL m_bChoicePending = FALSE;
};
