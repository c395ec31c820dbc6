// The Help buttons of the users, page classification and layer dialogs open
// the topic of the command that runs each dialog.
#include <gtest/gtest.h>

#include "platform/core/ProgramFolder.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/Help.h"
#include "platform/win/WinApi.h"
#include "settings/EditUserDialog.h"
#include "settings/LayerDialog.h"
#include "settings/UserSetClassDialog.h"

#include <functional>
#include <memory>

namespace {

// Each dialog is run modally by a scripted user who presses Help (1388) and then Cancel. The page
// recorded by the help call must carry the number of the dialog's command.
TEST(SettingsDialogHelp, EachDialogOpensItsCommandsTopic)
{
    KvSetApplicationModule(L"KorvaneG");
    AfxSetResourceHandle(AfxGetInstanceHandle());
    KvSetResourceLanguage(1033);
    const CString folder = KvProgramFolder() + L"\\Help\\KorvaneG";
    // CreateDirectory makes one level at a time, so Help has to come before the folder inside it.
    // A folder left by an earlier run makes the call fail harmlessly, and the result is ignored.
    CreateDirectory(KvProgramFolder() + L"\\Help", nullptr);
    CreateDirectory(folder, nullptr);

    CObList noLayers;
    struct Case {
        UINT templateId;
        int context;
        std::function<std::unique_ptr<CDialog>()> make;
    };
    // The context is 0x10000, MFC's base for command help, plus the command id: 65536 + 33046
    // gives 98582, so the first page is 98582.htm.
    const Case cases[] = {
        {271, 0x10000 + 33046, [] { return std::make_unique<CEditUserDialog>(); }},
        {490, 0x10000 + 33488, [] { return std::make_unique<CUserSetClassDialog>(); }},
        {214, 0x10000 + 32921, [&] { return std::make_unique<CLayerDialog>(noLayers); }},
    };
    for (const Case& c : cases) {
        CString page;
        page.Format(L"%s\\%d.htm", static_cast<const wchar_t*>(folder), c.context);
        CFile file;
        ASSERT_TRUE(file.Open(page, CFile::modeCreate | CFile::modeWrite));
        file.Write("<html></html>", 13);
        file.Close();
        CScriptedUser user;
        // The script is registered before DoModal, which returns once the Cancel click has ended
        // the dialog.
        user.OnDialog(c.templateId, [](CDialogDriver& d) {
            d.Click(1388);
            d.Click(IDCANCEL);
        });
        std::unique_ptr<CDialog> dialog = c.make();
        dialog->DoModal();
        EXPECT_TRUE(user.MessageBoxes().empty()) << c.templateId;
        CString expected;
        expected.Format(L"%d.htm", c.context);
        EXPECT_NE(KvLastHelpPage().Find(expected), -1) << c.templateId << " " << CStringA(KvLastHelpPage()).GetString();
    }
    KvSetResourceLanguage(0);
}

}  // namespace
