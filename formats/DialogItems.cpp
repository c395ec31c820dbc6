/*
 * Lets the user pick pages of a drawing and appends them to a dialog entry, which stays untouched
 * on cancel or an empty choice.
 */
#include "formats/DialogItems.h"

#include "document/SelectPageDialog.h"

void KvAddChosenPages(CWnd& dialog, int entryId, const CString& drawing)
{
    CString text;
    dialog.GetDlgItemText(entryId, text);
    CSelectPageDialog chooser(drawing, &dialog);
    if (chooser.DoModal() != IDOK || chooser.m_strResult.IsEmpty())
        return;
    if (!text.IsEmpty())
        text += L",";
    text += chooser.m_strResult;
    dialog.SetDlgItemText(entryId, text);
}
