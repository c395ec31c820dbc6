#pragma once
// The create-page method dialog's template preview: a page preview window
// put in place of the dialog's preview frame, showing a copy of the
// template's page.

#include "files/NewFileCommandHost.h"

#include <map>
#include <memory>

class CPagePreview;

class CViewTemplatePreviewHost : public CTemplatePreviewHost {
public:
    CViewTemplatePreviewHost();
    ~CViewTemplatePreviewHost() override;

    // The first call for a placeholder makes its preview window; null
    // entities hide it. A template with its own frame shows no format.
    void ShowTemplatePreview(CWnd* placeholder, const CObList* entities, const CPageInfo* info, BOOL ownFormat,
                             POINT offset) override;
    void ReleaseTemplatePreview(CWnd* placeholder) override;

    // The preview window made for the placeholder's place, or null.
    CPagePreview* PreviewOf(CWnd* dialog, UINT placeholderId) const;
    size_t PreviewCount() const { return m_previews.size(); }

private:
    // By the owning dialog's window and the placeholder's control id.
    std::map<std::pair<HWND, UINT>, std::unique_ptr<CPagePreview>> m_previews;
};
