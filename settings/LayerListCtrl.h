#pragma once
// CLayerListCtrl: the owner-drawn list of the layer dialog, one row per
// layer record (item data): name, the three switches and the colour, line
// style and line width. A click on a switch changes it at once (the main
// window is told, so the active page follows); a double-click then gives
// every layer that switch's new value. The name, line style and line
// width are edited in place.

#include "platform/win/ListCtrl.h"
#include "settings/LayerNameEdit.h"

#include <memory>

class CComboBox;
class CLayerTable;
class CStyleComboBox;
class CWidthComboBox;

class CLayerListCtrl : public CListCtrl {
public:
    CLayerListCtrl();
    ~CLayerListCtrl() override;

    static constexpr UINT kStyleEditorId = 32931;
    static constexpr UINT kWidthEditorId = 32932;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // Closes the open editor and stores its value; TRUE when one was open.
    BOOL EndEdit();
    static int FindItemData(const CComboBox* combo, DWORD_PTR value);

    CLayerTable* GetRecord(int row) const;
    CLayerNameEdit* GetNameEdit() const { return m_pNameEdit.get(); }
    CStyleComboBox* GetStyleEditor() const { return m_pStyleEdit.get(); }
    CWidthComboBox* GetWidthEditor() const { return m_pWidthEdit.get(); }

    int m_nEditRow = 0;
    // 0 none, 1 display, 2 lock, 3 print: the switch the last click changed.
    int m_nLastToggle = 0;
    BOOL m_bLastToggleValue = FALSE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // FALSE when the click was taken and the default handling must not run.
    BOOL OnLButtonDown(CPoint point);
    void OnLButtonDblClk();
    void BeginNameEdit(const CRect& cell, CLayerTable* record);
    void BeginStyleEdit(const CRect& cell, const CLayerTable* record);
    void BeginWidthEdit(const CRect& cell, const CLayerTable* record);
    // Destroys a closed editor; it is deleted later, since it may be closing
    // from its own focus-loss handler.
    void Retire(std::unique_ptr<CWnd> editor);

    std::unique_ptr<CStyleComboBox> m_pStyleEdit;
    std::unique_ptr<CWidthComboBox> m_pWidthEdit;
    std::unique_ptr<CLayerNameEdit> m_pNameEdit;
    std::unique_ptr<CWnd> m_pClosedEditor;
};
