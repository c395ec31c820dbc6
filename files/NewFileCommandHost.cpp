/*
 * Supplies the default answers of two host interfaces and keeps the pointers to the hosts the
 * program installs instead. The accessors give the installed host or else the static default, so
 * callers need no null check. An installed host is not owned or deleted here: it must live until
 * another one, or null, is set.
 */
#include "files/NewFileCommandHost.h"

#include "files/DrawingAssembly.h"

#include "platform/win/FileDialog.h"

#include "platform/win/WinApi.h"

namespace {

CNewFileCommandHost g_defaultNewFileHost;
CNewFileCommandHost* g_newFileHost = nullptr;

}  // namespace

BOOL CNewFileCommandHost::AskFormatFile(CString&, CString&, CString&, int&) { return FALSE; }
BOOL CNewFileCommandHost::AskSymbolFile(BOOL, CString&, CString&) { return FALSE; }
BOOL CNewFileCommandHost::OpenSymbolFileAt(const CString&, int, BOOL) { return FALSE; }
BOOL CNewFileCommandHost::AssembleDrawingFromDirections(const CString& path, const CString& directions,
                                                        CStringList& log)
{
    // The leading :: picks the free function; without it the name would find this member and call
    // itself without end.
    return ::AssembleDrawingFromDirections(path, directions, log);
}
BOOL CNewFileCommandHost::IsShiftOrCtrlDown()
{
    // The high bit tells that the key is down; the low bit, the toggle state, is masked out.
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0 || (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}
BOOL CNewFileCommandHost::IsQuietClose() { return FALSE; }

std::unique_ptr<CFileDialog> CNewFileCommandHost::MakeOpenFileDialog(const CString& filter, CWnd* parent)
{
    return std::make_unique<CFileDialog>(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter, parent);
}

int CNewFileCommandHost::ChosenPage(const CFileDialog&) { return 0; }

CNewFileCommandHost& NewFileCommandHost() { return g_newFileHost != nullptr ? *g_newFileHost : g_defaultNewFileHost; }
void SetNewFileCommandHost(CNewFileCommandHost* host) { g_newFileHost = host; }

namespace {

CTemplatePreviewHost g_defaultPreviewHost;
CTemplatePreviewHost* g_previewHost = nullptr;

}  // namespace

void CTemplatePreviewHost::ShowTemplatePreview(CWnd*, const CObList*, const CPageInfo*, BOOL, POINT) {}
void CTemplatePreviewHost::ReleaseTemplatePreview(CWnd*) {}
CTemplatePreviewHost& TemplatePreviewHost() { return g_previewHost != nullptr ? *g_previewHost : g_defaultPreviewHost; }
void SetTemplatePreviewHost(CTemplatePreviewHost* host) { g_previewHost = host; }
