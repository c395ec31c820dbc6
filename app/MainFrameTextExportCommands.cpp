// The frame's side of the page-information files (on the project tree's
// drawing) and of the source drawing list (on the active drawing).
#include "app/MainFrame.h"

#include "app/FrameFileKind.h"
#include "document/LentraxDoc.h"
#include "exchange/OuterPartsExport.h"
#include "exchange/PageInfoDialogs.h"
#include "exchange/PageInfoSourceDrawings.h"
#include "files/PageOrderFiles.h"
#include "platform/win/CmdUI.h"

namespace {
// The tree's drawing when it is of a kind whose page records the files
// carry; empty otherwise.
CString PageInfoDrawing()
{
    const CString path = CPageOrderFiles::CurrentTreeFile();
    return !path.IsEmpty() && CPageOrderFiles::IsPageInfoKind(GetFileKind(path)) ? path : CString();
}
}  // namespace

void CMainFrame::OnExportPageInfo()
{
    if (const CString drawing = PageInfoDrawing(); !drawing.IsEmpty())
        KvOnExportPageInfo(drawing);
}

void CMainFrame::OnImportPageInfo()
{
    if (const CString drawing = PageInfoDrawing(); !drawing.IsEmpty())
        KvOnImportPageInfo(drawing);
}

void CMainFrame::OnExportSourceDrawings()
{
    CLentraxDoc* doc = ActiveDrawing();
    if (doc != nullptr && doc->m_nDocKind == 1)
        KvOnExportSourceDrawings(*doc);
}

void CMainFrame::OnExportOuterParts()
{
    CLentraxDoc* doc = ActiveDrawing();
    if (doc != nullptr && doc->m_nDocKind == 1)
        KvOnExportOuterParts(*doc);
}

void CMainFrame::OnExportCoilsAndOuterParts()
{
    CLentraxDoc* doc = ActiveDrawing();
    if (doc != nullptr && doc->m_nDocKind == 1)
        KvOnExportCoilsAndOuterParts(*doc);
}

void CMainFrame::OnUpdateDrawingExport(CCmdUI* cmdUI)
{
    CLentraxDoc* doc = ActiveDrawing();
    cmdUI->Enable(doc != nullptr && doc->m_nDocKind == 1);
}
