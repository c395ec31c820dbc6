#pragma once
// CGridCtrl: the grid of the list and dictionary dialogs.

#include "controls/GridCtrlBase.h"
#include "controls/GridDropTarget.h"
#include "controls/TitleTip.h"
#include "platform/win/WinStructs.h"

#include <functional>

class CComboBoxAc;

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

    // ---- cell editors (GridCtrlEditors.cpp) ----
    void SetColumnInputKind(int nCol, BYTE kind);
    // Role 1: the main-text combo edits the column, 2: the sub-text combo.
    void SetColumnComboRole(int nCol, BYTE role);
    // Borrows the status bar's two input combos as cell editors.
    void AdoptInputCombos(BOOL bEnable, const LOGFONT* lfMain, const LOGFONT* lfSub);
    void ReattachInputCombos();
    int GetFirstMainComboColumn() const;
    int GetFirstSubComboColumn() const;
    void CreateInPlaceEditControl(CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nCol, LPCTSTR szText,
                                  UINT nChar) override;
    // Reads the sub text of a main-text combo item's data; the comment
    // dictionary installs it. FALSE when the item carries no pair.
    using SubTextReader = std::function<BOOL(DWORD_PTR itemData, CString& subText)>;
    static void SetSubTextReader(SubTextReader reader);
    // The installed reader's answer; FALSE without a reader.
    static BOOL ReadSubText(DWORD_PTR itemData, CString& subText);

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
    // TRUE when a data cell (the new-entry row too) holds a character the
    // Japanese code page cannot keep: its owner then writes Unicode text.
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
    CFont m_fontMainCombo;
    CFont m_fontSubCombo;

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
    afx_msg void OnCommitComboEdit();
    afx_msg void OnComboEditEnded();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // Slot 0 the main-text combo, 1 the sub-text combo.
    void BorrowCombo(int slot, CComboBoxAc* combo, BOOL& user, CFont& font, const LOGFONT* lf);
    void ReleaseCombo(int slot, CComboBoxAc* combo, BOOL& user);
    // A new grid clears the shared pointers unless a grid still uses them.
    static void ForgetIdleCombos();
    BOOL m_bMainComboUser = FALSE;
    BOOL m_bSubComboUser = FALSE;
    void OpenComboOver(CComboBoxAc* combo, const CRect& rect, int nRow, int nCol, LPCTSTR szText);
};

void DDX_GridControl(CDataExchange* pDX, int nIDC, CGridCtrl& rControl);
