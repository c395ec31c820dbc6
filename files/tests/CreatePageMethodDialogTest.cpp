// The create-page method dialog: which templates are listed, the folder
// change, the preview read once per choice, and OK's checks.

#include "files/CreatePageMethodDialog.h"
#include "files/NewFileCommandHost.h"
#include "files/tests/DrawingFixture.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/AppSettingValues.h"

#include <filesystem>

namespace {

// Writes a template that holds page data and no entities. Kind 3 gets paper 0 and the other kinds
// paper 1, which the check of the preview offset relies on. A failed assertion leaves only this
// helper, not the test that called it.
void WriteTemplateOfKind(const CString& path, WORD kind)
{
    CObList none;
    CDLL_Rawfile writer(&none);
    CPageInfo info;
    info.pageKind = kind;
    info.paperKind = kind == 3 ? 0 : 1;
    info.m_strSymbolLibrary = L"BASIC";
    info.m_strFormatName = L"A3FORM";
    ASSERT_NE(writer.WriteTemplate(path, info), 0) << CStringA(path).GetString();
}

// Registers itself as the preview host for its own lifetime, so it has to be declared before the
// dialog to outlive it, and two instances would displace each other. A call without entities is
// the order to hide the preview.
struct CRecordingPreview : CTemplatePreviewHost {
    int shown = 0, hidden = 0;
    POINT lastOffset{0, 0};
    CRecordingPreview() { SetTemplatePreviewHost(this); }
    ~CRecordingPreview() override { SetTemplatePreviewHost(nullptr); }
    void ShowTemplatePreview(CWnd*, const CObList* entities, const CPageInfo*, BOOL, POINT offset) override
    {
        if (entities == nullptr) {
            ++hidden;
            return;
        }
        ++shown;
        lastOffset = offset;
    }
};

struct TemplateFolders {
    ResourceScope resources;
    KvScratchFolder folder;
    CString first, second;
    TemplateFolders()
    {
        std::filesystem::create_directories(folder.Native("one"));
        std::filesystem::create_directories(folder.Native("two"));
        first = CString(folder.path.c_str()) + L"\\one";
        second = CString(folder.path.c_str()) + L"\\two";
        for (WORD kind : {0, 3, 4, 7}) {
            CString name;
            name.Format(L"\\Kind%d.TPX", kind);
            WriteTemplateOfKind(first + name, kind);
        }
        KvWriteBytes(folder.File("one/Broken.TPX"), "no template here");
        // Neither kind 0 nor kind 7 is listed when select mode opens, so seeing these two after
        // the folder change shows that kinds are no longer filtered.
        WriteTemplateOfKind(second + L"\\Plain.TPX", 0);
        WriteTemplateOfKind(second + L"\\Relay.TPX", 7);
    }
};

TEST(CreatePageMethodDialog, SelectModeListsIoKindsThenAnotherFolderListsEverything)
{
    TemplateFolders t;
    CRecordingPreview preview;
    CScriptedUser user;
    std::vector<CString> atStart, afterChange;
    bool wizardEnabled = true, holdVisible = true;
    CString caption;
    // Answers the folder choice that the Change button opens; it has to be queued before DoModal
    // starts the handler.
    user.QueueFileDialogAnswer(t.second);
    user.OnDialog(229, [&](CDialogDriver& d) {
        atStart = d.Items(CCreatePageMethodDialog::IDC_TEMPLATES);
        wizardEnabled = d.IsEnabled(CCreatePageMethodDialog::IDC_METHOD_WIZARD);
        holdVisible = d.IsVisible(CCreatePageMethodDialog::IDC_HOLD_DATA);
        caption = d.Caption();
        d.Click(CCreatePageMethodDialog::IDC_CHANGE);
        afterChange = d.Items(CCreatePageMethodDialog::IDC_TEMPLATES);
        // OK is pressed with nothing picked by hand, so the expected name Plain must come from the
        // dialog selecting the first entry of the new list.
        d.Click(IDOK);
    });
    const CString savedTemplates = TheAppSettingValues().pathTemplate;
    CCreatePageMethodDialog dialog;
    dialog.m_bSelectMode = 1;
    dialog.m_strFolder = t.first;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // Kind0 and Kind7 are left out by their kind. Broken.TPX, which holds no template, is missing
    // as well.
    EXPECT_EQ(atStart, (std::vector<CString>{L"Kind3", L"Kind4"}));
    EXPECT_EQ(afterChange, (std::vector<CString>{L"Plain", L"Relay"}));
    EXPECT_FALSE(wizardEnabled);
    EXPECT_FALSE(holdVisible);
    EXPECT_EQ(caption, L"Select a template file.");
    EXPECT_EQ(dialog.m_strFolder, t.second);
    EXPECT_EQ(dialog.m_strTemplateName, L"Plain");
    EXPECT_EQ(TheAppSettingValues().pathTemplate, savedTemplates) << "select mode keeps the template folder";
    EXPECT_EQ(dialog.m_nMethod, 3);
}

TEST(CreatePageMethodDialog, APreviewedTemplateIsNotReadAgain)
{
    TemplateFolders t;
    CRecordingPreview preview;
    const CString savedTemplates = TheAppSettingValues().pathTemplate;
    TheAppSettingValues().pathTemplate = t.first;
    CScriptedUser user;
    std::vector<int> reads;
    CString description;
    POINT offset{};
    user.OnDialog(229, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CCreatePageMethodDialog*>(d.Dialog());
        reads.push_back(dialog->m_nTemplateReads);  // the preselected one
        d.Select(CCreatePageMethodDialog::IDC_TEMPLATES, L"Kind3");
        reads.push_back(dialog->m_nTemplateReads);
        offset = preview.lastOffset;
        description = d.Text(CCreatePageMethodDialog::IDC_DESCRIPTION);
        // Choosing the shown template again must not touch the file: the count is 1 for Kind4 at
        // the start, 2 for Kind3, still 2 here, and 3 for Kind7.
        d.Select(CCreatePageMethodDialog::IDC_TEMPLATES, L"Kind3");
        reads.push_back(dialog->m_nTemplateReads);
        d.Select(CCreatePageMethodDialog::IDC_TEMPLATES, L"Kind7");
        reads.push_back(dialog->m_nTemplateReads);
        d.Click(IDOK);  // the initialize question: No stays
        d.Click(IDOK);
    });
    // The answers are used in this order: No to the first OK keeps the dialog open, Yes to the
    // second closes it with IDOK. That makes the two message boxes counted at the end.
    user.QueueMessageBoxAnswer(IDNO);
    user.QueueMessageBoxAnswer(IDYES);
    CCreatePageMethodDialog dialog;
    dialog.m_bInitializeMode = 1;
    dialog.m_strTemplateName = L"Kind4";
    ASSERT_EQ(dialog.DoModal(), IDOK);
    TheAppSettingValues().pathTemplate = savedTemplates;
    EXPECT_EQ(reads, (std::vector<int>{1, 2, 2, 3}));
    EXPECT_EQ(offset.x, -37) << "paper 0 is a vertical sheet";
    EXPECT_EQ(offset.y, -4);
    EXPECT_EQ(description, L"Name : Kind3\n\nSymbol : BASIC\nFormat : A3FORM");
    EXPECT_EQ(dialog.m_strTemplateName, L"Kind7");
    EXPECT_EQ(user.MessageBoxes().size(), 2u);
    EXPECT_GE(preview.hidden, 1) << "the preview goes with the dialog";
}

TEST(CreatePageMethodDialog, OkNeedsATemplateAndABrokenOneSaysItCannotBeRead)
{
    TemplateFolders t;
    CScriptedUser user;
    std::vector<CString> shown;
    user.QueueFileDialogAnswer(t.folder.File("one"));
    user.OnDialog(229, [&](CDialogDriver& d) {
        // No template name was given to the dialog, so nothing is selected yet and OK asks for a
        // template instead of closing.
        d.Click(IDOK);
        shown.push_back(user.LastMessageBoxText());
        // Another folder lists unread names: the broken one among them.
        d.Click(CCreatePageMethodDialog::IDC_CHANGE);
        // The failure is reported as soon as the name is chosen, before any OK, because the choice
        // reads the file. The text is saved at once, as LastMessageBoxText gives only the latest
        // one.
        d.Select(CCreatePageMethodDialog::IDC_TEMPLATES, L"Broken");
        shown.push_back(user.LastMessageBoxText());
        d.Click(IDCANCEL);
    });
    const CString savedTemplates = TheAppSettingValues().pathTemplate;
    TheAppSettingValues().pathTemplate = t.second;
    CCreatePageMethodDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    TheAppSettingValues().pathTemplate = savedTemplates;
    EXPECT_EQ(shown, (std::vector<CString>{L"Select a template file.", L"Reading of template failed"}));
}

}  // namespace
