/*
 * Runs the text commands' dialogs and passes their results back through reference arguments.
 */
#include "tools/ModalTextDialogRunner.h"

#include "tools/TextChangeDialog.h"
#include "tools/TextInputDialog.h"

// On cancel the text comes back empty and vertical keeps the caller's value; both receive the
// dialog's values only on OK.
int CModalTextDialogRunner::RunTextInput(int& vertical, CString& text)
{
    CTextInputDialog dialog;
    dialog.m_nWriting = vertical != 0 ? 1 : 0;
    text.Empty();
    if (dialog.DoModal() != IDOK)
        return IDCANCEL;
    vertical = dialog.m_nWriting;
    text = dialog.m_strText;
    return IDOK;
}

int CModalTextDialogRunner::RunTextChange(CView* view, CObList* entities)
{
    return RunTextChangeDialog(view, entities);
}
