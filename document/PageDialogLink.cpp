#include "document/PageDialogLink.h"

namespace {
CPageDialogLink g_defaultPageDialogLink;
CPageDialogLink* g_pageDialogLink = nullptr;
}  // namespace

std::unique_ptr<IPagePreview> CPageDialogLink::CreatePagePreview(CWnd*, UINT) { return nullptr; }

CString CPageDialogLink::GetFormatTitle(const CString&) { return CString(); }

CPageDialogLink& PageDialogLink() { return g_pageDialogLink != nullptr ? *g_pageDialogLink : g_defaultPageDialogLink; }

void SetPageDialogLink(CPageDialogLink* link) { g_pageDialogLink = link; }
