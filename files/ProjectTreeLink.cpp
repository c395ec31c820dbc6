#include "files/ProjectTreeLink.h"

#include "document/FileInfomation.h"
#include "files/ProjectBar.h"
#include "outside/flatten/PageInfo.h"

void CProjectTreeFrameLink::SetProjectTreeImage(const CString& path, int image)
{
    if (m_pBar != nullptr && m_pBar->m_wndTree.GetSafeHwnd() != nullptr)
        m_pBar->SetDrawingItemImage(path, image);
}

void CProjectTreeFrameLink::UpdateProjectPageItem(const CString& path, int page, const CPageInfo& info)
{
    if (m_pBar == nullptr || m_pBar->m_wndTree.GetSafeHwnd() == nullptr)
        return;
    if (HTREEITEM item = m_pBar->FindPageItem(m_pBar->GetRootTreeItem(), path, page))
        m_pBar->SetPageItem(item, page, &info, TRUE);
}

BOOL CProjectTreeFrameLink::HasProjectEntry(const CString& path)
{
    return m_pBar != nullptr && m_pBar->FindProjectEntry(path) != nullptr;
}

void CProjectTreeFrameLink::SetProjectEntryTime(const CString& path, const CTime& modified)
{
    if (m_pBar == nullptr)
        return;
    if (CFileInfomation* entry = m_pBar->FindProjectEntry(path))
        entry->m_tmLastWrite = modified.GetTime();
}

CProjectTreeFrameLink& ProjectTreeFrameLink()
{
    static CProjectTreeFrameLink link;
    return link;
}

void InstallProjectTreeLink() { SetDocumentFrameLink(&ProjectTreeFrameLink()); }

void RemoveProjectTreeLink()
{
    if (&DocumentFrameLink() == &ProjectTreeFrameLink())
        SetDocumentFrameLink(nullptr);
    ProjectTreeFrameLink().SetBar(nullptr);
}

void SetProjectTreeLinkBar(CProjectBar* bar) { ProjectTreeFrameLink().SetBar(bar); }
