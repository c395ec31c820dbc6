/*
 * Turns the dialog's keys and commands into calls on the grid that the derived class returns from
 * EditedGrid. The begin and end notifications of a cell edit switch m_bEditing, and the key filter
 * passes that flag on when it asks whether a key belongs to the grid.
 */
#include "controls/GridEditDialog.h"

#include "controls/GridContextMenu.h"

BOOL CGridEditDialog::TakeGridKey(const MSG* msg)
{
    return msg != nullptr && KvTakeGridDialogKey(msg, EditedGrid(), m_bEditing);
}

BOOL CGridEditDialog::PreTranslateMessage(MSG* msg)
{
    if (TakeGridKey(msg))
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void CGridEditDialog::SortByColumn(int column, BOOL ascending)
{
    EditedGrid().SortTextItems(column, ascending);
    EditedGrid().Invalidate();
}

void CGridEditDialog::OnGridBeginEdit(NMHDR*, LRESULT* result)
{
    m_bEditing = TRUE;
    *result = 0;
}

void CGridEditDialog::OnGridEndEdit(NMHDR*, LRESULT* result)
{
    m_bEditing = FALSE;
    // The flag is already cleared here, so an override sees the edit as over.
    OnGridEdited();
    *result = 0;
}

void CGridEditDialog::OnCut() { EditedGrid().OnEditCut(); }
void CGridEditDialog::OnCopy() { EditedGrid().OnEditCopy(); }
void CGridEditDialog::OnPaste() { EditedGrid().OnEditPaste(); }
void CGridEditDialog::OnDelete() { EditedGrid().OnEditDelete(); }

void CGridEditDialog::OnUndo()
{
    if (EditedGrid().CanUndo())
        EditedGrid().Undo();
}

void CGridEditDialog::OnRedo()
{
    if (EditedGrid().CanRedo())
        EditedGrid().Redo();
}
