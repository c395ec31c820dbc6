/*
 * Creates documents with their frames and views from runtime classes, and keeps track of the
 * documents that are open. The base class does the shared work by walking GetFirstDocPosition and
 * GetNextDoc, which the two derived templates implement over a list or over a single pointer.
 * OpenDocumentFile runs in a fixed order: document, frame, contents, then InitialUpdateFrame, so
 * the views get their first update with the data in place. Template and document point at each
 * other, and whichever is destroyed first has to clear the other's link.
 */
#include "platform/afx/DocTemplate.h"

#include "platform/afx/AfxRes.h"
#include "platform/afx/CreateContext.h"
#include "platform/afx/Document.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/MultiDocTemplate.h"
#include "platform/afx/SingleDocTemplate.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/win/Accel.h"
#include "platform/win/Menu.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "resources/ids/platform.h"

#include <cwctype>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

namespace {

// Returns the extension with its dot, or an empty string. A dot counts only after the last
// separator: in "dir.v1/readme" the dot is at 3 and the slash at 6, so there is no extension. With
// neither present both are -1, which gives the same answer.
CString FileExtension(const CString& path)
{
    const int dot = path.ReverseFind(L'.');
    const int sep = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    return dot > sep ? path.Mid(dot) : CString();
}

}  // namespace

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* doc, CRuntimeClass* frame, CRuntimeClass* view)
    : m_nIDResource(nIDResource), m_pDocClass(doc), m_pFrameClass(frame), m_pViewClass(view)
{
    LoadTemplate();
}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate()
{
    // The string is read once; a call after a successful load changes nothing.
    if (m_strDocStrings.IsEmpty())
        m_strDocStrings.LoadString(m_nIDResource);
}

// Picks one newline-separated part by skipping as many newlines as the index says. For "A\nB\nC"
// and index 1, start becomes 2, the next newline is at 3, and Mid(2, 1) gives "B". FALSE means the
// string has too few parts; a part that is there but empty still answers TRUE, so callers who need
// text test for that as well.
BOOL CDocTemplate::GetDocString(CString& out, enum DocStringIndex index) const
{
    out.Empty();
    int start = 0;
    for (int i = 0; i < static_cast<int>(index); ++i) {
        const int nl = m_strDocStrings.Find(L'\n', start);
        if (nl < 0)
            return FALSE;
        start = nl + 1;
    }
    const int end = m_strDocStrings.Find(L'\n', start);
    out = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
    return TRUE;
}

void CDocTemplate::SetServerInfo(UINT embedding, UINT inPlace, CRuntimeClass* frame, CRuntimeClass* view)
{
    m_nIDOleEmbedding = embedding;
    m_nIDOleInPlaceServer = inPlace;
    m_pOleFrameClass = frame;
    m_pOleViewClass = view;
}

void CDocTemplate::AddDocument(CDocument* doc) { doc->m_pDocTemplate = this; }

void CDocTemplate::RemoveDocument(CDocument* doc) { doc->m_pDocTemplate = nullptr; }

// An open document with the same path wins over a matching extension, and a path that matches
// neither is still answered with yesAttemptForeign. Paths are compared as text without regard to
// case, so two spellings of one file count as different. Documents that have no path yet are
// passed over.
CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR path, CDocument*& match)
{
    match = nullptr;
    POSITION pos = GetFirstDocPosition();
    while (pos != nullptr) {
        CDocument* doc = GetNextDoc(pos);
        if (!doc->GetPathName().IsEmpty() && doc->GetPathName().CompareNoCase(path) == 0) {
            match = doc;
            return yesAlreadyOpen;
        }
    }
    CString ext;
    GetDocString(ext, filterExt);
    if (!ext.IsEmpty()) {
        // "ext" may list several, separated by ';'.
        const CString fileExt = FileExtension(path);
        // For "*.txt;.log" the first piece is cut at 5 and loses its star to become ".txt"; the
        // second runs from 6 to the length, 10, and start then becomes 11, which ends the loop.
        // Empty pieces, such as one after a trailing separator, are skipped.
        int start = 0;
        while (start <= ext.GetLength()) {
            int end = ext.Find(L';', start);
            if (end < 0)
                end = ext.GetLength();
            CString one = ext.Mid(start, end - start);
            one.Trim();
            if (!one.IsEmpty() && one[0] == L'*')
                one = one.Mid(1);
            if (!one.IsEmpty() && one.CompareNoCase(fileExt) == 0)
                return yesAttemptNative;
            start = end + 1;
        }
    }
    return yesAttemptForeign;
}

// Stops at the first document that refuses, which leaves the later ones unasked; those already
// saved stay saved.
BOOL CDocTemplate::SaveAllModified()
{
    POSITION pos = GetFirstDocPosition();
    while (pos != nullptr) {
        CDocument* doc = GetNextDoc(pos);
        if (!doc->SaveModified())
            return FALSE;
    }
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    POSITION pos = GetFirstDocPosition();
    while (pos != nullptr) {
        // This moves pos on before the document is closed, since closing can delete the document
        // and take its entry out of the list.
        CDocument* doc = GetNextDoc(pos);
        doc->OnCloseDocument();
    }
}

CDocument* CDocTemplate::CreateNewDocument()
{
    if (m_pDocClass == nullptr)
        return nullptr;
    CObject* obj = m_pDocClass->CreateObject();
    // The cast gives null both when nothing was created and when the class is not a document;
    // deleting a null obj is harmless.
    auto* doc = dynamic_cast<CDocument*>(obj);
    if (doc == nullptr) {
        delete obj;
        return nullptr;
    }
    // The call is virtual, so the derived template also enters the document in its own list or
    // pointer.
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other)
{
    // The context is a local passed by address, so it is valid only while LoadFrame runs.
    CCreateContext context;
    context.m_pCurrentFrame = other;
    context.m_pCurrentDoc = doc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    if (m_pFrameClass == nullptr)
        return nullptr;
    CObject* obj = m_pFrameClass->CreateObject();
    auto* frame = dynamic_cast<CFrameWnd*>(obj);
    if (frame == nullptr) {
        delete obj;
        return nullptr;
    }
    // A frame that fails to be created has deleted itself.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL bMakeVisible)
{
    frame->InitialUpdateFrame(doc, bMakeVisible);
}

void CDocTemplate::ReportCreateFailure() { AfxMessageBox(IDS_KV_FAILED_TO_CREATE_DOC); }

// ---- many documents ----

CMultiDocTemplate::CMultiDocTemplate(UINT id, CRuntimeClass* doc, CRuntimeClass* frame, CRuntimeClass* view)
    : CDocTemplate(id, doc, frame, view)
{
    m_hMenuShared = ::LoadMenu(nullptr, MAKEINTRESOURCE(id));
    m_hAccelTable = ::LoadAccelerators(nullptr, MAKEINTRESOURCE(id));
}

// Documents still listed lose their link to the template here. Otherwise their destructors would
// later call RemoveDocument on a template that is gone.
CMultiDocTemplate::~CMultiDocTemplate()
{
    POSITION pos = m_docList.GetHeadPosition();
    while (pos != nullptr)
        static_cast<CDocument*>(m_docList.GetNext(pos))->m_pDocTemplate = nullptr;
    if (m_hMenuShared != nullptr)
        ::DestroyMenu(m_hMenuShared);
    if (m_hAccelTable != nullptr)
        ::DestroyAcceleratorTable(m_hAccelTable);
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const { return m_docList.GetHeadPosition(); }

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& pos) const
{
    return pos != nullptr ? static_cast<CDocument*>(m_docList.GetNext(pos)) : nullptr;
}

void CMultiDocTemplate::AddDocument(CDocument* doc)
{
    CDocTemplate::AddDocument(doc);
    m_docList.AddTail(doc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* doc)
{
    CDocTemplate::RemoveDocument(doc);
    if (POSITION pos = m_docList.Find(doc))
        m_docList.RemoveAt(pos);
}

// Numbers the title one above the count of new documents so far: with the name "Doc" and a count
// of 0 it is "Doc1". The count rises only after OnNewDocument succeeds, so a failed attempt leaves
// its number for the next.
void CMultiDocTemplate::SetDefaultTitle(CDocument* doc)
{
    CString name;
    if (!GetDocString(name, docName) || name.IsEmpty())
        name.LoadString(IDS_KV_UNTITLED);
    CString title;
    title.Format(L"%s%u", static_cast<LPCTSTR>(name), m_nUntitledCount + 1);
    doc->SetTitle(title);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR path, BOOL bMakeVisible)
{
    CDocument* doc = CreateNewDocument();
    if (doc == nullptr) {
        ReportCreateFailure();
        return nullptr;
    }
    // If the frame fails after its view has joined the document, removing that view empties the
    // view list, and OnChangedViewList would then close and delete the document. With the flag off
    // it survives, and the failure branch below can delete it exactly once.
    const BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;  // the frame's failure must not delete it yet
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (frame == nullptr) {
        ReportCreateFailure();
        delete doc;
        return nullptr;
    }
    if (path == nullptr || *path == 0) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            frame->DestroyWindow();  // takes the document with its last view
            return nullptr;
        }
        ++m_nUntitledCount;
    } else {
        CWaitCursor wait;
        if (!doc->OnOpenDocument(path)) {
            frame->DestroyWindow();
            return nullptr;
        }
        // FALSE keeps the path out of the recent file list at this level.
        doc->SetPathName(path, FALSE);
    }
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}

// ---- one document ----

CSingleDocTemplate::CSingleDocTemplate(UINT id, CRuntimeClass* doc, CRuntimeClass* frame, CRuntimeClass* view)
    : CDocTemplate(id, doc, frame, view)
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    if (m_pOnlyDoc != nullptr)
        m_pOnlyDoc->m_pDocTemplate = nullptr;
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const
{
    // The value 1 is a mere token for "the one document" and must not be followed as a pointer;
    // GetNextDoc checks for it and then sets the position to null, so a walk ends after one step.
    return m_pOnlyDoc != nullptr ? reinterpret_cast<POSITION>(1) : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& pos) const
{
    CDocument* doc = pos == reinterpret_cast<POSITION>(1) ? m_pOnlyDoc : nullptr;
    pos = nullptr;
    return doc;
}

void CSingleDocTemplate::AddDocument(CDocument* doc)
{
    CDocTemplate::AddDocument(doc);
    m_pOnlyDoc = doc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* doc)
{
    CDocTemplate::RemoveDocument(doc);
    // A document that is no longer the current one leaves the pointer to its successor alone.
    if (m_pOnlyDoc == doc)
        m_pOnlyDoc = nullptr;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* doc)
{
    CString name;
    if (!GetDocString(name, docName) || name.IsEmpty())
        name.LoadString(IDS_KV_UNTITLED);
    doc->SetTitle(name);
}

// Reuses the open document and the frame of its first view when there are any, so opening another
// file refills the same object. Document and frame are made only where they are missing.
CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR path, BOOL bMakeVisible)
{
    CDocument* doc = m_pOnlyDoc;
    CFrameWnd* frame = nullptr;
    bool created = false;
    if (doc != nullptr) {
        // Asked before anything is touched: a cancel or a failed save leaves the present document
        // as it was.
        if (!doc->SaveModified())
            return nullptr;
        POSITION pos = doc->GetFirstViewPosition();
        if (CView* v = doc->GetNextView(pos))
            frame = v->GetParentFrame();
    } else {
        doc = CreateNewDocument();
        if (doc == nullptr) {
            ReportCreateFailure();
            return nullptr;
        }
        created = true;
    }
    if (frame == nullptr) {
        const BOOL autoDelete = doc->m_bAutoDelete;
        doc->m_bAutoDelete = FALSE;
        frame = CreateNewFrame(doc, nullptr);
        doc->m_bAutoDelete = autoDelete;
        if (frame == nullptr) {
            ReportCreateFailure();
            // Only a document made by this call is deleted; one that was open before stays.
            if (created)
                delete doc;
            return nullptr;
        }
    }
    if (path == nullptr || *path == 0) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument())
            return nullptr;
    } else {
        CWaitCursor wait;
        if (!doc->OnOpenDocument(path)) {
            if (created)
                frame->DestroyWindow();
            return nullptr;
        }
        doc->SetPathName(path, FALSE);
    }
    // The first frame becomes the application's main window, unless one is already set.
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == nullptr)
        app->m_pMainWnd = frame;
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}
