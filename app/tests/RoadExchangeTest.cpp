// The road of the exchange subsystem's dialogs through the started program:
// a clip file opened with File Open, answered No at the clip question, goes
// through the conversion dialog and opens as an ordinary drawing.
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "document/LentraxDoc.h"
#include "exchange/DevClipDialog.h"
#include "exchange/tests/ClipFixture.h"
#include "platform/testing/ScriptedUser.h"

#include <filesystem>

namespace {

constexpr UINT ID_ROAD_EXCHANGE_FILE_OPEN = 57601;

class AppRoadExchange : public KvRoadTest {
protected:
    KvRecordingFrameLink link;
    CScriptedUser user;
    std::unique_ptr<CLentraxApp> program;

    CMainFrame* Start()
    {
        std::filesystem::create_directories(home.Native("Symbol"));
        std::filesystem::create_directories(home.Native("Format"));
        link.reallyOpen = true;
        program = std::make_unique<CLentraxApp>();
        program->m_lpCmdLine = wcsdup(L"");
        if (!program->InitInstance())
            return nullptr;
        CScriptedUser::Pump();
        return dynamic_cast<CMainFrame*>(program->m_pMainWnd);
    }
    void TearDown() override
    {
        if (program != nullptr)
            Shutdown(*program);
        program.reset();
        KvRoadTest::TearDown();
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadExchange);

// File Open of a clip drawing: Cancel at the dialog leaves the file as it
// was and opens nothing; the alias mode writes the stored items under the
// aliases, and the converted drawing opens.
TEST_P(AppRoadExchange, AClipFileOpenedThroughFileOpenIsConvertedWithTheDialogsChoice)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    KvScratchFolder dir;
    const CString path = dir.File("clip.ZMW");
    KvWriteTestClip(path, {{true, L"MOTOR", 12, L"Motor"}, {false, L"A4FRAME", 0, L"Frame"}});
    const std::string before = KvReadTestBytes(dir.Native("clip.ZMW"));

    std::vector<CString> listed;
    user.QueueMessageBoxAnswer(IDNO);
    user.OnDialog(IDD_DEV_CLIP, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CDevClipDialog*>(d.Dialog());
        for (int r = 0; r < dialog->m_SymbolList.GetItemCount(); ++r)
            listed.push_back(dialog->m_SymbolList.GetItemText(r, 0));
        d.Click(IDCANCEL);
    });
    user.QueueFileDialogAnswer(path);
    frame->SendMessage(WM_COMMAND, ID_ROAD_EXCHANGE_FILE_OPEN, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(listed, std::vector<CString>{L"MOTOR"});
    EXPECT_EQ(KvReadTestBytes(dir.Native("clip.ZMW")), before);
    EXPECT_EQ(program->GetActiveView(), nullptr);

    user.QueueMessageBoxAnswer(IDNO);
    user.OnDialog(IDD_DEV_CLIP, [&](CDialogDriver& d) {
        d.Click(CDevClipDialog::IDC_MODE_ALIAS);
        d.SetText(CDevClipDialog::IDC_SYMBOL_ALIAS, L"SYM");
        d.SetText(CDevClipDialog::IDC_FORMAT_ALIAS, L"FMT");
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    user.QueueFileDialogAnswer(path);
    frame->SendMessage(WM_COMMAND, ID_ROAD_EXCHANGE_FILE_OPEN, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(std::filesystem::exists(home.Native("Symbol/SYM1.SMW")));
    EXPECT_TRUE(std::filesystem::exists(home.Native("Format/FMT1.FMW")));
    CDLL_Rawfile reader;
    ASSERT_TRUE(reader.ZumenHeaderRead(path));
    EXPECT_EQ(reader.m_ZbnHeader.clipAreaOffset, 0);
    auto* view = dynamic_cast<CLentraxView*>(program->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument()->GetPathName().CompareNoCase(path), 0);
}
