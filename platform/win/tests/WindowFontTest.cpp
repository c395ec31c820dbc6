// A dialog and its controls answer WM_GETFONT with the template's font, and
// SetFont/GetFont carry a font through WM_SETFONT.
#include <gtest/gtest.h>

#include "platform/core/ResourceTable.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/Dialog.h"
#include "platform/win/WinApi.h"

namespace {

// Runs a modal dialog from a resource template and, while it is open, reads the font of the dialog
// and of one edit control, then gives the edit another font. The scripted handler copies the
// results into locals of the test, because the windows are gone once DoModal returns and the
// checks come after that.
TEST(WindowFontTest, DialogAndControlsAnswerTheTemplateFont)
{
    AfxSetResourceHandle(KvModuleHandle(L"platformwintest"));
    KvSetResourceLanguage(1033);
    CScriptedUser user;
    LOGFONTW dialogFont{}, editFont{}, setFont{};
    CFont* afterSet = nullptr;
    // Declared outside the handler so that the font outlives the dialog whose control uses it.
    CFont bold;
    LOGFONTW lf{};
    lf.lfHeight = -20;
    lf.lfWeight = FW_BOLD;
    // Registered before DoModal, which returns only after the handler's click on Cancel has closed
    // the dialog.
    user.OnDialog(100, [&](CDialogDriver& d) {
        CFont* f = d.Dialog()->GetFont();
        ASSERT_NE(f, nullptr);
        f->GetLogFont(&dialogFont);
        CWnd* edit = d.Dialog()->GetDlgItem(1001);
        ASSERT_NE(edit->GetFont(), nullptr);
        edit->GetFont()->GetLogFont(&editFont);
        ASSERT_TRUE(bold.CreateFontIndirect(&lf));
        edit->SetFont(&bold);
        afterSet = edit->GetFont();
        afterSet->GetLogFont(&setFont);
        d.Click(IDCANCEL);
    });
    CDialog dlg(100);
    dlg.DoModal();
    EXPECT_EQ(std::u16string(dialogFont.lfFaceName), u"Calibri");
    EXPECT_EQ(dialogFont.lfHeight, -12);  // 9 points at 96 DPI
    EXPECT_EQ(dialogFont.lfWeight, 400);
    EXPECT_EQ(std::u16string(editFont.lfFaceName), u"Calibri");
    // Compares addresses: GetFont gives back the very object passed to SetFont, not another one
    // wrapping the same font.
    EXPECT_EQ(afterSet, &bold);
    EXPECT_EQ(setFont.lfWeight, FW_BOLD);
    KvSetResourceLanguage(0);
    AfxSetResourceHandle(AfxGetInstanceHandle());
}

}  // namespace
