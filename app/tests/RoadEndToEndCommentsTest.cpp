// Comments end to end: with a main/sub comment dictionary in the program
// folder, Edit > Edit Comment on a drawing with two coils makes the comment
// table pages (general relays, special relays, functions) and lists the
// coils; the main comment of the coil without one is typed as the
// dictionary has it, Add Sub Comments from Dictionary fills its sub
// comment, and closing writes the comment table beside the drawing.

#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "circuit/CommentDictionary.h"
#include "circuit/EditCommentCoilDlg.h"
#include "circuit/EditCommentDlg.h"
#include "document/LentraxDoc.h"
#include "files/SideFiles.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/core/files/File.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"
#include "view/LentraxView.h"

#include <fstream>
#include <string>

namespace road_end_to_end_comments {

constexpr UINT kEditCommentCommand = 33294;

CSymbol* Coil(double x, const wchar_t* name, const wchar_t* address, const wchar_t* comment)
{
    return KvRoadSymbol(CDoublePoint(x, 500), {{L"*cs", name}, {L"*fw", address}, {L"*GC", comment}});
}

// No recording frame link here: the program's own loads the dictionary.
class AppRoadEndToEndComments : public KvRoadProgramTest {
protected:
    KvScratchFolder dir;

    void TearDown() override
    {
        StopProgram();
        FreeCommentDictionary();
        KvRoadProgramTest::TearDown();
    }
};

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadEndToEndComments);

TEST_P(AppRoadEndToEndComments, TheDictionaryFillsACoilsCommentAndTheTableIsWritten)
{
    std::ofstream(home.Native("unicode_dic.txt"), std::ios::binary)
        << Utf16FileImage(L"Motor\tM sub\r\nPump\tP sub\r\n");
    const CString path = KvMakeThreePageRoadDrawing(dir, "comments.pdn");
    KvRoadAddToPage(path, 1, {Coil(500, L"K1", L"X001", L"heater"), Coil(800, L"K2", L"X002", L"")});
    ASSERT_TRUE(StartProgram(path));
    ASSERT_NE(ActiveView(), nullptr);
    ASSERT_TRUE(g_LangDicLoaded);
    ASSERT_TRUE(KvMenuHoldsCommand(Frame()->GetMenu()->GetSafeHmenu(), kEditCommentCommand));

    CScriptedUser user;
    bool ran = false;
    CString k1Sub = L"(unread)", k2Sub = L"(unread)";
    user.OnDialog(CEditCommentDlg::IDD, [&](CDialogDriver& d) {
        ran = true;
        auto* window = static_cast<CEditCommentDlg*>(d.Dialog());
        // The three comment table pages.
        for (CommentTableKind kind :
             {CommentTableKind::GeneralRelay, CommentTableKind::SpecialRelay, CommentTableKind::Function})
            EXPECT_NE(window->Page(kind), nullptr) << static_cast<int>(kind);
        CEditCommentCoilDlg* general = window->Page(CommentTableKind::GeneralRelay);
        ASSERT_NE(general, nullptr);
        ASSERT_EQ(general->DataRowCount(), 2);
        CString mainHeader;
        mainHeader.LoadString(24490);
        EXPECT_EQ(general->m_grid.GetItemText(0, 4), mainHeader);
        int k1 = 0, k2 = 0;
        for (int row = 1; row <= 2; ++row) {
            if (general->m_grid.GetItemText(row, 2) == L"K1")
                k1 = row;
            if (general->m_grid.GetItemText(row, 2) == L"K2")
                k2 = row;
        }
        ASSERT_GT(k1, 0);
        ASSERT_GT(k2, 0);
        EXPECT_EQ(general->m_grid.GetItemText(k1, 4), L"heater");
        EXPECT_TRUE(general->m_grid.GetItemText(k2, 4).IsEmpty());
        general->m_grid.SetItemText(k2, 4, L"motor");

        // The window's menu: Add Sub Comments from Dictionary.
        window->SendMessage(WM_COMMAND, CEditCommentDlg::ID_SUBS_FROM_DICTIONARY);
        k1Sub = general->m_grid.GetItemText(k1, 5);
        k2Sub = general->m_grid.GetItemText(k2, 5);
        window->SendMessage(WM_COMMAND, CEditCommentDlg::ID_CLOSE);
    });
    Frame()->SendMessage(WM_COMMAND, kEditCommentCommand, 0);
    CScriptedUser::Pump();
    ASSERT_TRUE(ran);
    EXPECT_EQ(std::string(CStringA(k2Sub).GetString()), "M sub");
    EXPECT_TRUE(k1Sub.IsEmpty());
    ASSERT_FALSE(user.MessageBoxes().empty());
    CString format, counted;
    format.LoadString(24794);
    counted.Format(format, 1);
    EXPECT_EQ(user.MessageBoxes().front().text, counted);

    // The drawing's comment table, read back when the window closed, gives
    // the coil at X002 its new comment, which is what the page draws.
    CString main, second;
    ASSERT_NE(ActiveView(), nullptr);
    EXPECT_TRUE(ActiveView()->GetDocument()->LookupCommentTable(L"X002", &main, &second));
    EXPECT_EQ(std::string(CStringA(main).GetString()), "motor");

    // The comment table beside the drawing holds the filled pair.
    CFile ctb;
    ASSERT_TRUE(ctb.Open(SideFilePath(path, L"CTB"), CFile::modeRead | CFile::shareDenyNone));
    std::string bytes(static_cast<size_t>(ctb.GetLength()), '\0');
    ctb.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    EXPECT_NE(bytes.find("motor\tM sub"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("heater"), std::string::npos) << bytes;
}

}  // namespace road_end_to_end_comments
