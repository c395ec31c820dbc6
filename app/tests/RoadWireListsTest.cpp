// The wire-number lists through the started program: Edit > Import > Wire
// Number List lays the drawing's wire numbers out on pages added to the
// drawing and its dialog's Export CSV writes them through the frame's
// message; Edit > Export > Convert Cable Info. into CSV lists the wire ends
// in its grid and writes them as a Unicode text file.
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "app/tests/RoadWiredDrawing.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/File.h"
#include "devices/WireInfoExport.h"
#include "devices/WireNumberList.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Text.h"
#include "view/LentraxView.h"
#include "settings/AppSettingValues.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string FileBytes(const CString& path)
{
    std::ifstream in(std::string(CStringA(path)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Utf16(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>((c >> 8) & 0xFF));
    }
    return out;
}

constexpr UINT ID_ROAD_WIRE_LIST = 33327;
constexpr UINT ID_ROAD_WIRE_INFO = 33621;

class AppRoadWireLists : public KvRoadProgramTest {
protected:
    CScriptedUser user;
    KvScratchFolder dir;
    CString path;

    CMainFrame* Open()
    {
        path = KvRoadWiredDrawing(dir, "wires.pdn");
        KvRoadUseWiredLibrary(dir);
        if (!StartProgram(path))
            return nullptr;
        KvRoadUseWiredLibrary(dir);
        return Frame();
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadWireLists);

TEST_P(AppRoadWireLists, WireNumberListAddsItsPagesAndExportsTheCsvFromTheDialog)
{
    CMainFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(ActiveView(), nullptr);
    CLentraxDoc* doc = ActiveView()->GetDocument();
    const int before = doc->m_ZbnHeader.pageCount;
    const CString csv = dir.File("wires.csv");

    // Export CSV takes the shown handling, then Cancel writes no setting.
    user.QueueFileDialogAnswer(csv);
    user.QueueMessageBoxAnswer(IDYES);  // create the new file
    user.QueueMessageBoxAnswer(IDOK);
    user.OnDialog(CWireListDialog::IDD, [&](CDialogDriver& d) {
        EXPECT_EQ(d.Items(CWireListDialog::IDC_METHOD).size(), 3u);
        d.Select(CWireListDialog::IDC_SINGLE, 2);
        d.Click(CWireListDialog::IDC_EXPORT_CSV);
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_ROAD_WIRE_LIST));
    CScriptedUser::Pump();
    EXPECT_TRUE(std::filesystem::exists(std::string(CStringA(csv))));
    ASSERT_FALSE(user.MessageBoxes().empty());
    CString created;
    created.LoadString(24399);
    EXPECT_EQ(user.MessageBoxes().back().text, created);
    EXPECT_EQ(program->GetProfileInt(L"PARAMS", L"ZERO_WIRE_METHOD", 7), 7u);
    EXPECT_EQ(doc->m_ZbnHeader.pageCount, before);

    // OK with "add all the pages to the end" under a name of our own.
    user.OnDialog(CWireListDialog::IDD, [&](CDialogDriver& d) {
        d.Select(CWireListDialog::IDC_METHOD, 2);
        d.SetText(CWireListDialog::IDC_PAGE_NAME, L"Wire list");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_ROAD_WIRE_LIST));
    CScriptedUser::Pump();
    ASSERT_GT(doc->m_ZbnHeader.pageCount, before);
    EXPECT_EQ(program->GetProfileInt(L"WIREINFO", L"METHOD", 0), 2u);
    EXPECT_EQ(program->GetProfileString(L"WIREINFO", L"PAGENAME", L""), L"Wire list");
    CFile file;
    ASSERT_TRUE(file.Open(doc->GetPathName(), CFile::modeRead | CFile::shareDenyNone));
    for (int page = before + 1; page <= doc->m_ZbnHeader.pageCount; ++page) {
        CPageInfo info;
        CDLL_Rawfile raw;
        ASSERT_TRUE(raw.GetPageInfo(file, static_cast<short>(page), info));
        EXPECT_EQ(info.m_strPageName, L"Wire list");
        EXPECT_EQ(info.pageKind, 7);
    }
    file.Close();

    // Over the present page: the view shows the list at once, under the
    // page's own kind.
    const int pages = doc->m_ZbnHeader.pageCount;
    const int kind = doc->GetPageData(1)->m_PageInfo.pageKind;
    user.OnDialog(CWireListDialog::IDD, [&](CDialogDriver& d) {
        EXPECT_EQ(d.Selection(CWireListDialog::IDC_METHOD), 2);
        EXPECT_EQ(d.Text(CWireListDialog::IDC_PAGE_NAME), L"Wire list");
        d.Select(CWireListDialog::IDC_METHOD, 0);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_ROAD_WIRE_LIST));
    CScriptedUser::Pump();
    EXPECT_EQ(doc->m_ZbnHeader.pageCount, pages + (pages - before) - 1);
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetRenderPage(), nullptr);
    EXPECT_EQ(view->GetRenderPage()->m_PageInfo.m_strPageName, L"Wire list");
    EXPECT_EQ(view->GetRenderPage()->m_PageInfo.pageKind, kind);
    CString title;
    for (POSITION p = view->GetRenderPage()->m_pList->GetHeadPosition(); p && title.IsEmpty();) {
        CEntity* e = view->GetRenderPage()->m_pList->GetNext(p);
        if (e->m_nType == ENTITY_TEXT)
            title = static_cast<CText*>(e)->m_Text;
    }
    EXPECT_FALSE(title.IsEmpty());
    view->Invalidate();
    CScriptedUser::Pump();
    KvRoadScreenshot(view, GetParam() == 1 ? "road-wire-list-ja.ppm" : "road-wire-list-en.ppm");
}

TEST_P(AppRoadWireLists, CableInfoListsTheWireEndsAndOutputsTheUnicodeText)
{
    CMainFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    const CString out = dir.File("cables.txt");
    std::vector<KvWireInfoRow> rows;
    bool settingShown = false;
    user.OnDialog(CExpCsvWiSetDialog::IDD, [&](CDialogDriver& d) {
        settingShown = true;
        auto* dlg = static_cast<CExpCsvWiSetDialog*>(d.Dialog());
        EXPECT_EQ(dlg->List().GetItemCount(), 5);
        EXPECT_EQ(dlg->List().GetItemText(2, 2), L"1.6");
        d.Check(CExpCsvWiSetDialog::IDC_WITHOUT_NUMBER);
        d.Click(IDOK);
    });
    user.QueueFileDialogAnswer(out);
    user.QueueMessageBoxAnswer(IDYES);  // create the new file
    user.OnDialog(CExpCsvWireInfoDialog::IDD, [&](CDialogDriver& d) {
        auto* dlg = static_cast<CExpCsvWireInfoDialog*>(d.Dialog());
        CScriptedUser::Pump();  // the rows come once the window is shown
        rows = dlg->DataRows();
        d.Click(CExpCsvWireInfoDialog::IDC_SETTING);
        d.Click(CExpCsvWireInfoDialog::IDC_OUTPUT);
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_ROAD_WIRE_INFO));
    CScriptedUser::Pump();
    EXPECT_TRUE(settingShown);
    EXPECT_EQ(program->GetProfileInt(L"WIREINFO", L"HAVENOTSENBAN", 0), 1u);
    ASSERT_FALSE(rows.empty());
    bool k2 = false;
    for (const KvWireInfoRow& r : rows) {
        EXPECT_FALSE(r[0].IsEmpty());
        EXPECT_EQ(r[2], L"S");
        EXPECT_EQ(r[3], L"1.6");
        k2 = k2 || (r[0] == L"102" && r[5] == L"K2");
    }
    EXPECT_TRUE(k2);
    const std::string bytes = FileBytes(out);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xFE", 2));
    EXPECT_EQ(bytes, KvWireInfoText(rows));
    EXPECT_NE(bytes.find(Utf16(L"\tK2\t")), std::string::npos);
}

TEST_P(AppRoadWireLists, CableInfoOutputKeepsARowPastedIntoTheEntryRow)
{
    CMainFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    const CString out = dir.File("pasted.txt");
    size_t before = 0;
    user.QueueFileDialogAnswer(out);
    user.QueueMessageBoxAnswer(IDYES);  // create the new file
    user.OnDialog(CExpCsvWireInfoDialog::IDD, [&](CDialogDriver& d) {
        auto* dlg = static_cast<CExpCsvWireInfoDialog*>(d.Dialog());
        CScriptedUser::Pump();
        before = dlg->DataRows().size();
        // What a paste leaves: text in the entry row and no end of an edit.
        dlg->Grid().SetItemText(dlg->Grid().GetRowCount() - 1, 1, L"PASTED");
        d.Click(CExpCsvWireInfoDialog::IDC_OUTPUT);
        EXPECT_EQ(dlg->DataRows().size(), before + 1);
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_ROAD_WIRE_INFO));
    CScriptedUser::Pump();
    EXPECT_GT(before, 0u);
    EXPECT_NE(FileBytes(out).find(Utf16(L"PASTED\t")), std::string::npos);
}

// A file that cannot be written: the box names the cause, as the file
// error gives it for that path (here a folder that does not exist).
TEST_P(AppRoadWireLists, CableInfoOutputThatCannotBeWrittenSaysWhy)
{
    CMainFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    const CString out = dir.File("missing") + L"\\cables.txt";
    user.QueueFileDialogAnswer(out);
    user.QueueMessageBoxAnswer(IDYES);  // create the new file
    user.QueueMessageBoxAnswer(IDOK);
    user.OnDialog(CExpCsvWireInfoDialog::IDD, [&](CDialogDriver& d) {
        CScriptedUser::Pump();
        d.Click(CExpCsvWireInfoDialog::IDC_OUTPUT);
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_ROAD_WIRE_INFO));
    CScriptedUser::Pump();
    // The cause as the file error words it: no such file or path.
    std::vector<CString> causes;
    for (int cause : {CFileException::fileNotFound, CFileException::badPath}) {
        CFileException error(cause, 0, out);
        wchar_t text[512] = {};
        error.GetErrorMessage(text, 512);
        causes.emplace_back(text);
    }
    ASSERT_FALSE(user.MessageBoxes().empty());
    EXPECT_NE(std::find(causes.begin(), causes.end(), user.LastMessageBoxText()), causes.end())
        << WideToUtf8(user.LastMessageBoxText().GetString());
    EXPECT_NE(user.LastMessageBoxText().Find(L"cables.txt"), -1);
    EXPECT_FALSE(std::filesystem::exists(dir.Native("missing")));
}

// The entities of each page on file, by kind.
static std::vector<std::vector<int>> PageKindsOnFile(const CString& path, int pages)
{
    std::vector<std::vector<int>> out;
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    for (short page = 1; page <= pages; ++page) {
        CEntityList list;
        CDLL_Rawfile raw(&list);
        ZbnHeaderED header;
        UINT read = 0;
        CPageInfo info;
        EXPECT_EQ(raw.OpenedZbnDataRead(file, &header, page, read, &info), 1);
        out.emplace_back();
        while (!list.IsEmpty()) {
            CEntity* e = list.RemoveHead();
            out.back().push_back(e->m_nType);
            delete e;
        }
    }
    return out;
}

// A drawing without wire numbers: OK in the Wire Number List dialog saves
// the shown page, as every run does, and says nothing more; the drawing
// keeps its pages and what they hold.
TEST_P(AppRoadWireLists, WireNumberListOfADrawingWithoutWireNumbersIsSilent)
{
    path = KvMakeThreePageRoadDrawing(dir, "plain.pdn");
    ASSERT_TRUE(StartProgram(path));
    ASSERT_NE(ActiveView(), nullptr);
    CLentraxDoc* doc = ActiveView()->GetDocument();
    const auto before = PageKindsOnFile(path, 3);
    const std::string bytes = FileBytes(path);
    bool ran = false;
    user.OnDialog(CWireListDialog::IDD, [&](CDialogDriver& d) {
        ran = true;
        d.Select(CWireListDialog::IDC_METHOD, 2);
        d.Click(IDOK);
    });
    user.ClearMessageBoxes();
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_ROAD_WIRE_LIST));
    CScriptedUser::Pump();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(user.MessageBoxes().empty()) << WideToUtf8(user.LastMessageBoxText().GetString());
    EXPECT_EQ(doc->m_ZbnHeader.pageCount, 3);
    EXPECT_EQ(PageKindsOnFile(path, 3), before);
    // The unedited shown page went to the file all the same.
    EXPECT_NE(FileBytes(path), bytes);
}
