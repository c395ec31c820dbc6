// The drawing-setting dialogs: what they show, the ranges they refuse, what
// OK and Cancel leave in the header, Import from another drawing, and the
// comment fonts.

#include "files/DrawingSettingDialogs.h"
#include "files/tests/DrawingFixture.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The name is spelled with full-width letters, so it must be compared in exactly this form; ASCII
// "MS" would not match it.
const CString kMincho = L"\xFF2D\xFF33 \x660E\x671D";

// The style bar's font list, which the dialogs' combos copy.
class SettingFonts {
public:
    // The second argument is the character set that the dialogs store with a chosen face: 128 for
    // MS Gothic and the Mincho face, 0 for Arial. The combo is handed over as a global pointer, so
    // this object must exist before a dialog opens and outlive it.
    SettingFonts()
    {
        m_combo.AddFont(L"Arial", 0, 0);
        m_combo.AddFont(L"MS Gothic", 128, 0);
        m_combo.AddFont(kMincho, 128, 0);
        CFontComboBox::SetFrameFontCombo(&m_combo);
    }
    // Takes the global pointer back before the combo it refers to is destroyed.
    ~SettingFonts() { CFontComboBox::SetFrameFontCombo(nullptr); }

private:
    CFontComboBox m_combo;
};

// A valid header whose fields hold distinct values, so that a changed, swapped or lost field
// shows. Its address font is one that SettingFonts lists; otherwise the combo could not select it.
ZbnHeaderED SampleHeader()
{
    ZbnHeaderED h{};
    CDLL_Rawfile::ZbnHeaderInitV70(&h);
    h.dateForm = 3;
    h.zeroSuppressTP = 2;
    h.powerLineExtension = 10;
    h.fbtWidth = 35;
    h.fbaWidth = 85;
    h.furtherWidth = 7;
    h.processingMode = 1;
    ZbnSetText(h.referenceDisplay, L"%P-%L");
    ZbnSetText(h.addressFontFace, L"Arial");
    h.addressFontCharSet = 0;
    return h;
}

TEST(DrawingSettingDialog, ShowsTheFixedListsAndRefusesOutOfRangeNumbers)
{
    ResourceScope resources;
    SettingFonts fonts;
    // Each row changes one control in an otherwise valid header, so that control alone decides the
    // outcome. The pairs sit on the limit: 4 passes and 5 is refused for the zero setting, 255
    // passes and 256 is refused for the extension.
    const struct {
        int control;
        const wchar_t* value;
        bool accepted;
    } cases[] = {
        {CCreateDrawingSettingDialog::IDC_ZERO_TP, L"4", true},
        {CCreateDrawingSettingDialog::IDC_ZERO_TP, L"5", false},
        {CCreateDrawingSettingDialog::IDC_ZERO_ZP, L"5", false},
        {CCreateDrawingSettingDialog::IDC_ZERO_OTHER, L"9", false},
        {CCreateDrawingSettingDialog::IDC_EXTENSION, L"255", true},
        {CCreateDrawingSettingDialog::IDC_EXTENSION, L"256", false},
    };
    for (const auto& c : cases) {
        ZbnHeaderED header = SampleHeader();
        // A copy for a byte-by-byte comparison, which also covers header fields that no control
        // shows.
        const ZbnHeaderED before = header;
        CScriptedUser user;
        size_t dates = 0, modes = 0, forms = 0;
        bool closedByOk = false;
        user.OnDialog(451, [&](CDialogDriver& d) {
            dates = d.Items(CCreateDrawingSettingDialog::IDC_DATE_FORM).size();
            modes = d.Items(CCreateDrawingSettingDialog::IDC_PROCESSING_MODE).size();
            forms = d.Items(CCreateDrawingSettingDialog::IDC_FALLBACK_IE).size();
            d.SetText(c.control, c.value);
            // OK validates the controls first. Whether a message box came up tells a refusal from
            // an accepted value.
            d.Click(IDOK);
            // A refused value shows the validation message and keeps the dialog open.
            closedByOk = user.MessageBoxes().empty();
            // After a refusal the dialog is still running, so it has to be cancelled for DoModal
            // to return.
            if (!closedByOk)
                d.Click(IDCANCEL);
        });
        CCreateDrawingSettingDialog dialog;
        dialog.m_pHeader = &header;
        const INT_PTR result = dialog.DoModal();
        EXPECT_EQ(dates, 26u);
        EXPECT_EQ(modes, 4u);
        EXPECT_EQ(forms, 2u);
        EXPECT_EQ(closedByOk, c.accepted) << c.control << " " << CStringA(c.value).GetString();
        EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
        if (!c.accepted) {
            EXPECT_EQ(std::memcmp(&header, &before, sizeof header), 0) << "a refused OK and Cancel write nothing";
            EXPECT_FALSE(user.MessageBoxes().empty());
        }
    }
}

TEST(DrawingSettingDialog, OkWritesTheFieldsAndKeepsTheCharSetOfAnUnchangedFace)
{
    ResourceScope resources;
    SettingFonts fonts;
    ZbnHeaderED header = SampleHeader();
    header.addressFontCharSet = 77;  // kept: the face does not change
    CScriptedUser user;
    user.OnDialog(691, [&](CDialogDriver& d) {
        EXPECT_EQ(d.Selection(CCreateDrawingSettingDialog::IDC_DATE_FORM), 3);
        EXPECT_EQ(d.Text(CCreateDrawingSettingDialog::IDC_REFERENCE_DISPLAY), L"%P-%L");
        // The date list has 26 entries, so 25 is the last valid index.
        d.Select(CCreateDrawingSettingDialog::IDC_DATE_FORM, 25);
        d.Select(CCreateDrawingSettingDialog::IDC_PROCESSING_MODE, 3);
        d.SetText(CCreateDrawingSettingDialog::IDC_ZERO_ZP, L"3");
        d.SetText(CCreateDrawingSettingDialog::IDC_FORM_DE, L"DE-form");
        d.Check(CCreateDrawingSettingDialog::IDC_DS_OPTION);
        d.Check(CCreateDrawingSettingDialog::IDC_HIDE_PUNCTUATION);
        // The cast gives access to the combo member itself. The V70 dialog can be used through the
        // base class because the controls tested here are shared.
        auto* dialog = static_cast<CCreateDrawingSettingDialog*>(d.Dialog());
        EXPECT_EQ(dialog->m_fontCombo.GetCurSel(), dialog->m_fontCombo.FindStringExact(-1, L"Arial"));
        d.Click(IDOK);
    });
    CCreateDrawingSettingV70Dialog dialog;
    dialog.m_pHeader = &header;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(header.dateForm, 25);
    EXPECT_EQ(header.processingMode, 3);
    EXPECT_EQ(header.zeroSuppressZP, 3);
    EXPECT_EQ(ZbnText(header.formDE), L"DE-form");
    EXPECT_EQ(header.dsOption, 1);
    EXPECT_EQ(header.hidePunctuation, 1);
    EXPECT_EQ(header.addressFontCharSet, 77);
    // A field the test did not touch has to come through OK unchanged.
    EXPECT_EQ(header.fbtWidth, 35);
}

// The address-font list sits in its placeholder's row, as tall as a closed
// list, and covers no caption or box around it, in either language.
TEST(DrawingSettingDialog, AddressFontListTakesItsPlaceholdersRowOnly)
{
    ResourceScope resources;
    SettingFonts fonts;
    // Both the Japanese (1041) and the English (1033) resources are tried, since each language has
    // its own layout in which the combo could cover a neighbour.
    for (LANGID language : {LANGID{1041}, LANGID{1033}}) {
        // The language has to be set before the dialog is created, because the template is chosen
        // at that moment.
        KvSetResourceLanguage(language);
        for (UINT templateId : {UINT{CCreateDrawingSettingDialog::IDD}, UINT{CCreateDrawingSettingV70Dialog::IDD}}) {
            SCOPED_TRACE(::testing::Message() << language << " " << templateId);
            ZbnHeaderED header = SampleHeader();
            CScriptedUser user;
            user.OnDialog(templateId, [&](CDialogDriver& d) {
                auto* dialog = static_cast<CCreateDrawingSettingDialog*>(d.Dialog());
                const HWND combo = dialog->m_fontCombo.GetSafeHwnd();
                ASSERT_NE(combo, nullptr);
                CRect box, place;
                ::GetWindowRect(combo, &box);
                dialog->GetDlgItem(CCreateDrawingSettingDialog::IDC_FONT_PLACE)->GetWindowRect(&place);
                // The combo may be off by up to 4 pixels to the left or right, but its width must
                // match exactly, and its top must lie less than one row from the placeholder's.
                EXPECT_LE(std::abs(box.left - place.left), 4);
                EXPECT_EQ(box.Width(), place.Width());
                EXPECT_LT(std::abs(box.top - place.top), place.Height());
                // Tells a closed list from one that was created with its drop-down height: for a
                // placeholder 14 pixels high the limit is 36.
                EXPECT_LT(box.Height(), 2 * place.Height() + 8);
                // Walks the dialog's direct children. Hidden ones are skipped, and the placeholder
                // has to be among them: the combo sits on its place, so a visible placeholder
                // would be reported as covered.
                for (HWND child = ::GetWindow(dialog->GetSafeHwnd(), GW_CHILD); child != nullptr;
                     child = ::GetWindow(child, GW_HWNDNEXT)) {
                    if (child == combo || !::IsWindowVisible(child))
                        continue;
                    CRect other, overlap;
                    ::GetWindowRect(child, &other);
                    // IntersectRect returns FALSE when the two rectangles have no area in common,
                    // so controls that merely touch are accepted.
                    EXPECT_FALSE(overlap.IntersectRect(&box, &other)) << "control " << ::GetDlgCtrlID(child);
                }
                d.Click(IDCANCEL);
            });
            // The base pointer lets both dialog classes run through the same code below.
            std::unique_ptr<CCreateDrawingSettingDialog> dialog;
            if (templateId == CCreateDrawingSettingDialog::IDD)
                dialog = std::make_unique<CCreateDrawingSettingDialog>();
            else
                dialog = std::make_unique<CCreateDrawingSettingV70Dialog>();
            dialog->m_pHeader = &header;
            EXPECT_EQ(dialog->DoModal(), IDCANCEL);
        }
    }
    // The language outlives this test, so it is put back to English for the tests that run after
    // it.
    KvSetResourceLanguage(1033);
}

TEST(DrawingSettingDialog, ImportTakesTheOtherDrawingsSettingsButNotItsCommentFonts)
{
    ResourceScope resources;
    SettingFonts fonts;
    KvScratchFolder folder;
    const CString other = folder.File("other.PDW");
    {
        // The source differs from SampleHeader in the fields checked later, so a value found after
        // the import cannot have been there before.
        ZbnHeaderED source = SampleHeader();
        source.dateForm = 12;
        source.fbtWidth = 40;
        source.fbaWidth = 90;
        source.furtherWidth = 3;
        source.processingMode = 2;
        ZbnSetText(source.formHC, L"HC");
        ZbnSetText(source.addressFontFace, L"MS Gothic");
        ZbnSetText(source.commentFontFace[0], L"MS Gothic");
        CDLL_Rawfile raw;
        // The type is set before the file is created, so that it agrees with the V70 header being
        // written.
        raw.m_nDrawingType = kDrawingTypeV70;
        ASSERT_EQ(raw.ZbnDataCreate(other, &source), 1);
    }
    ZbnHeaderED header = SampleHeader();
    // The two drawings disagree on the first comment font, Arial here and MS Gothic in the source.
    // Arial at the end therefore proves that this field was not imported.
    ZbnSetText(header.commentFontFace[0], L"Arial");
    CScriptedUser user;
    // The answer must be queued before Import is clicked, because the click itself opens the file
    // dialog.
    user.QueueFileDialogAnswer(other);
    CString shownFace;
    int shownDate = -1;
    user.OnDialog(451, [&](CDialogDriver& d) {
        d.Click(CCreateDrawingSettingDialog::IDC_IMPORT);
        // Read between Import and OK, so it shows that the controls were refreshed at once.
        shownDate = d.Selection(CCreateDrawingSettingDialog::IDC_DATE_FORM);
        auto* dialog = static_cast<CCreateDrawingSettingDialog*>(d.Dialog());
        // GetCurSel gives -1 when nothing is selected, and that is no valid index for GetLBText.
        if (dialog->m_fontCombo.GetCurSel() >= 0)
            dialog->m_fontCombo.GetLBText(dialog->m_fontCombo.GetCurSel(), shownFace);
        d.Click(IDOK);
    });
    CCreateDrawingSettingDialog dialog;
    dialog.m_pHeader = &header;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(user.LastMessageBoxText(), L"Import was completed.");
    EXPECT_EQ(shownDate, 12);
    EXPECT_EQ(shownFace, L"MS Gothic");
    // The imported values reach the caller's header through OK, including the widths and the HC
    // form.
    EXPECT_EQ(header.dateForm, 12);
    EXPECT_EQ(header.fbtWidth, 40);
    EXPECT_EQ(header.fbaWidth, 90);
    EXPECT_EQ(header.furtherWidth, 3);
    EXPECT_EQ(ZbnText(header.formHC), L"HC");
    EXPECT_EQ(ZbnText(header.addressFontFace), L"MS Gothic");
    EXPECT_EQ(ZbnText(header.commentFontFace[0]), L"Arial");
}

TEST(DrawingSettingDialog, ImportOfAFileThatIsNoDrawingSaysSoAndChangesNothing)
{
    ResourceScope resources;
    SettingFonts fonts;
    KvScratchFolder folder;
    const CString text = folder.File("notes.PDW");
    // The file has the extension of a drawing but none of its content, so the refusal has to come
    // from reading it.
    KvWriteBytes(text, "just some words, no drawing header at all");
    ZbnHeaderED header = SampleHeader();
    const ZbnHeaderED before = header;
    CScriptedUser user;
    user.QueueFileDialogAnswer(text);
    // Starts at a value the check does not accept, so the test also fails if the dialog never ran.
    int shownDate = -1;
    user.OnDialog(451, [&](CDialogDriver& d) {
        d.Click(CCreateDrawingSettingDialog::IDC_IMPORT);
        shownDate = d.Selection(CCreateDrawingSettingDialog::IDC_DATE_FORM);
        // A failed import does not block OK. The controls still hold the original settings, so
        // writing them back must give the same bytes.
        d.Click(IDOK);
    });
    CCreateDrawingSettingDialog dialog;
    dialog.m_pHeader = &header;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(user.LastMessageBoxText().Find(L"could not be read"), -1) << CStringA(user.LastMessageBoxText()).GetString();
    EXPECT_EQ(shownDate, 3);
    EXPECT_EQ(std::memcmp(&header, &before, sizeof header), 0);
}

TEST(DrawingSettingFontDialog, EmptyFacesShowTheDefaultAndReachTheHeaderOnlyOnOk)
{
    ResourceScope resources;
    SettingFonts fonts;
    // The same steps run once with Cancel and once with OK, so the button alone accounts for the
    // difference in the header.
    for (const int button : {IDCANCEL, IDOK}) {
        ZbnHeaderED header = SampleHeader();
        // One face is set and three are empty, so the defaults must fill the gaps without
        // replacing Arial.
        ZbnSetText(header.commentFontFace[2], L"Arial");
        header.commentFontCharSet[2] = 0;
        // With the fonts switched off the face lists start disabled, and the click on the check
        // box below has to enable them.
        header.commentFontsOn = 0;
        const ZbnHeaderED before = header;
        CScriptedUser user;
        std::vector<CString> shown;
        // Both flags start at the opposite of what is expected, so a dialog that never ran cannot
        // pass.
        bool enabledAtStart = true, enabledAfterCheck = false;
        user.OnDialog(580, [&](CDialogDriver& d) {
            for (int i = 0; i < 4; ++i) {
                const int at = d.Selection(CCreateDrawingSettingFontDialog::IDC_FACE_FIRST + i);
                const auto items = d.Items(CCreateDrawingSettingFontDialog::IDC_FACE_FIRST + i);
                // A selection of -1 is recorded as an empty text, which keeps the four positions
                // aligned and avoids a bad index.
                shown.push_back(at >= 0 ? items[static_cast<size_t>(at)] : CString());
            }
            enabledAtStart = d.IsEnabled(CCreateDrawingSettingFontDialog::IDC_FACE_FIRST);
            d.Click(CCreateDrawingSettingFontDialog::IDC_FONTS_ON);
            enabledAfterCheck = d.IsEnabled(CCreateDrawingSettingFontDialog::IDC_FACE_FIRST);
            d.Click(button);
        });
        CCreateDrawingSettingFontDialog dialog;
        dialog.m_pHeader = &header;
        EXPECT_EQ(dialog.DoModal(), button);
        EXPECT_EQ(shown, (std::vector<CString>{kMincho, kMincho, L"Arial", kMincho}));
        EXPECT_FALSE(enabledAtStart);
        EXPECT_TRUE(enabledAfterCheck);
        if (button == IDCANCEL) {
            EXPECT_EQ(std::memcmp(&header, &before, sizeof header), 0) << "Cancel leaves the header as it was";
        } else {
            EXPECT_EQ(header.commentFontsOn, 1);
            // OK turns the displayed defaults into stored values: the slots that were empty get
            // the Mincho face along with its character set 128 from the font list.
            for (int i : {0, 1, 3}) {
                EXPECT_EQ(ZbnText(header.commentFontFace[i]), kMincho);
                EXPECT_EQ(header.commentFontCharSet[i], 128);
            }
            EXPECT_EQ(ZbnText(header.commentFontFace[2]), L"Arial");
            EXPECT_EQ(header.commentFontCharSet[2], 0);
        }
    }
}

// Unlike the comment font dialog, this one does not fill empty faces with a default. A slot
// without a face has no selection, and OK leaves it empty.
TEST(DrawingSettingV40Dialog, WritesTheSelectedFacesOnly)
{
    ResourceScope resources;
    SettingFonts fonts;
    ZbnHeaderED header{};
    CDLL_Rawfile::ZbnHeaderInit(&header);
    ZbnSetText(header.commentFontFace[1], L"Arial");
    CScriptedUser user;
    user.OnDialog(513, [&](CDialogDriver& d) {
        EXPECT_EQ(d.Selection(CCreateDrawingSettingV40Dialog::IDC_FACE_FIRST), -1);
        // The control's offset from IDC_FACE_FIRST is the index of the face in the header, so this
        // choice must arrive in slot 3.
        d.Select(CCreateDrawingSettingV40Dialog::IDC_FACE_FIRST + 3, L"MS Gothic");
        d.Click(IDOK);
    });
    CCreateDrawingSettingV40Dialog dialog;
    dialog.m_pHeader = &header;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(ZbnText(header.commentFontFace[0]), L"");
    EXPECT_EQ(ZbnText(header.commentFontFace[1]), L"Arial");
    EXPECT_EQ(ZbnText(header.commentFontFace[3]), L"MS Gothic");
    // The character set is not entered in the dialog; it comes with the face from the font list,
    // where MS Gothic has 128.
    EXPECT_EQ(header.commentFontCharSet[3], 128);
}

}  // namespace
