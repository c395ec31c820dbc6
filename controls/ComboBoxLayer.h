#pragma once
// CComboBoxLayer: the layer chooser. Its selection field shows the current
// layer as a layer row; a click opens a popup list of its own (never the
// combo's drop-down list) with one row per record of the host's layer list,
// whose position equals its layer number. Choosing a row posts
// ID_LAYER_COMBO_CHANGED to the notify window. Only the style-bar host,
// which leaves the notify window unset, makes the choice the current layer
// of new entities; a host with its own notify window (a dialog) keeps the
// choice in the combo until it reads it back, so Cancel loses nothing.

#include "controls/ComboListBox.h"
#include "platform/win/ComboBox.h"

class CObList;
class CObject;

constexpr UINT ID_LAYER_COMBO_CHANGED = 32930;
// Posted to the main window whenever the list closes: the active view
// updates the cursor where the mouse now is.
constexpr UINT ID_POPUP_LIST_CLOSED = 32894;

class CComboBoxLayer : public CComboBox {
public:
    CComboBoxLayer();
    ~CComboBoxLayer() override;

    void SetLayerList(CObList* list) { m_pLayerList = list; }
    void SetNotifyWindow(CWnd* window) { m_pNotifyWnd = window; }
    static void SetItemDrawOffsets(int textOffset, int iconOffset);
    // Once, after the window exists and the list is set.
    BOOL CreateDropList(int width, int height);
    int GetCurSel() const { return m_nCurIndex; }
    int SetCurSel(int index);
    BOOL IsDropListVisible() const;
    void ShowDropList();
    CComboListBox& GetDropList() { return m_dropList; }
    int GetDropListWidth() const { return m_nDropListWidth; }
    int GetDropListHeight() const { return m_nDropListHeight; }
    // The record at a position of the layer list; null when there is none.
    CObject* GetRecord(int index) const;

    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override;

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnCloseDropList();
    DECLARE_MESSAGE_MAP()

private:
    void ToggleDropList();
    void FitSize();

    int m_nDropListHeight = 100;
    int m_nDropListWidth = 0;
    CObList* m_pLayerList = nullptr;
    int m_nCurIndex = 0;
    CComboListBox m_dropList;
    CWnd* m_pNotifyWnd = nullptr;
};
