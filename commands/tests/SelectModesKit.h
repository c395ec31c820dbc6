#pragma once
// The select command in its edit modes on a real page: a command that is
// entered at a chosen grip, a host that records the transformed copies,
// the beeps and the progress of the slide collection, and a visible
// numeric-input bar.

#include "commands/tests/SelectTestKit.h"

#include "commands/SelectMessages.h"

#include "common/MeasureGripEdit.h"
#include "common/Slide.h"
#include "controls/ProgressDialog.h"
#include "outside/entcore/Text.h"

#include <string>
#include <vector>

class CModesHost : public CRecordingBarHost {
public:
    POSITION AddTransformedCopies(CView* view, CDataContainer* page, CObList* list,
                                  const TransformedCopyArgs& args) override
    {
        m_args.push_back(args);
        if (m_failAdds) {
            return nullptr;
        }
        return CCommandHost::AddTransformedCopies(view, page, list, args);
    }
    void Beep(UINT type) override { m_beeps.push_back(type); }
    CString GetFieldText(CWnd*, int n) override { return CString(m_texts[n].c_str()); }
    void BeginProgress(CView* view, const wchar_t* text, int count) override
    {
        m_progressText = text != nullptr ? text : L"";
        m_progressCount = count;
        m_progressSteps = 0;
        if (m_realProgress) {
            CCommandHost::BeginProgress(view, text, count);
        }
    }
    int StepProgress() override
    {
        ++m_progressSteps;
        const bool cancel = m_cancelAtStep > 0 && m_progressSteps >= m_cancelAtStep;
        if (m_realProgress) {
            // The user presses Cancel: the dialog hears it while it pumps.
            if (cancel && m_pProgress != nullptr) {
                m_progressShown = m_pProgress->IsWindowVisible() != FALSE;
                m_pProgress->PostMessage(WM_COMMAND, IDCANCEL, 0);
            }
            return CCommandHost::StepProgress();
        }
        return cancel ? 1 : 0;
    }
    void EndProgress() override
    {
        ++m_progressEnded;
        if (m_realProgress) {
            CCommandHost::EndProgress();
        }
    }
    int RunAutoCountupDialog(CView*) override { return m_dialogAnswer; }

    std::vector<TransformedCopyArgs> m_args;
    std::vector<UINT> m_beeps;
    std::wstring m_texts[3];
    bool m_failAdds = false;
    std::wstring m_progressText;
    int m_progressCount = -1;
    int m_progressSteps = 0;
    int m_progressEnded = 0;
    int m_cancelAtStep = 0;
    int m_dialogAnswer = IDCANCEL;
    bool m_realProgress = false;
    bool m_progressShown = false;
};

// The select command entered at a grip the test names.
class CModesProbe : public CPDSelect {
public:
    void Select(std::initializer_list<CEntity*> entities)
    {
        auto* list = new CObList(10);
        for (CEntity* e : entities) {
            e->m_nSelect = 1;
            list->AddTail(e);
        }
        delete m_pSelection;
        m_pSelection = list;
        SelectCommandSummary();
    }
    // A click on grip code of e at base: the row of the grip, the mode at
    // column entered.
    void Grip(CEntity* e, int code, CDoublePoint base, int column = 0)
    {
        m_pGripEntity = e;
        m_nGripCode = code;
        m_ptBase = base;
        m_nRow = GetGripContext(code);
        EnterEditMode(column);
    }
    void Point(double x, double y)
    {
        CDoublePoint p(x, y);
        OnPoint(&p, nullptr, 0);
    }
    void Cycle(int backwards) { CycleEditMode(backwards); }
    void SetStep(int step) { m_nStep = step; }
    void SetInputParameter(int p) { m_inputMode = p; }
    void SetSummaryFlags(const SelectionSummary& s) { m_summary = s; }
    const CDoublePoint& Reference(int n) const { return m_ptReference[n]; }
    const CDoublePoint& Centre() const { return m_ptCentre; }
};

class SelectModes : public SelectFixture {
protected:
    void SetUp() override
    {
        SelectFixture::SetUp();
        frame.m_bar.ShowWindow(SW_SHOW);
        probe.SetView(&view);
        probe.SetDataContainer(page);
        view.m_bandTool = &probe;
        TheCommandViewState().unitFactor = 1.0;
        savedScale = GetMeasureScaleFactor();
        SetMeasureScaleFactor(1.0);
    }
    void TearDown() override
    {
        SetMeasureScaleFactor(savedScale);
        SelectFixture::TearDown();
    }
    // Deletes every entity of the page (the selection must be gone).
    void ClearPage()
    {
        while (!page->m_pList->IsEmpty()) {
            delete static_cast<CEntity*>(page->m_pList->RemoveHead());
        }
    }
    // The 32840 messages sent since the mark: how many, and how many
    // carried the undo commit.
    int Adds(std::size_t from = 0) const
    {
        int n = 0;
        for (std::size_t i = from; i < view.m_sent.size(); ++i) {
            n += view.m_sent[i].message == VM_ADD_ENTITY ? 1 : 0;
        }
        return n;
    }
    int Commits(std::size_t from = 0) const
    {
        int n = 0;
        for (std::size_t i = from; i < view.m_sent.size(); ++i) {
            const KvSentMessage& m = view.m_sent[i];
            n += m.message == VM_ADD_ENTITY && LOWORD(m.lParam) != 0 ? 1 : 0;
            n += m.message == WM_COMMAND && m.wParam == 32887 ? 1 : 0;
        }
        return n;
    }
    // The lines of the page as (start, end) pairs, in page order.
    std::vector<std::pair<CDoublePoint, CDoublePoint>> Segments() const
    {
        std::vector<std::pair<CDoublePoint, CDoublePoint>> out;
        CEntity* previous = nullptr;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
            auto* e = static_cast<CEntity*>(page->m_pList->GetNext(pos));
            if (e->m_nType == ENTITY_LINE && previous != nullptr) {
                out.push_back({previous->GetFirstPoint(), e->GetFirstPoint()});
            }
            if (e->m_nType == ENTITY_LINE || e->m_nType == ENTITY_MOVEPEN) {
                previous = e;
            }
        }
        return out;
    }
    bool HasSegment(CDoublePoint a, CDoublePoint b) const
    {
        for (const auto& s : Segments()) {
            if ((s.first == a && s.second == b) || (s.first == b && s.second == a)) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::wstring> PageTexts() const
    {
        std::vector<std::wstring> out;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
            auto* e = static_cast<CEntity*>(page->m_pList->GetNext(pos));
            if (e->m_nType == ENTITY_TEXT) {
                out.emplace_back(static_cast<const wchar_t*>(static_cast<CText*>(e)->m_Text));
            }
        }
        return out;
    }
    static std::wstring Res(UINT id)
    {
        CString s;
        s.LoadString(id);
        return static_cast<const wchar_t*>(s);
    }

    CModesHost host;
    CModesProbe probe;
    double savedScale = 1.0;
};
