#include "app/LentraxFrameLinks.h"

#include "app/FrameLinks.h"
#include "commands/CommandHost.h"
#include "commands/PDFuncManager.h"
#include "document/DataContainer.h"
#include "view/LentraxView.h"
#include "view/ViewState.h"

#include <memory>

namespace {

// Every question is about a view the frame holds; anything that is not a
// drawing view gets the frame's own defaults.
class CLentraxFrameViewLink : public CFrameViewLink {
public:
    BOOL GetVisibleWorldRect(CView* view, CDoubleRect& rect) override
    {
        CLentraxView* v = Drawing(view);
        // A view standing in for a missing page shows nothing.
        if (v == nullptr || v->GetRenderPage() == nullptr || v->m_bCloseRequest)
            return FALSE;
        v->GetVisibleWorldRect(rect);
        return TRUE;
    }
    void ZoomToWorldRect(CView* view, const CDoubleRect& rect) override
    {
        if (CLentraxView* v = Drawing(view))
            v->ZoomToWorldRect(&rect, FALSE, TRUE);
    }
    int WorldLengthToDevice(CView* view, double length) override
    {
        CLentraxView* v = Drawing(view);
        if (v == nullptr)
            return 0;
        const int n = v->WorldLengthToDevice(length < 0.0 ? -length : length);
        return n < 0 ? -n : n;
    }
    CPoint WorldToDevicePoint(CView* view, const CDoublePoint& point) override
    {
        CLentraxView* v = Drawing(view);
        return v != nullptr ? v->WorldToDevicePoint(point) : CPoint(0, 0);
    }
    BOOL IsSkipSave(CView* view) override
    {
        CLentraxView* v = Drawing(view);
        return v != nullptr && v->m_bCloseRequest ? TRUE : FALSE;
    }
    CString GetPageFormatPath(CView* view) override
    {
        CLentraxView* v = Drawing(view);
        if (v == nullptr || v->m_pFormat == nullptr)
            return CString();
        return v->m_pFormat->m_strPath;
    }
    void SetViewScale(CView* view, double scale) override
    {
        CLentraxView* v = Drawing(view);
        if (v == nullptr || scale <= 0.0)
            return;
        v->m_dScale10 = scale;
        // The active view's scale is the one the commands measure with.
        if (TheViewState().activeView == v) {
            TheViewState().currentScale10 = scale;
            TheCommandViewState().unitFactor = scale;
        }
    }

private:
    static CLentraxView* Drawing(CView* view) { return dynamic_cast<CLentraxView*>(view); }
};

class CLentraxFrameToolLink : public CFrameToolLink {
public:
    void CancelTool() override { CPDFuncManager::Cancel(); }
    void ClearSelection() override { CPDFuncManager::ClearSelection(); }
    // A closing view must not stay behind in any command.
    void ClearCommandOwnerView() override
    {
        for (CPDFunc* f : {CPDFuncManager::GetCurrentTool(), CPDFuncManager::GetActiveTool(),
                           CPDFuncManager::GetSuspendedTool()}) {
            if (f != nullptr)
                f->SetView(nullptr);
        }
    }
};

struct InstalledFrameLinks {
    std::unique_ptr<CLentraxFrameViewLink> view;
    std::unique_ptr<CLentraxFrameToolLink> tool;
};

InstalledFrameLinks& TheInstalledFrameLinks()
{
    static InstalledFrameLinks links;
    return links;
}

} // namespace

void KvInstallLentraxFrameLinks()
{
    InstalledFrameLinks& links = TheInstalledFrameLinks();
    links.view = std::make_unique<CLentraxFrameViewLink>();
    links.tool = std::make_unique<CLentraxFrameToolLink>();
    KvSetFrameViewLink(links.view.get());
    KvSetFrameToolLink(links.tool.get());
}

void KvRemoveLentraxFrameLinks()
{
    KvSetFrameViewLink(nullptr);
    KvSetFrameToolLink(nullptr);
    InstalledFrameLinks& links = TheInstalledFrameLinks();
    links.view.reset();
    links.tool.reset();
}

CFrameViewLink* KvLentraxFrameViewLink() { return TheInstalledFrameLinks().view.get(); }
CFrameToolLink* KvLentraxFrameToolLink() { return TheInstalledFrameLinks().tool.get(); }
