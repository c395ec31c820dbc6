// The road of comment-table development and of the dot and mark size: the
// Edit Comment window's development request (message 0x82BE to the frame)
// develops the drawing's CTB into the open page and the pages on file: the
// device code finds its address, comment symbols are placed, and the
// references take the comments. Edit > Circuit Batch Alteration > Batch
// Alteration for Dot/Mark Size changes the present page or all pages.
#include "app/FrameMessages.h"
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "circuit/CommentDevelopDialogs.h"
#include "circuit/CommentTable.h"
#include "circuit/EditCommentDlg.h"
#include "document/LentraxDoc.h"
#include "document/RefManager.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/core/files/File.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/MarkSizeIkkatuDialog.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr UINT kRoadEditCommentCommand = 33294;

void AddDevice(const CString& path, short page, const wchar_t* name, CDoublePoint at)
{
    KvRoadAddToPage(path, page, {KvRoadSymbol(at, {{L"*cs", name}})}, [](CPageInfo& info) {
        info.columnCount = 10;
        info.columnPitch = 150;
        info.gridOriginX = 100;
    });
}

void AddDot(const CString& path, short page)
{
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    CEntityList list;
    CDLL_Rawfile raw(&list);
    ZbnHeaderED header;
    UINT count = 0;
    CPageInfo info;
    ASSERT_EQ(raw.OpenedZbnDataRead(file, &header, page, count, &info), 1);
    auto* dot = new CCircle;
    dot->m_ptCenter = CDoublePoint(300, 300);
    dot->m_bPaint = 1;
    dot->m_dRadius = dot->m_dRadius2 = 2.0;
    list.AddTail(dot);
    EXPECT_EQ(raw.OpenedZbnDataWrite(file, &header, page, &info, 0), 1);
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

// The radius of the page's first filled circle on file, 0 without one.
double DotRadiusOnFile(const CString& path, short page)
{
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    CEntityList list;
    CDLL_Rawfile raw(&list);
    ZbnHeaderED header;
    UINT read = 0;
    CPageInfo info;
    EXPECT_EQ(raw.OpenedZbnDataRead(file, &header, page, read, &info), 1);
    double radius = 0.0;
    while (!list.IsEmpty()) {
        CEntity* e = list.RemoveHead();
        if (auto* c = dynamic_cast<CCircle*>(e); c != nullptr && c->m_bPaint && radius == 0.0)
            radius = c->m_dRadius;
        delete e;
    }
    return radius;
}

// The symbols of a page as the file holds it: number and attribute texts,
// sorted.
std::vector<std::pair<int, std::wstring>> SymbolsOnFile(const CString& path, short page)
{
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    CEntityList list;
    CDLL_Rawfile raw(&list);
    ZbnHeaderED header;
    UINT read = 0;
    CPageInfo info;
    EXPECT_EQ(raw.OpenedZbnDataRead(file, &header, page, read, &info), 1);
    std::vector<std::pair<int, std::wstring>> out;
    while (!list.IsEmpty()) {
        CEntity* e = list.RemoveHead();
        if (auto* s = dynamic_cast<CSymbol*>(e)) {
            CString texts;
            for (POSITION pos = s->m_AttList.GetHeadPosition(); pos;) {
                auto* t = static_cast<CSymAttText*>(s->m_AttList.GetNext(pos));
                texts += CString(t->m_Code) + L"=" + CString(t->m_Value) + L";";
            }
            out.emplace_back(s->m_nSymNo, static_cast<const wchar_t*>(texts));
        }
        delete e;
    }
    std::sort(out.begin(), out.end());
    return out;
}

class AppRoadCommentDevelopment : public KvRoadProgramTest {
protected:
    KvRecordingFrameLink link;
    CScriptedUser user;
    KvScratchFolder dir;
    CString path;

    CLentraxDoc* Start()
    {
        path = KvMakeThreePageRoadDrawing(dir, "develop.pdn");
        AddDevice(path, 1, L"K1", CDoublePoint(500, 500));
        AddDevice(path, 3, L"K1", CDoublePoint(400, 700));
        AddDevice(path, 3, L"K2", CDoublePoint(400, 900));
        AddDot(path, 1);
        AddDot(path, 3);
        link.reallyOpen = true;
        if (!StartProgram(path))
            return nullptr;
        auto* view = program->GetActiveView();
        return view != nullptr ? dynamic_cast<CLentraxDoc*>(view->GetDocument()) : nullptr;
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadCommentDevelopment);

// Comment table, main and sub comment, the device code as key.
TEST_P(AppRoadCommentDevelopment, TheDevelopmentRequestDevelopsTheCommentTable)
{
    CLentraxDoc* doc = Start();
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->GetPageData(1), nullptr);
    ASSERT_EQ(doc->GetPageData(3), nullptr);
    ASSERT_TRUE(WriteCommentTableFile(CommentTableSidePath(path, CommentTableKind::GeneralRelay),
                                      CommentTableKind::GeneralRelay,
                                      {{L"X10", L"K1", L"", L"Pump run", L"Line 2"}}, false));

    Frame()->SendMessage(FM_EXPANDCOMMENTS, 0 + 65536 * 1, 2);
    CScriptedUser::Pump();

    const auto page3 = SymbolsOnFile(path, 3);
    using Symbols = std::vector<std::pair<int, std::wstring>>;
    EXPECT_EQ(page3, (Symbols{{1, L"*cs=K1;*fw=X10;"}, {1, L"*cs=K2;"}, {12, L"*GC=Pump run;*GS=Line 2;"}}));
    // The open page is developed where it is and saved.
    const auto page1 = SymbolsOnFile(path, 1);
    ASSERT_EQ(page1.size(), 2u);
    EXPECT_EQ(page1[1].first, 12);

    // The references of both pages carry the comment.
    int commented = 0;
    for (POSITION pos = doc->m_RefManagers.GetHeadPosition(); pos;) {
        auto* record = static_cast<CRefManager*>(doc->m_RefManagers.GetNext(pos));
        for (POSITION e = record->m_RefList.GetHeadPosition(); e;) {
            auto* entry = static_cast<CReference*>(record->m_RefList.GetNext(e));
            if (CString(entry->DisplayName) == L"K1" && CString(entry->MainComment) == L"Pump run")
                ++commented;
        }
    }
    EXPECT_EQ(commented, 2);

    // Developing again updates the comment symbols instead of adding more.
    Frame()->SendMessage(FM_EXPANDCOMMENTS, 0 + 65536 * 1, 2);
    CScriptedUser::Pump();
    EXPECT_EQ(SymbolsOnFile(path, 3), page3);
}

// The address as key, on a page whose device names take a prefix: a
// contact finds its coil's address through the coil's record (the page's
// prefix before the name) and takes the device code the table gives it.
TEST_P(AppRoadCommentDevelopment, AContactOnAPrefixedPageFindsItsCoilsAddress)
{
    path = KvMakeThreePageRoadDrawing(dir, "prefixed.pdn");
    KvRoadAddToPage(path, 2,
                    {KvRoadSymbol(CDoublePoint(500, 500), {{L"*cs", L"K1"}, {L"*fw", L"X10"}}),
                     KvRoadSymbol(CDoublePoint(500, 900), {{L"*as", L"K1"}})},
                    [](CPageInfo& info) { info.m_strDevicePrefix = L"=A"; });
    link.reallyOpen = true;
    ASSERT_TRUE(StartProgram(path));
    ASSERT_TRUE(WriteCommentTableFile(CommentTableSidePath(path, CommentTableKind::GeneralRelay),
                                      CommentTableKind::GeneralRelay, {{L"X10", L"K5", L"", L"Pump run", L""}},
                                      false));

    // Comment table, no comment symbols, the address as key.
    Frame()->SendMessage(FM_EXPANDCOMMENTS, 0 + 65536 * 2, 1);
    CScriptedUser::Pump();

    using Symbols = std::vector<std::pair<int, std::wstring>>;
    EXPECT_EQ(SymbolsOnFile(path, 2), (Symbols{{1, L"*as=K5;"}, {1, L"*cs=K5;*fw=X10;"}}));
}

// The present page alone, then every page; Cancel changes nothing.
TEST_P(AppRoadCommentDevelopment, DotAndMarkSizeChangesThePresentPageOrAll)
{
    ASSERT_NE(Start(), nullptr);
    auto answer = [&](const wchar_t* size, UINT scope, UINT button) {
        user.OnDialog(CMarkSizeIkkatuDialog::IDD, [=](CDialogDriver& d) {
            d.SetText(1458, size);
            d.Click(scope);
            d.Click(button);
        });
        ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 33423));
        CScriptedUser::Pump();
    };
    answer(L"12", 1682, IDCANCEL);
    EXPECT_DOUBLE_EQ(DotRadiusOnFile(path, 1), 2.0);
    EXPECT_DOUBLE_EQ(DotRadiusOnFile(path, 3), 2.0);
    answer(L"6", 1681, IDOK);
    EXPECT_DOUBLE_EQ(DotRadiusOnFile(path, 1), 3.0);
    EXPECT_DOUBLE_EQ(DotRadiusOnFile(path, 3), 2.0);
    answer(L"8", 1682, IDOK);
    EXPECT_DOUBLE_EQ(DotRadiusOnFile(path, 1), 4.0);
    EXPECT_DOUBLE_EQ(DotRadiusOnFile(path, 3), 4.0);
}

// From the Edit Comment window to the drawing, with nothing standing in
// between: a main comment typed for K1 in the General Relay table, To
// Drawing > Main Comment... and OK on Develop Comments place the main
// comment symbol beside every K1 on file; K2, without a comment, gets none.
TEST_P(AppRoadCommentDevelopment, TheEditCommentWindowDevelopsATypedCommentIntoThePages)
{
    ASSERT_NE(Start(), nullptr);
    bool warningShown = false;
    int rows = 0;
    user.OnDialog(CEditCommentDlg::IDD, [&](CDialogDriver& d) {
        auto* window = static_cast<CEditCommentDlg*>(d.Dialog());
        CEditCommentCoilDlg* general = window->Page(CommentTableKind::GeneralRelay);
        ASSERT_NE(general, nullptr);
        rows = general->DataRowCount();
        for (int row = 1; row <= rows; ++row)
            if (general->m_grid.GetItemText(row, 1) == L"K1")
                general->m_grid.SetItemText(row, 4, L"Pump run");
        user.OnDialog(CExpCommentWarnDialog::IDD, [&](CDialogDriver& w) {
            // The question shows the warning sign beside its texts.
            warningShown = CDialogDriver::ShownPicture(w.Control(1809)).cx > 0;
            w.Click(IDOK);
        });
        window->SendMessage(WM_COMMAND, CEditCommentDlg::ID_DEVELOP_MAIN);
        window->SendMessage(WM_COMMAND, CEditCommentDlg::ID_CLOSE);
    });
    Frame()->SendMessage(WM_COMMAND, kRoadEditCommentCommand, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(warningShown);
    EXPECT_EQ(rows, 3);
    using Symbols = std::vector<std::pair<int, std::wstring>>;
    EXPECT_EQ(SymbolsOnFile(path, 3), (Symbols{{1, L"*cs=K1;"}, {1, L"*cs=K2;"}, {11, L"*GC=Pump run;"}}));
    const auto page1 = SymbolsOnFile(path, 1);
    ASSERT_EQ(page1.size(), 2u);
    EXPECT_EQ(page1[1], (std::pair<int, std::wstring>{11, L"*GC=Pump run;"}));
}
