/*
 * Runs the pin dialog on an open drawing, either to allocate pin numbers or, with coilSpecMode
 * set, for the coil models alone. The coil list is built before the dialog opens: the csr file
 * beside the drawing is read first and then merged with the coils found in the document's page
 * records. The dialog is given a vector of page flags, and afterwards the flagged pages that have
 * an open view are reloaded.
 */
#include "devices/pins/PinCommands.h"

#include "devices/pins/PinCoilSetDlg.h"
#include "devices/pins/PinTexts.h"
#include "document/DocumentFrameLink.h"
#include "document/LentraxDoc.h"
#include "files/DocumentBatchEdits.h"
#include "files/FrameFileCommon.h"
#include "platform/afx/WinApp.h"
#include "platform/win/WinApi.h"
#include "settings/AppSettingValues.h"

#include <memory>

BOOL KvCanPinAllocation(const CLentraxDoc* doc)
{
    // Pages are written: not while the frame closes views without saving,
    // nor into a drawing opened read-only.
    return doc != nullptr && doc->m_nDocKind == 1 && !doc->m_bReadOnly && !IsPageWriteSuppressed() ? TRUE : FALSE;
}

int KvOnPinAllocation(CLentraxDoc& doc, int coilSpecMode)
{
    if (!KvCanPinAllocation(&doc))
        return IDCANCEL;
    const wchar_t separator =
        doc.m_ZbnHeader.hidePunctuation != 0 ? static_cast<wchar_t>(doc.m_ZbnHeader.deviceSeparator) : 0;
    if (!coilSpecMode)
        doc.SaveModifiedPages();
    const int pageCount = doc.m_ZbnHeader.pageCount;
    // Indexed by page number, so entry 0 stays unused: 3 pages give 4 flags, and a count of zero
    // or less still gives one.
    std::vector<BYTE> flags(static_cast<size_t>(pageCount > 0 ? pageCount : 0) + 1, 0);

    CPinCoilSetDlg dialog(AfxGetMainWnd());
    dialog.m_strPath = doc.GetPathName();
    dialog.m_nPageCount = pageCount;
    dialog.m_pWrittenFlags = &flags;
    dialog.m_pFile = &doc.m_File;
    dialog.m_pHeader = &doc.m_ZbnHeader;
    dialog.m_strSymbolFolder = TheAppSettingValues().pathSymbol;
    dialog.m_nDrawingType = doc.m_nDrawingType;
    dialog.m_Separator = separator;
    dialog.m_bCoilSpecMode = coilSpecMode;
    // The document keeps its drawing shared read-only; the run holds it for
    // writing while it writes its pages.
    dialog.m_HoldForWriting = [&doc]() -> std::shared_ptr<void> {
        auto scope = std::make_shared<CDrawingWriteScope>(doc);
        return scope->IsOpen() ? scope : nullptr;
    };
    // The read has to come first, because the merge looks up each coil's model in the records
    // staged here and then deletes them.
    const PinFileResult read = dialog.m_CoilPins.ReadCsrFile(dialog.m_strPath);
    dialog.m_CoilPins.MergeCoilPins(doc.m_RefManagers);
    if (read.damaged)
        ShowPinFileDamaged(read.path);
    const int result = static_cast<int>(dialog.DoModal());
    if (result == IDOK && !coilSpecMode)
        for (int page = 1; page <= pageCount; ++page)
            if (flags[static_cast<size_t>(page)] && doc.FindPageView(page) != nullptr)
                CDocumentBatchEdits::ReloadPageViews(doc, page);
    return result;
}
