/*
 * Supplies the preview helper and the default link, whose methods give no preview and an empty
 * title. PageDialogLink and SetPageDialogLink go through the same host slot, so an installed link
 * serves later callers.
 */
#include "document/PageDialogLink.h"

#include "common/HostSlot.h"
#include "platform/win/ListCtrl.h"
#include "platform/win/WaitCursor.h"

void KvPreviewSelectedPage(IPagePreview* preview, CListCtrl& list, const CString& path)
{
    if (preview == nullptr || list.GetSelectedCount() != 1)
        return;
    // GetNextSelectedItem needs this start position; the count check above ensures there is a row.
    POSITION pos = list.GetFirstSelectedItemPosition();
    const int row = list.GetNextSelectedItem(pos);
    CWaitCursor wait;
    preview->SetDrawing(path, static_cast<int>(list.GetItemData(row)));
}

std::unique_ptr<IPagePreview> CPageDialogLink::CreatePagePreview(CWnd*, UINT) { return nullptr; }

CString CPageDialogLink::GetFormatTitle(const CString&) { return CString(); }

CPageDialogLink& PageDialogLink() { return TheHostSlot<CPageDialogLink>().Get(); }

void SetPageDialogLink(CPageDialogLink* link) { TheHostSlot<CPageDialogLink>().Install(link); }
