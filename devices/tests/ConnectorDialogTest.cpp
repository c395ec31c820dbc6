// The connector list dialog's grid logic, the connector-type and details
// dialogs through the scripted user, and the connector table's geometry.

#include "devices/connectors/ConnectorDetailDlg.h"
#include "devices/connectors/ConnectorFiles.h"
#include "devices/connectors/ConnectorListDialog.h"
#include "devices/connectors/ConnectorSpecDlg.h"
#include "devices/connectors/ConnectorTable.h"

#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Text.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ResourceTable.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using L = CConnectorListDialog;

// Builds a letter connector with pins 1 to the given count, wired W1, W2 and so on. The marks stay
// empty, so the code under test has to derive each letter from the pin number and the skip text.
// The caller owns the result and its pins.
CConnector* LetterConnector(int pins, const wchar_t* skip)
{
    auto* c = new CConnector;
    c->m_strName = L"CN";
    c->m_nNotation = 1;
    c->m_strSkip = skip;
    c->m_nPinCount = static_cast<WORD>(pins);
    for (int n = 1; n <= pins; ++n) {
        auto* pin = new CPin_Wire;
        pin->m_nNumber = n;
        pin->m_nLetter = 1;
        pin->m_strWireNo.Format(L"W%d", n);
        c->m_Pins.AddTail(pin);
    }
    return c;
}

// With KV_SCREENSHOTS=<folder> a picture of the dialog is kept there.
void KeepPicture(CWnd* dialog, const char* name)
{
    if (const char* folder = std::getenv("KV_SCREENSHOTS"))
        KvScriptedWindowPicture(dialog->GetSafeHwnd(), (std::string(folder) + "/" + name).c_str());
}

// Joins the first cell of every row, the pin mark, with a space after each, so one string shows
// the order and number of the rows.
std::string RowMarks(const std::vector<L::Row>& rows)
{
    std::string out;
    for (const L::Row& r : rows)
        out += std::string(CStringA(r[0]).GetString()) + " ";
    return out;
}

// The dialog tests need an application object for the stored settings, loaded resources and a
// scripted user who answers modal dialogs and message boxes.
class ConnectorDialogs : public ::testing::Test {
protected:
    CScriptedUser user;
    CWinApp app{L"ConnectorTest"};
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        // The grids compare words such as Alphabet and Yes with the interface's own, so the
        // language is fixed to English (1033).
        KvSetResourceLanguage(1033);
        // Writing a null value deletes the key. Without this, widths stored by one test would
        // replace the defaults that another one expects.
        for (const wchar_t* key : {L"SIZE", L"LEN01", L"LEN02", L"LEN03", L"LEN04", L"NAME01", L"WIRENO_OUT"})
            app.WriteProfileString(L"CONNECTORLIST", key, nullptr);
    }
    // The language is a global setting, so it is put back for tests that do not use this fixture.
    void TearDown() override { KvSetResourceLanguage(0); }
};

}  // namespace

TEST(ConnectorGrid, APinOnASkippedLetterHasNoRowAndTheWriteBackRenumbers)
{
    // Skip Q, pins 1 to 20: the connector's 20 pins are A to P and R to U.
    std::unique_ptr<CConnector> c(LetterConnector(20, L"Q"));
    std::vector<L::Row> rows = L::ConnectorRows(*c);
    EXPECT_EQ(RowMarks(rows), "A B C D E F G H I J K L M N O P R S T U ");
    // Q would be pin 17, so the row at index 16 belongs to R and shows the wire of pin 18; W17 has
    // no row.
    EXPECT_STREQ(rows[16][1], L"W18");   // R is pin 18
    // Pins 18 to 20 fill R, S and T. The twentieth row has no pin left and shows an empty wire.
    EXPECT_STREQ(rows[19][1], L"");      // U is a filler row

    rows[0][2] = L"edited";
    // Writing back numbers the rows by their letters and jumps over the skipped one: index 16
    // becomes 18 and index 19 becomes 21, while the count stays 20.
    L::CommitRows(*c, rows);
    EXPECT_EQ(c->m_nPinCount, 20);
    ASSERT_EQ(c->m_Pins.GetCount(), 20);
    EXPECT_EQ(c->PinAt(16)->m_nNumber, 18);
    EXPECT_EQ(c->PinAt(19)->m_nNumber, 21);
    EXPECT_STREQ(c->PinAt(0)->m_strComment, L"edited");
    for (int i = 0; i < 20; ++i)
        EXPECT_NE(c->PinAt(i)->m_nNumber, 17);
    // Shown and written back again, nothing moves.
    rows = L::ConnectorRows(*c);
    EXPECT_EQ(RowMarks(rows), "A B C D E F G H I J K L M N O P R S T U ");
    // A second round trip must be stable, as the numbers now already leave out 17.
    L::CommitRows(*c, rows);
    EXPECT_EQ(c->m_Pins.GetCount(), 20);
}

// The pin count of 4 includes the ground row. Two pins exist, so row 3 is a filler and row 4
// carries the mark E.
TEST(ConnectorGrid, GroundRowFillerRowsAndWriteBack)
{
    CConnector c;
    c.m_nGround = 1;
    c.m_nPinCount = 4;
    for (int n = 1; n <= 2; ++n) {
        auto* pin = new CPin_Wire;
        pin->m_nNumber = n;
        c.m_Pins.AddTail(pin);
    }
    std::vector<L::Row> rows = L::ConnectorRows(c);
    EXPECT_EQ(RowMarks(rows), "1 2 3 E ");
    rows[3][0] = L"e";   // any case is the ground row
    rows[3][1] = L"PE";
    rows[2][0] = L"";    // no mark: the row number
    L::CommitRows(c, rows);
    EXPECT_EQ(c.m_nPinCount, 4);
    // The row with the emptied mark takes its row number, 3.
    EXPECT_EQ(c.PinAt(2)->m_nNumber, 3);
    // The lower-case e typed above is stored as a capital E.
    EXPECT_STREQ(c.PinAt(3)->m_strMark, L"E");
    EXPECT_STREQ(c.PinAt(3)->m_strWireNo, L"PE");
}

// A specification is checked in full before anything is copied from it, so a refusal must leave
// count, skip text, name and pins untouched.
TEST(ConnectorGrid, SpecificationRefusalsLeaveTheConnectorAsItWas)
{
    CConnector_Spec2 three;
    three.m_strName = L"S3";
    three.m_nPinCount = 3;
    CConnector_Spec2 letters;
    letters.m_strName = L"S10";
    letters.m_nNotation = 1;
    // Ten pins would hold all six rows, so only the notation can be the reason for this refusal.
    letters.m_nPinCount = 10;
    letters.m_strSkip = L"I";

    CConnector c;
    c.m_strSpecName = L"OLD";
    c.m_strSkip = L"";
    c.m_nPinCount = 6;
    for (int n = 1; n <= 6; ++n) {
        auto* pin = new CPin_Wire;
        pin->m_nNumber = n;
        // Only pin 5 carries a wire. The rows in use therefore end at 5, not at the pin count of
        // 6, and 5 is still too many for three pins.
        if (n == 5)
            pin->m_strWireNo = L"W5";
        c.m_Pins.AddTail(pin);
    }
    const struct {
        const char* name;
        const CConnector_Spec2& spec;
        UINT refusal;
    } cases[] = {{"last used row 5 above 3 pins", three, 25094}, {"notations differ", letters, 25093}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(L::ApplySpecification(c, k.spec), k.refusal);
        EXPECT_EQ(c.m_nPinCount, 6);
        EXPECT_STREQ(c.m_strSkip, L"");
        EXPECT_STREQ(c.m_strSpecName, L"OLD");
        EXPECT_EQ(c.m_Pins.GetCount(), 6);
    }
}

// The five pins of the specification and its ground row make six pins. The three existing marks
// set the pattern A1, A2, A3, which the added pins continue.
TEST(ConnectorGrid, AcceptedSpecificationLaysPinsOutWithTheMarkPattern)
{
    CConnector c;
    c.m_nNotation = 1;
    c.m_nPinCount = 3;
    const wchar_t* marks[] = {L"A1", L"A2", L"A3"};
    for (int n = 1; n <= 3; ++n) {
        auto* pin = new CPin_Wire;
        pin->m_nNumber = n;
        pin->m_nLetter = 1;
        pin->m_strMark = marks[n - 1];
        c.m_Pins.AddTail(pin);
    }
    CConnector_Spec2 spec;
    spec.m_strName = L"S5G";
    spec.m_nPinCount = 5;
    spec.m_nNotation = 1;
    spec.m_nGround = 1;
    EXPECT_EQ(L::ApplySpecification(c, spec), 0u);
    EXPECT_STREQ(c.m_strSpecName, L"S5G");
    EXPECT_EQ(c.m_nPinCount, 6);
    EXPECT_EQ(c.m_nGround, 1);
    ASSERT_EQ(c.m_Pins.GetCount(), 6);
    EXPECT_STREQ(c.PinAt(3)->m_strMark, L"A4");
    // The last pin stores A6 from the pattern, but its row is displayed as E because the ground
    // flag claims the last row.
    EXPECT_STREQ(c.PinAt(5)->m_strMark, L"A6");
    EXPECT_EQ(RowMarks(L::ConnectorRows(c)), "A1 A2 A3 A4 A5 E ");
}

TEST_F(ConnectorDialogs, SpecificationRowsAreCheckedBeforeAnythingChanges)
{
    using S = CConnectorSpecDlg;
    // A pin count must be a whole number from 1 to 256: 0, 257 and 3a get one message, an empty
    // count another. A row without a name is passed over, whatever its count says.
    const struct {
        const char* name;
        S::Row row;
        UINT refusal;
    } refusals[] = {
        {"zero", {L"A", L"0"}, 25115}, {"257", {L"A", L"257"}, 25115}, {"3a", {L"A", L"3a"}, 25115},
        {"empty", {L"A", L""}, 25114}, {"no name", {L"", L"xx"}, 0},     {"256", {L"A", L"256"}, 0},
    };
    for (const auto& r : refusals)
        EXPECT_EQ(S::CheckRows({r.row}, nullptr), r.refusal) << r.name;

    CObList specs;
    // Of two rows with the same name the first is kept, so TWIN has 4 pins and not 9, and the
    // nameless row makes no record.
    S::BuildSpecs({{L"TWIN", L"4", L"M1", L"Alphabet", L"Q", L"Yes"},
                   {L"TWIN", L"9", L"M2", L"Number", L"", L"No"},
                   {L"LOW", L"2", L"", L"alphabet", L"Q", L"yes"},
                   {L"", L"7", L"", L"", L"", L""}},
                  specs);
    ASSERT_EQ(specs.GetCount(), 2);
    const auto* twin = static_cast<CConnector_Spec2*>(specs.GetHead());
    EXPECT_EQ(twin->m_nPinCount, 4);
    EXPECT_EQ(twin->m_nNotation, 1);
    EXPECT_STREQ(twin->m_strSkip, L"Q");
    EXPECT_EQ(twin->m_nGround, 1);
    const auto* low = static_cast<CConnector_Spec2*>(specs.GetTail());
    EXPECT_EQ(low->m_nNotation, 0);   // "alphabet" is not the interface's word
    // The skip text applies to letter notation only; this row fell back to numbers, so its Q is
    // dropped.
    EXPECT_STREQ(low->m_strSkip, L"");
    EXPECT_EQ(low->m_nGround, 0);

    // Cancel after editing leaves the list alone; a refused OK stays open.
    bool stayedOpen = false;
    // The script is registered first and runs once DoModal opens the dialog; DoModal returns only
    // when the script has closed it.
    user.OnDialog(S::IDD, [&](CDialogDriver& d) {
        auto* dialog = static_cast<S*>(d.Dialog());
        EXPECT_EQ(dialog->m_Grid.GetRowCount(), 4);   // heading, two rows, new-entry row
        KeepPicture(dialog, "connector-specifications-en.png");
        // 300 is above the limit of 256, so the OK is refused and the message quotes the value.
        dialog->m_Grid.SetItemText(1, 2, L"300");
        d.Click(IDOK);
        stayedOpen = d.IsOpen();
        d.Click(IDCANCEL);
    });
    S dialog(&specs);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(stayedOpen);
    EXPECT_NE(user.LastMessageBoxText().Find(L"300"), -1);
    // The pointer still reads the record built earlier: neither the refused OK nor Cancel replaced
    // or altered it.
    EXPECT_EQ(twin->m_nPinCount, 4);

    // Ascending sort from the column heading's context menu, then OK.
    user.OnDialog(S::IDD, [&](CDialogDriver& d) {
        POINT at{5, 5};
        // The choice is queued beforehand because the menu opens while the message below is still
        // being handled.
        user.QueuePopupMenuChoice(33410);
        // SendMessage returns only after the grid has handled the press, so passing the address of
        // a local point is sound.
        d.Dialog()->SendMessage(GRID_RIGHT_PRESS_COL, 1, reinterpret_cast<LPARAM>(&at));
        CScriptedUser::Pump();   // the menu's choice comes as a posted command
        d.Click(IDOK);
    });
    S sorted(&specs);
    EXPECT_EQ(sorted.DoModal(), IDOK);
    ASSERT_EQ(specs.GetCount(), 2);
    // The sort in the grid reaches the list itself on OK: LOW now stands before TWIN.
    EXPECT_STREQ(static_cast<CConnector_Spec2*>(specs.GetHead())->m_strName, L"LOW");
    FreeConnectorRecords<CConnector_Spec2>(specs);
}

// Walks the details dialog through two refused OKs, one for a width and one for the size, and then
// an accepted one, and reads the stored settings back.
TEST_F(ConnectorDialogs, DetailsShowDefaultsAndStoreNothingUntilAllIsValid)
{
    using D = CConnectorDetailDlg;
    CString shownComment;
    bool stayed[2] = {};
    user.OnDialog(D::IDD, [&](CDialogDriver& d) {
        auto* dialog = static_cast<D*>(d.Dialog());
        // Read before any edit, so this is the value the dialog shows when nothing is stored. Grid
        // row 3 stands for widths[2], as row 0 is the heading.
        shownComment = dialog->m_Grid.GetItemText(3, 2);
        KeepPicture(dialog, "connector-details-en.png");
        dialog->m_Grid.SetItemText(1, 1, L"No.");
        dialog->m_Grid.SetItemText(1, 2, L"150");
        dialog->m_Grid.SetItemText(3, 2, L"12a");
        d.Click(IDOK);
        stayed[0] = d.IsOpen();
        dialog->m_Grid.SetItemText(3, 2, L"");
        // The width is valid now, so the refusal that follows can come only from the size.
        d.SetText(D::IDC_SIZE, L"10000");
        d.Click(IDOK);
        stayed[1] = d.IsOpen();
        d.SetText(D::IDC_SIZE, L"35");
        d.Check(D::IDC_WIRENO_OUT, BST_UNCHECKED);
        d.Click(IDOK);
    });
    D dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(shownComment, L"600");   // unstored, the dialog shows 600
    EXPECT_TRUE(stayed[0]);
    EXPECT_TRUE(stayed[1]);
    ASSERT_GE(user.MessageBoxes().size(), 2u);
    EXPECT_NE(user.MessageBoxes()[0].text.Find(L"12a"), -1);
    // Read from the stored settings, not from the dialog, to prove that OK wrote them.
    const ConnectorListSettings s = ConnectorListSettings::Read(true);
    EXPECT_EQ(s.size, 35);
    EXPECT_EQ(s.wireNoOut, 0);
    EXPECT_STREQ(s.names[0], L"No.");
    EXPECT_EQ(s.widths[0], 150);
    EXPECT_EQ(s.widths[2], 0);   // an empty width is 0
}

// OK takes the rows from the top and stores each as it goes. It stops at the bad width in row 4,
// and the later Cancel does not take back what was already stored.
TEST_F(ConnectorDialogs, ARefusedDetailsOkStoresTheRowsAboveTheBadWidth)
{
    using D = CConnectorDetailDlg;
    user.OnDialog(D::IDD, [&](CDialogDriver& d) {
        auto* dialog = static_cast<D*>(d.Dialog());
        dialog->m_Grid.SetItemText(1, 2, L"99");
        dialog->m_Grid.SetItemText(4, 2, L"x");
        d.Click(IDOK);
        d.Click(IDCANCEL);
    });
    D dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    const ConnectorListSettings s = ConnectorListSettings::Read(true);
    EXPECT_EQ(s.widths[0], 99);
    // Row 4 was refused, so its width is still the default of 250.
    EXPECT_EQ(s.widths[3], 250);
}

namespace {

// Owns the entities that a table builder appends. The list holds bare pointers, so the destructor
// deletes each one after taking it out.
struct Entities {
    CObList list;
    ~Entities()
    {
        while (!list.IsEmpty())
            delete static_cast<CEntity*>(list.RemoveHead());
    }
    std::vector<CText*> Texts() const
    {
        std::vector<CText*> out;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
            auto* e = static_cast<CEntity*>(list.GetNext(pos));
            if (e->m_nType == ENTITY_TEXT)
                out.push_back(static_cast<CText*>(e));
        }
        return out;
    }
    // Gives the first text with exactly this content, or nullptr when there is none; the tests use
    // the null result to prove that a text was not drawn.
    CText* Text(const wchar_t* s) const
    {
        for (CText* t : Texts())
            if (CString(t->m_Text) == s)
                return t;
        return nullptr;
    }
};

}  // namespace

// Every row is 52 high. The heading and ten pins make 11 rows, hence the frame's lower edge at
// -572. The columns of 120, 250, 700 and 250 add up to its width of 1320.
TEST(ConnectorTable, GeometryOfTheFrameTitlesAndRows)
{
    CConnector c;
    c.m_strName = L"CN1";
    c.m_strSpecName = L"SPEC";
    c.m_nPinCount = 10;
    for (int n = 1; n <= 10; ++n) {
        auto* pin = new CPin_Wire;
        pin->m_nNumber = n;
        pin->m_strWireNo.Format(L"W%d", n);
        pin->m_strReference = L"101";
        c.m_Pins.AddTail(pin);
    }
    ConnectorListSettings s;
    for (int k = 0; k < 4; ++k)
        s.names[k].Format(L"H%d", k + 1);
    Entities all;
    BuildConnectorTable(c, TRUE, TRUE, TRUE, s, all.list);
    // Outer frame first: (0, 0) round to (1320, -572).
    auto* first = static_cast<CEntity*>(all.list.GetAt(all.list.FindIndex(2)));
    EXPECT_EQ(first->GetFirstPoint(), CDoublePoint(1320, 0));
    EXPECT_EQ(static_cast<CEntity*>(all.list.GetAt(all.list.FindIndex(4)))->GetFirstPoint(), CDoublePoint(1320, -572));
    ASSERT_NE(all.Text(L"CN1"), nullptr);
    // The connector name is centred over the frame, at half of 1320, and stands above the upper
    // edge.
    EXPECT_EQ(all.Text(L"CN1")->GetFirstPoint(), CDoublePoint(660, 90));
    // The third column starts at 120 + 250 = 370 and is 700 wide, so its heading is centred at 370
    // + 350.
    EXPECT_EQ(all.Text(L"H3")->GetFirstPoint(), CDoublePoint(370 + 350, 10 - 52));
    const CText* w1 = all.Text(L"W1");
    ASSERT_NE(w1, nullptr);
    // Cell texts start 10 right of the column's edge. The first pin row lies at 10 - 2 * 52 = -94,
    // one row below the headings.
    EXPECT_EQ(w1->GetFirstPoint(), CDoublePoint(120 + 10, -94));
    EXPECT_EQ(w1->m_nPosiH, 1);
    EXPECT_EQ(w1->m_nPosiV, 2);
    EXPECT_EQ(all.Text(L"W2")->GetFirstPoint().y, -94 - 52);
    // The empty comment title and comment cells are texts of their own.
    int texts = 0;
    for (POSITION pos = all.list.GetHeadPosition(); pos != nullptr;)
        texts += dynamic_cast<CText*>(static_cast<CEntity*>(all.list.GetNext(pos))) != nullptr ? 1 : 0;
    // Three titles, four headings and ten rows of four cells give 47 texts.
    EXPECT_EQ(texts, 3 + 4 + 10 * 4);

    // Only the pin-mark column: W = 120, the separators all at 120.
    Entities narrow;
    BuildConnectorTable(c, FALSE, FALSE, FALSE, s, narrow.list);
    EXPECT_EQ(static_cast<CEntity*>(narrow.list.GetAt(narrow.list.FindIndex(2)))->GetFirstPoint(),
              CDoublePoint(120, 0));
    // Columns switched off leave out both their cells and their headings.
    EXPECT_EQ(narrow.Text(L"W1"), nullptr);
    EXPECT_EQ(narrow.Text(L"H2"), nullptr);
}

TEST(ConnectorTable, GroundRowAndSkippedPins)
{
    CConnector c;
    c.m_nGround = 1;
    c.m_nPinCount = 5;
    for (int n = 1; n <= 5; ++n) {
        auto* pin = new CPin_Wire;
        pin->m_nNumber = n;
        c.m_Pins.AddTail(pin);
    }
    ConnectorListSettings s;
    Entities e;
    BuildConnectorTable(c, FALSE, FALSE, FALSE, s, e.list);
    ASSERT_NE(e.Text(L"E"), nullptr);
    // The ground pin is the fifth row, four steps of 52 below the first; its mark E replaces the
    // number 5.
    EXPECT_EQ(e.Text(L"E")->GetFirstPoint().y, 10 - 2 * 52 - 4 * 52);
    EXPECT_EQ(e.Text(L"5"), nullptr);

    std::unique_ptr<CConnector> letters(LetterConnector(20, L"Q"));
    Entities l;
    BuildConnectorTable(*letters, FALSE, FALSE, FALSE, s, l.list);
    EXPECT_EQ(l.Text(L"Q"), nullptr);
    ASSERT_NE(l.Text(L"T"), nullptr);
    // T is the twentieth letter but, with Q left out, the nineteenth row, so it lies 18 steps
    // below the first and no gap remains where Q would be.
    EXPECT_EQ(l.Text(L"T")->GetFirstPoint().y, 10 - 2 * 52 - 18 * 52);   // row 19 of the 20-row frame
}
