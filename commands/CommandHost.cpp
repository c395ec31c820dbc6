#include "commands/CommandHost.h"

#include "commands/CommandMessages.h"
#include "document/DataContainer.h"
#include "document/PageView.h"
#include "outside/entcore/Entity.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/win/WinApi.h"

void CCommandHost::ShowInput(CWnd*, int) {}
void CCommandHost::ResetFields(CWnd*, int) {}
void CCommandHost::SetInputMode(CWnd*, int) {}
void CCommandHost::SetField(CWnd*, int, const wchar_t*, int, int, int, double, double) {}
void CCommandHost::SetFieldText(CWnd*, int, const wchar_t*) {}
void CCommandHost::LayoutFields(CWnd*) {}
double CCommandHost::GetFieldValue(CWnd*, int)
{
    return 0.0;
}
void CCommandHost::RestoreBarComboSelections() {}

void CCommandHost::InvalidateWorldRect(CView* view, const CDoubleRect& rect)
{
    if (view == nullptr || !::IsWindow(view->GetSafeHwnd())) {
        return;
    }
    if (auto* pageView = dynamic_cast<CPageView*>(view)) {
        pageView->InvalidateViewArea(rect);
        return;
    }
    view->InvalidateRect(nullptr, TRUE);
}

POSITION CCommandHost::AddCopiesUnchanged(CView* view, CDataContainer* page, CObList* list)
{
    if (view == nullptr || page == nullptr || page->m_pList == nullptr || list == nullptr ||
        !::IsWindow(view->GetSafeHwnd())) {
        return nullptr;
    }
    POSITION tail = page->m_pList->GetTailPosition();
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(list->GetNext(pos));
        CEntity* copy = e->Duplicate();
        if (copy == nullptr) {
            break;
        }
        view->SendMessage(VM_ADD_ENTITY, reinterpret_cast<WPARAM>(copy), pos == nullptr ? 1 : 0);
    }
    if (tail == nullptr) {
        return page->m_pList->GetHeadPosition();
    }
    page->m_pList->GetNext(tail);
    return tail;
}

namespace {
CCommandHost g_defaultCommandHost;
CCommandHost* g_commandHost = &g_defaultCommandHost;
CWnd* g_commandMainWindow = nullptr;
} // namespace

void KvSetCommandHost(CCommandHost* host)
{
    g_commandHost = host != nullptr ? host : &g_defaultCommandHost;
}

CCommandHost& KvCommandHost()
{
    return *g_commandHost;
}

void KvSetCommandMainWindow(CWnd* frame)
{
    g_commandMainWindow = frame;
}

CWnd* KvCommandMainWindow()
{
    return g_commandMainWindow != nullptr ? g_commandMainWindow : AfxGetMainWnd();
}

CommandViewState& TheCommandViewState()
{
    static CommandViewState state;
    return state;
}
