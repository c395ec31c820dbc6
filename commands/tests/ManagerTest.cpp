// The command manager: targets of its forwarders, the interrupt stack,
// Back and Cancel, command selection and its factories.

#include "commands/tests/CommandTestKit.h"

#include "commands/AreaZoom.h"
#include "commands/PDSelect.h"
#include "document/ToolLink.h"
#include "settings/ProgramSettings.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every probe the factories made, in order.
std::vector<CProbeCommand*>& Made()
{
    // The manager owns and deletes the probes, so older entries can point to deleted objects.
    // Count the entries or compare addresses, and follow a pointer only while its command is known
    // to be running.
    static std::vector<CProbeCommand*> made;
    return made;
}

// Puts the kind into the name, so that a test can tell which kind a probe was made for.
CPDFunc* MakeDrawProbe(int, int kind)
{
    auto* p = new CProbeCommand(-1);
    p->m_name = L"Probe kind " + std::to_wstring(kind);
    Made().push_back(p);
    return p;
}

// Ignores the three start values. A probe that carries them, as InterruptsAreSetUpByType checks,
// got them from the manager.
CPDFunc* MakeInterruptProbe(int type, INT_PTR, INT_PTR, INT_PTR)
{
    auto* p = new CProbeCommand(type);
    Made().push_back(p);
    return p;
}

class CommandManager : public testing::Test {
protected:
    void SetUp() override
    {
        // Clears commands left from earlier tests before the factories change. Draw types count
        // from 1 because type 0 is the select command, which the manager supplies without a
        // factory from here.
        CPDFuncManager::Reset();
        Made().clear();
        for (int type = 1; type < kCommandTypeCount; ++type) {
            CPDFuncManager::RegisterDrawTool(type, nullptr);
        }
        // Interrupt types 1 to 4 have no factory after this loop, yet the tests expect the select,
        // zoom and origin commands to start.
        for (int type = 0; type < kInterruptTypeCount; ++type) {
            CPDFuncManager::RegisterInterruptTool(type, nullptr);
        }
        // Symbol placement (0) and paste (5) stand in for their layers.
        CPDFuncManager::RegisterInterruptTool(0, &MakeInterruptProbe);
        CPDFuncManager::RegisterInterruptTool(5, &MakeInterruptProbe);
    }
    void TearDown() override
    {
        // Reset must come before the count at the end, because it deletes the commands still
        // running. The view and the frame are members of the fixture and outlive this call, so
        // commands can still send to them while they are ended.
        CPDFuncManager::Reset();
        CPDFuncManager::RegisterInterruptTool(0, nullptr);
        CPDFuncManager::RegisterInterruptTool(5, nullptr);
        for (int type = 1; type < kCommandTypeCount; ++type) {
            CPDFuncManager::RegisterDrawTool(type, nullptr);
        }
        EXPECT_EQ(CProbeCommand::s_alive, 0);
    }
    // A probe as the current command.
    CProbeCommand* MakeProbeCurrent()
    {
        // Goes through CreateDrawTool, because SetFuncType does nothing until command selection is
        // switched on. The log is emptied at the end so that a test sees its own calls and not
        // those of the start.
        CPDFuncManager::RegisterDrawTool(1, &MakeDrawProbe);
        CPDFuncManager::CreateDrawTool(1, 0);
        auto* probe = dynamic_cast<CProbeCommand*>(CPDFuncManager::GetCurrentTool());
        probe->SetView(&view);
        probe->m_log.clear();
        return probe;
    }
    CProbeCommand* StartProbe(int type)
    {
        CPDFuncManager::StartInterruptTool(&view, nullptr, type, 0, 0, 0, 1.0);
        // Null when the active tool is not a probe, as with the built-in zoom, or when no command
        // was made.
        return dynamic_cast<CProbeCommand*>(CPDFuncManager::GetActiveTool());
    }

    CommandResourceScope resources;
    CCommandTestFrame frame;
    CCommandTestView view;
};

TEST_F(CommandManager, TheSelectCommandIsCurrentFromTheStart)
{
    EXPECT_NE(dynamic_cast<CPDSelect*>(CPDFuncManager::GetCurrentTool()), nullptr);
    // With no interrupt running, the active tool is the current one.
    EXPECT_EQ(CPDFuncManager::GetActiveTool(), CPDFuncManager::GetCurrentTool());
    EXPECT_EQ(CPDFuncManager::GetFuncType(), 0);
    EXPECT_EQ(CPDFuncManager::GetFuncKind(), 0);
    EXPECT_EQ(CPDFuncManager::IsInterruptActive(), 0);
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), -1);
}

TEST_F(CommandManager, ForwardersReachTheInterruptCommandElseTheCurrentOne)
{
    CProbeCommand* current = MakeProbeCurrent();
    // Gives the current command one point, which GetPointCount must still find below while the
    // paste runs over it.
    current->PushPoint(CDoublePoint(1, 1));
    CDoublePoint at(3, 4);
    CPDFuncManager::OnPoint(&at, nullptr, 1);
    EXPECT_EQ(current->m_lastPoint, at);
    EXPECT_EQ(current->m_lastDecide, 1);

    CProbeCommand* paste = StartProbe(5);
    ASSERT_NE(paste, nullptr);
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), 5);
    CDoublePoint next(7, 8);
    CPDFuncManager::OnPoint(&next, nullptr, 0);
    EXPECT_EQ(paste->m_lastPoint, next);
    // The second point went to the paste alone; the current command still holds the first one.
    EXPECT_EQ(current->m_lastPoint, at);
    CPDFuncManager::SetPickRect(CDoubleRect(1, 2, 3, 4));
    // The rectangle is given as x1, y1, x2, y2, so x2 is 3.
    EXPECT_DOUBLE_EQ(paste->m_pickRect.x2, 3.0);
    EXPECT_EQ(CPDFuncManager::HasInput(), 0);

    // The exceptions: the current command only, whatever runs over it.
    EXPECT_EQ(CPDFuncManager::GetPointCount(), 1);
    CPDFuncManager::OnTextSettingsChanged();
    EXPECT_EQ(current->Calls(L"OnTextSettingsChanged"), 1);
    EXPECT_EQ(paste->Calls(L"OnTextSettingsChanged"), 0);
}

TEST_F(CommandManager, WithoutACommandEveryForwarderAnswersItsDefault)
{
    // GetPickAperture falls back to this setting when there is no command to ask, which is the 30
    // in the table.
    TheProgramSettings().config.saps = 30;
    // Type 1 has a null factory after SetUp, so the select command is replaced by nothing.
    CPDFuncManager::CreateDrawTool(1, 99); // nobody makes this pair
    ASSERT_EQ(CPDFuncManager::GetCurrentTool(), nullptr);
    CString text = L"x";
    // One row for each forwarder. Integer answers are widened to long and pointers become 1 or 0,
    // so a single comparison serves the table and a failure names the call. Most defaults are 0;
    // the others are 30, 1 for the questions answered yes, and -1 for a type or mode that does not
    // exist.
    struct Case {
        const char* what;
        std::function<long()> call;
        long want;
    };
    const Case cases[] = {
        {"WantsSnap", [] { return CPDFuncManager::WantsSnap(); }, 0},
        {"HasInput", [] { return CPDFuncManager::HasInput(); }, 0},
        {"CanDecide", [] { return CPDFuncManager::CanDecide(); }, 0},
        {"GetCursorShape", [] { return CPDFuncManager::GetCursorShape(); }, 0},
        {"OnHover", [] { return CPDFuncManager::OnHover(nullptr, nullptr); }, 0},
        {"OnContextMenu", [] { return CPDFuncManager::OnContextMenu(0, 0, 0, nullptr); }, 0},
        {"OnMiddleButtonUp", [] { return CPDFuncManager::OnMiddleButtonUp(0, 0, 0, nullptr); }, 0},
        {"HasSelection", [] { return CPDFuncManager::HasSelection(); }, 0},
        {"SelectionBlocksPattern", [] { return CPDFuncManager::SelectionBlocksPattern(); }, 0},
        {"SelectionHasTable", [] { return CPDFuncManager::SelectionHasTable(); }, 0},
        {"ApplyEntityAttributes", [] { return CPDFuncManager::ApplyEntityAttributes(1, 1, 1, 1, 1, 1, 1); }, 0},
        {"IsDragging", [] { return CPDFuncManager::IsDragging(); }, 0},
        {"ApplyTextFont", [] { return CPDFuncManager::ApplyTextFont(L"f", 1); }, 0},
        {"ApplyTextAttributes", [] { return CPDFuncManager::ApplyTextAttributes(1, 1, 1, 1, 1, 1, 1, 1); }, 0},
        {"ApplyTextChange", [] { return CPDFuncManager::ApplyTextChange(1, L"f", 1, 1, 1, 1, 1, 1, 1); }, 0},
        {"SetEndPointState", [] { return CPDFuncManager::SetEndPointState(1, 1, 1, 1); }, 0},
        {"CanSetEndPointState", [] { return CPDFuncManager::CanSetEndPointState(); }, 0},
        {"OnDoubleClick", [] { return CPDFuncManager::OnDoubleClick(); }, 0},
        {"SelectAll", [] { return CPDFuncManager::SelectAll(); }, 0},
        {"SelectEntity", [] { return CPDFuncManager::SelectEntity(nullptr); }, 0},
        {"SelectionBlocksCrossCopy", [] { return CPDFuncManager::SelectionBlocksCrossCopy(); }, 0},
        {"EscapeCancels", [] { return CPDFuncManager::EscapeCancels(); }, 0},
        {"SetModalState", [] { return CPDFuncManager::SetModalState(1); }, 0},
        {"GetSnapFilter", [] { return CPDFuncManager::GetSnapFilter(); }, 0},
        {"Undo", [] { return CPDFuncManager::Undo(); }, 0},
        {"Redo", [] { return CPDFuncManager::Redo(); }, 0},
        {"GetPickAperture", [] { return CPDFuncManager::GetPickAperture(); }, 30},
        {"ShowsSnapMessage", [] { return CPDFuncManager::ShowsSnapMessage(); }, 1},
        {"CancelOnUndo", [] { return CPDFuncManager::CancelOnUndo(); }, 1},
        {"GetEditMode", [] { return CPDFuncManager::GetEditMode(); }, -1},
        {"ClearSelection", [] { return CPDFuncManager::ClearSelection(); }, 0},
        {"GetSelectionList", [] { return CPDFuncManager::GetSelectionList() != nullptr ? 1L : 0L; }, 0},
        {"GetRubberBand", [] { return CPDFuncManager::GetRubberBand() != nullptr ? 1L : 0L; }, 0},
        {"GetToolSymbol", [] { return CPDFuncManager::GetToolSymbol(); }, 0},
        {"GetPastedText", [] { return CPDFuncManager::GetPastedText() != nullptr ? 1L : 0L; }, 0},
        {"GetInterruptType", [] { return CPDFuncManager::GetInterruptType(); }, -1},
        {"GetPointCount", [] { return CPDFuncManager::GetPointCount(); }, 0},
        {"GetActiveTool", [] { return CPDFuncManager::GetActiveTool() != nullptr ? 1L : 0L; }, 0},
        {"Cancel", [] { return CPDFuncManager::Cancel(); }, 0},
        {"Back", [] { return CPDFuncManager::Back(); }, 0},
        {"GetStatusText", [&] { return CPDFuncManager::GetStatusText(text, nullptr).IsEmpty() ? 1L : 0L; }, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), c.want) << c.what;
    }
    // The forwarders without an answer do nothing, and a list handed over is freed.
    CDoublePoint p(1, 1);
    CPDFuncManager::OnPoint(&p, nullptr, 0);
    CPDFuncManager::Start();
    CPDFuncManager::ShowInputBar();
    CPDFuncManager::OnCtrlDown();
    CPDFuncManager::SyncAttributeBar();
    CPDFuncManager::OnTextSettingsChanged();
    CPDFuncManager::OnCloseLine();
    CPDFuncManager::AddSelectionList(new CObList(10));
    CPDFuncManager::SetView(&view);
    CPDFuncManager::RefreshView();
    // With no command to refresh for, RefreshView sends nothing, even to the view just handed
    // over.
    EXPECT_EQ(view.CountMessage(WM_COMMAND), 0);
}

// Symbol placement (0) and select (1) are suspended by an interrupt of another type. Starting 0 or
// 1 over a placement replaces it, and a zoom or origin command is replaced by whatever follows it.
// The last column says whether the first command is expected to wait underneath.
TEST_F(CommandManager, InterruptsStackOnlyOverSymbolPlacementAndSelect)
{
    struct Case {
        const char* what;
        int first;
        int second;
        bool suspends;
    };
    const Case cases[] = {
        {"zoom over placement", 0, 2, true},
        {"origin over placement", 0, 4, true},
        {"paste over placement", 0, 5, true},
        {"zoom over select", 1, 2, true},
        {"select over placement", 0, 1, false},
        {"placement over placement", 0, 0, false},
        {"paste over zoom", 2, 5, false},
        {"zoom over origin", 4, 2, false},
    };
    for (const Case& c : cases) {
        // Each row starts without interrupts, or the stack of the previous row would decide the
        // result.
        CPDFuncManager::Reset();
        CPDFuncManager::StartInterruptTool(&view, nullptr, c.first);
        CPDFunc* first = CPDFuncManager::GetActiveTool();
        CPDFuncManager::StartInterruptTool(&view, nullptr, c.second);
        EXPECT_EQ(CPDFuncManager::GetInterruptType(), c.second) << c.what;
        // Where the first command was replaced it has been deleted, so its address is used only in
        // the rows that suspend it.
        EXPECT_EQ(CPDFuncManager::GetSuspendedTool(), c.suspends ? first : nullptr) << c.what;
    }
}

TEST_F(CommandManager, EndingAStackedZoomResumesTheSuspendedPlacement)
{
    CProbeCommand* placement = StartProbe(0);
    ASSERT_NE(placement, nullptr);
    // Emptied so that the check after the zoom starts sees just what suspending does to the
    // placement, which is nothing.
    placement->m_log.clear();
    CPDFuncManager::StartInterruptTool(&view, nullptr, 2);
    ASSERT_EQ(CPDFuncManager::GetSuspendedTool(), placement);
    EXPECT_TRUE(placement->m_log.empty()); // suspended, not cancelled

    // No corner given: Back ends the zoom.
    CPDFuncManager::Back();
    EXPECT_EQ(CPDFuncManager::GetActiveTool(), placement);
    EXPECT_EQ(CPDFuncManager::GetSuspendedTool(), nullptr);
    // A resumed interrupt is started again without Activate, whereas the current command gets
    // Activate first when the last interrupt over it ends.
    EXPECT_EQ(placement->m_log, (std::vector<std::wstring>{L"Start", L"ShowInputBar", L"SetCursor"}));

    // Cancel works the same way from the stacked state.
    CPDFuncManager::StartInterruptTool(&view, nullptr, 3);
    placement->m_log.clear();
    CPDFuncManager::Cancel();
    EXPECT_EQ(CPDFuncManager::GetActiveTool(), placement);
    EXPECT_EQ(placement->m_log, (std::vector<std::wstring>{L"Start", L"ShowInputBar", L"SetCursor"}));
}

// Three commands are involved: the current one, the suspended placement and the zoom on top.
// Starting the origin command ends the zoom and takes its place, while the placement stays where
// it was.
TEST_F(CommandManager, AStartInTheStackedStateEndsTheTopAndKeepsTheSuspendedOne)
{
    CProbeCommand* current = MakeProbeCurrent();
    CProbeCommand* placement = StartProbe(0);
    CPDFuncManager::StartInterruptTool(&view, nullptr, 2);
    // Both logs are emptied just before the start under test, so the checks below cover that one
    // call.
    current->m_log.clear();
    view.m_sent.clear();
    CPDFuncManager::StartInterruptTool(&view, nullptr, 4);
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), 4);
    EXPECT_EQ(CPDFuncManager::GetSuspendedTool(), placement);
    // Ending the zoom reactivated the current command.
    EXPECT_EQ(current->m_log, (std::vector<std::wstring>{L"Activate", L"Start", L"ShowInputBar"}));
    // The band is re-projected once for the ended zoom; a higher count would mean that the ending
    // ran twice.
    EXPECT_EQ(view.Count(WM_COMMAND, VC_BAND_REPROJECT), 1);
}

TEST_F(CommandManager, CancelCancelsTheInterruptTwiceAndReactivatesTheCurrentCommand)
{
    CProbeCommand* current = MakeProbeCurrent();
    // The paste probe hands its log over as it is deleted.
    static std::vector<std::wstring> kept;
    // The probe is deleted inside Cancel, so its log has to be saved by its destructor. The
    // variable is static because a local struct cannot use the function's ordinary locals, and it
    // is cleared in case the test is repeated.
    kept.clear();
    struct KeepingProbe : CProbeCommand {
        explicit KeepingProbe(int t) : CProbeCommand(t) {}
        ~KeepingProbe() override { kept = m_log; }
    };
    // Replaces the fixture's paste factory for this test. These probes are not entered in Made();
    // TearDown unregisters type 5 again.
    CPDFuncManager::RegisterInterruptTool(5, [](int t, INT_PTR, INT_PTR, INT_PTR) -> CPDFunc* { return new KeepingProbe(t); });
    CPDFuncManager::StartInterruptTool(&view, nullptr, 5);
    static_cast<CProbeCommand*>(CPDFuncManager::GetActiveTool())->m_log.clear();
    current->m_log.clear();
    view.m_sent.clear();

    // Ending an interrupt answers 0, whatever the interrupt's own Cancel answered.
    EXPECT_EQ(CPDFuncManager::Cancel(), 0);
    EXPECT_EQ(CPDFuncManager::IsInterruptActive(), 0);
    int cancels = 0;
    for (const std::wstring& s : kept) {
        cancels += s == L"Cancel" ? 1 : 0;
    }
    EXPECT_EQ(cancels, 2);
    EXPECT_EQ(current->m_log, (std::vector<std::wstring>{L"Activate", L"Start", L"ShowInputBar", L"SetCursor"}));
    // The view first forgets its markings, then re-projects the band.
    ASSERT_GE(view.m_sent.size(), 2u);
    EXPECT_EQ(view.m_sent.front().message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(view.m_sent.front().wParam, VC_CLEAR_MARKINGS);
    EXPECT_EQ(view.Count(WM_COMMAND, VC_BAND_REPROJECT), 1);

    // Without an interrupt, Cancel answers the current command's Cancel.
    current->m_cancelAnswer = 7;
    // The 7 shows that the answer is passed through unchanged, and the command stays current after
    // being cancelled.
    EXPECT_EQ(CPDFuncManager::Cancel(), 7);
    EXPECT_EQ(CPDFuncManager::GetCurrentTool(), current);
}

TEST_F(CommandManager, BackEndsAnInterruptOnlyWhenItHasNothingLeft)
{
    CProbeCommand* current = MakeProbeCurrent();
    CProbeCommand* paste = StartProbe(5);
    // An answer of 0 means that the command took back a step of its own, so the manager leaves it
    // running. The manager's Back answers 0 in either case, so the active tool has to be checked
    // as well.
    paste->m_backAnswer = 0;
    EXPECT_EQ(CPDFuncManager::Back(), 0);
    EXPECT_EQ(CPDFuncManager::GetActiveTool(), paste);
    paste->m_backAnswer = 1;
    current->m_log.clear();
    EXPECT_EQ(CPDFuncManager::Back(), 0);
    EXPECT_EQ(CPDFuncManager::IsInterruptActive(), 0);
    EXPECT_EQ(current->m_log, (std::vector<std::wstring>{L"Activate", L"Start", L"ShowInputBar", L"SetCursor"}));

    // With no interrupt the current command steps back and stays.
    current->m_log.clear();
    EXPECT_EQ(CPDFuncManager::Back(), 0);
    // The current command answers 1 here, which would end an interrupt, but it is neither replaced
    // nor started again.
    EXPECT_EQ(current->m_log, (std::vector<std::wstring>{L"Back"}));
    EXPECT_EQ(CPDFuncManager::GetCurrentTool(), current);
}

TEST_F(CommandManager, InterruptsAreSetUpByType)
{
    CPDFuncManager::StartInterruptTool(&view, nullptr, 0, 42, 43, 44, 2.0);
    auto* placement = dynamic_cast<CProbeCommand*>(CPDFuncManager::GetActiveTool());
    ASSERT_NE(placement, nullptr);
    // The start values go to the new command, and GetToolSymbol answers the first of them.
    EXPECT_EQ(placement->m_startValue, 42);
    EXPECT_EQ(placement->m_startValue2, 43);
    EXPECT_EQ(CPDFuncManager::GetToolSymbol(), 42);
    EXPECT_EQ(placement->m_pView, &view);
    EXPECT_EQ(placement->m_log, (std::vector<std::wstring>{L"Activate", L"Start", L"ShowInputBar"}));
    // A magnification of 2.0 was passed, but a placement keeps 1.0. The paste below does take its
    // 2.5.
    EXPECT_DOUBLE_EQ(placement->m_magnification, 1.0);
    // A symbol travels as a pointer, whole.
    int symbol = 0;
    // Needs the full width of INT_PTR: cut to 32 bits, the address would not come back whole in a
    // 64-bit program. This start also replaces the earlier placement, so the pointer is fetched
    // again afterwards.
    CPDFuncManager::StartInterruptTool(&view, nullptr, 0, reinterpret_cast<INT_PTR>(&symbol));
    EXPECT_EQ(reinterpret_cast<int*>(CPDFuncManager::GetToolSymbol()), &symbol);
    placement = dynamic_cast<CProbeCommand*>(CPDFuncManager::GetActiveTool());

    frame.m_sent.clear();
    CPDFuncManager::StartInterruptTool(&view, nullptr, 5, 0, 0, 0, 2.5);
    auto* paste = dynamic_cast<CProbeCommand*>(CPDFuncManager::GetActiveTool());
    ASSERT_NE(paste, nullptr);
    EXPECT_DOUBLE_EQ(paste->m_magnification, 2.5);
    // The frame hides its character-input box for every start.
    ASSERT_FALSE(frame.m_sent.empty());
    // Checks the first message, so the box is hidden before anything else is asked of the frame.
    EXPECT_EQ(frame.m_sent.front().message, FM_CHAR_INPUT_BOX);
    EXPECT_EQ(frame.m_sent.front().wParam, 0u);

    // A type no layer made ends the paste; the placement under it runs again.
    CPDFuncManager::StartInterruptTool(&view, nullptr, 24);
    EXPECT_EQ(CPDFuncManager::GetActiveTool(), placement);
    EXPECT_EQ(CPDFuncManager::GetSuspendedTool(), nullptr);
    // Ends the placement, so that the next start of type 24 finds nothing to resume and leaves no
    // interrupt at all.
    CPDFuncManager::EndInterruptTool();
    CPDFuncManager::StartInterruptTool(&view, nullptr, 24);
    EXPECT_EQ(CPDFuncManager::IsInterruptActive(), 0);
    // Unregistered over a placement: the placement runs again.
    CProbeCommand* again = StartProbe(0);
    CPDFuncManager::StartInterruptTool(&view, nullptr, 24);
    // The same object must come back, not a new placement.
    EXPECT_EQ(CPDFuncManager::GetActiveTool(), again);
}

// Does not call SetCommandSelection(TRUE), which the next tests do. A factory is registered for
// type 1 to show that it is not used: both setters answer 0, Made() stays empty and the select
// command remains.
TEST_F(CommandManager, CommandSelectionDoesNothingInTheMainProgram)
{
    CPDFuncManager::RegisterDrawTool(1, &MakeDrawProbe);
    CPDFunc* select = CPDFuncManager::GetCurrentTool();
    EXPECT_EQ(CPDFuncManager::SetFuncType(&view, nullptr, 1), 0);
    EXPECT_EQ(CPDFuncManager::SetFuncKind(&view, nullptr, 5), 0);
    EXPECT_EQ(CPDFuncManager::GetCurrentTool(), select);
    EXPECT_EQ(CPDFuncManager::GetFuncType(), 0);
    EXPECT_TRUE(Made().empty());
}

TEST_F(CommandManager, CommandSelectionRemembersTheKindOfEachType)
{
    CPDFuncManager::SetCommandSelection(TRUE);
    for (int type = 1; type < kCommandTypeCount; ++type) {
        CPDFuncManager::RegisterDrawTool(type, &MakeDrawProbe);
    }
    // The answer is the kind now in force, 0 for a type chosen for the first time.
    EXPECT_EQ(CPDFuncManager::SetFuncType(&view, nullptr, 1), 0);
    EXPECT_EQ(frame.m_sent.back().message, FM_FUNC_TYPE);
    EXPECT_EQ(frame.m_sent.back().wParam, 1u);
    EXPECT_EQ(CPDFuncManager::SetFuncKind(&view, nullptr, 5), 5);
    auto* parallel = dynamic_cast<CProbeCommand*>(CPDFuncManager::GetCurrentTool());
    ASSERT_NE(parallel, nullptr);
    // The log is not emptied beforehand, so this is everything that happened to the new command
    // since it was made.
    EXPECT_EQ(parallel->m_log, (std::vector<std::wstring>{L"Activate", L"Start", L"ShowInputBar"}));
    // The view shows the new command's name.
    ASSERT_FALSE(view.m_sent.empty());
    EXPECT_EQ(view.m_sent.back().message, VM_INFO_TEXT);
    EXPECT_EQ(view.m_sent.back().lParam, 1);

    EXPECT_EQ(CPDFuncManager::SetFuncType(&view, nullptr, 3), 0);
    // Kind 5 was chosen for type 1 before the change to type 3, so the return answers 5. The
    // command itself is made anew; its name, set by the factory from the kind, proves which kind
    // was asked for.
    EXPECT_EQ(CPDFuncManager::SetFuncType(&view, nullptr, 1), 5);
    EXPECT_EQ(CPDFuncManager::GetFuncKind(), 5);
    // The remembered kind of a type can be read while another type is current.
    EXPECT_EQ(CPDFuncManager::GetKindOfType(3), 0);
    auto* back = dynamic_cast<CProbeCommand*>(CPDFuncManager::GetCurrentTool());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_name, L"Probe kind 5");

    // Type 0 brings the select command back.
    CPDFuncManager::SetFuncType(&view, nullptr, 0);
    EXPECT_NE(dynamic_cast<CPDSelect*>(CPDFuncManager::GetCurrentTool()), nullptr);
}

TEST_F(CommandManager, ChangingTheKindUnderAZoomKeepsTheZoomRunning)
{
    CPDFuncManager::SetCommandSelection(TRUE);
    CPDFuncManager::RegisterDrawTool(1, &MakeDrawProbe);
    CPDFuncManager::SetFuncType(&view, nullptr, 1);
    CPDFuncManager::StartInterruptTool(&view, nullptr, 2);
    CPDFunc* zoom = CPDFuncManager::GetActiveTool();
    CPDFuncManager::SetFuncKind(&view, nullptr, 3);
    EXPECT_EQ(CPDFuncManager::GetActiveTool(), zoom);
    // One probe comes from SetFuncType and one from SetFuncKind. The second replaced the current
    // command beneath the zoom, which stayed the active tool.
    EXPECT_EQ(Made().size(), 2u);
    EXPECT_EQ(CPDFuncManager::GetCurrentTool(), Made().back());

    // Choosing a type cancels the zoom first.
    CPDFuncManager::SetFuncType(&view, nullptr, 2);
    EXPECT_EQ(CPDFuncManager::IsInterruptActive(), 0);
}

TEST_F(CommandManager, ReplacingTheCurrentCommandCancelsAndDeletesIt)
{
    MakeProbeCurrent();
    // Taken after the probe was made, so the same number after the replacement means that the old
    // one was deleted.
    const int alive = CProbeCommand::s_alive;
    view.m_sent.clear();
    CPDFuncManager::CreateDrawTool(1, 1);
    EXPECT_EQ(CProbeCommand::s_alive, alive); // one gone, one made
    // Counts probes ever made, including the deleted one.
    EXPECT_EQ(Made().size(), 2u);
    EXPECT_EQ(CPDFuncManager::GetCurrentTool(), Made().back());
    // The old command's view forgot its markings first.
    EXPECT_EQ(view.Count(WM_COMMAND, VC_CLEAR_MARKINGS), 1);
    // A type nobody makes leaves no current command.
    CPDFuncManager::CreateDrawTool(4, 0);
    EXPECT_EQ(CPDFuncManager::GetCurrentTool(), nullptr);
    EXPECT_EQ(CProbeCommand::s_alive, alive - 1);
}

TEST_F(CommandManager, MenuCommandsSelectTheirKind)
{
    struct Case {
        int type;
        UINT id;
        int kind;
    };
    // The kind depends on the type together with the menu id. Under type 5 several ids answer 0,
    // and 0 is a usable kind; the types 13 and -1 answer -1 instead.
    const Case cases[] = {
        {1, 32832, 5},  {1, 32842, 10}, {3, 32913, 9}, {4, 33339, 4}, {5, 32846, 1}, {5, 32849, 4},
        {5, 32879, 5},  {5, 33228, 6},  {5, 33230, 7}, {5, 33643, 8}, {5, 32843, 0}, {5, 33715, 0},
        {5, 33716, 0},  {5, 40000, 0},  {9, 33129, 0}, {10, 32883, 0}, {12, 33576, 7}, {13, 32812, -1},
        {-1, 32812, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPDFuncManager::KindOfCommand(c.type, c.id), c.kind) << c.type << " " << c.id;
    }
}

TEST_F(CommandManager, QuietCancelIsSeenOnlyDuringTheCancel)
{
    // Static so that the local struct can write to it, and so that it still exists if Cancel runs
    // again during TearDown. The -1 would remain if Cancel was never reached.
    static int seen = -1;
    struct QuietProbe : CProbeCommand {
        int Cancel() override
        {
            seen = CPDFuncManager::IsQuietCancel();
            return 1;
        }
    };
    CPDFuncManager::RegisterDrawTool(1, [](int, int) -> CPDFunc* { return new QuietProbe; });
    CPDFuncManager::CreateDrawTool(1, 0);
    // The answer is the command's own. The command stays current, which the plain Cancel below
    // relies on to reach it a second time.
    EXPECT_EQ(CPDFuncManager::CancelQuiet(), 1);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(CPDFuncManager::IsQuietCancel(), 0);
    CPDFuncManager::Cancel();
    EXPECT_EQ(seen, 0);
}

TEST_F(CommandManager, TheDocumentAsksTheManagerWhetherAToolDrags)
{
    struct DraggingProbe : CProbeCommand {
        int IsDragging() override { return 1; }
    };
    // Connects the document's free functions to the manager, so that IsToolDragging and
    // HandPageToActiveTool reach the active command.
    CPDFuncManager::InstallDocumentLinks();
    // The select command is current here and is not dragging.
    EXPECT_FALSE(IsToolDragging());
    CPDFuncManager::RegisterDrawTool(1, [](int, int) -> CPDFunc* { return new DraggingProbe; });
    CPDFuncManager::CreateDrawTool(1, 0);
    EXPECT_TRUE(IsToolDragging());
    // A page handed to the active tool reaches the command.
    auto* page = reinterpret_cast<CDataContainer*>(&view);
    HandPageToActiveTool(page);
    EXPECT_EQ(CPDFuncManager::GetActiveTool()->m_pDataContainer, page);
    // The links are global and would otherwise stay installed for the tests that run after this
    // one.
    SetToolDraggingQuery(nullptr);
    SetToolPageHook(nullptr);
}

} // namespace
