// The external device list through the started program: Edit > Import >
// External Device List asks for the layout, then lays each external
// device's symbols out in cells of new pages, with the wire numbers the
// drawing brings to their terminals.
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "devices/ExternalDeviceList.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/Reference.h"
#include "document/RefManager.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Text.h"
#include "outside/linetag/tests/DrawingFixture.h"
#include "settings/AppSettingValues.h"
#include "view/LentraxView.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"

#include <set>
#include <vector>

namespace {

constexpr UINT ID_ROAD_EXTERNAL_LIST = 33504;

// Symbols 1 and 2: the two-terminal device of the wiring fixture, with a
// wire-number text at each terminal, a name text and an extent.
void WriteOuterLibrary(const CString& path)
{
    using namespace linetag_fixture;
    for (short number : {1, 2, 3}) {
        CObList list;
        const std::vector<double> terminals = number == 3 ? std::vector<double>{10} : std::vector<double>{-40, 60};
        for (double x : terminals) {
            auto* p = new CContPoint;
            p->SetPoint(CDoublePoint(x, 20));
            list.AddTail(p);
            if (number == 3)
                continue;
            auto* t = new CText;
            t->SetText(L"*EO");
            t->SetPoint(CDoublePoint(x, 30));
            t->m_dHeight = 8;
            list.AddTail(t);
        }
        auto* name = new CText;
        name->SetText(number == 2 ? L"*CS" : L"*AS");
        name->SetPoint(CDoublePoint(10, 50));
        name->m_dHeight = 8;
        list.AddTail(name);
        if (number != 3) {
            auto* lz = new CText;
            lz->SetText(L"*LZ");
            lz->SetPoint(CDoublePoint(10, 40));
            lz->m_dHeight = 8;
            list.AddTail(lz);
        }
        if (number == 2) {
            // A reference mark: the cells keep the symbol's *LZ.
            auto* mark = new CText;
            mark->SetText(L"%%x10p20h30m0");
            mark->SetPoint(CDoublePoint(10, 0));
            mark->m_dHeight = 8;
            list.AddTail(mark);
        }
        CDLL_Rawfile writer(&list);
        SymHeader info{};
        info.symbolNumber = number;
        const double values[6] = {10, 20, -50, 0, 70, 60};
        std::copy(values, values + 6, info.symbolValues);
        ASSERT_EQ(writer.SymDataWrite(path, nullptr, number, 0, nullptr, nullptr, &info, 0), 1);
        DeleteAll(list);
    }
}

// Page 1 of the wiring fixture with coil K1 and contact PB1 in box "BOX1"
// and coil K2 in box "BOX2"; lone: only a device "LONE" in box "BOX9" that
// no wire reaches.
// With secondPage, a page 2 that holds only a coil "OLD9".
CString MakeOuterDrawing(const KvScratchFolder& folder, bool lone = false, const char* drawing = "outer.pdn",
                         const char* library = "LIB.STL", bool secondPage = false)
{
    using namespace linetag_fixture;
    WriteOuterLibrary(folder.File(library));
    const CString path = KvMakeTestDrawing(folder, drawing);
    ZbnHeaderED header;
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    CObList page;
    CDLL_Rawfile reader(&page);
    UINT none = 0;
    EXPECT_EQ(reader.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1);
    DeleteAll(page);
    FillPageOne(page);
    for (POSITION pos = page.GetHeadPosition(); pos != nullptr;) {
        auto* e = static_cast<CEntity*>(page.GetNext(pos));
        if (e->m_nType != ENTITY_SYMBOL)
            continue;
        auto* s = static_cast<CSymbol*>(e);
        CString name;
        const wchar_t* box = nullptr;
        if ((s->HaveAttribute(L"*CS", name) && name == L"K1") || (s->HaveAttribute(L"*AS", name) && name == L"PB1"))
            box = L"BOX1";
        else if (s->HaveAttribute(L"*CS", name) && name == L"K2")
            box = L"BOX2";
        if (box == nullptr || lone)
            continue;
        s->m_AttList.AddTail(new CSymAttText(L"*EO", L""));
        s->m_AttList.AddTail(new CSymAttText(L"*EO", L""));
        s->m_AttList.AddTail(new CSymAttText(L"*KP", box));
        s->m_AttList.AddTail(new CSymAttText(L"*LZ", L"LZ-" + name));
        // A mark count of its own does not make the library symbol marked.
        if (name == L"PB1")
            s->m_nRefMarkCount = 2;
    }
    if (lone)
        Symbol(page, 3, 5000, 5000, {{L"*AS", L"LONE"}, {L"*KP", L"BOX9"}});
    WritePage(file, header, 1, page, Record(L""));
    if (secondPage) {
        Symbol(page, 2, 2500, 2570, {{L"*CS", L"OLD9"}});
        WritePage(file, header, 2, page, Record(L""));
    }
    file.Close();
    return path;
}

std::set<CString> PageTexts(const CString& path, int number, CPageInfo& info)
{
    std::set<CString> texts;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return texts;
    CObList list;
    CDLL_Rawfile reader(&list);
    ZbnHeaderED header{};
    UINT count = 0;
    if (reader.OpenedZbnDataRead(file, &header, static_cast<short>(number), count, &info, 0))
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
            auto* e = static_cast<CEntity*>(list.GetNext(pos));
            if (e->m_nType == ENTITY_TEXT)
                texts.insert(CString(static_cast<CText*>(e)->m_Text));
        }
    linetag_fixture::DeleteAll(list);
    file.Close();
    return texts;
}

class AppRoadExternalDeviceList : public KvRoadProgramTest {
protected:
    CScriptedUser user;
    KvScratchFolder dir;
    CString path;

    CMainFrame* Open(bool lone = false, const char* drawing = "outer.pdn", const char* library = "LIB.STL",
                     bool secondPage = false)
    {
        path = MakeOuterDrawing(dir, lone, drawing, library, secondPage);
        TheAppSettingValues().pathSymbol = dir.File("").Left(dir.File("").GetLength() - 1);
        if (!StartProgram(path))
            return nullptr;
        TheAppSettingValues().pathSymbol = dir.File("").Left(dir.File("").GetLength() - 1);
        return Frame();
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadExternalDeviceList);

TEST_P(AppRoadExternalDeviceList, ListsEachDeviceOnItsOwnPagesWithItsWireNumbers)
{
    CMainFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(ActiveView(), nullptr);
    CLentraxDoc* doc = ActiveView()->GetDocument();
    ASSERT_EQ(doc->m_ZbnHeader.pageCount, 1);

    // No answers Yes: nothing is written and the dialog stays.
    user.QueueMessageBoxAnswer(IDNO);
    user.QueueMessageBoxAnswer(IDYES);
    user.OnDialog(CImportOuterpartsListDialog::IDD, [&](CDialogDriver& d) {
        EXPECT_EQ(d.Items(CImportOuterpartsListDialog::IDC_METHOD).size(), 3u);
        EXPECT_EQ(d.Items(CImportOuterpartsListDialog::IDC_PAPER).size(), 2u);
        d.Select(CImportOuterpartsListDialog::IDC_PAPER, 1);
        EXPECT_EQ(d.Text(CImportOuterpartsListDialog::IDC_COLS), L"7");
        d.Select(CImportOuterpartsListDialog::IDC_METHOD, 2);
        d.SetText(CImportOuterpartsListDialog::IDC_PAGE_NAME, L"Boxes");
        d.Click(IDOK);
        EXPECT_EQ(doc->m_ZbnHeader.pageCount, 1);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_ROAD_EXTERNAL_LIST));
    CScriptedUser::Pump();
    ASSERT_EQ(doc->m_ZbnHeader.pageCount, 3);
    EXPECT_EQ(program->GetProfileInt(L"OUT_PARTS", L"METHOD", 0), 2u);
    EXPECT_EQ(program->GetProfileInt(L"OUT_PARTS", L"PAPER_TYPE", 0), 1u);

    CString device;
    device.LoadString(25167);
    CPageInfo info;
    const std::set<CString> first = PageTexts(doc->GetPathName(), 2, info);
    EXPECT_EQ(info.m_strPageName, L"Boxes");
    EXPECT_EQ(info.pageKind, 7);
    EXPECT_EQ(info.paperKind, 3);
    for (const wchar_t* t : {L"[BOX1]", L"P-1", L"101", L"N"})
        EXPECT_TRUE(first.count(t)) << CStringA(t).GetString();
    // Without a reference mark the other attributes are emptied, so their
    // texts are left out of the cell.
    EXPECT_FALSE(first.count(L"PB1"));
    // The coil's library symbol carries a reference mark, so its *LZ stays;
    // the contact's does not.
    EXPECT_TRUE(first.count(L"LZ-K1"));
    EXPECT_FALSE(first.count(L"LZ-PB1"));
    EXPECT_TRUE(first.count(device + L"BOX1"));
    EXPECT_FALSE(first.count(L"[BOX2]"));
    const std::set<CString> second = PageTexts(doc->GetPathName(), 3, info);
    EXPECT_TRUE(second.count(L"[BOX2]"));
    EXPECT_TRUE(second.count(L"102"));
    EXPECT_TRUE(second.count(device + L"BOX2"));

    // The first list page as the user sees it.
    CLentraxView* view = ActiveView();
    view->SetViewPageNo(2);
    ASSERT_TRUE(view->SwitchToCurrentPage());
    view->Invalidate();
    CScriptedUser::Pump();
    KvRoadScreenshot(view, GetParam() == 1 ? "road-external-list-ja.ppm" : "road-external-list-en.ppm");
}

// An expanded drawing (ZMX) takes its cells' symbols from the library of
// its family (SMW): the wire numbers at the symbol's terminals show.
TEST_P(AppRoadExternalDeviceList, AnExpandedDrawingTakesTheSymbolsOfItsOwnLibrary)
{
    CMainFrame* frame = Open(false, "outer.ZMX", "LIB.SMW");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(ActiveView(), nullptr);
    CLentraxDoc* doc = ActiveView()->GetDocument();
    user.QueueMessageBoxAnswer(IDYES);
    user.OnDialog(CImportOuterpartsListDialog::IDD, [&](CDialogDriver& d) {
        d.Select(CImportOuterpartsListDialog::IDC_METHOD, 2);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_ROAD_EXTERNAL_LIST));
    CScriptedUser::Pump();
    ASSERT_EQ(doc->m_ZbnHeader.pageCount, 3);
    CPageInfo info;
    const std::set<CString> first = PageTexts(doc->GetPathName(), 2, info);
    for (const wchar_t* t : {L"[BOX1]", L"101"})
        EXPECT_TRUE(first.count(t)) << CStringA(t).GetString();
}

TEST_P(AppRoadExternalDeviceList, ADrawingWithoutExternalDevicesSaysSoAndStaysAsItWas)
{
    CMainFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    CLentraxDoc* doc = ActiveView()->GetDocument();
    // Over the present page the only page holding the devices is not read.
    user.QueueMessageBoxAnswer(IDYES);
    user.QueueMessageBoxAnswer(IDOK);
    user.OnDialog(CImportOuterpartsListDialog::IDD, [&](CDialogDriver& d) {
        d.Select(CImportOuterpartsListDialog::IDC_METHOD, 0);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_ROAD_EXTERNAL_LIST));
    CScriptedUser::Pump();
    EXPECT_EQ(doc->m_ZbnHeader.pageCount, 1);
    ASSERT_FALSE(user.MessageBoxes().empty());
    CString none;
    none.LoadString(25097);
    EXPECT_EQ(user.MessageBoxes().back().text, none);
}

TEST_P(AppRoadExternalDeviceList, DevicesNoWireReachesGiveTheMessageAndNoEmptyPage)
{
    CMainFrame* frame = Open(true);
    ASSERT_NE(frame, nullptr);
    CLentraxDoc* doc = ActiveView()->GetDocument();
    user.QueueMessageBoxAnswer(IDYES);
    user.QueueMessageBoxAnswer(IDOK);
    user.OnDialog(CImportOuterpartsListDialog::IDD, [&](CDialogDriver& d) {
        d.Select(CImportOuterpartsListDialog::IDC_METHOD, 1);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_ROAD_EXTERNAL_LIST));
    CScriptedUser::Pump();
    EXPECT_EQ(doc->m_ZbnHeader.pageCount, 1);
    ASSERT_FALSE(user.MessageBoxes().empty());
    CString none;
    none.LoadString(25097);
    EXPECT_EQ(user.MessageBoxes().back().text, none);
}

// Over the present page: the list takes its place in the cross references
// too, so the coil that page held is no longer known to the drawing.
TEST_P(AppRoadExternalDeviceList, AListOverThePresentPageTakesThatPagesReferences)
{
    CMainFrame* frame = Open(false, "outer.pdn", "LIB.STL", true);
    ASSERT_NE(frame, nullptr);
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    CLentraxDoc* doc = view->GetDocument();
    ASSERT_EQ(doc->m_ZbnHeader.pageCount, 2);
    auto pageNames = [doc](int page) {
        std::set<CString> names;
        for (POSITION pos = doc->m_RefManagers.GetHeadPosition(); pos != nullptr;) {
            auto* record = static_cast<CRefManager*>(doc->m_RefManagers.GetNext(pos));
            if (record->m_nPage != page)
                continue;
            for (POSITION r = record->m_RefList.GetHeadPosition(); r != nullptr;)
                names.insert(CString(static_cast<CReference*>(record->m_RefList.GetNext(r))->Name));
        }
        return names;
    };
    ASSERT_EQ(pageNames(2), std::set<CString>{L"OLD9"});
    view->SetViewPageNo(2);
    ASSERT_TRUE(view->SwitchToCurrentPage());
    user.QueueMessageBoxAnswer(IDYES);
    user.OnDialog(CImportOuterpartsListDialog::IDD, [&](CDialogDriver& d) {
        d.Select(CImportOuterpartsListDialog::IDC_METHOD, 0);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_ROAD_EXTERNAL_LIST));
    CScriptedUser::Pump();
    ASSERT_EQ(doc->m_ZbnHeader.pageCount, 3);
    CPageInfo info;
    EXPECT_TRUE(PageTexts(doc->GetPathName(), 2, info).count(L"[BOX1]"));
    EXPECT_TRUE(PageTexts(doc->GetPathName(), 3, info).count(L"[BOX2]"));
    EXPECT_EQ(pageNames(2).count(L"OLD9"), 0u);
    CObject* index = nullptr;
    EXPECT_FALSE(doc->m_pRefNameMap != nullptr && doc->m_pRefNameMap->Lookup(L"OLD9", index));
    EXPECT_EQ(pageNames(1).count(L"K1"), 1u);
    EXPECT_EQ(view->GetViewPageNo(), 2);
}
