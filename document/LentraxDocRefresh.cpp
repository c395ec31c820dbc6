// CLentraxDoc: giving a page to its views, noting a written drawing file,
// and rebuilding a drawing's derived data after a bulk change.

#include "document/DocumentCaches.h"
#include "document/DocumentFrameLink.h"
#include "document/DocumentMessages.h"
#include "document/DrawingSideData.h"
#include "document/LentraxDoc.h"
#include "document/MainWindowLink.h"
#include "document/PageView.h"
#include "document/ToolLink.h"
#include "platform/afx/View.h"
#include "platform/core/files/FileStatus.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

// Passes page and file changes on to whatever depends on them: a page's container goes to its
// views and the active tool, and a written file's time goes to the project entry and main window.
// The bulk refresh saves modified pages before rebuilding derived data and notes the file last.
// Noting works through the open m_File, so it needs that handle still held.
void CLentraxDoc::AttachPageToViews(int page)
{
    CDataContainer* c = GetPageData(page);
    CDataContainer* format = c != nullptr ? DocumentCaches().FindCachedFormat(c->m_PageInfo.m_strFormatName) : nullptr;
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        auto* v = dynamic_cast<CPageView*>(GetNextView(pos));
        if (v == nullptr || v->GetViewPageNo() != page) {
            continue;
        }
        // A null container still reaches the views showing this page, but their format and the
        // active tool are then left alone.
        v->SetViewPageData(c);
        if (c != nullptr) {
            v->SetViewFormatData(format);
        }
    }
    if (c != nullptr) {
        HandPageToActiveTool(c);
    }
}

BOOL CLentraxDoc::NoteFileWritten()
{
    const CString path = GetPathName();
    CDocumentFrameLink& link = DocumentFrameLink();
    if (!link.HasProjectEntry(path) || m_File.m_hFile == CFile::hFileNull) {
        return FALSE;
    }
    try {
        m_File.Flush();
    } catch (CFileException* e) {
        e->Delete();
        return FALSE;
    }
    CFileStatus status;
    if (!m_File.GetStatus(status)) {
        return FALSE;
    }
    link.SetProjectEntryTime(path, status.m_mtime);
    if (HWND frame = GetDocumentMainWindow()) {
        // SendMessage returns only once the frame has handled the message, so the pointer into the
        // local path stays valid; a posted message could outlive it.
        SendMessage(frame, FM_RELAYFILEWRITTEN, reinterpret_cast<WPARAM>(static_cast<const wchar_t*>(path)), 0);
    }
    return TRUE;
}

void CLentraxDoc::RefreshDrawingData(int flag)
{
    CWaitCursor wait;
    // Each page saved here closes m_File and reopens it for reading, the handle NoteFileWritten
    // needs below.
    SaveModifiedPages();
    DeleteRefNameMap();
    m_pRefNameMap = new CMapStringToOb(10);
    const CString path = GetPathName();
    CDrawingSideData& side = DrawingSideData();
    side.BuildManagedTables(*this, path, flag);
    side.UpdateAllCoilReferences(*this);
    side.WriteRefFile(*this, path);
    side.InvalidateAllPageViews(*this);
    NoteFileWritten();
}
