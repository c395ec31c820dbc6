#pragma once
// CGridCtrl: the grid of the list and dictionary dialogs.

#include "controls/GridCtrlBase.h"
#include "controls/GridDropTarget.h"
#include "controls/TitleTip.h"
#include "platform/win/WinStructs.h"

class CGridCtrl : public CGridCtrlBase {
    DECLARE_DYNCREATE(CGridCtrl)
public:
    CGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
    ~CGridCtrl() override;

    int GetSelectedRowCount() const;
    int GetFirstSelectedRow() const;
    void SwapColumns(int nColA, int nColB);
    // Columns of input kind 3 sort numbered texts by their numbers.
    int CompareCellText(int nRow, int nCol, const CString& text) const override;

    // The drop side of drag and drop: the cell under the pointer shows the
    // drop highlight; a drop pastes there.
    DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    void OnDragLeave();
    BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);

    // ---- duplicate and character checks (GridCtrlFind.cpp) ----
    // The number of equal pairs among the column's texts; unless quiet the
    // duplicate list shows them.
    int CheckDuplicates(int nCol, BOOL bQuiet);
    // The same over prefix + key, "^" marks removed, rows whose exclusion
    // text ends with " R" left out.
    int CheckDuplicatePairs(int nKeyCol, int nPrefixCol, int nExcludeCol, BOOL bQuiet);
    // TRUE when a cell holds a character the 8-bit drawing texts cannot keep.
    BOOL HasForbiddenCharacters();

    // Per-column tables of the cell editors (columns 0 to 1023).
    BYTE m_arInputKind[1024] = {};
    BOOL m_bComboCells = FALSE;
    BYTE m_arComboRole[1024] = {};
    BOOL m_bMainComboEditing = FALSE;
    CWnd* m_pMainComboOldParent = nullptr;
    WINDOWPLACEMENT m_wpMainCombo{};
    BOOL m_bSubComboEditing = FALSE;
    CWnd* m_pSubComboOldParent = nullptr;
    WINDOWPLACEMENT m_wpSubCombo{};

    // The two shared text-input combo boxes while a grid has adopted them.
    static CWnd* s_pMainCombo;
    static CWnd* s_pSubCombo;

    CTitleTip m_TitleTip;
    CGridDropTarget m_DropTarget{this};

protected:
    void OnAttached() override;
    void ShowTitleTip(CPoint point) override;
    void HideTitleTip() override;
    void BeforeLeftPress() override;
    BOOL SendsLeftPressNotice() const override { return TRUE; }
    void BeforeTabKey() override;
};

void DDX_GridControl(CDataExchange* pDX, int nIDC, CGridCtrl& rControl);
