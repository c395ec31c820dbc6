// Cross references end to end: a coil on page 1 and its contact on page 3
// give the coil's table its contact row and the contact its reference
// text; Batch Alteration for Coil Name renames the coil and the contact
// with it, and the references follow; the coil's reference pop-up (a
// middle click) jumps to the contact's page; closing writes the REF side
// file and the next open reads the renamed references back from it.

#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "circuit/ReferenceWindows.h"
#include "common/SystemHelpers.h"
#include "app/tests/RoadCoilRows.h"
#include "document/Contactor.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/MapIndex.h"
#include "document/MemPageInfo.h"
#include "document/RefTable.h"
#include "document/Reference.h"
#include "exchange/ChangeCoilNameDialog.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/core/files/File.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"
#include "render/ContactComments.h"
#include "settings/ProgramSettings.h"
#include "view/LentraxView.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace road_end_to_end_references {

constexpr UINT kBatchCoilNameCommand = 33395;

// A coil or contact with a drawing of its own, so that a click finds it
// without a library.
CSymbol* Device(const wchar_t* code, const wchar_t* name, CDoublePoint at)
{
    CSymbol* symbol = KvRoadSymbol(at, {{code, name}});
    symbol->m_bOwn = 1;
    symbol->m_pOwnList = new CEntityList(10);
    symbol->m_pOwnList->AddTail(new CMovePen(CDoublePoint(-50, 0)));
    symbol->m_pOwnList->AddTail(new CLine(CDoublePoint(50, 0)));
    return symbol;
}

std::vector<int> PagesOfKey(const CLentraxDoc& doc, const wchar_t* key)
{
    std::vector<int> pages;
    CObject* value = nullptr;
    if (doc.m_pRefNameMap == nullptr || !doc.m_pRefNameMap->Lookup(key, value) || value == nullptr)
        return pages;
    const CObList& refs = static_cast<CMapIndex*>(value)->m_RefList;
    for (POSITION pos = refs.GetHeadPosition(); pos;)
        pages.push_back(static_cast<CReference*>(refs.GetNext(pos))->Page);
    return pages;
}

class AppRoadEndToEndReferences : public KvRoadProgramTest {
protected:
    KvRecordingFrameLink link;
    KvScratchFolder dir;
    CProgramSettings::Search savedSearch = TheProgramSettings().search;
    CProgramSettings::Reference savedReference = TheProgramSettings().reference;

    void TearDown() override
    {
        StopProgram();
        TheProgramSettings().search = savedSearch;
        TheProgramSettings().reference = savedReference;
        KvRoadProgramTest::TearDown();
    }
};

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadEndToEndReferences);

TEST_P(AppRoadEndToEndReferences, ReferencesFollowARenameJumpAndComeBackFromTheSideFile)
{
    const CString path = KvMakeThreePageRoadDrawing(dir, "refs.pdn");
    KvRoadAddToPage(path, 1, {Device(L"*CS", L"K1", CDoublePoint(500, 500))});
    KvRoadAddToPage(path, 3, {Device(L"*AS", L"K1", CDoublePoint(800, 600))});
    link.reallyOpen = true;
    ASSERT_TRUE(StartProgram(path));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    CLentraxDoc* doc = view->GetDocument();
    ASSERT_EQ(view->m_nPage, 1);
    CScriptedUser user;

    // The coil's table lists its contact on page 3; the contact's reference
    // text names the coil's place.
    EXPECT_EQ(PagesOfKey(*doc, L"K1"), (std::vector<int>{1, 3}));
    EXPECT_EQ(KvRoadCoilRows(doc->GetPageData(1)), std::vector<std::wstring>{L"K1: 3a"});
    CContactTextSource* contacts = KvContactSourceFor(doc);
    ASSERT_NE(contacts, nullptr);
    CString comment, address, location;
    EXPECT_TRUE(contacts->FindCoilForContact(L"K1", L"K1", comment, address, location));
    EXPECT_FALSE(location.IsEmpty());

    // Batch Alteration for Coil Name: K1 becomes K5, coil and contact.
    const CString log = dir.File("rename.log");
    int renamed = -1;
    user.OnDialog(IDD_CHANGE_COIL_NAME, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CChangeCoilNameDialog*>(d.Dialog());
        dialog->m_strLogPath = log;
        dialog->UpdateData(FALSE);
        d.SetText(CChangeCoilNameDialog::IDC_SEARCH_TEXT, L"k");
        d.Click(CChangeCoilNameDialog::IDC_SEARCH);
        int row = -1;
        for (int r = 0; r < dialog->m_List.GetItemCount(); ++r)
            if (dialog->m_List.GetItemText(r, CChangeCoilNameDialog::kColPresent) == L"K1")
                row = r;
        if (row < 0)
            return d.Click(IDCANCEL), void();
        dialog->m_List.SetItemText(row, CChangeCoilNameDialog::kColNew, L"K5");
        dialog->SendMessage(WM_COMMAND, CChangeCoilNameDialog::kEndEdit, 0);
        user.QueueMessageBoxAnswer(IDYES);
        user.AnswerDialog(IDD_CCC_RESULT, IDOK);
        d.Click(CChangeCoilNameDialog::IDC_EXECUTE);
        renamed = dialog->m_nLastCount;
        d.Click(IDCANCEL);
    });
    Frame()->SendMessage(WM_COMMAND, kBatchCoilNameCommand, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(renamed, 2);
    EXPECT_TRUE(PagesOfKey(*doc, L"K1").empty());
    EXPECT_EQ(PagesOfKey(*doc, L"K5"), (std::vector<int>{1, 3}));
    ASSERT_NE(doc->GetPageData(1), nullptr);
    EXPECT_EQ(KvRoadCoilRows(doc->GetPageData(1)), std::vector<std::wstring>{L"K5: 3a"});
    location.Empty();
    EXPECT_TRUE(contacts->FindCoilForContact(L"K5", L"K5", comment, address, location));
    EXPECT_FALSE(location.IsEmpty());

    // The coil's reference pop-up lists both places; a double click on the
    // contact's line shows page 3.
    TheProgramSettings().search.deviceReference = 0;
    view = ActiveView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->m_nPage, 1);
    CScriptedMouse mouse(view);
    mouse.Click(view->ScrolledToClient(view->WorldToDevice(CDoublePoint(500, 500))), MK_MBUTTON);
    CScriptedUser::Pump();
    CWnd* list = nullptr;
    CWnd* search = nullptr;
    Frame()->GetReferencePopups(list, search);
    auto* popup = dynamic_cast<CRefListDialog*>(list);
    ASSERT_NE(popup, nullptr);
    CString caption;
    popup->GetWindowText(caption);
    EXPECT_EQ(caption, L"K5");
    ASSERT_EQ(popup->m_List.GetCount(), 2);
    popup->m_List.SetCurSel(1);
    popup->SendMessage(WM_COMMAND, MAKEWPARAM(CRefListDialog::IDC_LIST, LBN_DBLCLK),
                       reinterpret_cast<LPARAM>(popup->m_List.GetSafeHwnd()));
    CScriptedUser::Pump();
    auto* shown = dynamic_cast<CLentraxView*>(program->GetActiveView());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->m_nPage, 3);
    EXPECT_TRUE(shown->m_bLocationMark);
    EXPECT_TRUE(shown->IsPointInClient(CDoublePoint(800, 600)));

    // Closing writes the REF file. A contact K9 then goes onto page 3
    // behind the program's back, the drawing dated before the REF file:
    // an open that reads the REF file has the renamed references and no
    // K9, one that builds them from the pages has K9.
    StopProgram();
    const CString ref = ReplaceExtWithRef(path);
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(ref, status));
    EXPECT_GT(status.m_size, 2u);
    KvRoadAddToPage(path, 3, {Device(L"*AS", L"K9", CDoublePoint(800, 900))});
    const std::filesystem::path refNative = std::filesystem::path(std::string(CStringA(ref).GetString()));
    std::filesystem::last_write_time(dir.Native("refs.pdn"),
                                     std::filesystem::last_write_time(refNative) - std::chrono::seconds(10));
    auto reopen = [&](int refFile, int precreate = 1) -> CLentraxDoc* {
        StopProgram();
        if (!StartProgram())
            return nullptr;
        TheProgramSettings().reference.precreate = precreate;
        TheProgramSettings().reference.file = refFile;
        program->OpenDocumentFile(path);
        CScriptedUser::Pump();
        return ActiveView() != nullptr ? ActiveView()->GetDocument() : nullptr;
    };
    CLentraxDoc* again = reopen(1);
    ASSERT_NE(again, nullptr);
    // The open took the file once its 2-byte sum was cut off it; the close
    // writes it whole again.
    CFileStatus opened;
    ASSERT_TRUE(CFile::GetStatus(ref, opened));
    EXPECT_EQ(opened.m_size + 2, status.m_size);
    EXPECT_EQ(PagesOfKey(*again, L"K5"), (std::vector<int>{1, 3}));
    EXPECT_TRUE(PagesOfKey(*again, L"K1").empty());
    EXPECT_TRUE(PagesOfKey(*again, L"K9").empty());

    // Told not to use the file, the open builds the references afresh.
    again = reopen(0);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(CFile::GetStatus(ref, opened)) << "a valid file not to be used is deleted";
    EXPECT_EQ(PagesOfKey(*again, L"K9"), std::vector<int>{3});
    EXPECT_EQ(PagesOfKey(*again, L"K5"), (std::vector<int>{1, 3}));

    // Told not to build references at open, the open reads only the page
    // records: every page has its row, no page its references.
    again = reopen(1, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->m_RefManagers.IsEmpty());
    EXPECT_TRUE(PagesOfKey(*again, L"K5").empty());
    ASSERT_EQ(again->m_PageTable.GetCount(), 3);
    for (POSITION pos = again->m_PageTable.GetHeadPosition(); pos != nullptr;)
        EXPECT_EQ(static_cast<CMemPageInfo*>(again->m_PageTable.GetNext(pos))->m_bValid, 1);
}

}  // namespace road_end_to_end_references
