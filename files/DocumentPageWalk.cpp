#include "files/DocumentPageWalk.h"

#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/PageView.h"
#include "files/FrameFileCommon.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/View.h"
#include "uitools/StringEx.h"

CWalkedPage::CWalkedPage(CLentraxDoc& doc, int page) : m_doc(doc), m_number(page)
{
    m_page = doc.GetPageData(page);
    if (m_page == nullptr && doc.ReadPage(page)) {
        m_page = doc.GetPageData(page);
        m_readHere = m_page != nullptr;
    }
}

CWalkedPage::~CWalkedPage()
{
    if (m_readHere)
        m_doc.UnloadPage(m_number);
}

BOOL CWalkedPage::Save()
{
    if (m_page == nullptr)
        return FALSE;
    if (m_doc.SavePage(m_number, TRUE))
        return TRUE;
    ReportPageNotWritten(m_number);
    return FALSE;
}

BOOL ConfirmDrawingChange(CLentraxDoc& doc, bool& asked, bool& allowed)
{
    if (asked)
        return allowed ? TRUE : FALSE;
    asked = true;
    allowed = true;
    if (doc.m_ZbnHeader.authenticated) {
        // The stamp is cleared on the header as the file holds it.
        CDrawingWriteScope scope(doc);
        CDLL_Rawfile reader;
        allowed = scope.IsOpen() && reader.ZumenHeaderRead(doc.m_File)
                  && ClearFileAuthentication(doc.m_File, reader, doc.GetPathName());
        if (allowed)
            doc.m_ZbnHeader.authenticated = 0;
    }
    return allowed ? TRUE : FALSE;
}

void RepaintPageViews(CLentraxDoc& doc, int page)
{
    // The whole sheet and a margin around it, in world units.
    const CDoubleRect wholePage(-20000.0, -20000.0, 32000.0, 32000.0);
    for (POSITION pos = doc.GetFirstViewPosition(); pos;) {
        auto* v = dynamic_cast<CPageView*>(doc.GetNextView(pos));
        if (v != nullptr && v->GetViewPageNo() == page)
            v->InvalidateViewArea(wholePage);
    }
}

CString TextWithoutLineBreaks(const CString& text)
{
    CString out = text;
    out.Remove(L'\r');
    out.Remove(L'\n');
    return out;
}

CString LineBreaksForDisplay(const CString& text)
{
    CStringEx out(text);
    out.ConvertLfCode(0);
    return out;
}
