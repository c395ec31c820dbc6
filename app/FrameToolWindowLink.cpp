/*
 * Routes the frame's requests through two replaceable objects, one for windows and dialogs, one
 * for outside libraries and programs. The accessors hand out the installed object or, when none is
 * set, a built-in default that lives as long as the program. The window default answers with null,
 * zero or cancel, so callers must handle those; the outside default builds a new library object
 * for each seal or print call.
 */
#include "app/FrameToolWindowLink.h"

#include "outside/seal/SealSet.h"
#include "outside/sheetkit/TextPrint.h"
#include "platform/core/system/Process.h"
#include "platform/win/WinApi.h"


namespace {

CFrameToolWindowLink g_defaultToolWindowLink;
CFrameToolWindowLink* g_toolWindowLink = nullptr;
CFrameOutsideLink g_defaultOutsideLink;
CFrameOutsideLink* g_outsideLink = nullptr;

}  // namespace

CWnd* CFrameToolWindowLink::CreateToolWindow(int, CWnd*, CDocument*) { return nullptr; }
CWnd* CFrameToolWindowLink::CreateReferenceWindow(BOOL, CWnd*, CDocument*, const CString&, const CString&)
{
    return nullptr;
}
void CFrameToolWindowLink::ShowPreviewSymbol(CWnd*, const CString&, int, BOOL) {}
int CFrameToolWindowLink::GetSymbolBarNumber() { return 0; }
INT_PTR CFrameToolWindowLink::RunDialog(int, CWnd*, const CString&) { return IDCANCEL; }

BOOL CFrameOutsideLink::DesignChange(double scale, CFile* file, const CString& path, int page)
{
    CSealSet seal(scale);
    return seal.DesignChange(file, path, page);
}

BOOL CFrameOutsideLink::DesignChangeSeal(double scale, const CString& path)
{
    CSealSet seal(scale);
    return seal.DesignChangeSeal(path);
}

BOOL CFrameOutsideLink::DesignChangeMark(double scale, const CString& path, int& mark, int& symbol)
{
    CSealSet seal(scale);
    // On failure symbol keeps the caller's value, though mark has already been handed to the
    // library. The symbol number is read from the same object that was asked for the mark.
    if (!seal.DesignChangeMark(path, mark))
        return FALSE;
    symbol = seal.GetMarkSymbolNumber();
    return TRUE;
}

BOOL CFrameOutsideLink::SealChangeList(double scale, CFile* file, const CString& path)
{
    CSealSet seal(scale);
    return seal.SealChangeList(file, path);
}

BOOL CFrameOutsideLink::Seal(double scale, CFile* file, const CString& path, int page)
{
    CSealSet seal(scale);
    return seal.Seal(file, path, page);
}

BOOL CFrameOutsideLink::SealDataControl(double scale)
{
    CSealSet seal(scale);
    return seal.SealDataControl();
}

BOOL CFrameOutsideLink::PrintDrawingFileList(const CString& dataFolder, const CString& dacInfoPath, int code,
                                             double scale)
{
    CTextPrint print;
    return print.ZmnListPrint(dataFolder, dacInfoPath, code, scale);
}

BOOL CFrameOutsideLink::StartProgram(const CString& program, const std::vector<CString>& arguments)
{
    return KvStartProgram(program, arguments);
}

CFrameToolWindowLink& KvFrameToolWindowLink()
{
    // Chosen anew at each call: a reference kept across a later install still refers to the
    // earlier object.
    return g_toolWindowLink != nullptr ? *g_toolWindowLink : g_defaultToolWindowLink;
}

CFrameOutsideLink& KvFrameOutsideLink() { return g_outsideLink != nullptr ? *g_outsideLink : g_defaultOutsideLink; }

// Only the pointer is stored, so the object must stay alive until another one or nullptr replaces
// it.
void KvSetFrameToolWindowLink(CFrameToolWindowLink* link) { g_toolWindowLink = link; }

void KvSetFrameOutsideLink(CFrameOutsideLink* link) { g_outsideLink = link; }
