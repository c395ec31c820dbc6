// External Device Name Change through the started program: with the page's
// symbols selected, the name typed in "Batch Alteration for Device Name"
// goes into the *KP and *KN texts of the symbols that carry one, as one
// undo step, each keeping its place in the page; Cancel changes nothing.
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "devices/DeviceNameChangeDialog.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"
#include "view/LentraxView.h"

#include <string>
#include <vector>

namespace {

constexpr UINT kExternalDeviceNameCommand = 33617;
constexpr UINT kSelectAllData = 33378;

class AppRoadExternalDeviceName : public KvRoadProgramTest {
protected:
    // The first texts of the page's symbols, in page order.
    std::vector<std::wstring> FirstTexts() const
    {
        std::vector<std::wstring> out;
        CDataContainer* page = ActiveView()->m_pPage;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;)
            if (auto* s = dynamic_cast<CSymbol*>(static_cast<CEntity*>(page->m_pList->GetNext(pos))))
                out.emplace_back(CString(static_cast<CSymAttText*>(s->m_AttList.GetHead())->m_Value).GetString());
        return out;
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadExternalDeviceName);

TEST_P(AppRoadExternalDeviceName, TheNameGoesIntoTheKpAndKnTextsOfTheSelection)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "devices.pdn");
    KvRoadAddToPage(path, 1, {KvRoadSymbol(CDoublePoint(500, 1500), {{L"*KP", L"OLD"}, {L"*ds", L"CR1"}}),
                              KvRoadSymbol(CDoublePoint(900, 1500), {{L"*GC", L"OLD"}}),
                              KvRoadSymbol(CDoublePoint(1300, 1500), {{L"*KN", L"OLD"}})});
    ASSERT_TRUE(StartProgram(path));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    CScriptedUser user;
    view->SendMessage(WM_COMMAND, kSelectAllData, 0);
    CScriptedUser::Pump();
    ASSERT_NE(CPDFuncManager::HasSelection(), 0);

    // Cancel: nothing changes.
    user.AnswerDialog(CDeviceNameChangeDialog::IDD, IDCANCEL);
    view->SendMessage(WM_COMMAND, kExternalDeviceNameCommand, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(FirstTexts(), (std::vector<std::wstring>{L"OLD", L"OLD", L"OLD"}));
    EXPECT_FALSE(view->GetDocument()->IsModified());

    user.OnDialog(CDeviceNameChangeDialog::IDD, [](CDialogDriver& d) {
        d.SetText(CDeviceNameChangeDialog::IDC_NAME, L"M-1");
        d.Click(IDOK);
    });
    view->SendMessage(WM_COMMAND, kExternalDeviceNameCommand, 0);
    CScriptedUser::Pump();
    // The changed symbols keep their places in the page.
    EXPECT_EQ(FirstTexts(), (std::vector<std::wstring>{L"M-1", L"OLD", L"M-1"}));
    EXPECT_EQ(user.DialogsRun().size(), 2u);

    // One undo step brings both back.
    CPDFuncManager::ClearSelection();
    view->SendMessage(WM_COMMAND, 57643, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(FirstTexts(), (std::vector<std::wstring>{L"OLD", L"OLD", L"OLD"}));
}
