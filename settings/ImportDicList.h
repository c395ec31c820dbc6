#pragma once
// CImportDicList: the file columns of a dictionary import, one row each
// ("Row", "Type", "Contents"; item data: the column type). A click on a
// type cell opens a drop-down of the types; choosing one swaps it with the
// row that had it, so main and sub comment stay on one column each.

#include "platform/gdi/Font.h"
#include "platform/win/ComboBox.h"
#include "uitools/ListCtrlEx.h"

#include <memory>

class CImportDicList : public CListCtrlEx {
public:
    // Column types: 0 none, 1 main comment, 2 sub comment.
    static constexpr int kTypeCount = 3;
    // The drop-down's id; also the command the list sends its parent after
    // a row changed its type.
    static constexpr UINT kTypeCommand = 1384;

    CImportDicList();
    ~CImportDicList() override;

    // The names of the types: "-----" and the names of strings 25192, 25193.
    static CString GetTypeName(int type);
    static void LoadTypeNames();

    void CloseEditor();
    int ReplaceType(int oldType, int newType);
    void OnTypeSelected();
    CComboBox* GetEditor() const { return m_pCombo.get(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    BOOL BeginTypeEdit(CPoint point);

    CFont* m_pListFont = nullptr;
    CFont m_font;
    int m_nEditRow = -1;
    std::unique_ptr<CComboBox> m_pCombo;
    std::unique_ptr<CComboBox> m_pClosedCombo;
};
