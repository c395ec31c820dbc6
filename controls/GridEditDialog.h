#pragma once
// CGridEditDialog: the base of the dialogs built round an editing grid. It
// keeps whether a cell is being edited, gives the grid the keys that must
// not close the dialog, and carries out the grid's edit, history and sort
// commands; the dialog's message map routes its command numbers here.

#include "controls/GridCtrlBase.h"
#include "platform/win/Dialog.h"
#include "platform/win/MsgMap.h"

class CGridEditDialog : public CDialog {
protected:
    CGridEditDialog() = default;
    CGridEditDialog(UINT idd, CWnd* parent) : CDialog(idd, parent) {}

    // The grid the dialog is built round.
    virtual CGridCtrlBase& EditedGrid() = 0;
    // Outside a cell edit, Enter and Escape belong to the grid (the
    // standard rule of KvTakeGridDialogKey). TRUE when the key was taken.
    virtual BOOL TakeGridKey(const MSG* msg);
    // A cell edit has ended (the dialogs that keep a new-entry row restore it).
    virtual void OnGridEdited() {}

    BOOL PreTranslateMessage(MSG* msg) override;
    // The grid's sort of the column, shown at once.
    void SortByColumn(int column, BOOL ascending);

    // The grid's clipboard commands.
    afx_msg void OnCut();
    afx_msg void OnCopy();
    afx_msg void OnPaste();
    afx_msg void OnDelete();
    // The start and the end of a cell edit.
    afx_msg void OnGridBeginEdit(NMHDR* nm, LRESULT* result);
    afx_msg void OnGridEndEdit(NMHDR* nm, LRESULT* result);
    // The grid's history.
    afx_msg void OnUndo();
    afx_msg void OnRedo();

    BOOL m_bEditing = FALSE;
};
