/*
 * Drives the seal commands through scripted dialogs and then reads back what they left on disk. A
 * typical test writes the person database, names a drawing in a scratch folder, registers a dialog
 * script with CScriptedUser and calls a CSealSet command, which runs that script. The outcome is
 * checked in the .sgn file beside the drawing, in the return value and in the number of message
 * boxes. The database lies at the one path of CSealDatabase::FilePath(), outside the scratch
 * folders, so tests share it and must set it up before relying on it.
 */
#include "outside/entcore/Symbol.h"
#include "outside/flatten/PageInfo.h"
#include "outside/seal/SealDatabase.h"
#include "outside/seal/SealPerson.h"
#include "outside/seal/SealSet.h"
#include "outside/seal/SgnFile.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/testing/ScriptedUser.h"
#include "resources/ids/seal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Removes its folder when the test leaves, also when a failed ASSERT returns early. A drawing
// named through File() need not exist for its side file to be written.
struct Scratch {
    std::string path;
    Scratch()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "sealXXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~Scratch() { std::filesystem::remove_all(path); }
    CString File(const char* name) const { return CString((path + "/" + name).c_str()); }
};

std::vector<unsigned char> Bytes(const CString& path)
{
    std::ifstream in(KvNativePath(path), std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Low byte first: 03 00 gives 3 and 00 01 gives 256. The caller must keep at + 1 inside the
// vector.
int Word(const std::vector<unsigned char>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8);
}

// The 8-bit text of a fixed field up to its first NUL, as the title block reads it.
std::string Field(const std::vector<unsigned char>& b, size_t at, size_t width)
{
    // A field filled to its last byte has no NUL; find then gives npos and substr returns the full
    // width.
    std::string s(reinterpret_cast<const char*>(b.data() + at), width);
    return s.substr(0, s.find('\0'));
}

// A database of three persons and a mark symbol, written as the program would.
void MakeDatabase(int markSymbol = 901)
{
    // The scripts depend on this order: row 0 of a person box is nobody, so selecting 1 means
    // TANAKA, 2 means 鈴木 and 3 means SATO.
    CSealDatabase db;
    db.m_persons = {{L"TANAKA", L"Tanaka Ichiro"}, {L"鈴木", L"鈴木 花子"}, {L"SATO", L"Sato Jiro"}};
    db.m_nMarkSymbol = markSymbol;
    ASSERT_TRUE(db.Save());
}

// The destructor body runs before the members are destroyed, so seal can still free the list
// there. It may meet a list that the test has already emptied.
struct Persons {
    CObList list;
    CSealSet seal{1.0};
    ~Persons() { seal.FreeSealDF(list); }
};

// Scripts the Design Change dialog to add one change.
void AddChange(CDialogDriver& d, const wchar_t* page, const wchar_t* number, const wchar_t* description,
               int changer = 1)
{
    d.SetText(IDC_SEAL_PAGE, page);
    d.SetText(IDC_SEAL_CHANGE_NO, number);
    d.SetText(IDC_SEAL_DATE, L"2026/12/01");
    d.Select(IDC_SEAL_CHANGER, changer);
    d.SetText(IDC_SEAL_DESCRIPTION, description);
    d.Click(IDC_SEAL_ADD);
}

}  // namespace

// The extension starts at the last dot of the file name. In C:\Data.1\Plant the dot belongs to the
// folder, so .sgn is appended and the path is not cut.
TEST(SealSet, SidePathReplacesTheExtension)
{
    EXPECT_EQ(CSgnFile::SidePath(L"C:\\Data\\Plant.PDN"), L"C:\\Data\\Plant.sgn");
    EXPECT_EQ(CSgnFile::SidePath(L"C:\\Data\\Plant.v7"), L"C:\\Data\\Plant.sgn");
    EXPECT_EQ(CSgnFile::SidePath(L"C:\\Data.1\\Plant"), L"C:\\Data.1\\Plant.sgn");
}

// Pins the byte layout of the side file: a 256-byte head, then 256 bytes per record, so two
// accepted changes give 768 bytes. Deletion and Cancel are then tried on the same file, so the
// steps cannot be reordered.
TEST(SealSet, DesignChangesAreWrittenInTheTitleBlockLayout)
{
    Scratch scratch;
    MakeDatabase();
    const CString drawing = scratch.File("Plant.PDN");
    CScriptedUser user;
    user.OnDialog(IDD_SEAL_DESIGN_CHANGE, [](CDialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_SEAL_PAGE), L"3");      // the page the drawing was opened at
        EXPECT_EQ(d.Text(IDC_SEAL_CHANGE_NO), L"1");
        EXPECT_EQ(d.Items(IDC_SEAL_CHANGER).size(), 4u);  // nobody and three persons
        AddChange(d, L"3", L"1", L"リレー変更", 2);
        AddChange(d, L"4", L"2", L"Ω\x00E9 change", 1);    // Shift-JIS cannot hold it
        AddChange(d, L"3", L"1", L"again");               // refused: page 3 has change 1
        AddChange(d, L"0", L"5", L"no page");             // refused
        EXPECT_EQ(d.Items(IDC_SEAL_LIST).size(), 2u);
        // Button 1 is IDOK and button 2 is IDCANCEL.
        d.Click(1);
    });
    CSealSet seal(1.0);
    // Without an open drawing file there is no page count to check against, so page 4 is accepted.
    // The two refused additions account for the two message boxes.
    ASSERT_TRUE(seal.DesignChange(nullptr, drawing, 3));
    EXPECT_EQ(user.MessageBoxes().size(), 2u);

    const std::vector<unsigned char> b = Bytes(CSgnFile::SidePath(drawing));
    ASSERT_EQ(b.size(), 256u * 3);
    EXPECT_EQ(Field(b, 0, 8), "SGNFILE");
    // Record 0: type 2, page 3, slot 0, change 1, the changer's code naming his sign symbol.
    const size_t r0 = 256, r1 = 512;
    // Offsets within a record: type 0, page 1, slot 3, change number 4, code 6 (10 bytes), date 16
    // (12 bytes), description 48 (90 bytes). The page word starts at an odd offset, so it is read
    // byte by byte.
    EXPECT_EQ(b[r0], 2);
    EXPECT_EQ(Word(b, r0 + 1), 3);
    EXPECT_EQ(b[r0 + 3], 0);
    EXPECT_EQ(Word(b, r0 + 4), 1);
    EXPECT_EQ(Field(b, r0 + 6, 10), WideToCp932(L"鈴木"));
    EXPECT_EQ(Field(b, r0 + 16, 12), "2026/12/01");
    EXPECT_EQ(Field(b, r0 + 48, 90), WideToCp932(L"リレー変更"));
    // Record 1: the description as UTF-16 behind FF FE.
    EXPECT_EQ(b[r1], 2);
    EXPECT_EQ(Word(b, r1 + 1), 4);
    EXPECT_EQ(Word(b, r1 + 4), 2);
    EXPECT_EQ(Field(b, r1 + 6, 10), "TANAKA");
    ASSERT_EQ(b[r1 + 48], 0xFF);
    ASSERT_EQ(b[r1 + 49], 0xFE);
    std::u16string units;
    // The field ends at 48 + 90 = 138. Behind the two marker bytes 88 remain, room for 44 units; a
    // zero unit ends a shorter text.
    for (size_t i = r1 + 50; i < r1 + 138 && Word(b, i) != 0; i += 2)
        units += static_cast<char16_t>(Word(b, i));
    EXPECT_EQ(Utf16ToWide(units), L"Ω\x00E9 change");

    // Reopened, the dialog lists both; deleting one keeps its record with bit 7.
    user.OnDialog(IDD_SEAL_DESIGN_CHANGE, [](CDialogDriver& d) {
        ASSERT_EQ(d.Items(IDC_SEAL_LIST).size(), 2u);
        d.Select(IDC_SEAL_LIST, 0);
        EXPECT_EQ(d.Text(IDC_SEAL_DESCRIPTION), L"リレー変更");
        d.Click(IDC_SEAL_DELETE);
        EXPECT_EQ(d.Items(IDC_SEAL_LIST).size(), 1u);
        d.Click(1);
    });
    ASSERT_TRUE(seal.DesignChange(nullptr, drawing, 1));
    const std::vector<unsigned char> after = Bytes(CSgnFile::SidePath(drawing));
    ASSERT_EQ(after.size(), b.size());
    // Type 2 with bit 7 set is 0x02 | 0x80 = 0x82. Comparing from 257 on shows that no other byte
    // of the two records changed.
    EXPECT_EQ(after[r0], 0x82);
    EXPECT_TRUE(std::equal(after.begin() + 257, after.end(), b.begin() + 257));

    // Cancel writes nothing.
    user.AnswerDialog(IDD_SEAL_DESIGN_CHANGE, 2);
    EXPECT_FALSE(seal.DesignChange(nullptr, drawing, 1));
    EXPECT_EQ(Bytes(CSgnFile::SidePath(drawing)), after);
}

// The five signers are kept inside the design change record. Each takes 22 bytes, a 10-byte code
// and a 12-byte date, so signer k (from 0) starts at 138 + 22k and the fifth at 138 + 88 = 226.
TEST(SealSet, DesignChangeSignaturesFillTheFiveSlots)
{
    Scratch scratch;
    MakeDatabase();
    const CString drawing = scratch.File("Plant.PDN");
    CSgnFile sgn;
    CSgnRecord change;
    change.SetType(CSgnRecord::kDesignChange);
    change.SetPage(2);
    change.SetChangeNumber(7);
    // Saving must change the record in place; building it anew from the known fields would lose
    // bytes 28 to 47.
    std::memset(change.m_raw.data() + 28, 0x5A, 20);  // bytes of another writer are kept
    sgn.m_records = {change};
    ASSERT_TRUE(sgn.Write(CSgnFile::SidePath(drawing)));

    CScriptedUser user;
    user.OnDialog(IDD_SEAL_DESIGN_CHANGE_SEAL, [](CDialogDriver& d) {
        d.Select(IDC_SEAL_PERSON1, 1);  // the drawer: a date comes with him
        EXPECT_FALSE(d.Text(IDC_SEAL_DATE1).IsEmpty());
        // Typed after the selection, because selecting a person brings a date that the test cannot
        // know beforehand.
        d.SetText(IDC_SEAL_DATE1, L"2026/11/30");
        d.Select(IDC_SEAL_PERSON5, 3);
        d.SetText(IDC_SEAL_DATE5, L"2026/12/02");
        d.Click(1);
    });
    CSealSet seal(1.0);
    ASSERT_TRUE(seal.DesignChangeSeal(drawing));
    const std::vector<unsigned char> b = Bytes(CSgnFile::SidePath(drawing));
    ASSERT_EQ(b.size(), 512u);
    EXPECT_EQ(Field(b, 256 + 138, 10), "TANAKA");
    EXPECT_EQ(Field(b, 256 + 148, 12), "2026/11/30");
    for (int k = 1; k < 4; ++k)
        EXPECT_EQ(Field(b, 256 + 138 + 22 * static_cast<size_t>(k), 10), "");
    EXPECT_EQ(Field(b, 256 + 138 + 88, 10), "SATO");
    EXPECT_EQ(Field(b, 256 + 148 + 88, 12), "2026/12/02");
    EXPECT_EQ(b[256 + 28], 0x5A);

    // A date too long for its field is refused and nothing is written.
    user.OnDialog(IDD_SEAL_DESIGN_CHANGE_SEAL, [](CDialogDriver& d) {
        // Eleven full-width characters take 22 bytes in Shift-JIS against a field of 12, so the
        // limit has to be measured in bytes. The refused OK leaves the dialog open, and Cancel
        // ends it.
        d.SetText(IDC_SEAL_DATE1, L"２０２６年１１月３０日");
        d.Click(1);
        EXPECT_TRUE(d.IsOpen());
        d.Click(2);
    });
    EXPECT_FALSE(seal.DesignChangeSeal(drawing));
    EXPECT_EQ(Bytes(CSgnFile::SidePath(drawing)), b);
}

// Page signatures are records of their own, found by page and slot; the slot is the number of the
// person box less one. Clearing one only marks its record, so the indexes of the others stay
// valid.
TEST(SealSet, SignaturesArePageSlotRecordsAndClearingDeletesThem)
{
    Scratch scratch;
    MakeDatabase();
    const CString drawing = scratch.File("Plant.PDN");
    CScriptedUser user;
    user.OnDialog(IDD_SEAL_SIGNATURE, [](CDialogDriver& d) {
        EXPECT_EQ(d.Selection(IDC_SEAL_PAGE), 1);  // page 2
        d.Select(IDC_SEAL_PERSON2, 2);            // designer
        d.Select(IDC_SEAL_PAGE, 0);               // page 1 keeps page 2's rows
        d.Select(IDC_SEAL_PERSON1, 3);
        d.Click(1);
    });
    CSealSet seal(1.0);
    ASSERT_TRUE(seal.Seal(nullptr, drawing, 2));
    CSgnFile sgn;
    ASSERT_EQ(sgn.Read(CSgnFile::SidePath(drawing)), CSgnFile::kRead);
    ASSERT_EQ(sgn.m_records.size(), 2u);
    EXPECT_EQ(sgn.m_records[0].Type(), CSgnRecord::kSignature);
    EXPECT_EQ(sgn.m_records[0].Page(), 2);
    EXPECT_EQ(sgn.m_records[0].Slot(), 1);
    EXPECT_EQ(sgn.m_records[0].Code(), L"鈴木");
    EXPECT_FALSE(sgn.m_records[0].Date().IsEmpty());
    EXPECT_EQ(sgn.m_records[1].Page(), 1);
    EXPECT_EQ(sgn.m_records[1].Slot(), 0);
    EXPECT_EQ(sgn.m_records[1].Code(), L"SATO");

    user.OnDialog(IDD_SEAL_SIGNATURE, [](CDialogDriver& d) {
        // The record holds a code and no row number, so reopening has to find 鈴木 in the database
        // again to select row 2.
        EXPECT_EQ(d.Selection(IDC_SEAL_PERSON2), 2);
        d.Select(IDC_SEAL_PERSON2, 0);  // nobody
        EXPECT_TRUE(d.Text(IDC_SEAL_DATE2).IsEmpty());
        d.Click(1);
    });
    ASSERT_TRUE(seal.Seal(nullptr, drawing, 2));
    ASSERT_EQ(sgn.Read(CSgnFile::SidePath(drawing)), CSgnFile::kRead);
    // Read returns deleted records too, hence still two. FindSignature passes over them: (2, 1)
    // gives -1 while (1, 0) keeps index 1.
    ASSERT_EQ(sgn.m_records.size(), 2u);
    EXPECT_TRUE(sgn.m_records[0].IsDeleted());
    EXPECT_EQ(sgn.m_records[0].m_raw[0], 0x83);
    EXPECT_EQ(sgn.FindSignature(2, 1), -1);
    EXPECT_EQ(sgn.FindSignature(1, 0), 1);
}

// Starts with no database file, which is no error, unlike a damaged one: the dialog opens and OK
// creates the file.
TEST(SealSet, DataControlKeepsTheDatabaseThatGetSealDBLists)
{
    std::filesystem::remove(KvNativePath(CSealDatabase::FilePath()));
    CScriptedUser user;
    user.OnDialog(IDD_SEAL_DATA_CONTROL, [](CDialogDriver& d) {
        auto add = [&](const wchar_t* code, const wchar_t* name) {
            d.SetText(IDC_SEAL_CODE, code);
            d.SetText(IDC_SEAL_NAME, name);
            d.Click(IDC_SEAL_ADD);
        };
        add(L"A01", L"Abe");
        add(L"B02", L"Baba");
        add(L"A01", L"Again");               // refused: the code is taken
        add(L"ABCDEFGHI長", L"Long");        // refused: 11 bytes in 10 characters
        add(L"長い長い長い", L"Long");        // refused: 12 bytes
        add(L"C03", L"");                    // refused: no name
        // Row 1 is B02, since the refused entries never reached the list.
        d.Select(IDC_SEAL_LIST, 1);
        d.SetText(IDC_SEAL_NAME, L"Baba Saburo");
        d.Click(IDC_SEAL_CHANGE);
        d.SetText(IDC_SEAL_MARK_SYMBOL, L"9001");
        d.Click(1);
    });
    CSealSet seal(1.0);
    ASSERT_TRUE(seal.SealDataControl());
    EXPECT_EQ(user.MessageBoxes().size(), 4u);

    Persons persons;
    // The result is the number of persons this call appended, not the length of the list: a second
    // call gives 2 again while the count rises to 4.
    ASSERT_EQ(persons.seal.GetSealDB(persons.list), 2);
    ASSERT_EQ(persons.list.GetCount(), 2);
    auto* first = static_cast<CSealPerson*>(persons.list.GetHead());
    auto* second = static_cast<CSealPerson*>(persons.list.GetTail());
    EXPECT_EQ(first->m_strID, L"A01");
    EXPECT_EQ(first->m_strName, L"Abe");
    EXPECT_EQ(second->m_strID, L"B02");
    EXPECT_EQ(second->m_strName, L"Baba Saburo");
    // The list is appended to, not replaced.
    EXPECT_EQ(persons.seal.GetSealDB(persons.list), 2);
    EXPECT_EQ(persons.list.GetCount(), 4);
    // After this, first and second must not be used any more.
    persons.seal.FreeSealDF(persons.list);
    EXPECT_TRUE(persons.list.IsEmpty());

    CSealDatabase db;
    ASSERT_EQ(db.Load(), CSealDatabase::kRead);
    EXPECT_EQ(db.m_nMarkSymbol, 9001);
}

TEST(SealDatabase, DamagedFilesAreRefused)
{
    CSealDatabase db;
    db.m_persons = {{L"A01", L"Abe"}};
    db.m_nMarkSymbol = 12;
    const std::string good = db.Encode();
    CSealDatabase back;
    // back holds one person when the first damaged case runs, so the check for an empty list shows
    // that a refused Decode also drops what was loaded before.
    ASSERT_EQ(back.Decode(good), CSealDatabase::kRead);
    EXPECT_EQ(back.m_persons.size(), 1u);

    // The patched offsets: 12 holds the number of persons, and 5 no longer fits the length; 16 and
    // 17 hold the mark symbol, where 10 27 is 0x2710 = 10000 and is refused; 32 is the first byte
    // of the first code, and 0 makes that code empty.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"short head", good.substr(0, 20)},
        {"cut record", good.substr(0, good.size() - 1)},
        {"extra byte", good + "x"},
        {"count beyond", [&] { std::string b = good; b[12] = 5; return b; }()},
        {"mark beyond", [&] { std::string b = good; b[16] = 0x10; b[17] = 0x27; return b; }()},
        {"empty code", [&] { std::string b = good; b[32] = 0; return b; }()},
        {"magic", [&] { std::string b = good; b[0] = 'X'; return b; }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(back.Decode(c.bytes), CSealDatabase::kDamaged);
        EXPECT_TRUE(back.m_persons.empty());
    }

    // A damaged database on disk is reported and left alone by Data Control.
    const std::string path = KvNativePath(CSealDatabase::FilePath());
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream is closed at the end of this statement, so the 40 bytes are on disk
    // before Data Control reads them.
    std::ofstream(path, std::ios::binary) << good.substr(0, 40);
    CScriptedUser user;
    CSealSet seal(1.0);
    EXPECT_FALSE(seal.SealDataControl());
    EXPECT_TRUE(user.DialogsRun().empty());
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
    CObList list;
    EXPECT_EQ(seal.GetSealDB(list), 0);
    // Otherwise another test could find the damaged database at the shared path.
    std::filesystem::remove(path);
}

// Each command called here answers a damaged side file with one message box and no dialog. Opening
// the dialog with an empty list instead would let OK overwrite records that might still be
// recovered.
TEST(SealSet, DamagedSideFilesAreReportedAndKept)
{
    Scratch scratch;
    MakeDatabase();
    const CString drawing = scratch.File("Plant.PDN");
    // 300 bytes of 0x02 break the layout twice: there is no SGNFILE at the start, and the length
    // is no multiple of 256.
    const std::string damaged(300, '\x02');
    std::ofstream(KvNativePath(CSgnFile::SidePath(drawing)), std::ios::binary) << damaged;
    CScriptedUser user;
    CSealSet seal(1.0);
    int mark = 0;
    EXPECT_FALSE(seal.DesignChange(nullptr, drawing, 1));
    EXPECT_FALSE(seal.DesignChangeSeal(drawing));
    EXPECT_FALSE(seal.DesignChangeMark(drawing, mark));
    EXPECT_FALSE(seal.Seal(nullptr, drawing, 1));
    EXPECT_FALSE(seal.SealChangeList(nullptr, drawing));
    EXPECT_TRUE(user.DialogsRun().empty());
    EXPECT_EQ(user.MessageBoxes().size(), 5u);
    const std::vector<unsigned char> b = Bytes(CSgnFile::SidePath(drawing));
    EXPECT_EQ(std::string(b.begin(), b.end()), damaged);
}

TEST(SealSet, DesignChangeMarkReportsTheChangeAndTheMarkSymbol)
{
    Scratch scratch;
    const CString drawing = scratch.File("Plant.PDN");
    CScriptedUser user;
    CSealSet seal(1.0);
    int mark = -1;
    MakeDatabase();
    // No design change yet.
    EXPECT_FALSE(seal.DesignChangeMark(drawing, mark));
    EXPECT_EQ(user.MessageBoxes().size(), 1u);

    CSgnFile sgn;
    for (int n : {3, 5}) {
        CSgnRecord r;
        r.SetType(CSgnRecord::kDesignChange);
        r.SetPage(1);
        r.SetChangeNumber(n);
        sgn.m_records.push_back(r);
    }
    // With the first record deleted, row 0 of the dialog stands for record 1. Code that took the
    // row for a record index would report change 3 instead of 5.
    sgn.m_records[0].MarkDeleted();
    ASSERT_TRUE(sgn.Write(CSgnFile::SidePath(drawing)));
    user.OnDialog(IDD_SEAL_DESIGN_CHANGE_MARK, [](CDialogDriver& d) {
        EXPECT_EQ(d.Items(IDC_SEAL_LIST).size(), 1u);  // the deleted one is not offered
        EXPECT_EQ(d.Text(IDC_SEAL_MARK_SYMBOL), L"901");
        d.Click(1);                                   // refused: nothing chosen
        d.Select(IDC_SEAL_LIST, 0);
        d.Click(1);
    });
    ASSERT_TRUE(seal.DesignChangeMark(drawing, mark));
    EXPECT_EQ(mark, 5);
    EXPECT_EQ(seal.GetMarkSymbolNumber(), 901);

    // Without a mark symbol in the database the command says so.
    MakeDatabase(0);
    // Earlier steps raised messages, so the count below would otherwise not stand for this call
    // alone.
    user.ClearMessageBoxes();
    EXPECT_FALSE(seal.DesignChangeMark(drawing, mark));
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
}

TEST(SealSet, ChangePointsCountTheMarksOfAPage)
{
    Scratch scratch;
    const CString drawing = scratch.File("Plant.ZMW");
    // A null text makes a symbol without the *CB attribute, which must not be counted. The symbols
    // are freed by the writing loop below.
    auto symbol = [](const wchar_t* cb) {
        auto* s = new CSymbol;
        s->m_nSymNo = 901;
        if (cb != nullptr)
            s->m_AttList.AddTail(new CSymAttText(L"*CB", cb));
        return s;
    };
    {
        ZbnHeaderED header;
        CDLL_Rawfile::ZbnHeaderInitV70(&header);
        CDLL_Rawfile create;
        create.m_nDrawingType = kDrawingTypeV70;
        ASSERT_EQ(create.ZbnDataCreate(drawing, &header), 1);
        CObList page1, page2;
        // Change 2 is found three times, because the blank in front of the number is ignored. The
        // whole number is compared, so 12 counts neither for 1 nor for 2, and x matches none of
        // the numbers asked for.
        for (const wchar_t* v : {L"1", L"2", L"2", L" 2", L"x", L"12"})
            page1.AddTail(symbol(v));
        page1.AddTail(symbol(nullptr));
        page2.AddTail(symbol(L"2"));
        CFile file;
        ASSERT_TRUE(file.Open(drawing, CFile::modeReadWrite | CFile::shareDenyNone));
        for (auto [list, number] : {std::pair{&page1, 1}, std::pair{&page2, 2}}) {
            CDLL_Rawfile writer(list);
            ZbnHeaderED copy;
            UINT none = 0;
            // The header is read anew for each page, so page 2 is written with what the file holds
            // after page 1.
            ASSERT_TRUE(writer.OpenedZbnDataRead(file, &copy, 0, none, nullptr));
            CPageInfo record;
            ASSERT_EQ(writer.OpenedZbnDataWrite(file, &copy, static_cast<short>(number), &record, 0), 1);
            // The list does not delete its entities. GetNext moves pos on before the entity is
            // gone.
            POSITION pos = list->GetHeadPosition();
            while (pos)
                delete static_cast<CEntity*>(list->GetNext(pos));
        }
    }
    CFile file;
    ASSERT_TRUE(file.Open(drawing, CFile::modeRead | CFile::shareDenyNone));
    file.Seek(100, CFile::begin);
    CSealSet seal(1.0);
    EXPECT_EQ(seal.GetDsnChgPoints(&file, 1, 2), 3);
    EXPECT_EQ(file.GetPosition(), 100u);  // the caller's place is kept
    EXPECT_EQ(seal.GetDsnChgPoints(&file, 1, 1), 1);
    EXPECT_EQ(seal.GetDsnChgPoints(&file, 1, 12), 1);
    EXPECT_EQ(seal.GetDsnChgPoints(&file, 2, 2), 1);
    EXPECT_EQ(seal.GetDsnChgPoints(&file, 1, 9), 0);
    EXPECT_EQ(seal.GetDsnChgPoints(&file, 3, 2), 0);   // no such page
    // A page below 1, a page past the last and a null file give 0, just as a change without marks
    // does.
    EXPECT_EQ(seal.GetDsnChgPoints(&file, 0, 2), 0);
    EXPECT_EQ(seal.GetDsnChgPoints(nullptr, 1, 2), 0);
    EXPECT_EQ(CSealSet::PageCountOf(&file), 2);

    // The list shows the counts; the page count bounds the pages of a design change.
    CSgnFile sgn;
    CSgnRecord r;
    r.SetType(CSgnRecord::kDesignChange);
    r.SetPage(1);
    r.SetChangeNumber(2);
    r.SetCode(L"ZZZ");
    sgn.m_records = {r};
    ASSERT_TRUE(sgn.Write(CSgnFile::SidePath(drawing)));
    CScriptedUser user;
    user.OnDialog(IDD_SEAL_CHANGE_LIST, [](CDialogDriver& d) {
        const std::vector<CString> rows = d.Items(IDC_SEAL_LIST);
        ASSERT_EQ(rows.size(), 1u);
        // The blanks around 3 keep a digit inside another number from matching.
        EXPECT_NE(rows[0].Find(L" 3 "), -1) << rows[0].GetString();
        EXPECT_NE(rows[0].Find(L"ZZZ"), -1);  // a code the database does not know shows as itself
        d.Click(1);
    });
    seal.SealChangeList(&file, drawing);
    EXPECT_EQ(user.DialogsRun().size(), 1u);
    user.OnDialog(IDD_SEAL_DESIGN_CHANGE, [](CDialogDriver& d) {
        // The drawing has two pages, so page 3 is refused with a message and the list keeps its
        // one change.
        AddChange(d, L"3", L"4", L"beyond the last page", 0);
        EXPECT_EQ(d.Items(IDC_SEAL_LIST).size(), 1u);
        d.Click(2);
    });
    EXPECT_FALSE(seal.DesignChange(&file, drawing, 1));
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
}
