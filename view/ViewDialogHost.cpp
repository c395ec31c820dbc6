/*
 * Keeps the dialog host in a shared slot and gives two working defaults: an insert-object dialog
 * that never makes an object, and a message box for file failures.
 */
#include "view/ViewDialogHost.h"

#include "common/HostSlot.h"
#include "document/RectItem.h"
#include "platform/afx/OleClientItem.h"
#include "platform/win/WinApi.h"

int CViewDialogHost::InsertObject(CWnd* view, CRectItem&, int& selectionType)
{
    selectionType = 0;
    COleInsertDialog dialog(0x104, view);
    // OK gives -1, never 1, because the item is left untouched here.
    return dialog.DoModal() == IDOK ? -1 : 0;
}

CViewDialogHost& ViewDialogHost() { return TheHostSlot<CViewDialogHost>().Get(); }
void SetViewDialogHost(CViewDialogHost* host) { TheHostSlot<CViewDialogHost>().Install(host); }

void KvReportFileFailure(const CString& path, UINT textId)
{
    CString reason;
    reason.LoadString(textId);
    CString text;
    text.Format(L"%s %s", path.GetString(), reason.GetString());
    AfxMessageBox(text, MB_ICONEXCLAMATION);
}
