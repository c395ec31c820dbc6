#pragma once
// A page of a drawing with a view and a main frame that answer what the
// select command asks: the view removes and adds page entities as the
// program's does, the frame answers layer records and its combo inserts.

#include "commands/tests/CommandTestKit.h"

#include "commands/PDSelect.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "platform/win/UserInput.h"
#include "settings/LayerTable.h"
#include "settings/ProgramSettings.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

constexpr UINT kTestLayerRecordMessage = 32943;

class CSelectTestView : public CCommandTestView {
public:
    LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override
    {
        switch (message) {
        case VM_DELETE_SELECTION: {
            m_sent.push_back({message, w, l});
            return RemoveSelected();
        }
        case VM_ADD_ENTITY:
        case VM_ADD_ENTITIES:
            m_sent.push_back({message, w, l});
            if (w != 0) {
                m_page->m_pList->AddTail(reinterpret_cast<CEntity*>(w));
            }
            if (message == VM_ADD_ENTITIES && l != 0) {
                m_page->m_pList->AddTail(reinterpret_cast<CEntity*>(l));
            }
            return 1;
        case VM_PAGE:
            return reinterpret_cast<LRESULT>(m_page);
        case VM_REMOVE_ENTITY: {
            if (!m_takesRemovals) {
                return CCommandTestView::WindowProc(message, w, l);
            }
            // Off the page, kept alive as the pending undo record keeps it.
            m_sent.push_back({message, w, l});
            auto* e = reinterpret_cast<CEntity*>(w);
            if (POSITION at = m_page->m_pList->Find(e)) {
                m_page->m_pList->RemoveAt(at);
                m_removed.emplace_back(e);
            }
            return 1;
        }
        case VM_BAND_MOVED: {
            // The drag preview of an edit mode, for the command that asked.
            m_sent.push_back({message, w, l});
            CPDFunc* tool = m_bandTool != nullptr ? m_bandTool : CPDFuncManager::GetActiveTool();
            if (tool == nullptr) {
                return 0;
            }
            delete tool->m_pRubberBand;
            tool->m_pRubberBand = new CRubberBand(46, this, reinterpret_cast<CObList*>(w),
                                                  reinterpret_cast<const CDoublePoint*>(l));
            return 1;
        }
        case VM_BAND_DROP:
            if (m_bandTool == nullptr) {
                return CCommandTestView::WindowProc(message, w, l);
            }
            m_sent.push_back({message, w, l});
            delete m_bandTool->m_pRubberBand;
            m_bandTool->m_pRubberBand = nullptr;
            return 1;
        case VM_INFO_TEXT:
        case VM_WARNING_TEXT:
            // A text (lParam nonzero) lives only for the call.
            if (l != 0 && w != 0) {
                m_texts.emplace_back(reinterpret_cast<const wchar_t*>(w));
            }
            return CCommandTestView::WindowProc(message, w, l);
        default:
            return CCommandTestView::WindowProc(message, w, l);
        }
    }
    // Removes the selected entities that are not on locked layers; the
    // removed ones are kept alive as undo would keep them.
    int RemoveSelected()
    {
        int removed = 0;
        for (POSITION pos = m_page->m_pList->GetHeadPosition(); pos;) {
            POSITION at = pos;
            auto* e = static_cast<CEntity*>(m_page->m_pList->GetNext(pos));
            const DWORD bit = 1u << (e->m_nLayer % 32);
            if (e->m_nSelect != 0 && (m_page->m_PageInfo.m_dwLayerLock[e->m_nLayer / 32] & bit) == 0) {
                m_page->m_pList->RemoveAt(at);
                m_removed.emplace_back(e);
                ++removed;
            }
        }
        return removed;
    }
    CDataContainer* m_page = nullptr;
    // Removals (32877) take the entity off the page; off, they are only noted.
    bool m_takesRemovals = false;
    // The command whose preview the view keeps (else the manager's).
    CPDFunc* m_bandTool = nullptr;
    std::vector<std::unique_ptr<CEntity>> m_removed;
    std::vector<std::wstring> m_texts;
};

class CSelectTestFrame : public CCommandTestFrame {
public:
    LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override
    {
        if (message == kTestLayerRecordMessage) {
            m_sent.push_back({message, w, l});
            auto it = m_layers.find(static_cast<int>(w));
            return it != m_layers.end() ? reinterpret_cast<LRESULT>(it->second.get()) : 0;
        }
        if (m_onMessage && message >= 0x8000) {
            m_onMessage(message);
        }
        if (message == FM_SET_SIZE || message == FM_SET_ANGLE) {
            m_sent.push_back({message, w, l});
            return m_insertedAt;
        }
        if (message == WM_COMMAND) {
            m_sent.push_back({message, w, l});
            return 0;
        }
        if (message == 33303) {
            m_sent.push_back({message, w, l});
            return m_connectBarShown;
        }
        return CCommandTestFrame::WindowProc(message, w, l);
    }
    void AddLayer(int n, COLORREF color, int style, int width)
    {
        auto rec = std::make_unique<CLayerTable>(static_cast<WORD>(n), L"L");
        rec->SetColor(color);
        rec->SetStyle(style);
        rec->SetWidth(width);
        m_layers[n] = std::move(rec);
    }
    // The last message of a number, or null.
    const KvSentMessage* Last(UINT message) const
    {
        for (auto it = m_sent.rbegin(); it != m_sent.rend(); ++it) {
            if (it->message == message) {
                return &*it;
            }
        }
        return nullptr;
    }
    int CountOf(UINT message) const
    {
        int n = 0;
        for (const KvSentMessage& m : m_sent) {
            n += m.message == message ? 1 : 0;
        }
        return n;
    }
    std::map<int, std::unique_ptr<CLayerTable>> m_layers;
    LRESULT m_insertedAt = -1;
    std::function<void(UINT)> m_onMessage;
    LRESULT m_connectBarShown = 0;
};

// A drawing of one page shown in one view, with the manager's select
// command working on it.
class SelectFixture : public testing::Test {
protected:
    void SetUp() override
    {
        saved = TheProgramSettings();
        TheProgramSettings().search.filter = 0x600F7FFF;
        TheProgramSettings().search.onlyallsee = 0;
        doc.m_bAutoDelete = FALSE;
        doc.m_nDocKind = 1;
        auto* c = new CDataContainer;
        c->m_nPageNo = 1;
        c->m_pList = new CEntityList(10);
        for (DWORD& shown : c->m_PageInfo.m_dwLayerDisp) {
            shown = 0xFFFFFFFFu;
        }
        c->SaveLayerSets();
        page = doc.AddLoadedPage(c);
        view.m_page = page;
        doc.AddView(&view);
        CPDFuncManager::Reset();
        CPDFuncManager::SetView(&view);
        CPDFuncManager::SetDataContainer(page);
        select = dynamic_cast<CPDSelect*>(CPDFuncManager::GetCurrentTool());
        ASSERT_NE(select, nullptr);
    }
    void TearDown() override
    {
        for (UINT vk : {VK_CONTROL, VK_SHIFT, VK_MENU}) {
            KvUserSetKeyDown(vk, FALSE);
        }
        CPDFuncManager::Reset();
        doc.RemoveView(&view);
        TheProgramSettings() = saved;
        TheSelectSharedState() = SelectSharedState();
    }

    // A segment from a to b: a move pen and a line starting from it.
    CLine* AddSegment(CDoublePoint a, CDoublePoint b, int layer = 0)
    {
        auto* pen = new CMovePen(a);
        pen->m_nLayer = static_cast<WORD>(layer);
        page->m_pList->AddTail(pen);
        auto* line = new CLine(b);
        line->m_pStart = pen;
        line->m_nLayer = static_cast<WORD>(layer);
        page->m_pList->AddTail(line);
        return line;
    }
    template <class T>
    T* Add(T* e)
    {
        page->m_pList->AddTail(e);
        return e;
    }
    void LockLayer(int layer) { page->m_PageInfo.m_dwLayerLock[layer / 32] |= 1u << (layer % 32); }

    // A click: the view's pick rectangle around the point, then the point.
    void Click(double x, double y)
    {
        CDoublePoint p(x, y);
        CPDFuncManager::SetPickRect(CDoubleRect(x - 2, y - 2, x + 2, y + 2));
        CPDFuncManager::OnPoint(&p, nullptr, 0);
    }
    int Selected() const { return select->GetSelectionCount(); }
    bool IsSelected(CEntity* e) const
    {
        CObList* list = select->GetSelectionList();
        return list != nullptr && list->Find(e) != nullptr && e->m_nSelect != 0;
    }
    // Selects by clicks on the given entities' points.
    void SelectByClicks(std::initializer_list<CDoublePoint> points)
    {
        for (const CDoublePoint& p : points) {
            Click(p.x, p.y);
        }
    }

    CommandResourceScope resources;
    CSelectTestFrame frame;
    CSelectTestView view;
    CLentraxDoc doc;
    CDataContainer* page = nullptr;
    CPDSelect* select = nullptr;
    CProgramSettings saved;
};
