/*
 * Holds the state common to documents: path, title, modified flag and the list of attached views.
 * Commands from the menu lead through SaveModified, DoFileSave and DoSave to OnSaveDocument, while
 * opening goes through OnOpenDocument; both leave the format to Serialize. Views and document
 * point at each other, and when the last view leaves, a document with m_bAutoDelete set closes and
 * deletes itself. Code that removes views or closes the document must therefore not touch it
 * afterwards unless that flag is off.
 */
#include "platform/afx/Document.h"

#include "platform/afx/AfxRes.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/win/FileDialog.h"
#include "platform/win/WaitCursor.h"

#include <algorithm>
#include <vector>
#include "platform/win/WinApi.h"
#include "resources/ids/platform.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    // Views that outlive their document must not reach back into it.
    POSITION pos = m_viewList.GetHeadPosition();
    while (pos != nullptr)
        static_cast<CView*>(m_viewList.GetNext(pos))->m_pDocument = nullptr;
    // A template that was destroyed first has already set this link to null.
    if (m_pDocTemplate != nullptr)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR title)
{
    m_strTitle = title != nullptr ? title : L"";
    UpdateFrameCounts();
}

void CDocument::SetPathName(LPCTSTR path, BOOL bAddToMRU)
{
    m_strPathName = path != nullptr ? path : L"";
    // The title is the part after the last separator of either kind: "C:\a\b.txt" gives "b.txt",
    // and a path without a separator is used whole.
    const wchar_t* name = m_strPathName;
    for (const wchar_t* p = name; *p != 0; ++p)
        if (*p == L'\\' || *p == L'/')
            name = p + 1;
    SetTitle(name);
    if (bAddToMRU && !m_strPathName.IsEmpty())
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_strPathName);
}

POSITION CDocument::GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }

CView* CDocument::GetNextView(POSITION& pos) const
{
    return pos != nullptr ? static_cast<CView*>(m_viewList.GetNext(pos)) : nullptr;
}

void CDocument::AddView(CView* view)
{
    // A view is listed once at most, so adding it again has no effect.
    if (view == nullptr || m_viewList.Find(view) != nullptr)
        return;
    m_viewList.AddTail(view);
    view->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* view)
{
    POSITION pos = m_viewList.Find(view);
    if (pos == nullptr)
        return;
    m_viewList.RemoveAt(pos);
    view->m_pDocument = nullptr;
    // This can delete the document, so it has to stay the last statement.
    OnChangedViewList();
}

void CDocument::OnChangedViewList()
{
    // The last view gone closes the document.
    if (m_viewList.IsEmpty() && m_bAutoDelete) {
        OnCloseDocument();
        // The document may be gone by now, and UpdateFrameCounts would read its members.
        return;
    }
    UpdateFrameCounts();
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    POSITION pos = m_viewList.GetHeadPosition();
    while (pos != nullptr) {
        // The position moves on before the view is called, so a view may leave the list during its
        // own update. A null sender means that all views are told.
        CView* v = static_cast<CView*>(m_viewList.GetNext(pos));
        if (v != sender)
            v->OnUpdate(sender, hint, hintObject);
    }
}

void CDocument::UpdateFrameCounts()
{
    // Number the frames that show this document (":1", ":2") when there are
    // several, and let each retitle itself.
    std::vector<CFrameWnd*> frames;
    POSITION pos = m_viewList.GetHeadPosition();
    while (pos != nullptr) {
        CView* v = static_cast<CView*>(m_viewList.GetNext(pos));
        if (!::IsWindow(v->GetSafeHwnd()) || !v->IsWindowVisible())
            continue;
        CFrameWnd* f = v->GetParentFrame();
        // Several views in one frame, as in a split window, count as one. Three views in two
        // frames give the numbers 1 and 2; a single frame gets 0.
        if (f != nullptr && std::find(frames.begin(), frames.end(), f) == frames.end())
            frames.push_back(f);
    }
    int n = 1;
    for (CFrameWnd* f : frames) {
        f->m_nWindow = frames.size() > 1 ? n++ : 0;
        f->OnUpdateFrameTitle(TRUE);
    }
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    // Without a path, the next save asks for a file name.
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR path)
{
    CFile file;
    CFileException fe;
    // The file is opened before the old contents are dropped, so a file that cannot be opened
    // costs the user nothing.
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &fe)) {
        ReportSaveLoadException(path, &fe, FALSE, IDS_KV_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    DeleteContents();
    // The document counts as modified until the load is complete; only the success path clears the
    // flag.
    SetModifiedFlag(TRUE);
    try {
        // The archive lives inside the try block, so it is destroyed before the handler aborts the
        // file, and the flag keeps its destructor from flushing.
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        Serialize(ar);
        ar.Close();
        file.Close();
    } catch (CException* e) {
        file.Abort();
        DeleteContents();
        ReportSaveLoadException(path, e, FALSE, IDS_KV_FAILED_TO_OPEN_DOC);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR path)
{
    // Written beside the target and renamed over it when complete.
    const CString target = path;
    // For "a.txt" this is "a.txt.kvsave" in the same folder. Until the rename, the old file stays
    // intact whatever fails.
    const CString temp = target + L".kvsave";
    CFile file;
    CFileException fe;
    if (!file.Open(temp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &fe)) {
        ReportSaveLoadException(path, &fe, TRUE, IDS_KV_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    try {
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        Serialize(ar);
        // The archive closes first, since it may still hold buffered data that has to reach the
        // file.
        ar.Close();
        file.Close();
    } catch (CException* e) {
        // Abort closes the file without throwing; it must come before the delete, as the file is
        // held open exclusively.
        file.Abort();
        ::DeleteFile(temp);
        ReportSaveLoadException(path, e, TRUE, IDS_KV_FAILED_TO_SAVE_DOC);
        e->Delete();
        return FALSE;
    }
    if (!::MoveFileEx(temp, target, MOVEFILE_REPLACE_EXISTING)) {
        ::DeleteFile(temp);
        ReportSaveLoadException(path, nullptr, TRUE, IDS_KV_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    // Cleared only after the rename, so a failed save still prompts on closing.
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::ReportSaveLoadException(LPCTSTR path, CException*, BOOL, UINT nIDPDefault)
{
    CString prompt;
    AfxFormatString1(prompt, nIDPDefault, path != nullptr ? path : L"");
    AfxMessageBox(prompt, MB_OK | MB_ICONEXCLAMATION);
}

void CDocument::Serialize(CArchive&) {}

void CDocument::PreCloseFrame(CFrameWnd*) {}

void CDocument::OnCloseDocument()
{
    // Views go with their frames; the document must survive until they are gone.
    const BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    while (!m_viewList.IsEmpty()) {
        CView* v = static_cast<CView*>(m_viewList.GetHead());
        CFrameWnd* f = v->GetParentFrame();
        // A frame whose active document is another one stays open; only this document's view is
        // destroyed in it.
        if (f != nullptr && f->GetActiveDocument() == this) {
            PreCloseFrame(f);
            f->DestroyWindow();
        } else if (::IsWindow(v->GetSafeHwnd())) {
            v->DestroyWindow();
        }
        // If the destruction has already taken the view out, the lookup finds nothing and this
        // does nothing. Either way the list gets shorter on each pass, so the loop ends.
        RemoveView(v);  // a view without a window lets go here
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    // With the flag off the object stays alive but empty, for an owner who deletes it.
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::CanCloseFrame(CFrameWnd* frame)
{
    // Another frame still shows the document: nothing is lost.
    POSITION pos = GetFirstViewPosition();
    while (pos != nullptr) {
        CView* v = GetNextView(pos);
        CFrameWnd* f = v->GetParentFrame();
        if (f != nullptr && f != frame)
            return TRUE;
    }
    return SaveModified();
}

// TRUE means the caller may go on: nothing was changed, the user declined to save, or the save
// worked. A cancel, here or in the file dialog, and a failed save both give FALSE.
BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
    if (name.IsEmpty())
        name.LoadString(IDS_KV_UNTITLED);
    CString prompt;
    AfxFormatString1(prompt, IDS_KV_SAVE_CHANGES, name);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default:
        return TRUE;
    }
}

BOOL CDocument::DoFileSave()
{
    const DWORD attr = m_strPathName.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributes(m_strPathName);
    // INVALID_FILE_ATTRIBUTES has every bit set and would pass for read-only, so it is ruled out
    // first. A read-only file leads to the file dialog, while a path whose file has vanished is
    // simply written again.
    if (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_READONLY) != 0)
        return DoSave(nullptr);
    return DoSave(m_strPathName.IsEmpty() ? nullptr : static_cast<LPCTSTR>(m_strPathName));
}

BOOL CDocument::DoSave(LPCTSTR path, BOOL bReplace)
{
    CString newName = path != nullptr ? path : L"";
    if (newName.IsEmpty()) {
        CString filter, ext;
        if (m_pDocTemplate != nullptr) {
            CString filterName;
            m_pDocTemplate->GetDocString(filterName, CDocTemplate::filterName);
            m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt);
            // A filter name of "Text" and an extension of ".txt" give "Text|*.txt||"; if either is
            // missing, the dialog gets no filter.
            if (!filterName.IsEmpty() && !ext.IsEmpty())
                filter = filterName + L"|*" + ext + L"||";
        }
        CFileDialog dlg(FALSE, ext.IsEmpty() ? nullptr : static_cast<LPCTSTR>(ext.Mid(ext[0] == L'.' ? 1 : 0)),
                        m_strTitle, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.IsEmpty() ? nullptr : static_cast<LPCTSTR>(filter));
        if (dlg.DoModal() != IDOK)
            return FALSE;
        newName = dlg.GetPathName();
    }
    CWaitCursor wait;
    if (!OnSaveDocument(newName))
        return FALSE;
    // With bReplace off, the document keeps its former path and title after writing to the new
    // one.
    if (bReplace)
        SetPathName(newName);
    return TRUE;
}

void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    // Nothing may follow this call, which can delete the document.
    OnCloseDocument();
}

void CDocument::OnFileSave() { DoFileSave(); }

// A null path brings up the file dialog even when the document already has a path.
void CDocument::OnFileSaveAs() { DoSave(nullptr); }

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The document's own handlers come first; the template gets only what they leave unhandled.
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate != nullptr && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
