#include "document/PageDialogLink.h"

#include "platform/win/ListCtrl.h"
#include "platform/win/WaitCursor.h"

void KvPreviewSelectedPage(IPagePreview* preview, CListCtrl& list, const CString& path)
{
    if (preview == nullptr || list.GetSelectedCount() != 1)
        return;
    POSITION pos = list.GetFirstSelectedItemPosition();
    const int row = list.GetNextSelectedItem(pos);
    CWaitCursor wait;
    preview->SetDrawing(path, static_cast<int>(list.GetItemData(row)));
}

namespace {
CPageDialogLink g_defaultPageDialogLink;
CPageDialogLink* g_pageDialogLink = nullptr;
}  // namespace

std::unique_ptr<IPagePreview> CPageDialogLink::CreatePagePreview(CWnd*, UINT) { return nullptr; }

CString CPageDialogLink::GetFormatTitle(const CString&) { return CString(); }

CPageDialogLink& PageDialogLink() { return g_pageDialogLink != nullptr ? *g_pageDialogLink : g_defaultPageDialogLink; }

void SetPageDialogLink(CPageDialogLink* link) { g_pageDialogLink = link; }
