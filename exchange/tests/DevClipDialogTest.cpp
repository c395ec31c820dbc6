// The clip file conversion dialog: the stored items it lists (a damaged
// record shortens the lists, a drawing that is no clip closes it), the
// storing modes' checks and what the conversion host hands on.

#include "exchange/DevClipDialog.h"
#include "exchange/ExchangeHooks.h"
#include "exchange/tests/ClipFixture.h"

#include "platform/testing/ScriptedUser.h"

namespace {

// Copies the cell texts out while the dialog is open. The list's window is gone once DoModal has
// returned, so the tests compare these copies afterwards.
std::vector<std::vector<CString>> Rows(CListCtrlEx& list, int columns)
{
    std::vector<std::vector<CString>> rows;
    for (int r = 0; r < list.GetItemCount(); ++r) {
        std::vector<CString> row;
        for (int c = 0; c < columns; ++c)
            row.push_back(list.GetItemText(r, c));
        rows.push_back(row);
    }
    return rows;
}

// The folder and the scripted user are new for each test, so clip files and recorded message boxes
// do not carry over from one test to another.
struct ClipDialogTest : ::testing::Test {
    ResourceScope resources;
    KvScratchFolder folder;
    CScriptedUser user;
};

}  // namespace

TEST_F(ClipDialogTest, ListsStoredSymbolsAndFormatsAndDamagedRecordsShortenTheLists)
{
    const CString path = folder.File("clip.ZMW");
    // The records are written mixed, symbol, format, symbol, and must come out in two lists that
    // each keep the file order. The flag at the front of a record decides the list; a format's
    // number is not shown.
    KvWriteTestClip(path, {{true, L"MOTOR", 12, L"Motor"}, {false, L"A4FRAME", 0, L"Frame A4"}, {true, L"RELAY", 3, L"Relay"}});
    std::vector<std::vector<CString>> symbols, formats;
    // The handler has to be registered before DoModal, which does not return until the dialog
    // closes. It runs while the dialog is open and puts what it sees into the outer vectors.
    user.OnDialog(IDD_DEV_CLIP, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CDevClipDialog*>(d.Dialog());
        symbols = Rows(dialog->m_SymbolList, 3);
        formats = Rows(dialog->m_FormatList, 2);
        // Without the general-font switch the font stays out of reach; the
        // aliases only in mode 1.
        EXPECT_FALSE(d.IsEnabled(CDevClipDialog::IDC_GENERAL_FONT));
        EXPECT_FALSE(d.IsEnabled(CDevClipDialog::IDC_SYMBOL_ALIAS));
        // The caution switch and the alias edits exclude each other: in the starting mode the
        // caution can be used and the aliases cannot, and choosing the alias mode turns both
        // round.
        EXPECT_TRUE(d.IsEnabled(CDevClipDialog::IDC_CAUTION_SAME));
        d.Click(CDevClipDialog::IDC_MODE_ALIAS);
        EXPECT_TRUE(d.IsEnabled(CDevClipDialog::IDC_SYMBOL_ALIAS));
        EXPECT_FALSE(d.IsEnabled(CDevClipDialog::IDC_CAUTION_SAME));
        d.Click(IDCANCEL);
    });
    CDevClipDialog dialog;
    dialog.m_strClipPath = path;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    const std::vector<std::vector<CString>> wantSymbols = {{L"MOTOR", L"12", L"Motor"}, {L"RELAY", L"3", L"Relay"}};
    const std::vector<std::vector<CString>> wantFormats = {{L"A4FRAME", L"Frame A4"}};
    EXPECT_EQ(symbols, wantSymbols);
    EXPECT_EQ(formats, wantFormats);

    // A record of no known kind ends the walk: only what came before is listed.
    const CString broken = folder.File("broken.ZMW");
    // With 1 as the last argument the record at index 1, RELAY, is the damaged one, so MOTOR at
    // index 0 is all that is left to list.
    KvWriteTestClip(broken, {{true, L"MOTOR", 12, L"Motor"}, {true, L"RELAY", 3, L"Relay"}}, 1);
    std::vector<KvClipListEntry> s, f;
    // A damaged record does not make the listing fail: the call still succeeds and hands back the
    // shortened lists, so its result alone does not tell that the file was read to the end.
    ASSERT_TRUE(CDevClipDialog::ListClipFile(broken, s, f));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].fileName, L"MOTOR");
    EXPECT_TRUE(f.empty());
}

TEST_F(ClipDialogTest, ADrawingOrAMissingFileClosesTheDialogAsCancelled)
{
    const CString drawing = folder.File("plain.ZMW");
    // This is a proper drawing with one page, so the refusal comes from its being no clip and not
    // from a file that cannot be read.
    KvWriteTestDrawing(drawing, {KvTestPage{KvPageRecord(L"P1"), {}}});
    struct Case {
        CString path;
        const wchar_t* message;  // empty: the file error's own text
    } cases[] = {{drawing, L"It is not a right clip file!"}, {folder.File("none.ZMW"), L""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.path).GetString());
        // The scripted user serves both cases. Without this, the check for exactly one message box
        // would count the box of the case before.
        user.ClearMessageBoxes();
        bool shown = false;
        // The handler may be called although the dialog has already closed itself, so it notes
        // whether the window is open and clicks only then. Both cases expect it to be closed by
        // that time.
        user.OnDialog(IDD_DEV_CLIP, [&](CDialogDriver& d) {
            shown = d.IsOpen();
            if (shown)
                d.Click(IDCANCEL);
        });
        CDevClipDialog dialog;
        dialog.m_strClipPath = c.path;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_FALSE(shown);
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        if (*c.message != 0) {
            EXPECT_EQ(user.LastMessageBoxText(), c.message);
        }
    }
}

TEST_F(ClipDialogTest, ModesAskFirstAndAliasesMustBeFileNames)
{
    const CString path = folder.File("clip.ZMW");
    KvWriteTestClip(path, {{true, L"MOTOR", 12, L"Motor"}});
    // The host and the choice are used for both runs, so the second run must overwrite the 0 left
    // in choice by the first.
    CExchangeClipHost host;
    KvClipConversionChoice choice;

    // Mode 0: No at the question keeps the dialog open; Yes ends it.
    user.OnDialog(IDD_DEV_CLIP, [&](CDialogDriver& d) {
        // The answer is queued before the click because the question opens and is answered inside
        // the click. After No the same dialog must still be open and accept a second OK.
        user.QueueMessageBoxAnswer(IDNO);
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    ASSERT_TRUE(host.RunConversionDialog(path, FALSE, choice));
    EXPECT_EQ(choice.choice, 0);

    // Mode 1: each alias must be given and be a plain file name.
    struct AliasCase {
        const wchar_t* symbol;
        const wchar_t* format;
        const wchar_t* message;
        int focus;
    } refused[] = {
        {L"", L"F", L"Input another name.", CDevClipDialog::IDC_SYMBOL_ALIAS},
        {L"S", L"", L"Input another name.", CDevClipDialog::IDC_FORMAT_ALIAS},
        {L"a\\b", L"F", L"The another name is not right as a file name!", CDevClipDialog::IDC_SYMBOL_ALIAS},
        {L"S", L"..", L"The another name is not right as a file name!", CDevClipDialog::IDC_FORMAT_ALIAS},
        {L"S", L"x/y", L"The another name is not right as a file name!", CDevClipDialog::IDC_FORMAT_ALIAS},
    };
    user.OnDialog(IDD_DEV_CLIP, [&](CDialogDriver& d) {
        d.Click(CDevClipDialog::IDC_MODE_ALIAS);
        for (const AliasCase& c : refused) {
            // Both edits are set in every pass, so the bad alias of the case before cannot cause
            // the refusal being checked.
            d.SetText(CDevClipDialog::IDC_SYMBOL_ALIAS, c.symbol);
            d.SetText(CDevClipDialog::IDC_FORMAT_ALIAS, c.format);
            d.Click(IDOK);
            EXPECT_TRUE(d.IsOpen());
            // The last message is the refusal and no answer has been queued, so the aliases are
            // checked before the question is asked.
            EXPECT_EQ(user.LastMessageBoxText(), c.message);
            EXPECT_EQ(d.FocusId(), c.focus);
        }
        // Eleven characters cannot be typed.
        d.SetText(CDevClipDialog::IDC_SYMBOL_ALIAS, L"SYMBOLALIAS");
        d.SetText(CDevClipDialog::IDC_FORMAT_ALIAS, L"FMT");
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    ASSERT_TRUE(host.RunConversionDialog(path, FALSE, choice));
    EXPECT_EQ(choice.choice, 1);
    // The edit takes ten characters, so the S at the end of SYMBOLALIAS is dropped and the host
    // hands on the shortened text.
    EXPECT_EQ(choice.symbolPrefix, L"SYMBOLALIA");
    EXPECT_EQ(choice.formatPrefix, L"FMT");
}
