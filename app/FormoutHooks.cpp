/*
 * Connects the view's command dialogs to the dialogs and the format printing that carry them out.
 * KvInstallFormoutHooks registers one static object with the view; the view's requests then arrive
 * at its overrides, which run a dialog or a CFormatPrt and turn the result into a BOOL. Until that
 * call the accessor at the end returns null.
 */
#include "app/FormoutHooks.h"

#include "app/CreateTableHook.h"
#include "app/LentraxApp.h"
#include "app/ParametricDialog.h"
#include "devices/NamePlateDialogs.h"
#include "document/LentraxDoc.h"
#include "commands/PDFuncManager.h"
#include "exchange/TextExportTable.h"
#include "view/LentraxView.h"
#include "formats/PrintDialogs.h"
#include "formout/FormatPrt.h"

namespace {

CFormoutViewCommandDialogs* g_installed = nullptr;

} // namespace

BOOL CFormoutViewCommandDialogs::PrintFormatData(CDC* dc, CDataContainer* page, double scale, int hx, int hy, int vx,
                                                 int vy, int osPlatform)
{
    CFormatPrt prt;
    // The platform class the program detected at start-up, as its own
    // drawing pens use it; the view cannot see the program.
    const auto* app = dynamic_cast<CLentraxApp*>(AfxGetApp());
    // The caller's osPlatform counts only when the application object is not a CLentraxApp;
    // otherwise the program's own class replaces it.
    prt.m_nOsPlatform = app != nullptr ? app->m_nPlatformClass : osPlatform;
    return prt.PrintFormatData(dc, page, scale, hx, hy, vx, vy) != 0;
}

BOOL CFormoutViewCommandDialogs::RunFormatOutDialog(CLentraxView&, KvFormatOutFields& fields)
{
    return KvRunFormatOutDialog(fields);
}

BOOL CFormoutViewCommandDialogs::RunParametricDialog(CLentraxView& view) { return KvRunParametricDialog(view); }

BOOL CFormoutViewCommandDialogs::RunNamecardListDialog(CLentraxView& view)
{
    CNamecardListDialog dialog(view.GetDocument(), view.GetRenderPage(), &view);
    // Anything but IDOK counts as FALSE, a dialog that could not be opened included.
    return dialog.DoModal() == IDOK ? TRUE : FALSE;
}

BOOL CFormoutViewCommandDialogs::RunTableDataSetDialog(CLentraxView&, KvTableData& table)
{
    return KvRunCreateTableDialog(table);
}

void CFormoutViewCommandDialogs::RunTextWriteCsvDialog(CLentraxView& view)
{
    // The dialog gets the selection list of the command manager, so it works on what is selected
    // when it opens. Its result is dropped, as the caller expects none.
    CTextWriteCsvDialog dialog(CPDFuncManager::GetSelectionList(), &view);
    dialog.DoModal();
}

void KvInstallFormoutHooks()
{
    // Both the view and g_installed keep this address, so the object has to be static; a second
    // call registers the same one again.
    static CFormoutViewCommandDialogs dialogs;
    g_installed = &dialogs;
    SetViewCommandDialogs(&dialogs);
    KvInstallTablePasteStarter();
}

CFormoutViewCommandDialogs* KvFormoutViewCommandDialogs() { return g_installed; }
