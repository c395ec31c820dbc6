/*
 * Finds the open document of a path, opens drawing files for a change and clears the
 * authentication flag once the user agrees. An open document keeps its file open for reading;
 * CDrawingWriteScope exchanges that handle for a writing one and its destructor changes it back.
 * ClearDocumentAuthentication writes through the document's handle and so belongs inside such a
 * scope, while closed files pass through OpenDrawingForChange and ClearFileAuthentication.
 */
#include "files/FrameFileCommon.h"

#include "common/LoadText.h"
#include "document/LentraxDoc.h"
#include "files/FrameFileHost.h"
#include "files/ProjectBar.h"
#include "common/FileKind.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/win/WinApi.h"

#include <vector>

CLentraxDoc* FindOpenDrawingDoc(const CString& path)
{
    if (path.IsEmpty())
        return nullptr;
    std::vector<CLentraxDoc*> docs;
    FrameFileHost().GetOpenDocuments(docs);
    for (CLentraxDoc* doc : docs)
        if (doc->GetPathName().CompareNoCase(path) == 0)
            return doc;
    return nullptr;
}

CProjectBar* FrameProjectBar()
{
    return FrameFileHost().GetProjectBar();
}

CString FrameText(UINT id) { return KvLoadText(id); }

// A page that could not be written is named: the edit would otherwise
// look done while the file keeps the old page.
void ReportPageNotWritten(int page)
{
    CString text;
    text.Format(FrameText(IDS_FRAME_PAGE_NOT_WRITTEN).GetString(), page);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

CDrawingWriteScope::CDrawingWriteScope(CLentraxDoc& doc) : m_doc(doc), m_path(doc.GetPathName())
{
    // An open handle cannot gain write access, so the reading one is closed and the file opened
    // anew.
    if (m_doc.m_File.m_hFile != CFile::hFileNull)
        m_doc.m_File.Close();
    CFileException error;
    m_open = m_doc.m_File.Open(m_path, CFile::modeReadWrite | CFile::shareDenyWrite, &error) != FALSE;
    if (!m_open) {
        ReportFileError(error);
        // The document gets its reading handle back at once. m_open stays false, so the destructor
        // does nothing and callers must test IsOpen before writing.
        m_doc.m_File.Open(m_path, CFile::modeRead | CFile::shareDenyNone, &error);
    }
}

CDrawingWriteScope::~CDrawingWriteScope()
{
    if (!m_open)
        return;
    if (m_doc.m_File.m_hFile != CFile::hFileNull)
        m_doc.m_File.Close();
    CFileException error;
    m_doc.m_File.Open(m_path, CFile::modeRead | CFile::shareDenyNone, &error);
}

namespace {

BOOL OpenOrReport(CFile& file, const CString& path, UINT flags)
{
    CFileException error;
    if (!file.Open(path, flags, &error)) {
        ReportFileError(error);
        return FALSE;
    }
    return TRUE;
}

}  // namespace

BOOL OpenDrawingForChange(CFile& file, const CString& path)
{
    return OpenOrReport(file, path, CFile::modeReadWrite | CFile::shareDenyWrite);
}

BOOL OpenFileToRead(CFile& file, const CString& path)
{
    return OpenOrReport(file, path, CFile::modeRead | CFile::shareDenyNone);
}

BOOL ConfirmAuthenticatedChange(ZbnHeaderED& header, bool& cleared, UINT question)
{
    cleared = false;
    if (!header.authenticated)
        return TRUE;
    // No is the default button, so a hasty Enter keeps the authentication.
    if (AfxMessageBox(question, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
        return FALSE;
    header.authenticated = 0;
    cleared = true;
    return TRUE;
}

namespace {

void ShowDrawingImage(const CString& path, const ZbnHeaderED& header)
{
    if (CProjectBar* bar = FrameProjectBar())
        bar->SetDrawingItemImageFromHeader(path, header);
}

} // namespace

BOOL ClearDocumentAuthentication(CLentraxDoc& doc)
{
    bool cleared = false;
    // The question works on a copy: the document's own flag may fall only after the file has been
    // written, so No or a failed write leaves it set.
    ZbnHeaderED header = doc.m_ZbnHeader;
    if (!ConfirmAuthenticatedChange(header, cleared))
        return FALSE;
    if (!cleared)
        return TRUE;
    // The stamp is cleared on the header as the file holds it: the library
    // writes only a header it has read.
    CDLL_Rawfile writer;
    if (!writer.ZumenHeaderRead(doc.m_File))
        return FALSE;
    writer.m_ZbnHeader.authenticated = 0;
    if (!writer.ZumenHeaderWrite(doc.m_File))
        return FALSE;
    doc.m_ZbnHeader.authenticated = 0;
    ShowDrawingImage(doc.GetPathName(), doc.m_ZbnHeader);
    return TRUE;
}

BOOL ClearFileAuthentication(CFile& file, CDLL_Rawfile& reader, const CString& path, UINT question)
{
    bool cleared = false;
    if (!ConfirmAuthenticatedChange(reader.m_ZbnHeader, cleared, question))
        return FALSE;
    if (!cleared)
        return TRUE;
    if (!reader.ZumenHeaderWrite(file)) {
        // The flag was already cleared in the reader's header by the question, so a failed write
        // sets it again to agree with the file.
        reader.m_ZbnHeader.authenticated = 1;
        return FALSE;
    }
    ShowDrawingImage(path, reader.m_ZbnHeader);
    return TRUE;
}
