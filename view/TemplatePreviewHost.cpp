#include "view/TemplatePreviewHost.h"

#include "document/DataContainer.h"
#include "outside/entcore/Entity.h"
#include "view/PagePreview.h"

CViewTemplatePreviewHost::CViewTemplatePreviewHost() = default;
CViewTemplatePreviewHost::~CViewTemplatePreviewHost() = default;

CPagePreview* CViewTemplatePreviewHost::PreviewOf(CWnd* dialog, UINT placeholderId) const
{
    if (dialog == nullptr)
        return nullptr;
    const auto found = m_previews.find({dialog->GetSafeHwnd(), placeholderId});
    return found != m_previews.end() ? found->second.get() : nullptr;
}

void CViewTemplatePreviewHost::ShowTemplatePreview(CWnd* placeholder, const CObList* entities, const CPageInfo* info,
                                                   BOOL ownFormat, POINT /*offset*/)
{
    if (placeholder == nullptr || placeholder->GetSafeHwnd() == nullptr)
        return;
    CWnd* dialog = placeholder->GetParent();
    const UINT id = static_cast<UINT>(placeholder->GetDlgCtrlID());
    if (dialog == nullptr)
        return;
    CPagePreview* preview = PreviewOf(dialog, id);
    if (preview == nullptr) {
        if (entities == nullptr)
            return;  // nothing shown yet, nothing to hide
        auto made = std::make_unique<CPagePreview>();
        if (!made->SubclassDlgItem(id, dialog))
            return;
        preview = made.get();
        m_previews[{dialog->GetSafeHwnd(), id}] = std::move(made);
    }
    if (entities == nullptr || info == nullptr) {
        preview->m_bPreviewContent = 0;
        preview->ShowWindow(SW_HIDE);
        return;
    }
    // The dialog keeps its template; the preview draws a copy of its own.
    auto* page = new CDataContainer;
    page->m_pList = new CEntityList(10);
    for (POSITION pos = entities->GetHeadPosition(); pos != nullptr;)
        if (auto* entity = dynamic_cast<CEntity*>(entities->GetNext(pos)))
            page->m_pList->AddTail(entity->Duplicate());
    page->m_PageInfo = *info;
    preview->TakePage(page);
    // A template that carries its own frame has it among its entities; the
    // preview is centred on its paper rather than put at a fixed offset.
    if (ownFormat)
        preview->SetViewFormatData(nullptr);
    preview->ShowWindow(SW_SHOW);
    preview->Invalidate(TRUE);
}

void CViewTemplatePreviewHost::ReleaseTemplatePreview(CWnd* placeholder)
{
    if (placeholder == nullptr)
        return;
    if (CWnd* dialog = placeholder->GetParent())
        m_previews.erase({dialog->GetSafeHwnd(), static_cast<UINT>(placeholder->GetDlgCtrlID())});
}
