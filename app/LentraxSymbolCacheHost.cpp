/*
 * Both answers are looked up anew on each call from the main frame's active document, so a missing
 * frame or document gives an empty path or null.
 */
#include "app/LentraxSymbolCacheHost.h"

#include "app/LentraxApp.h"
#include "document/LentraxDoc.h"
#include "platform/afx/Document.h"
#include "platform/afx/FrameWnd.h"

CLentraxSymbolCacheHost::CLentraxSymbolCacheHost(CLentraxApp& app) : m_app(app) {}

CString CLentraxSymbolCacheHost::ActiveDocumentPath()
{
    auto* frame = dynamic_cast<CFrameWnd*>(m_app.m_pMainWnd);
    CDocument* doc = frame ? frame->GetActiveDocument() : nullptr;
    return doc ? doc->GetPathName() : CString();
}

CFile* CLentraxSymbolCacheHost::ActiveClipFile()
{
    auto* frame = dynamic_cast<CFrameWnd*>(m_app.m_pMainWnd);
    auto* doc = frame ? dynamic_cast<CLentraxDoc*>(frame->GetActiveDocument()) : nullptr;
    if (doc == nullptr || !doc->m_bClipFile || !doc->m_File.IsOpen())
        return nullptr;
    // Points into the document itself, so it must not outlive it.
    return &doc->m_File;
}
