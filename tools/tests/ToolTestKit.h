#pragma once
// What the drawing-command tests drive the commands with: a page of a
// drawing shown in a view that adds what the commands send to the page (as
// the program's view does) and maps world (x, y) to client (x, 300 - y), a
// main frame with a numeric-input bar whose calls are recorded, and the
// command manager with the line family registered and command selection on.

#include "commands/tests/BandTestKit.h"
#include "commands/tests/SelectTestKit.h"

#include "outside/entcore/Arc.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/SpLine.h"
#include "platform/afx/WinApp.h"
#include "settings/AppSettingValues.h"
#include "tools/LineTools.h"
#include "tools/PDLine2pContR.h"
#include "tools/ToolSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <cmath>
#include <string>
#include <vector>

class CToolTestView : public KvBandViewOf<CSelectTestView> {
public:
    LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override
    {
        if (message == VM_BAND_CREATE) {
            // The preview starts where its first point shows.
            m_sent.push_back({message, w, l});
            CPDFunc* tool = CPDFuncManager::GetActiveTool();
            if (tool == nullptr) {
                return 0;
            }
            const auto* world = reinterpret_cast<const CDoublePoint*>(l);
            delete tool->m_pRubberBand;
            tool->m_pRubberBand = new CRubberBand(static_cast<int>(w), BandClientOf(*world), world, this);
            return 1;
        }
        if (message == VM_DOCUMENT_TYPE) {
            return m_documentType;
        }
        if (message == VM_REPAINT_ENTITY && w != 0) {
            const auto* e = reinterpret_cast<const CEntity*>(w);
            m_repaints.push_back({e, e->m_nSelect, e->m_nSelect2});
        }
        return CSelectTestView::WindowProc(message, w, l);
    }

    // Each repaint of one entity with its two display flags as sent.
    struct Repaint {
        const CEntity* entity;
        int select;
        int select2;
    };
    std::vector<Repaint> m_repaints;
    // 1: the view shows a drawing (line numbers are looked for).
    int m_documentType = 0;
};

class ToolFixture : public testing::Test {
protected:
    void SetUp() override
    {
        saved = TheProgramSettings();
        savedValues = TheAppSettingValues();
        TheProgramSettings().search.filter = 0x600F7FFF;
        TheProgramSettings().search.onlyallsee = 0;
        TheCommandViewState() = CommandViewState();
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
        CPDFuncManager::SetCommandSelection(TRUE);
        RegisterLineTools();
        CPDFuncManager::SetView(&view);
        CPDFuncManager::SetDataContainer(page);
    }
    void TearDown() override
    {
        for (UINT vk : {VK_CONTROL, VK_SHIFT, VK_MENU}) {
            KvUserSetKeyDown(vk, FALSE);
        }
        CPDFuncManager::Reset();
        doc.RemoveView(&view);
        TheProgramSettings() = saved;
        TheAppSettingValues() = savedValues;
        TheCommandViewState() = CommandViewState();
        g_cornerRadius = 25.0;
        CRubberBand::SetFilletRadius(25.0);
    }

    // A segment on the page before the command runs: a move pen and a line.
    CLine* AddPageSegment(CDoublePoint a, CDoublePoint b)
    {
        auto* pen = new CMovePen(a);
        page->m_pList->AddTail(pen);
        auto* line = new CLine(b);
        line->m_pStart = pen;
        page->m_pList->AddTail(line);
        return line;
    }
    // Empties the page of everything on it.
    void ClearPage()
    {
        while (!page->m_pList->IsEmpty()) {
            delete page->m_pList->RemoveHead();
        }
    }
    template <class T>
    T* AddPageEntity(T* e)
    {
        page->m_pList->AddTail(e);
        return e;
    }

    // The command of a (type, kind) pair chosen as the Commands menu does.
    CPDFunc* Begin(int type, int kind)
    {
        CPDFuncManager::SetFuncType(&view, page, type);
        CPDFuncManager::SetFuncKind(&view, page, kind);
        firstNew = static_cast<int>(page->m_pList->GetCount());
        view.m_sent.clear();
        return CPDFuncManager::GetCurrentTool();
    }
    // A click: the view's pick rectangle around the point, then the point.
    void Click(double x, double y)
    {
        CDoublePoint p(x, y);
        CPDFuncManager::SetPickRect(CDoubleRect(x - 2, y - 2, x + 2, y + 2));
        CPDFuncManager::OnPoint(&p, nullptr, 0);
    }
    // The view's decide request, sent only while the command allows it.
    bool Decide()
    {
        if (!CPDFuncManager::CanDecide()) {
            return false;
        }
        CDoublePoint ignored(-999.0, -999.0);
        CPDFuncManager::OnPoint(&ignored, nullptr, 1);
        return true;
    }
    // A double click at a point: the first click delivers it, then the
    // command is asked whether the double click decides.
    void DoubleClick(double x, double y)
    {
        Click(x, y);
        if (CPDFuncManager::OnDoubleClick()) {
            CDoublePoint p(x, y);
            CPDFuncManager::OnPoint(&p, nullptr, 1);
        }
    }
    // Tab with the numeric-input bar holding these values.
    void Type(double a, double b = 0.0, double c = 0.0)
    {
        bar.m_values[0] = a;
        bar.m_values[1] = b;
        bar.m_values[2] = c;
        CPDFuncManager::ApplyTypedInput();
    }

    // What the commands added to the page, in order.
    std::vector<CEntity*> Added() const
    {
        std::vector<CEntity*> out;
        int i = 0;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos; ++i) {
            CEntity* e = page->m_pList->GetNext(pos);
            if (i >= firstNew) {
                out.push_back(e);
            }
        }
        return out;
    }
    // What the commands handed to the view to add, in order; unlike Added
    // this holds when a command also removed entities from the page.
    std::vector<CEntity*> Sent() const
    {
        std::vector<CEntity*> out;
        for (const KvSentMessage& m : view.m_sent) {
            if ((m.message == VM_ADD_ENTITY || m.message == VM_ADD_ENTITIES) && m.wParam != 0) {
                out.push_back(reinterpret_cast<CEntity*>(m.wParam));
                if (m.message == VM_ADD_ENTITIES && m.lParam != 0) {
                    out.push_back(reinterpret_cast<CEntity*>(m.lParam));
                }
            }
        }
        return out;
    }
    // The undo commit flags of the one-by-one additions (message 32840).
    std::vector<int> Commits() const
    {
        std::vector<int> out;
        for (const KvSentMessage& m : view.m_sent) {
            if (m.message == VM_ADD_ENTITY) {
                out.push_back(static_cast<int>(m.lParam));
            }
        }
        return out;
    }
    // How many additions closed an undo step.
    int CommitCount() const
    {
        const std::vector<int> c = Commits();
        return static_cast<int>(std::count(c.begin(), c.end(), 1));
    }
    int Warnings(UINT id) const { return view.Count(VM_WARNING_TEXT, id); }
    CRubberBand* Band() const
    {
        CPDFunc* f = CPDFuncManager::GetActiveTool();
        return f != nullptr ? f->m_pRubberBand : nullptr;
    }
    // Back on the running command (the manager's own answer is always 0).
    int BackStep()
    {
        CPDFunc* f = CPDFuncManager::GetActiveTool();
        return f != nullptr ? f->Back() : 0;
    }
    int PointCount() const { return CPDFuncManager::GetPointCount(); }

    CommandResourceScope resources;
    CSelectTestFrame frame;
    CRecordingBarHost bar;
    CToolTestView view;
    CLentraxDoc doc;
    CDataContainer* page = nullptr;
    CProgramSettings saved;
    AppSettingValues savedValues;
    int firstNew = 0;
};

// The application whose profile the commands read, made for the test when
// the test program has none.
class KvToolTestApp {
public:
    KvToolTestApp()
    {
        if (AfxGetApp() == nullptr) {
            m_own = std::make_unique<CWinApp>(L"KvToolTests");
            m_own->SetRegistryKey(L"KvToolTests");
        }
    }
    CWinApp* operator->() const { return AfxGetApp(); }

private:
    std::unique_ptr<CWinApp> m_own;
};

// A segment added as a move pen at a and a line to b.
inline ::testing::AssertionResult IsSegment(const std::vector<CEntity*>& added, size_t at, CDoublePoint a,
                                            CDoublePoint b, double tolerance = 1e-6)
{
    if (at + 1 >= added.size()) {
        return ::testing::AssertionFailure() << "no segment at " << at << " of " << added.size();
    }
    auto* pen = dynamic_cast<CMovePen*>(added[at]);
    auto* line = dynamic_cast<CLine*>(added[at + 1]);
    if (pen == nullptr || line == nullptr) {
        return ::testing::AssertionFailure() << "entities " << at << ", " << at + 1 << " are not a pen and a line";
    }
    const CDoublePoint p = pen->m_Point;
    const CDoublePoint q = line->m_Point;
    if (std::fabs(p.x - a.x) > tolerance || std::fabs(p.y - a.y) > tolerance || std::fabs(q.x - b.x) > tolerance ||
        std::fabs(q.y - b.y) > tolerance) {
        return ::testing::AssertionFailure() << "segment (" << p.x << ", " << p.y << ") -> (" << q.x << ", " << q.y
                                             << "), wanted (" << a.x << ", " << a.y << ") -> (" << b.x << ", " << b.y
                                             << ")";
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult IsArc(const CEntity* e, CDoublePoint centre, double r, double start, double sweep)
{
    auto* arc = dynamic_cast<const CArc*>(e);
    if (arc == nullptr) {
        return ::testing::AssertionFailure() << "not an arc";
    }
    const double t = 1e-6;
    auto angle = [](double a) { return std::fmod(a + 4.0 * M_PI, 2.0 * M_PI); };
    if (std::fabs(arc->m_ptCenter.x - centre.x) > t || std::fabs(arc->m_ptCenter.y - centre.y) > t ||
        std::fabs(arc->m_dRadius - r) > t || std::fabs(arc->m_dRadius2 - r) > t ||
        std::fabs(angle(arc->m_dStartAngle) - angle(start)) > t || std::fabs(arc->m_dSweepAngle - sweep) > t) {
        return ::testing::AssertionFailure()
               << "arc centre (" << arc->m_ptCenter.x << ", " << arc->m_ptCenter.y << ") r " << arc->m_dRadius
               << " start " << arc->m_dStartAngle << " sweep " << arc->m_dSweepAngle;
    }
    return ::testing::AssertionSuccess();
}
