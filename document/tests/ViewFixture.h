/*
 * Lets a test pass a view to document code and then check which calls arrived. The overrides store
 * their arguments in vectors in call order or raise a counter, and the tests read these public
 * members directly or through CountDraws and Got. Nothing here empties the records, so they cover
 * the whole life of the object.
 */
#pragma once
// A view of one page for the tests: it records what the document asks of
// it instead of drawing.

#include "document/PageView.h"
#include "outside/entcore/Entity.h"
#include "platform/afx/View.h"

#include <utility>
#include <vector>

class CRecordingView : public CView, public CPageView {
public:
    explicit CRecordingView(int page) : m_nPage(page) {}

    int GetViewPageNo() const override { return m_nPage; }
    void SetViewPageNo(int newNumber) override { m_nPage = newNumber; }
    void InvalidateViewArea(const CDoubleRect& area) override { m_Invalid.push_back(area); }
    void RefreshViewCaption() override { ++m_nCaptions; }
    BOOL PostViewMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        m_Posted.push_back({message, wParam, lParam});
        // The document is told that the post succeeded, but the message is only stored and never
        // delivered.
        return TRUE;
    }
    void SetViewPageData(CDataContainer* page) override
    {
        m_pPage = page;
        ++m_nPageSet;
    }
    void DrawViewEntity(CEntity* entity, int mode) override { m_Draws.emplace_back(entity, mode); }
    void DrawLayer(int layer, int colour) override { m_LayerDraws.emplace_back(layer, colour); }
    void RedrawViewArea(const CDoubleRect& area) override { m_Areas.push_back(area); }
    LRESULT SendViewMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        m_Messages.push_back({message, wParam, lParam});
        // Every sent message is answered with 0, so code that uses the reply takes its zero
        // branch.
        return 0;
    }
    void PaintViewNow() override { ++m_nPaints; }
    void InvalidateViewImaginaries(CEntityList& entities) override
    {
        for (POSITION pos = entities.GetHeadPosition(); pos;)
            m_Imaginaries.push_back(entities.GetNext(pos));
    }
    void OnDraw(CDC*) override {}

    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    int m_nPage;
    // Starts as a non-null marker, so a test can tell SetViewPageData(nullptr) from no call at
    // all. It must not be dereferenced before a real page is set.
    CDataContainer* m_pPage = reinterpret_cast<CDataContainer*>(1);
    int m_nPageSet = 0;
    std::vector<std::pair<CEntity*, int>> m_Draws;
    std::vector<std::pair<int, int>> m_LayerDraws;
    std::vector<CDoubleRect> m_Areas;
    std::vector<Message> m_Messages;
    std::vector<Message> m_Posted;
    std::vector<CDoubleRect> m_Invalid;
    std::vector<CEntity*> m_Imaginaries;  // the entities of the lists handed to InvalidateViewImaginaries
    int m_nCaptions = 0;
    int m_nPaints = 0;

    int CountDraws(int mode) const
    {
        int n = 0;
        for (const auto& d : m_Draws)
            n += d.second == mode ? 1 : 0;
        return n;
    }
    // Looks at sent messages only; posted ones are in m_Posted. lParam is not compared.
    bool Got(UINT message, WPARAM wParam) const
    {
        for (const Message& m : m_Messages)
            if (m.message == message && m.wParam == wParam)
                return true;
        return false;
    }
};
