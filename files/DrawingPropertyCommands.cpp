/*
 * Edits the header record of a drawing through modal dialogs and stores it in the file, both for
 * drawings open in a document and for closed ones. Both routes edit a copy, ask before a changed
 * header loses its authenticated mark, and write the file before the tree text follows. An open
 * document writes through its own file and then takes over the header and may refresh its tables
 * and views; a closed drawing is opened, read, edited and written in one pass. Comparing the
 * header before and after gives refresh bits, so only what the change touched is rebuilt.
 */
#include "files/DrawingPropertyCommands.h"

#include "files/DrawingHeaderRecords.h"
#include "common/PathNames.h"
#include "document/DrawingSideData.h"
#include "document/FileInfomation.h"
#include "document/FilePropertyDialog.h"
#include "document/LentraxDoc.h"
#include "files/CreateDrawingDialog.h"
#include "files/DrawingSettingDialogs.h"
#include "files/FrameFileCommon.h"
#include "files/FrameFileHost.h"
#include "files/FramePageCommands.h"
#include "files/FramePageServices.h"
#include "files/NewFileTexts.h"
#include "files/ProjectBar.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/afx/View.h"
#include "platform/win/WinApi.h"

#include <cstring>
#include <functional>

namespace {

// Message to the main window; wParam carries the on/off flag and lParam stays 0.
constexpr UINT kSetOldFormatMode = 0x82D1;

// Compares the whole array, including what lies behind the terminating zero. Two fields with the
// same text but different leftovers therefore count as different, which here costs no more than an
// extra refresh.
template <int N>
bool FieldDiffers(const char16_t (&a)[N], const char16_t (&b)[N])
{
    return std::memcmp(a, b, sizeof a) != 0;
}

void SetFrameOldFormatMode(BOOL on)
{
    CWnd* main = FrameFileHost().GetMainWindow();
    // SendMessage returns only after the window has handled the message, so the mode is in force
    // before the caller opens its dialog.
    if (main != nullptr && main->GetSafeHwnd() != nullptr)
        ::SendMessage(main->GetSafeHwnd(), kSetOldFormatMode, on, 0);
}

void ShowFileProperty(const CString& path)
{
    CFilePropertyDialog dialog(FrameFileHost().GetMainWindow());
    dialog.m_strPath = path;
    dialog.DoModal();
}

// A header that could not be written is said so: the change would
// otherwise look saved while the file keeps the old values.
void ReportHeaderNotWritten(const CString& path)
{
    CString text;
    text.Format(NewFileText(IDS_NEWFILE_HEADER_NOT_WRITTEN), path.GetString());
    AfxMessageBox(text, MB_OK | MB_ICONSTOP);
}

// The edited header written over the file's: the library writes only a header it has read.
BOOL WriteHeaderToFile(CFile& file, const ZbnHeaderED& header)
{
    CDLL_Rawfile writer;
    if (!writer.ZumenHeaderRead(file))
        return FALSE;
    // Assigned after the read, because the read fills this member and would overwrite the edited
    // values.
    writer.m_ZbnHeader = header;
    return writer.ZumenHeaderWrite(file, 0) != 0;
}

// The tree item is found by path and the entry's own text is kept equal to it. Either may be
// absent: without a project bar only the entry changes, without an entry only the tree.
void SetTreeText(CFileInfomation* entry, const CString& path, const ZbnHeaderED& header)
{
    const CString name = ZbnText(header.drawingName);
    if (CProjectBar* bar = FrameProjectBar())
        bar->SetDrawingItemText(path, name);
    if (entry != nullptr)
        entry->m_strText = name;
}

// TRUE means the edit may go on. The mark is tested in stamped, the header as it was before the
// edit, and taken off in edited, which the caller then writes. A drawing without the mark passes
// with no question; any answer but Yes stops the edit. cleared becomes true only when the mark was
// taken off.
BOOL AskAuthentication(const ZbnHeaderED& stamped, ZbnHeaderED& edited, const CString& path, bool& cleared)
{
    cleared = false;
    if (!stamped.authenticated)
        return TRUE;
    if (AfxMessageBox(IDS_FRAME_AUTHENTICATED, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
        return FALSE;
    edited.authenticated = 0;
    cleared = true;
    CFramePageServices::UpdateDrawingTreeImage(path, edited);
    return TRUE;
}

// The header of a drawing no window has open, changed in place: edit gets
// the file's header and answers whether to go on; a changed header of an
// authenticated drawing asks first. FALSE when nothing was written.
BOOL EditClosedDrawingHeader(const CString& path, ZbnHeaderED& edited,
                             const std::function<bool(ZbnHeaderED& header)>& edit)
{
    CFile file;
    if (!OpenDrawingForChange(file, path))
        return FALSE;
    CDLL_Rawfile reader;
    if (!reader.ZumenHeaderRead(file))
        return FALSE;
    edited = reader.m_ZbnHeader;
    // A cancelled dialog ends here, before anything is written, though edited may already hold
    // changed values. Callers must use edited only after TRUE.
    if (!edit(edited))
        return FALSE;
    bool cleared = false;
    // The reader still holds the header as read, so it serves as the old side of the comparison;
    // it may be replaced only after this test. An unchanged header skips the question but is still
    // written.
    if (IsHeaderChanged(reader.m_ZbnHeader, edited) && !AskAuthentication(reader.m_ZbnHeader, edited, path, cleared))
        return FALSE;
    reader.m_ZbnHeader = edited;
    if (!reader.ZumenHeaderWrite(file, 0)) {
        ReportHeaderNotWritten(path);
        return FALSE;
    }
    return TRUE;
}

// Null when there is no project bar, when its tree has no window yet, or when nothing is selected.
CFileInfomation* SelectedEntry()
{
    CProjectBar* bar = FrameProjectBar();
    if (bar == nullptr || bar->m_wndTree.GetSafeHwnd() == nullptr)
        return nullptr;
    HTREEITEM item = bar->m_wndTree.GetSelectedItem();
    return item != nullptr ? bar->GetItemEntry(item) : nullptr;
}

// Writes an open document's edited header and brings its views and tables up to date.
BOOL StoreDocumentHeader(CLentraxDoc& doc, CFileInfomation* entry, const ZbnHeaderED& before,
                         const ZbnHeaderED& edited, int rows, BOOL setText)
{
    // The file is written first, so a failure leaves the document's header in memory untouched.
    // before must be a copy and not a reference to the document's header: that header is
    // overwritten below, and the comparison would then find no difference.
    const CString path = doc.GetPathName();
    {
        // The braces end the write scope before the document takes the new header and the refresh
        // starts.
        CDrawingWriteScope scope(doc);
        if (!scope.IsOpen() || !WriteHeaderToFile(doc.m_File, edited)) {
            ReportHeaderNotWritten(path);
            return FALSE;
        }
    }
    doc.m_ZbnHeader = edited;
    if (setText)
        SetTreeText(entry, path, edited);
    // Negative rows skip the comparison and leave any redraw to the caller; 0 still compares the
    // fields that belong to no optional row.
    if (rows >= 0)
        CDrawingPropertyCommands::ApplyRefresh(doc, CDrawingPropertyCommands::CompareHeaders(before, edited, rows));
    return TRUE;
}

void RedrawDocument(CLentraxDoc& doc)
{
    // GetNextView moves pos on, which is why the loop has no step of its own.
    for (POSITION pos = doc.GetFirstViewPosition(); pos != nullptr;)
        if (CView* view = doc.GetNextView(pos))
            view->Invalidate(TRUE);
}

}  // namespace

// Returns the refresh bits for the differences between two headers. rows names the optional rows
// whose fields count. Switches are compared as zero or non-zero, so 1 against 2 is no change.
// Example: if only referenceDisplay differs, the result is kRefreshCoils | kRefreshRedraw, and
// ApplyRefresh updates the coil references and then redraws.
int CDrawingPropertyCommands::CompareHeaders(const ZbnHeaderED& a, const ZbnHeaderED& b, int rows)
{
    int refresh = 0;
    if ((a.hidePunctuation != 0) != (b.hidePunctuation != 0))
        refresh |= kRefreshTables | kRefreshRedraw;
    if (a.fbtWidth != b.fbtWidth || a.fbaWidth != b.fbaWidth || a.furtherWidth != b.furtherWidth ||
        a.fallbackFormIE != b.fallbackFormIE || FieldDiffers(a.formHC, b.formHC) ||
        FieldDiffers(a.formFrom, b.formFrom) || FieldDiffers(a.formTo, b.formTo) ||
        a.processingMode != b.processingMode)
        refresh |= kRefreshRedraw;
    if (FieldDiffers(a.referenceDisplay, b.referenceDisplay))
        refresh |= kRefreshCoils | kRefreshRedraw;
    if (FieldDiffers(a.addressFontFace, b.addressFontFace))
        refresh |= kRefreshRedraw;
    if ((rows & kRowsSignature) != 0) {
        // Compared as text without regard to case, unlike the fields above, so a file name
        // differing only in case causes no redraw.
        if (ZbnText(a.signatureSymbolFile).CompareNoCase(ZbnText(b.signatureSymbolFile)) != 0 ||
            a.changingNumberKind != b.changingNumberKind)
            refresh |= kRefreshRedraw;
    }
    if ((a.twoPhaseNormalise != 0) != (b.twoPhaseNormalise != 0))
        refresh |= kRefreshRedraw | kRefreshCoilsAtEnd;
    if (FieldDiffers(a.formDE, b.formDE))
        refresh |= kRefreshRedraw;
    if ((rows & kRowsInputAddress) != 0 && (a.dsOption != 0) != (b.dsOption != 0))
        refresh |= kRefreshRedraw;
    if ((a.proportionalAlign != 0) != (b.proportionalAlign != 0))
        refresh |= kRefreshRedraw | kRefreshProportional;
    return refresh;
}

// The redraw comes last so that the views paint from the tables and references already brought up
// to date.
void CDrawingPropertyCommands::ApplyRefresh(CLentraxDoc& doc, int refresh)
{
    const CString path = doc.GetPathName();
    if ((refresh & kRefreshTables) != 0) {
        DrawingSideData().BuildManagedTables(doc, path, 0);
        DrawingSideData().UpdateAllCoilReferences(doc);
    }
    if ((refresh & kRefreshCoils) != 0)
        DrawingSideData().UpdateAllCoilReferences(doc);
    if ((refresh & kRefreshCoilsAtEnd) != 0)
        DrawingSideData().UpdateAllCoilReferences(doc);
    if ((refresh & kRefreshRedraw) != 0)
        RedrawDocument(doc);
}

// The old layout outranks the version: version 9 with oldLayout set still gets the V40 dialog.
// Version 6 depends on where the drawing is: open it gets the V70 dialog, closed the general one.
UINT CDrawingPropertyCommands::SettingDialogOf(const ZbnHeaderED& header, BOOL oldLayout, BOOL closedFile)
{
    const int version = ZbnTagVersion(header);
    if (oldLayout || version == 1)
        return CCreateDrawingSettingV40Dialog::IDD;
    if (version == 5 || version == 9 || (version == 6 && !closedFile))
        return CCreateDrawingSettingV70Dialog::IDD;
    return CCreateDrawingSettingDialog::IDD;
}

// The dialog works on the caller's header through a pointer, so callers pass a copy they can drop
// when the answer is not IDOK.
BOOL CDrawingPropertyCommands::RunSettingDialog(UINT dialog, ZbnHeaderED& header)
{
    CWnd* parent = FrameFileHost().GetMainWindow();
    if (dialog == CCreateDrawingSettingV40Dialog::IDD) {
        CCreateDrawingSettingV40Dialog run(parent);
        run.m_pHeader = &header;
        return run.DoModal() == IDOK;
    }
    if (dialog == CCreateDrawingSettingV70Dialog::IDD) {
        CCreateDrawingSettingV70Dialog run(parent);
        run.m_pHeader = &header;
        return run.DoModal() == IDOK;
    }
    CCreateDrawingSettingDialog run(parent);
    run.m_pHeader = &header;
    return run.DoModal() == IDOK;
}

// TRUE only when a header was stored; cancelling, refusing the question or showing the plain file
// dialog all give FALSE.
BOOL CDrawingPropertyCommands::ShowDrawingProperty(CFileInfomation& entry)
{
    const CString path = entry.m_strPath;
    CLentraxDoc* doc = FindOpenDrawingDoc(path);
    BOOL old = FALSE;
    if (doc != nullptr) {
        old = doc->m_bOldHeader != 0;
    } else {
        CDLL_Rawfile probe;
        // The version is looked at only after a successful read; a file whose header cannot be
        // read counts as not old.
        old = probe.ZumenHeaderRead(path) != 0 && ZbnTagVersion(probe.m_ZbnHeader) == 1;
    }
    SetFrameOldFormatMode(old);
    if (!CFramePageCommands::IsDrawingFile(path)) {
        ShowFileProperty(path);
        return FALSE;
    }
    CCreateDrawingDialog dialog(1, FrameFileHost().GetMainWindow());
    dialog.m_strLocation = GetFolderOfPath(path);
    dialog.m_strFileName = GetFileBaseName(path);
    if (doc != nullptr) {
        const ZbnHeaderED before = doc->m_ZbnHeader;
        ZbnHeaderED edited = doc->m_ZbnHeader;
        dialog.m_pHeader = &edited;
        if (dialog.DoModal() != IDOK)
            return FALSE;
        if (IsHeaderChanged(before, edited)) {
            bool cleared = false;
            if (!AskAuthentication(doc->m_ZbnHeader, edited, path, cleared))
                return FALSE;
        }
        return StoreDocumentHeader(*doc, &entry, before, edited, kRowsAll, TRUE);
    }
    ZbnHeaderED edited{};
    // The dialog runs inside the callback, between reading and writing, and edits the header that
    // the helper will write.
    if (!EditClosedDrawingHeader(path, edited, [&](ZbnHeaderED& header) {
            dialog.m_pHeader = &header;
            return dialog.DoModal() == IDOK;
        }))
        return FALSE;
    SetTreeText(&entry, path, edited);
    return TRUE;
}

BOOL CDrawingPropertyCommands::OnDrawingSetting()
{
    CFileInfomation* entry = SelectedEntry();
    if (entry == nullptr)
        return FALSE;
    const CString path = entry->m_strPath;
    if (!CFramePageCommands::IsDrawingFile(path)) {
        ShowFileProperty(path);
        return FALSE;
    }
    if (CLentraxDoc* doc = FindOpenDrawingDoc(path)) {
        const ZbnHeaderED before = doc->m_ZbnHeader;
        ZbnHeaderED edited = doc->m_ZbnHeader;
        const UINT dialog = SettingDialogOf(edited, doc->m_bOldHeader != 0);
        if (!RunSettingDialog(dialog, edited))
            return FALSE;
        bool cleared = false;
        if (IsHeaderChanged(before, edited) && !AskAuthentication(before, edited, path, cleared))
            return FALSE;
        // This dialog's changes bypass the header comparison and leave the tree text alone; the
        // views are redrawn only if one of the four comment fonts differs.
        if (dialog == CCreateDrawingSettingV40Dialog::IDD) {
            if (!StoreDocumentHeader(*doc, entry, before, edited, -1, FALSE))
                return FALSE;
            bool fontChanged = false;
            for (int i = 0; i < 4; ++i)
                fontChanged = fontChanged || FieldDiffers(before.commentFontFace[i], edited.commentFontFace[i]);
            if (fontChanged)
                RedrawDocument(*doc);
            return TRUE;
        }
        const int rows = dialog == CCreateDrawingSettingV70Dialog::IDD ? kRowsInputAddress : 0;
        return StoreDocumentHeader(*doc, entry, before, edited, rows, TRUE);
    }
    // Chosen inside the callback, since the version is known only once the header has been read;
    // it is kept here because the tree text below depends on it.
    UINT dialog = 0;
    ZbnHeaderED edited{};
    if (!EditClosedDrawingHeader(path, edited, [&](ZbnHeaderED& header) {
            dialog = SettingDialogOf(header, FALSE, TRUE);
            return RunSettingDialog(dialog, header) != FALSE;
        }))
        return FALSE;
    if (dialog != CCreateDrawingSettingV40Dialog::IDD)
        SetTreeText(entry, path, edited);
    return TRUE;
}

BOOL CDrawingPropertyCommands::OnFileDrawingProperty()
{
    CView* view = FrameFileHost().GetActiveView();
    // The cast gives null for a view on another kind of document, which ends the command like
    // having no view.
    auto* doc = view != nullptr ? dynamic_cast<CLentraxDoc*>(view->GetDocument()) : nullptr;
    if (doc == nullptr || !CFramePageCommands::IsDrawingFile(doc->GetPathName()))
        return FALSE;
    CProjectBar* bar = FrameProjectBar();
    CFileInfomation* entry = bar != nullptr ? bar->FindProjectEntry(doc->GetPathName()) : nullptr;
    // A drawing that is open but has no entry in the project bar is not handled, because the
    // property dialog works from an entry.
    if (entry == nullptr)
        return FALSE;
    return ShowDrawingProperty(*entry);
}
