// The road of option areas into the cross references: a contact inside an
// area that the Option Area State Setting turns OFF drops out of its coil's
// contact list, while an OFF area keeps a "*ds" device in the references.
#include "app/MainFrame.h"
#include "app/tests/RoadCoilRows.h"
#include "app/tests/RoadSupport.h"
#include "circuit/CrossReferenceModel.h"
#include "circuit/OptionSetDialog.h"
#include "document/LentraxDoc.h"
#include "document/RefManager.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/files/Path.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"
#include "view/LentraxView.h"

#include <filesystem>
#include <map>
#include <string>

namespace road_reference_option_area {

constexpr UINT ID_ROAD_OPTION_STATE_SETTING = 33631;

struct EntryFlags {
    int inOptionArea = -1;
    int hidden = -1;
    bool operator==(const EntryFlags&) const = default;
};

// The flags of each entry of a page's record, by name.
std::map<std::wstring, EntryFlags> FlagsOfPage(CLentraxDoc& doc, int page)
{
    std::map<std::wstring, EntryFlags> out;
    const CRefManager* record = CCrossReferenceModel(doc).GetRefManager(page);
    if (record == nullptr)
        return out;
    for (POSITION pos = record->m_RefList.GetHeadPosition(); pos;) {
        const auto* r = static_cast<const CReference*>(record->m_RefList.GetNext(pos));
        out[static_cast<const wchar_t*>(CString(r->Name))] = EntryFlags{r->InOptionArea, r->Hidden};
    }
    return out;
}

// A library whose symbol 1 is a short diagonal: an area holds a symbol when
// it holds that figure where the symbol stands.
constexpr const wchar_t* kOptionLibrary = L"OPTLIB";

void MakeOptionLibrary()
{
    const CString folder = KvProgramFolderPath(L"Symbol");
    std::filesystem::create_directories(KvNativePath(folder));
    CDLL_Rawfile maker;
    maker.m_nDrawingType = 7;
    const CString library = folder + L"/" + kOptionLibrary + L".STL";
    ASSERT_EQ(maker.CreateSybmolFile(library), 1);
    CObList definition;
    definition.AddTail(new CMovePen(CDoublePoint(0, 0)));
    definition.AddTail(new CLine(CDoublePoint(50, 50)));
    CDLL_Rawfile writer(&definition);
    SymbolHeader header{};
    SymHeader info{};
    info.recordCount = 2;
    EXPECT_EQ(writer.SymDataWrite(library, &header, 1, 2, nullptr, nullptr, &info, 0), 1);
    while (!definition.IsEmpty())
        delete static_cast<CEntity*>(definition.RemoveHead());
}

class AppRoadReferenceOptionArea : public KvRoadProgramTest {
protected:
    KvRecordingFrameLink link;
    CScriptedUser user;
    KvScratchFolder dir;
    CString path;

    CLentraxDoc* Start()
    {
        MakeOptionLibrary();
        path = KvMakeThreePageRoadDrawing(dir, "optionrefs.pdn");
        KvRoadAddToPage(path, 1,
                        {KvRoadSymbol(CDoublePoint(500, 1500), {{L"*CS", L"K1"}}),
                         KvRoadSymbol(CDoublePoint(500, 1000), {{L"*AS", L"K1"}})},
                        [](CPageInfo& info) { info.m_strSymbolLibrary = kOptionLibrary; });
        auto* area = new COption;
        area->m_rcArea = CDoubleRect(150, 1900, 1900, 1000);
        area->m_strName = L"OP1";
        area->m_bOn = 1;
        KvRoadAddToPage(path, 3,
                        {area, KvRoadSymbol(CDoublePoint(500, 1400), {{L"*BS", L"K1"}}),
                         KvRoadSymbol(CDoublePoint(1200, 1400), {{L"*ds", L"D7"}})},
                        [](CPageInfo& info) {
                            info.m_bOptionData = 1;
                            info.m_strSymbolLibrary = kOptionLibrary;
                        });
        link.reallyOpen = true;
        if (!StartProgram(path) || ActiveView() == nullptr)
            return nullptr;
        return ActiveView()->GetDocument();
    }
};

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadReferenceOptionArea);

TEST_P(AppRoadReferenceOptionArea, AContactInAnAreaTurnedOffLeavesItsCoilsList)
{
    CLentraxDoc* doc = Start();
    ASSERT_NE(doc, nullptr);
    CDataContainer* first = doc->GetPageData(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(KvRoadCoilRows(first), std::vector<std::wstring>{L"K1: 1a 3b"});
    EXPECT_EQ(FlagsOfPage(*doc, 3), (std::map<std::wstring, EntryFlags>{{L"K1", {0, 0}}, {L"D7", {0, 0}}}));

    // Setting > Option Area State Setting: OP1 OFF.
    user.OnDialog(COptionSetDialog::IDD, [&](CDialogDriver& d) {
        auto* dialog = dynamic_cast<COptionSetDialog*>(d.Dialog());
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->m_List.GetItemCount(), 1);
        dialog->m_List.SetItemText(0, 0, L"0");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_ROAD_OPTION_STATE_SETTING));
    CScriptedUser::Pump();

    // Both lie in the area now; only the contact is hidden, and the coil
    // lists page 1 alone.
    EXPECT_EQ(FlagsOfPage(*doc, 3), (std::map<std::wstring, EntryFlags>{{L"K1", {1, 1}}, {L"D7", {1, 0}}}));
    EXPECT_EQ(KvRoadCoilRows(doc->GetPageData(1)), std::vector<std::wstring>{L"K1: 1a"});
}

}  // namespace road_reference_option_area
