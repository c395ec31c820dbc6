// The reference area's labels and ticks, the coil and address table grids
// and the coil table's texts.

#include "render/EntityRenderer.h"
#include "render/ReferenceTables.h"
#include "render/tests/RenderTestFixture.h"
#include "render/tests/RenderTestView.h"

#include "document/Contactor.h"
#include "document/RefTable.h"
#include "fileformats/kvfile/Reference.h"
#include "outside/streamer/RefArea.h"
#include "render/PrintVariants.h"
#include "platform/gdi/RecordingDC.h"

#include <iterator>
#include <string>
#include <vector>

namespace {

using ReferenceTables = KvRenderTest;

// One line break goes in before character number "at", counted from one, so a name of at - 1
// characters or fewer stays whole. With 7, "ABCDEF" is left alone and "ABCDEFGHI" breaks into
// "ABCDEF" and "GHI"; with 4, "RELAY1" breaks after "REL".
TEST(ReferenceTableRules, DeviceNamesWrapBeforeTheirNthCharacter)
{
    struct Case {
        const wchar_t *name, *wrapped;
        int at;
    };
    for (const Case& c : {Case{L"ABCDEFG", L"ABCDEF\nG", 7}, Case{L"ABCDEF", L"ABCDEF", 7},
                          Case{L"ABCDEFGHI", L"ABCDEF\nGHI", 7}, Case{L"RELAY1", L"REL\nAY1", 4},
                          Case{L"", L"", 7}}) {
        EXPECT_STREQ(static_cast<const wchar_t*>(KvWrapDeviceName(c.name, c.at)), c.wrapped) << c.name;
    }
    // KvDeviceNameWrap supplies that position from the layout: 7 for the row layout, 6 for cells
    // 100 wide, 12 for the doubled type at the same cell width. One definition is changed step by
    // step, so each expectation also rests on the assignments before it.
    KvReferenceTableDefinition def;
    def.orientation = 1;
    EXPECT_EQ(KvDeviceNameWrap(def), 7);
    def.orientation = 0;
    def.cellWidth = 100;
    EXPECT_EQ(KvDeviceNameWrap(def), 6);
    def.tableType = 2;
    EXPECT_EQ(KvDeviceNameWrap(def), 12);
}

// The contact count is divided by nine and rounded up, but never falls below one, so a coil
// without contacts still gets a cell. 9 contacts fit one cell, 10 need two and 19 need three.
TEST(ReferenceTableRules, ADoubledTableGivesACoilACellPerNineContacts)
{
    for (const auto& [contacts, cells] : {std::pair{0, 1}, std::pair{1, 1}, std::pair{9, 1}, std::pair{10, 2},
                                          std::pair{18, 2}, std::pair{19, 3}}) {
        EXPECT_EQ(KvDoubledTableCells(contacts), cells) << contacts;
    }
}

TEST(ReferenceTableRules, AreaLabelsPassOverExcludedLettersAndPadNumbers)
{
    CRefArea area;
    area.columnLabelKind = 1;
    area.columnFirstLetter = L'A';
    area.skipLetters = L"IO";
    CString run;
    // Fourteen indexes give A to H, J to N past the excluded I, and P past the excluded O. Joining
    // them shows a letter that is repeated or lost, which a check of single labels could miss.
    for (int i = 0; i < 14; ++i)
        run += KvReferenceAreaLabel(area, true, i);
    EXPECT_STREQ(static_cast<const wchar_t*>(run), L"ABCDEFGHJKLMNP");
    // Kind 2 gives small letters although the first letter is still set as a capital A. The
    // exclusion is given in small letters too, so index 1 passes over "b" and lands on "c".
    area.columnLabelKind = 2;
    area.skipLetters = L"b";
    EXPECT_STREQ(static_cast<const wchar_t*>(KvReferenceAreaLabel(area, true, 1)), L"c");

    // A number label is the first number plus the index, so index 11 gives 1 + 11 = 12. Padding
    // fills up to rowDigits, turning 1 into "01"; with padding off the digit count has no effect
    // and 1 + 8 prints as "9".
    area.rowLabelKind = 0;
    area.rowFirstNumber = 1;
    area.rowZeroPad = 1;
    area.rowDigits = 2;
    EXPECT_STREQ(static_cast<const wchar_t*>(KvReferenceAreaLabel(area, false, 0)), L"01");
    EXPECT_STREQ(static_cast<const wchar_t*>(KvReferenceAreaLabel(area, false, 11)), L"12");
    area.rowZeroPad = 0;
    EXPECT_STREQ(static_cast<const wchar_t*>(KvReferenceAreaLabel(area, false, 8)), L"9");
}

// Black text turns white only where the background is black too. Red, 0x0000FF because a COLORREF
// keeps red in its low byte, stays red on black, but the monochrome argument makes it black even
// there.
TEST_F(ReferenceTables, TableTextsAreWhiteForBlackTextOnABlackBackground)
{
    KvReferenceTableDefinition def;
    struct Case {
        COLORREF text;
        int background, monochrome;
        COLORREF expected;
    };
    for (const Case& c : {Case{0, 0, 0, 0xFFFFFF}, Case{0, 0xFFFFFF, 0, 0}, Case{0x0000FF, 0, 0, 0x0000FF},
                          Case{0x0000FF, 0, 1, 0}}) {
        // The background is read from the program settings, not passed in, so it must be set
        // before the call. The fixture puts the settings back after the test.
        Settings().color.background = c.background;
        def.textColor = c.text;
        EXPECT_EQ(KvReferenceTableTextColor(def, c.monochrome), c.expected) << c.text << " " << c.background;
    }
}

// Ticks and frame sides of a reference area, as drawn segments.
size_t RefSegments(const CRecordingDC& dc)
{
    // One LineTo stands for one straight segment. Calls add up in a recording, so the sums hold
    // only when each case draws into a fresh one.
    return dc.GetCalls("LineTo").size();
}

// The place values choose the sides: 2 marks both, 0 or 1 a single one, 3 neither. A side cut into
// n divisions has n - 1 inner boundaries but n labels, so four columns marked on both sides give 3
// x 2 ticks and 4 x 2 labels.
TEST_F(ReferenceTables, TheAreaDrawsTicksAtInnerDivisionsAndALabelPerSide)
{
    KvRenderTestView view;
    CRefArea area;
    area.rect = CDoubleRect(200, 200, 4000, 2800);
    area.frameShown = 1;
    area.columnsOn = 1;
    area.columnCount = 4;
    area.rowsOn = 1;
    area.rowCount = 3;
    area.rowLabelKind = 1;
    struct Case {
        int columnSides, rowSides;
        size_t ticks;
        int labels;
    };
    // The first case sums to 6 + 4 = 10 ticks and 8 + 6 = 14 labels. Place 3 on both axes takes
    // away ticks and labels but not the frame, so the last case still expects four segments.
    for (const Case& c : {Case{2, 2, 3 * 2 + 2 * 2, 4 * 2 + 3 * 2}, Case{0, 3, 3, 4}, Case{1, 0, 3 + 2, 4 + 3},
                          Case{3, 3, 0, 0}}) {
        area.columnLabelPlace = c.columnSides;
        area.rowLabelPlace = c.rowSides;
        // The renderer is made anew for each case because m_nPartTexts keeps counting over
        // successive draws.
        CEntityRenderer r(&view);
        CRecordingDC dc;
        r.DrawReferenceArea(&dc, &area, 0);
        // The frame is four sides more.
        EXPECT_EQ(RefSegments(dc), c.ticks + 4) << c.columnSides << " " << c.rowSides;
        EXPECT_EQ(r.m_nPartTexts, c.labels) << c.columnSides << " " << c.rowSides;
    }
    // Erasing invalidates the frame and ticks instead of drawing them.
    area.columnLabelPlace = area.rowLabelPlace = 2;
    // The last argument selects erasing. Each segment is invalidated as a region of its own, hence
    // four boxes for the frame and ten for the ticks, the same ten as in the first case above.
    CEntityRenderer r(&view);
    CRecordingDC dc;
    r.DrawReferenceArea(&dc, &area, 1);
    EXPECT_EQ(RefSegments(dc), 0u);
    EXPECT_EQ(view.invalidRegionBoxes.size(), 4u + 10u);
}

// Two blocks of three rows give six rows in all, and each block measures 600 x 300 units. The
// expected sums of the tests that call this rest on these values, so changing one here means
// working those sums out again.
KvReferenceTableDefinition RefCoilTable()
{
    KvReferenceTableDefinition def;
    def.coilTable = 1;
    def.orientation = 1;
    def.originX = 500;
    def.originY = 500;
    def.blockCount = 2;
    def.rowsPerBlock = 3;
    def.blockWidth = 600;
    def.rowHeight = 100;
    def.nameColumnWidth = 200;
    return def;
}

TEST_F(ReferenceTables, FramesDrawEveryBlockWithItsColumnsAndRows)
{
    KvRenderTestView view;
    struct Case {
        const char* name;
        KvReferenceTableDefinition def;
        size_t rectangles, lines;
    };
    KvReferenceTableDefinition rows = RefCoilTable();
    // Each variant starts as a copy of the one before. With orientation 0 the three rows per block
    // count as three cells, and the doubled table takes over the cell sizes, differing only in its
    // type.
    KvReferenceTableDefinition cells = rows;
    cells.orientation = 0;
    cells.cellWidth = 200;
    cells.blockHeight = 400;
    cells.headerHeight = 80;
    KvReferenceTableDefinition doubled = cells;
    doubled.tableType = 2;
    KvReferenceTableDefinition address;
    address.addressTable = 1;
    address.addressBlockCount = 2;
    address.addressRows = 4;
    address.addressBlockWidth = 900;
    address.addressRowHeight = 60;
    address.addressColumn1Width = 200;
    address.addressColumn2Width = 500;
    KvReferenceTableDefinition empty = rows;
    empty.rowsPerBlock = 0;
    // In the row layout each block has one line beside the name column and two between its three
    // rows, so two blocks make 4 x 2 + 6 = 14 segments. The address table has two column lines and
    // three row lines a block, 8 + 10 = 18. The doubled table has seven inner lines a block, 8 +
    // 14 = 22. With no rows even the outline is left out.
    for (const Case& c : {Case{"rows", rows, 2, 2 * (1 + 2)}, Case{"cells", cells, 2, 2 * (1 + 2)},
                          Case{"doubled", doubled, 2, 2 * (2 + 2 + 3)}, Case{"address", address, 2, 2 * (2 + 3)},
                          Case{"no rows", empty, 0, 0}}) {
        CEntityRenderer r(&view);
        CRecordingDC dc;
        r.DrawReferenceTableFrame(&dc, &c.def);
        // A rectangle outline is four segments.
        EXPECT_EQ(dc.GetCalls("LineTo").size(), 4 * c.rectangles + c.lines) << c.name;
    }
}

TEST_F(ReferenceTables, InvalidatingATableCoversEachBlock)
{
    KvRenderTestView view;
    KvReferenceTableDefinition def = RefCoilTable();
    def.addressTable = 1;
    def.addressBlockCount = 1;
    def.addressRows = 2;
    def.addressOriginX = 2000;
    def.addressBlockWidth = 500;
    def.addressRowHeight = 100;
    CEntityRenderer r(&view);
    r.InvalidateReferenceTable(&def);
    // Two coil blocks and one address block make three rectangles, the coil blocks first. The
    // assertion ends the test on a wrong count, so element 1 is not read from a shorter vector.
    ASSERT_EQ(view.invalidRects.size(), 3u);
    // The second coil block spans 1100..1700 x 500..800 (grown by a pixel).
    EXPECT_NEAR(view.invalidRects[1].left, 110, 1);
    // Blocks stand side by side: the second ends at 500 + 2 x 600 = 1700 units, which is pixel 170
    // at a tenth of a pixel a unit.
    EXPECT_NEAR(view.invalidRects[1].right, 170, 1);
    // World y runs upwards and pixel y downwards, so the block's upper edge at 800 becomes the
    // top, 297 - 80 = 217, and its lower edge at 500 becomes the bottom, 297 - 50 = 247.
    EXPECT_NEAR(view.invalidRects[1].top, 217, 1);
    EXPECT_NEAR(view.invalidRects[1].bottom, 247, 1);
}

// A row holds eight contacts. The ninth contact of a coil goes to a second row, which repeats the
// device name, so nine contacts count as two names and nine texts.
TEST_F(ReferenceTables, CoilsFillRowsAndContinueWhereTheyRunOver)
{
    KvRenderTestView view;
    KvReferenceTableDefinition def = RefCoilTable();
    std::vector<KvCoilContact> nine(9), two(2);
    for (size_t i = 0; i < nine.size(); ++i)
        nine[i].position.Format(L"%d", static_cast<int>(i + 1));
    two[1].kind = 1;
    two[0].position = L"1A";
    two[1].position = L"2B";
    // The coils refer to their contacts by pointer and count, so the contact vectors must outlive
    // the drawing and must not grow after data() is taken.
    std::vector<KvCoilReference> coils(4);
    coils[0] = {L"CR1", L"Motor", L"*co", 0, 0, nine.data(), 9};   // two rows
    coils[1] = {L"CR2", L"", L"*co", 0, 0, two.data(), 2};         // no comment: skipped
    coils[2] = {L"CR3", L"Pump", L"*co", 0, 1, two.data(), 2};     // soft coil: skipped
    coils[3] = {L"CR4", L"Fan", L"*co", 0, 0, two.data(), 2};
    CEntityRenderer r(&view);
    CRecordingDC dc;
    r.DrawReferenceTableCoils(&dc, &def, coils.data(), static_cast<int>(coils.size()), FALSE);
    // CR1 twice with nine contacts, CR4 once with two.
    EXPECT_EQ(r.m_nPartTexts, 2 + 9 + 1 + 2);
    // Only the b contact is underlined.
    EXPECT_EQ(dc.GetCalls("LineTo").size(), 1u);

    // A full table ends the walk: six rows, each coil taking two.
    std::vector<KvCoilReference> many(5, coils[0]);
    // Three coils of two rows each use up the six rows, and the other two add nothing: 3 x (2 + 9)
    // = 33 texts. A second renderer is needed because the count of the first would run on.
    CEntityRenderer full(&view);
    CRecordingDC dc2;
    full.DrawReferenceTableCoils(&dc2, &def, many.data(), static_cast<int>(many.size()), FALSE);
    EXPECT_EQ(full.m_nPartTexts, 3 * (2 + 9));

    // "*ds" coils without contacts are hidden with the document's option.
    std::vector<KvCoilReference> ds(1, KvCoilReference{L"DS1", L"Lamp", L"*ds", 0, 0, nullptr, 0});
    // When the coil is shown, the one text counted is its name; the comment "Lamp" is not part of
    // this count.
    for (BOOL hide : {FALSE, TRUE}) {
        CEntityRenderer h(&view);
        CRecordingDC dc3;
        h.DrawReferenceTableCoils(&dc3, &def, ds.data(), 1, hide);
        EXPECT_EQ(h.m_nPartTexts, hide ? 0 : 1);
    }
}

TEST(ReferenceTableRules, TheDefinitionIsReadFromTheFormatsBlock)
{
    reference block;
    block.Clear();
    block.Set32(reference::kDisplay, 1);
    block.Set32(reference::kLineColor, RGB(1, 2, 3));
    block.Set32(reference::kTextColor, RGB(4, 5, 6));
    // The face is stored as 16-bit units two bytes apart, hence the offset 2 * i. A u16string has
    // that width whatever the size of wchar_t.
    const std::u16string face = u"Gothic";
    for (size_t i = 0; i < face.size(); ++i)
        block.Set16(reference::kFace + 2 * static_cast<int>(i), face[i]);
    block.Set8(reference::kCharSet, 128);
    block.Set8(reference::kCharSize, 30);
    // Pairs a byte offset in the block with the member that must receive its value. The same list
    // drives both the writing and the checking, so a field added to it is covered at both ends.
    struct Field {
        int at;
        short KvReferenceTableDefinition::*member;
    };
    const Field fields[] = {
        {reference::kType, &KvReferenceTableDefinition::tableType},
        {reference::kDirection, &KvReferenceTableDefinition::orientation},
        {reference::kOriginX, &KvReferenceTableDefinition::originX},
        {reference::kOriginY, &KvReferenceTableDefinition::originY},
        {reference::kStairs, &KvReferenceTableDefinition::blockCount},
        {reference::kRows, &KvReferenceTableDefinition::rowsPerBlock},
        {reference::kContacts, &KvReferenceTableDefinition::listEntriesPerRow},
        {reference::kInnerWidth, &KvReferenceTableDefinition::innerLineWidth},
        {reference::kFrameWidth, &KvReferenceTableDefinition::frameLineWidth},
        {reference::kOtherOriginX, &KvReferenceTableDefinition::addressOriginX},
        {reference::kOtherOriginY, &KvReferenceTableDefinition::addressOriginY},
        {reference::kOtherStairs, &KvReferenceTableDefinition::addressBlockCount},
        {reference::kOtherRows, &KvReferenceTableDefinition::addressRows},
        {reference::kOtherInnerWidth, &KvReferenceTableDefinition::addressInnerLineWidth},
        {reference::kOtherFrameWidth, &KvReferenceTableDefinition::addressFrameLineWidth},
        {reference::kCellWidth, &KvReferenceTableDefinition::cellWidth},
        {reference::kBlockHeight, &KvReferenceTableDefinition::blockHeight},
        {reference::kHeaderHeight, &KvReferenceTableDefinition::headerHeight},
        {reference::kBlockWidth, &KvReferenceTableDefinition::blockWidth},
        {reference::kRowHeight, &KvReferenceTableDefinition::rowHeight},
        {reference::kNameWidth, &KvReferenceTableDefinition::nameColumnWidth},
        {reference::kOtherBlockWidth, &KvReferenceTableDefinition::addressBlockWidth},
        {reference::kOtherRowHeight, &KvReferenceTableDefinition::addressRowHeight},
        {reference::kOtherColumn1, &KvReferenceTableDefinition::addressColumn1Width},
        {reference::kOtherColumn2, &KvReferenceTableDefinition::addressColumn2Width},
        {reference::kOtherColumn3, &KvReferenceTableDefinition::addressColumn3Width},
    };
    // Each field a value of its own, negative origins included.
    for (size_t i = 0; i < std::size(fields); ++i)
        block.Set16(fields[i].at, fields[i].at == reference::kOriginY ? -40 : 1000 + static_cast<int>(i));
    // The 26 fields hold values from 1000 to 1025, so two mixed-up offsets would show. The -40
    // shows that the 16 bits are read as a signed number.
    const KvReferenceTableDefinition def = KvReferenceTableOf(block);
    // A display value of 1 turns on the coil table and leaves the address table off. Further down,
    // the character size arrives as listTextHeight.
    EXPECT_EQ(def.coilTable, 1);
    EXPECT_EQ(def.addressTable, 0);
    EXPECT_EQ(def.lineColor, RGB(1, 2, 3));
    EXPECT_EQ(def.textColor, RGB(4, 5, 6));
    EXPECT_STREQ(def.face.GetString(), L"Gothic");
    EXPECT_EQ(def.charSet, 128);
    EXPECT_EQ(def.listTextHeight, 30);
    for (size_t i = 0; i < std::size(fields); ++i)
        EXPECT_EQ(def.*fields[i].member, fields[i].at == reference::kOriginY ? -40 : 1000 + static_cast<int>(i))
            << "offset " << fields[i].at;
}

// The display name goes before the plain name, so "K-1" is shown and not "K1"; the second row sets
// no display name and falls back to "S1". The contacts keep the order of their list, and the code
// "*cn" marks a soft coil.
TEST(ReferenceTableRules, APagesCoilRowsBecomeTheTablesCoils)
{
    CObList rows;
    auto* row = new CRefTable;
    row->m_pReference = new CReference;
    row->m_pReference->Name = CStringEx(L"K1");
    row->m_pReference->DisplayName = CStringEx(L"K-1");
    row->m_pReference->MainComment = CStringEx(L"Motor");
    row->m_pReference->Code = CStringEx(L"*CS");
    auto* a = new CContactor;
    a->m_strText = L"103";
    auto* b = new CContactor;
    b->m_strText = L"205";
    b->m_nKind = 1;
    row->m_ContactList.AddTail(a);
    row->m_ContactList.AddTail(b);
    rows.AddTail(row);
    auto* soft = new CRefTable;
    soft->m_pReference = new CReference;
    soft->m_pReference->Name = CStringEx(L"S1");
    soft->m_pReference->Code = CStringEx(L"*cn");
    rows.AddTail(soft);
    const KvCoilReferenceSet set = KvCoilReferencesOf(rows);
    ASSERT_EQ(set.coils.size(), 2u);
    EXPECT_STREQ(set.coils[0].deviceName.GetString(), L"K-1");
    EXPECT_STREQ(set.coils[0].comment.GetString(), L"Motor");
    ASSERT_EQ(set.coils[0].contactCount, 2);
    EXPECT_STREQ(set.coils[0].contacts[1].position.GetString(), L"205");
    EXPECT_EQ(set.coils[0].contacts[1].kind, 1);
    EXPECT_STREQ(set.coils[1].deviceName.GetString(), L"S1");
    EXPECT_EQ(set.coils[1].softCoil, 1);
    EXPECT_EQ(set.coils[1].contactCount, 0);
    // A CObList does not delete the objects it points to, so the test does. GetNext moves pos on
    // before the row is deleted, and the contacts go first because they are reached through the
    // row.
    for (POSITION pos = rows.GetHeadPosition(); pos;) {
        auto* r = static_cast<CRefTable*>(rows.GetNext(pos));
        while (!r->m_ContactList.IsEmpty())
            delete r->m_ContactList.RemoveHead();
        delete r;
    }
}

// The host of a printer: counts the sheets and, on the first, goes on in
// another table.
struct SheetHost : KvReferenceSheetHost {
    // Null keeps the current table. Otherwise the first call puts this one in its place, and it
    // stays in use for the later sheets.
    const KvReferenceTableDefinition* next = nullptr;
    // Counts the calls for a further sheet; the table drawn before the first call is not included.
    int sheets = 0;
    // The call that brings the count to this number returns false and so ends the drawing: with 1,
    // the first request is already refused.
    int stopAfter = 100;
    BOOL NextReferenceSheet(const KvReferenceTableDefinition*& def) override
    {
        ++sheets;
        if (sheets == 1 && next != nullptr)
            def = next;
        return sheets < stopAfter;
    }
};

TEST_F(ReferenceTables, AFullTableSaysWhereTheNextSheetStarts)
{
    KvRenderTestView view;
    KvReferenceTableDefinition def = RefCoilTable();   // 6 rows
    std::vector<KvCoilContact> nine(9);
    std::vector<KvCoilReference> coils(5, KvCoilReference{L"CR", L"Motor", L"*co", 0, 0, nine.data(), 9});
    KvReferenceTableCursor cursor;
    CEntityRenderer r(&view);
    CRecordingDC dc;
    // The result is true while coils remain. Two rows a coil fill the six rows after three, so the
    // cursor stands at coil 3, contact 0, and the second call takes up from there and draws the
    // last two.
    EXPECT_TRUE(r.DrawReferenceTableCoils(&dc, &def, coils.data(), 5, FALSE, &cursor));
    EXPECT_EQ(cursor.coil, 3);
    EXPECT_EQ(cursor.contact, 0);
    EXPECT_FALSE(r.DrawReferenceTableCoils(&dc, &def, coils.data(), 5, FALSE, &cursor));
    EXPECT_EQ(r.m_nPartTexts, 5 * (2 + 9));

    // A coil longer than the table goes on within its contacts.
    def.blockCount = 1;
    def.rowsPerBlock = 2;
    // Two rows of eight take 16 of the twenty contacts, so the cursor stays on coil 0 at contact
    // 16. The second call needs one more row for the other four: three names and twenty contacts
    // in all.
    std::vector<KvCoilContact> twenty(20);
    const KvCoilReference one{L"CR", L"Motor", L"*co", 0, 0, twenty.data(), 20};
    KvReferenceTableCursor inside;
    CEntityRenderer r2(&view);
    EXPECT_TRUE(r2.DrawReferenceTableCoils(&dc, &def, &one, 1, FALSE, &inside));
    EXPECT_EQ(inside.coil, 0);
    EXPECT_EQ(inside.contact, 16);
    EXPECT_FALSE(r2.DrawReferenceTableCoils(&dc, &def, &one, 1, FALSE, &inside));
    EXPECT_EQ(r2.m_nPartTexts, 3 + 20);

    // Coils skipped at the end leave nothing for another sheet.
    std::vector<KvCoilReference> tail(2, KvCoilReference{L"CR", L"Motor", L"*co", 0, 0, nine.data(), 8});
    tail[1].comment.Empty();
    KvReferenceTableCursor last;
    CEntityRenderer r3(&view);
    // With one row in the table, the first coil's eight contacts fill it exactly. The coil left
    // over has no comment and would not be drawn, so the answer is false and no blank sheet
    // follows.
    def.rowsPerBlock = 1;
    EXPECT_FALSE(r3.DrawReferenceTableCoils(&dc, &def, tail.data(), 2, FALSE, &last));
}

TEST_F(ReferenceTables, TheContentsGoOnOverAsManySheetsAsTheHostGives)
{
    KvRenderTestView view;
    KvReferenceTableDefinition small = RefCoilTable();
    small.blockCount = 1;
    small.rowsPerBlock = 2;
    KvReferenceTableDefinition larger = small;
    larger.rowsPerBlock = 3;
    // Unlike "*ds" coils, these "*co" coils keep their row without contacts. Each takes one row
    // and one text, so the text count equals the number of coils drawn.
    std::vector<KvCoilReference> coils(7, KvCoilReference{L"CR", L"Motor", L"*co", 0, 0, nullptr, 0});
    struct Case {
        const char* name;
        const KvReferenceTableDefinition* next;
        int stopAfter;
        int sheets, texts;
    };
    // The sheet figure is the number of requests, one less than the tables filled when the host
    // never refuses: 2 + 2 + 2 + 1 takes three requests, and 2 + 3 + 2 takes two. In the last case
    // the single request is refused, leaving two texts.
    const Case cases[] = {
        {"same table: 2 + 2 + 2 + 1", nullptr, 100, 3, 7},
        {"larger table after the first: 2 + 3 + 2", &larger, 100, 2, 7},
        {"the host stops after its first sheet", nullptr, 1, 1, 2},
    };
    for (const Case& c : cases) {
        SheetHost host;
        host.next = c.next;
        host.stopAfter = c.stopAfter;
        CEntityRenderer r(&view);
        CRecordingDC dc;
        r.DrawReferenceTableContents(&dc, &small, coils.data(), 7, FALSE, &host);
        EXPECT_EQ(host.sheets, c.sheets) << c.name;
        EXPECT_EQ(r.m_nPartTexts, c.texts) << c.name;
    }
    // Without a host the table ends where its area is full.
    CEntityRenderer r(&view);
    CRecordingDC dc;
    r.DrawReferenceTableContents(&dc, &small, coils.data(), 7, FALSE);
    EXPECT_EQ(r.m_nPartTexts, 2);
}

TEST_F(ReferenceTables, ADoubledTableGivesEachCoilTheCellsOfItsLongerList)
{
    KvRenderTestView view;
    KvReferenceTableDefinition def;
    def.coilTable = 1;
    def.tableType = 2;
    def.originX = 100;
    def.originY = 100;
    def.blockCount = 1;
    def.rowsPerBlock = 3;   // three cells
    def.cellWidth = 100;
    def.blockHeight = 400;
    def.headerHeight = 80;
    std::vector<KvCoilContact> ten(10), two(2);
    two[1].kind = 1;
    std::vector<KvCoilReference> coils = {
        {L"K1", L"Motor", L"*CS", 0, 0, ten.data(), 10},   // two cells, the second with its own head
        {L"K2", L"Fan", L"*CS", 0, 0, two.data(), 2},     // one cell
        {L"K3", L"Pump", L"*CS", 0, 0, two.data(), 2},    // no room left
    };
    KvReferenceTableCursor cursor;
    CEntityRenderer r(&view);
    CRecordingDC dc;
    EXPECT_TRUE(r.DrawReferenceTableCoils(&dc, &def, coils.data(), 3, FALSE, &cursor));
    // K1 needs two cells for its ten contacts and K2 takes the third, so the cursor waits at K3.
    // The sum is two heads and ten contacts for K1, then one head and two contacts for K2, 21
    // texts in all.
    EXPECT_EQ(cursor.coil, 2);
    // Heads are the name, "A" and "B".
    EXPECT_EQ(r.m_nPartTexts, 3 + 3 + 10 + 3 + 2);
}

// The prefix goes only when cpuPrefix is 0 and its number is that of the page's program.
// pageProgram counts from zero, so 0 matches "P1-" and 1 matches "P2-". An address without a full
// prefix, even a lone "P", is printed unchanged.
TEST(PrintVariantRules, TheProgramPrefixOfTheOwnProgramIsLeftOutWhenAsked)
{
    struct Case {
        const wchar_t* address;
        int cpuPrefix, pageProgram;
        const wchar_t* printed;
    };
    for (const Case& c : {Case{L"P1-X10", 0, 0, L"X10"}, Case{L"P2-X10", 0, 0, L"P2-X10"},
                          Case{L"P2-M5", 0, 1, L"M5"}, Case{L"P1-X10", 1, 0, L"P1-X10"},
                          Case{L"X10", 0, 0, L"X10"}, Case{L"P", 0, 0, L"P"}}) {
        EXPECT_STREQ(KvPrintPlcAddress(c.address, c.cpuPrefix, c.pageProgram).GetString(), c.printed)
            << c.address << " " << c.cpuPrefix;
    }
}

}  // namespace
