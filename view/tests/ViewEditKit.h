#pragma once
// What the tests of the view's edit commands share: entities put on a page
// and selected, the state a menu item would be given, and an edit host
// installed for one test.

#include "view/tests/ViewChangeKit.h"

#include "platform/win/CmdUI.h"
#include "view/ViewEditHost.h"
#include "view/ViewFeedbackSources.h"

#include <vector>

inline void EditPut(CDataContainer* page, CEntity* e)
{
    page->m_pList->AddTail(e);
    e->m_Pos = page->m_pList->GetTailPosition();
}

inline void EditSelect(const std::vector<CEntity*>& entities)
{
    auto* list = new CObList(10);
    for (CEntity* e : entities) {
        e->m_nSelect = 1;
        list->AddTail(e);
    }
    CPDFuncManager::ClearSelection();
    CPDFuncManager::AddSelectionList(list);
}

class CEditStateCmdUI : public CCmdUI {
public:
    int enabled = -1;
    int checked = -1;
    void Enable(BOOL on = TRUE) override { enabled = on ? 1 : 0; }
    void SetCheck(int check = 1) override { checked = check; }
};

// The menu state of a command in the view: enabled (1, 0), -1 without handler.
inline CEditStateCmdUI EditMenuState(CLentraxView* view, UINT id)
{
    CEditStateCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(view, FALSE);
    return ui;
}

class EditHostScope {
public:
    explicit EditHostScope(CViewEditHost* host) { SetViewEditHost(host); }
    ~EditHostScope()
    {
        SetViewEditHost(nullptr);
        KvResetFeedbackSources();
    }
    EditHostScope(const EditHostScope&) = delete;
    EditHostScope& operator=(const EditHostScope&) = delete;
};
