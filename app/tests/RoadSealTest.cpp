// The seal library's own dialogs through the started program: the user
// records a design change in "Design Change" (Tools menu), picks it in
// "Design Change Mark", and the mark symbol of the seal database follows the
// pointer until a click places it on the page, carrying the change number.

#include "app/MainFrame.h"
#include "app/tests/RoadDrawings.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/seal/SealDatabase.h"
#include "outside/seal/SgnFile.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "resources/ids/seal.h"
#include "symbols/SymAttEditDialog.h"
#include "view/LentraxView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cwchar>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// Writes a one-symbol library and a seal database, starts the program on a scratch drawing, then
// runs two menu commands whose dialogs are answered by scripted handlers. The first command's
// result is read back from the side file that belongs to the drawing. The second must leave one
// more symbol in the page's list, which is checked for number, attribute and ink. Library and
// database have to exist before StartProgram, and each handler must be registered before the step
// that opens its dialog.
constexpr UINT kSealRoadDesignChange = 33581;
constexpr UINT kSealRoadDesignChangeMark = 33583;

constexpr short kSealRoadMarkSymbol = 2;

// The library's design-change mark: a square of side 120 about its base
// with the change number's attribute text "*CB" above it.
int WriteSealRoadMark(const CString& library)
{
    CObList list;
    // Five points give four sides: the first becomes a pen move, and repeating it at the end
    // closes the square.
    const CDoublePoint corners[] = {{-60, -60}, {60, -60}, {60, 60}, {-60, 60}, {-60, -60}};
    CEntity* previous = nullptr;
    for (const CDoublePoint& p : corners) {
        if (previous == nullptr) {
            previous = new CMovePen(p);
        } else {
            auto* line = new CLine(p);
            // A line stores just its end point and takes its start from the entity before it, so
            // the first side runs from the pen move at (-60, -60) to (60, -60).
            line->m_pStart = previous;
            previous = line;
        }
        list.AddTail(previous);
    }
    auto* text = new CText;
    text->m_Text = CStringEx(L"*CB");
    text->m_ptOrigin = CDoublePoint(0, 100);
    text->m_dHeight = 50;
    text->m_nPosiV = 1;
    list.AddTail(text);
    CDLL_Rawfile writer(&list);
    SymbolHeader header{};
    SymHeader info{};
    info.symbolNumber = kSealRoadMarkSymbol;
    std::wcsncpy(info.symbolText, L"Change mark", 40);
    const int ok = writer.SymDataWrite(library, &header, kSealRoadMarkSymbol, 0, nullptr, nullptr, &info, 0);
    // The list holds bare pointers, so the entities are deleted here; the result is kept in ok
    // first, which frees them after a failed write too.
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
    return ok;
}

class AppRoadSeal : public KvRoadProgramTest {
protected:
    // Runs even when an ASSERT ends the test early, so a command still waiting for a click is
    // reset before the base class tears down.
    void TearDown() override
    {
        CPDFuncManager::Reset();
        KvRoadProgramTest::TearDown();
    }
    // Keeps the list's order, which lets the test take the last element as the newest symbol. The
    // pointers still belong to the page.
    static std::vector<CSymbol*> Symbols(CDataContainer* page)
    {
        std::vector<CSymbol*> out;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;)
            if (auto* s = dynamic_cast<CSymbol*>(static_cast<CEntity*>(page->m_pList->GetNext(pos))))
                out.push_back(s);
        return out;
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadSeal);

TEST_P(AppRoadSeal, ADesignChangeRecordedInItsDialogIsMarkedOnThePage)
{
    KvScratchFolder dir;
    const KvRoadDrawingFiles files =
        KvRoadWriteDrawing(KvRoadFamily::Pdn, dir, "seal.pdn", home.File("Symbol"), home.File("Format"));
    CSealDatabase db;
    db.m_persons = {{L"TANAKA", L"Tanaka Ichiro"}, {L"SATO", L"Sato Jiro"}};
    db.m_nMarkSymbol = kSealRoadMarkSymbol;
    ASSERT_NE(WriteSealRoadMark(files.library), 0);
    ASSERT_TRUE(db.Save());
    ASSERT_TRUE(StartProgram(files.drawing));
    CMainFrame* frame = Frame();
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    CDataContainer* page = view->GetDocument()->GetPageData(1);
    ASSERT_NE(page, nullptr);
    // The drawing may already hold symbols, so the later check compares against this count.
    const size_t before = Symbols(page).size();
    KvWaitUntilTheViewTakesClicks();

    // Tools > Design Change: change 5 on page 1.
    CScriptedUser user;
    user.OnDialog(IDD_SEAL_DESIGN_CHANGE, [](CDialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_SEAL_PAGE), L"1");
        d.SetText(IDC_SEAL_CHANGE_NO, L"5");
        d.SetText(IDC_SEAL_DATE, L"2026/12/17");
        d.Select(IDC_SEAL_CHANGER, 1);
        d.SetText(IDC_SEAL_DESCRIPTION, L"Road change");
        d.Click(IDC_SEAL_ADD);
        // EXPECT, not ASSERT: a failure must not leave the handler before OK is clicked.
        EXPECT_EQ(d.Items(IDC_SEAL_LIST).size(), 1u);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kSealRoadDesignChange));
    CScriptedUser::Pump();
    CSgnFile sgn;
    // Reading the file from disk shows that the record was saved, not just held in memory.
    ASSERT_EQ(sgn.Read(CSgnFile::SidePath(files.drawing)), CSgnFile::kRead);
    ASSERT_EQ(sgn.m_records.size(), 1u);

    // Tools > Design Change Mark: the change picked, the database's mark
    // symbol follows the pointer; a click places it.
    CString markShown;
    user.OnDialog(IDD_SEAL_DESIGN_CHANGE_MARK, [&](CDialogDriver& d) {
        markShown = d.Text(IDC_SEAL_MARK_SYMBOL);
        d.Select(IDC_SEAL_LIST, 0);
        d.Click(IDOK);
    });
    // The text typed here differs from the change number, so the "5" found under *CB below must
    // come from the record.
    user.OnDialog(CSymAttEditDialog::IDD, [](CDialogDriver& d) {
        d.SetText(IDC_ATTRIBUTE_HISTORY_COMBO, L"KM5");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kSealRoadDesignChangeMark));
    CScriptedUser::Pump();
    EXPECT_EQ(markShown, L"2");
    // Without the placing command running, the click below would go to another command.
    ASSERT_EQ(CPDFuncManager::GetInterruptType(), 0);
    const CDoublePoint at(1500, 1400);
    const CPoint click = view->ScrolledToClient(view->WorldToDevice(at));
    CScriptedMouse mouse(view);
    mouse.Move(click);
    mouse.Click(click);
    CScriptedUser::Pump();

    const std::vector<CSymbol*> symbols = Symbols(page);
    ASSERT_EQ(symbols.size(), before + 1);
    CSymbol* placed = symbols.back();
    EXPECT_EQ(placed->m_nSymNo, kSealRoadMarkSymbol);
    CString change;
    EXPECT_TRUE(placed->HaveAttribute(L"*CB", change));
    EXPECT_EQ(change, CString(L"5"));
    mouse.Click(view->ScrolledToClient(view->WorldToDevice(CDoublePoint(1500, 1000))), MK_RBUTTON);
    CScriptedUser::Pump();
    // Invalidate only marks the view; UpdateWindow paints it at once, before the ink is tested.
    view->Invalidate();
    view->UpdateWindow();
    // The mark's square is drawn where it was placed, at the size it was
    // placed with.
    const double half = 60.0 * placed->m_dScale * 10.0;
    // Tests the middle of a side, since the square is hollow, and measures from the stored origin
    // instead of the clicked point.
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(placed->m_ptOrigin.x - half, placed->m_ptOrigin.y)));
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(placed->m_ptOrigin.x, placed->m_ptOrigin.y + half)));
}
