// Edit > Import > Indexed Title Page through the started program: the
// dialog lists the format folder's formats of the page's paper, the user
// clicks the index format, names the page and writes the cover over the
// page the view shows; the view shows the index at once and the file keeps
// it, listing the drawing's pages.
#include "app/MainFrame.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/RoadSupport.h"
#include "document/LentraxDoc.h"
#include "exchange/TitleImport.h"
#include "files/tests/DrawingFixture.h"
#include "outside/entcore/Text.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "view/LentraxView.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

// The index format: rows of a page-number field at x 400 and a page-name
// field at x 700, from y 2500 down, on paper kind 0 (the road drawing's).
void KvMakeRoadIndexFormat(const CString& path, int rows)
{
    CObList fields;
    for (int row = 0; row < rows; ++row)
        for (const wchar_t* field : {L"*IXP", L"*IXN"}) {
            auto* text = new CText;
            text->SetText(field);
            text->m_dHeight = 40;
            text->m_nPosiH = 1;
            text->m_nPosiV = 1;
            text->SetPoint(CDoublePoint(field[3] == L'P' ? 400 : 700, 2500 - 100 * row));
            fields.AddTail(text);
        }
    CDLL_Rawfile writer(&fields);
    SymHeader info{};
    CSymHeaderImage::Defaults(info);
    std::wcsncpy(info.symbolText, L"Index", 40);
    info.formatByte = 0;
    EXPECT_EQ(writer.FmtDataWrite(path, &info, nullptr, nullptr, 1), 1) << writer.GetLastErrorString().GetString();
    while (!fields.IsEmpty())
        delete static_cast<CEntity*>(fields.RemoveHead());
}

class AppRoadTitleImport : public KvRoadProgramTest {};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadTitleImport);

TEST_P(AppRoadTitleImport, TheCoverWrittenOverTheShownPageListsThePagesAndIsShown)
{
    std::filesystem::create_directories(home.Native("Format"));
    KvMakeRoadIndexFormat(home.File("Format/IDX.FTL"), 5);
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "cover.pdn");
    ASSERT_TRUE(StartProgram(path));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    const CDoublePoint nameAt(720, 2500);
    const auto inkAtFirstName = [&] {
        return KvRoadInkInBox(view, CDoublePoint(nameAt.x - 10, nameAt.y - 25), CDoublePoint(nameAt.x + 150, nameAt.y + 25));
    };
    EXPECT_EQ(inkAtFirstName(), 0);

    CScriptedUser user;
    std::vector<CString> listed;
    bool executeBefore = true, executeAfter = false;
    user.OnDialog(CImportCoverDialog::IDD, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CImportCoverDialog*>(d.Dialog());
        for (int row = 0; row < dialog->m_List.GetItemCount(); ++row)
            listed.push_back(dialog->m_List.GetItemText(row, 0));
        executeBefore = d.IsEnabled(IDOK);
        // The user clicks the format's row.
        CRect item;
        ASSERT_TRUE(dialog->m_List.GetItemRect(0, &item, LVIR_LABEL));
        CScriptedMouse mouse(&dialog->m_List);
        mouse.Click(item.CenterPoint());
        CScriptedUser::Pump();
        executeAfter = d.IsEnabled(IDOK);
        d.SetText(CImportCoverDialog::IDC_PAGE_NAME, L"Cover");
        d.Click(CImportCoverDialog::IDC_OVERWRITE);
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_IMPORT_INDEXED_TITLE_PAGE));
    CScriptedUser::Pump();
    EXPECT_EQ(listed, std::vector<CString>{L"IDX"});
    EXPECT_FALSE(executeBefore) << "no format chosen yet";
    EXPECT_TRUE(executeAfter);
    CString overwrite;
    overwrite.LoadString(24698);
    ASSERT_FALSE(user.MessageBoxes().empty());
    EXPECT_EQ(user.MessageBoxes().front().text, overwrite);

    // The view shows the cover: the first row names page 1.
    view = ActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_GT(inkAtFirstName(), 0);
    // Rows 4 and 5 have no page to list: nothing shows there, not even the
    // format's field marks.
    EXPECT_EQ(KvRoadInkInBox(view, CDoublePoint(380, 2060), CDoublePoint(900, 2240)), 0);
    KvRoadScreenshot(view, "road-title-import.ppm");
    // The file: three pages still, page 1 the cover listing all three.
    auto* doc = dynamic_cast<CLentraxDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_ZbnHeader.pageCount, 3);
    std::vector<CString> texts;
    const CPageInfo cover = KvReadFilePage(path, 1, [&](CEntity* e) {
        if (auto* t = dynamic_cast<CText*>(e))
            texts.push_back(t->m_Text);
    });
    EXPECT_EQ(cover.m_strPageName, L"Cover");
    EXPECT_EQ(cover.pageKind, 7);
    // The page holds the format's figure; it does not name the format too.
    EXPECT_TRUE(cover.m_strFormatName.IsEmpty()) << CStringA(cover.m_strFormatName).GetString();
    for (const wchar_t* shown : {L"1", L"2", L"3", L"Cover"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), CString(shown)), texts.end()) << CStringA(shown).GetString();
}
