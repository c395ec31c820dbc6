/*
 * Supplies neutral answers for the requests a document makes of the frame, and holds the installed
 * link in a host slot. Document code calls through DocumentFrameLink() without testing whether a
 * frame exists; an installed subclass overrides what it can serve. The page-write flag is kept
 * apart from the link, so installing or removing a link leaves it unchanged.
 */
#include "document/DocumentFrameLink.h"

#include "common/HostSlot.h"

void CDocumentFrameLink::SetProjectTreeImage(const CString&, int) {}
void CDocumentFrameLink::UpdatePageInfo(const CString&, int, const CPageInfo&) {}
void CDocumentFrameLink::UpdateProjectPageItem(const CString&, int, const CPageInfo&) {}
BOOL CDocumentFrameLink::OptimizeDrawingFile(const CString&) { return FALSE; }
BOOL CDocumentFrameLink::WriteBackFormat(const CString&, int, CDataContainer*) { return FALSE; }
CEntity* CDocumentFrameLink::WriteBackSymbol(const CString&, int, CEntity*, CDataContainer*) { return nullptr; }
int CDocumentFrameLink::CompareCircuitLists(CEntityList*, CEntityList*, CPageInfo&, ZbnHeaderED&) { return 0; }
BOOL CDocumentFrameLink::SelectSymbolBarSymbol(int) { return FALSE; }
BOOL CDocumentFrameLink::GetSymbolBarSyncFlag() { return FALSE; }
void CDocumentFrameLink::ResetSymbolBar() {}
void CDocumentFrameLink::SetCurrentSymbolNumber(int) {}
int CDocumentFrameLink::CountViews() { return 0; }
void CDocumentFrameLink::ClearCommandOwnerView() {}
void CDocumentFrameLink::ReleasePage(CDataContainer*) {}
void CDocumentFrameLink::CloseReferencePopups() {}
void CDocumentFrameLink::DocumentClosing(CDocument*) {}
// TRUE here, unlike the other BOOL defaults: FALSE would mean the user cancelled, and no document
// could close without a frame.
BOOL CDocumentFrameLink::QueryCloseDocument(CDocument*) { return TRUE; }
BOOL CDocumentFrameLink::HasProjectEntry(const CString&) { return FALSE; }
void CDocumentFrameLink::SetProjectEntryTime(const CString&, const CTime&) {}

namespace {
// A plain flag, not a counter: one call with FALSE ends the suppression however many calls set it.
BOOL g_suppressed = FALSE;
} // namespace

CDocumentFrameLink& DocumentFrameLink() { return TheHostSlot<CDocumentFrameLink>().Get(); }
void SetDocumentFrameLink(CDocumentFrameLink* link) { TheHostSlot<CDocumentFrameLink>().Install(link); }
void SetPageWriteSuppressed(BOOL on) { g_suppressed = on; }
BOOL IsPageWriteSuppressed() { return g_suppressed; }
