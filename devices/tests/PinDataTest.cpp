// The pin master file, the csr side file and their lists, on small files
// made here.

#include "devices/pins/PinData.h"

#include "document/RefManager.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Checks that pin master records and coil records survive the trip through their fixed-width
// files, and that merging, sorting, searching and trimming give exact results. The file tests
// share a fixture with a temporary folder named after the running test; NewMaster builds the
// records they save, compare as raw bytes and load into a second list. Coil data passes through
// two lists: ReadCsrFile fills m_Staging, MergeCoilPins turns that and the drawing pages into
// m_CoilPins, and WriteCsrFile writes m_CoilPins. The plain PinData tests work in memory.
class PinDataFiles : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("kvpin-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run stopped before TearDown can leave this folder behind with old files in it.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    CString Path(const char* name) const { return CString(Utf8ToWide((dir / name).string()).c_str()); }
    std::string Read(const char* name) const
    {
        std::string bytes;
        KvReadWholeFile((dir / name).string(), bytes);
        return bytes;
    }
    // Returns void because ASSERT_TRUE leaves the function with a plain return. A failed write
    // ends this helper, not the calling test.
    void Write(const char* name, const std::string& bytes) const
    {
        ASSERT_TRUE(KvWriteFileAtomic((dir / name).string(), bytes.data(), bytes.size()));
    }
};

// Contact s gets the pins (s+1)1 and (s+1)3, so two contacts give 11/13 and 21/23, and PIN_B stays
// empty. With contacts 0 no pin is set, which makes a record that SaveFile drops.
CPinMaster* NewMaster(const wchar_t* spec, const wchar_t* rating, int contacts)
{
    auto* r = new CPinMaster;
    r->m_strSpec = spec;
    r->m_strRating = rating;
    r->m_nContacts = static_cast<BYTE>(contacts);
    r->m_SetCoil[0] = PinNo::FromText(L"A1");
    r->m_SetCoil[1] = PinNo::FromText(L"A2");
    for (int s = 0; s < contacts; ++s) {
        r->m_Pins[s][CPinMaster::COM] = PinNo::FromText(CString(std::to_wstring(s + 1).c_str()) + L"1");
        r->m_Pins[s][CPinMaster::PIN_A] = PinNo::FromText(CString(std::to_wstring(s + 1).c_str()) + L"3");
    }
    return r;
}

TEST_F(PinDataFiles, MasterRecordIsByteExactAndRoundTrips)
{
    auto* r = NewMaster(L"MY2N", L"DC24V", 2);
    r->m_strMaker = L"  Maker";
    r->m_ResetCoil[0] = PinNo::FromText(L"5");
    r->m_Pins[8][CPinMaster::PIN_B] = PinNo::FromText(L"99");   // the ninth slot is kept
    r->m_nSymbol = 9999;
    const std::string bytes = CPinMasterList::EncodeRecord(*r);
    // The offsets checked below fill the 156 bytes: model 40, rating 20, maker 20, four coil pins
    // of 2 from 80, the contact count at 88, nine slots of 6 from 94, the symbol at 148 and CR LF
    // at 154.
    ASSERT_EQ(bytes.size(), 156u);
    EXPECT_EQ(bytes.substr(0, 5), std::string("MY2N\0", 5));
    EXPECT_EQ(bytes.substr(40, 5), "DC24V");
    EXPECT_EQ(bytes.substr(60, 7), "  Maker");
    EXPECT_EQ(bytes.substr(80, 8), std::string("A1A2" "5\0\0\0", 8));
    EXPECT_EQ(bytes.substr(88, 6), std::string("2\0\0\0\0\0", 6));
    // An unused pin is two NULs, so contact 1 is 11, 13 and an empty PIN_B. The literal is split
    // because \0 followed by 21 would be read as the octal escape \021.
    EXPECT_EQ(bytes.substr(94, 12), std::string("1113\0\0" "2123\0\0", 12));
    // Slot 9 starts at 94 + 8 * 6 = 142, and its third pin lies 4 bytes further on.
    EXPECT_EQ(bytes.substr(146, 2), "99");
    EXPECT_EQ(bytes.substr(148, 8), std::string("9999\0\0\r\n", 8));

    CPinMasterList list;
    list.AddTail(r);
    ASSERT_EQ(list.SaveFile(Path("MasterPin.dat")), 1);
    EXPECT_EQ(Read("MasterPin.dat"), bytes);
    CPinMasterList back;
    const PinFileResult result = back.LoadFile(Path("MasterPin.dat"));
    EXPECT_TRUE(result.ok);
    EXPECT_FALSE(result.damaged);
    ASSERT_EQ(back.GetCount(), 1);
    const auto* b = static_cast<CPinMaster*>(back.GetHead());
    EXPECT_EQ(b->m_strMaker, L"  Maker");   // leading blanks stay
    EXPECT_EQ(b->m_ResetCoil[0].Text(), L"5");
    EXPECT_EQ(b->m_Pins[8][CPinMaster::PIN_B].Text(), L"99");
    EXPECT_EQ(b->m_nSymbol, 9999);
    // Pin 99 lies beyond the two contacts, so it does not add the C of a changeover contact.
    EXPECT_EQ(b->ContactsText(), L"2");
}

TEST_F(PinDataFiles, TextFieldsFillTheirWidthAndLoseTrailingBlanks)
{
    // The width counts bytes, not characters: twenty double-byte characters fill the same 40 bytes
    // as forty S, and the forty-first S is cut. In the last case both the blank and the tab at the
    // end go.
    struct Case {
        CString spec;
        CString expected;
    } cases[] = {
        {CString(std::wstring(40, L'S').c_str()), CString(std::wstring(40, L'S').c_str())},   // no NUL left
        {CString(std::wstring(41, L'S').c_str()), CString(std::wstring(40, L'S').c_str())},
        {CString(std::wstring(20, L'\x3042').c_str()), CString(std::wstring(20, L'\x3042').c_str())},
        {L"AB \t", L"AB"},
    };
    CPinMasterList list;
    for (const Case& c : cases)
        list.AddTail(NewMaster(c.spec, L"R", 1));
    ASSERT_EQ(list.SaveFile(Path("m.dat")), 1);
    CPinMasterList back;
    back.LoadFile(Path("m.dat"));
    ASSERT_EQ(back.GetCount(), 4);
    POSITION pos = back.GetHeadPosition();
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<CPinMaster*>(back.GetNext(pos))->m_strSpec, c.expected);
}

TEST_F(PinDataFiles, SaveDropsUnusableRecordsAndAnEmptyListLeavesTheFile)
{
    CPinMasterList list;
    list.AddTail(NewMaster(L"", L"R", 2));     // no model
    list.AddTail(NewMaster(L"S0", L"R", 0));   // no contacts
    list.AddTail(NewMaster(L"S1", L"R", 1));
    ASSERT_EQ(list.SaveFile(Path("m.dat")), 1);
    EXPECT_EQ(Read("m.dat").size(), 156u);

    list.RemoveAll();
    // Saving nothing counts as success, yet the file still holds S1.
    ASSERT_EQ(list.SaveFile(Path("m.dat")), 1);
    EXPECT_EQ(Read("m.dat").size(), 156u);
    // A list of only unusable records is not empty: it writes no record.
    list.AddTail(NewMaster(L"S0", L"R", 0));
    ASSERT_EQ(list.SaveFile(Path("m.dat")), 1);
    EXPECT_EQ(Read("m.dat").size(), 0u);
}

TEST_F(PinDataFiles, SaveFailureIsReportedAndLeavesTheOldFile)
{
    CPinMasterList list;
    list.AddTail(NewMaster(L"S1", L"R", 1));
    EXPECT_EQ(list.SaveFile(Path("no-folder/m.dat")), 0);
    CPinData data;
    // One entry is needed to reach the missing folder, since an empty coil list leaves the file
    // alone and still returns 1.
    data.m_CoilPins.AddTail(new CCoilPin);
    EXPECT_EQ(data.WriteCsrFile(Path("no-folder/X.ZMW")), 0);
}

TEST_F(PinDataFiles, DamagedMasterFileKeepsWholeRecordsAndSaysSo)
{
    CPinMasterList list;
    list.AddTail(NewMaster(L"S1", L"R", 1));
    list.SaveFile(Path("m.dat"));
    std::string bytes = Read("m.dat");
    std::string bad = bytes;
    // The count is stored as text at offset 88. The replacement has the same length, so the bad
    // record keeps its 156 bytes.
    bad.replace(88, 2, std::string("77", 2));   // 77 contacts: no such record
    Write("m.dat", bytes + bad + bytes.substr(0, 20));
    CPinMasterList back;
    const PinFileResult result = back.LoadFile(Path("m.dat"));
    EXPECT_TRUE(result.damaged);
    // The file has 156 + 156 + 20 = 332 bytes. The cut 20 bytes are dropped, while the record with
    // the impossible count stays, with its count set to kPinSlots.
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(static_cast<CPinMaster*>(back.GetTail())->m_nContacts, kPinSlots);

    CPinMasterList none;
    const PinFileResult missing = none.LoadFile(Path("missing.dat"));
    EXPECT_TRUE(missing.ok);
    EXPECT_FALSE(missing.damaged);
    EXPECT_TRUE(none.IsEmpty());
}

TEST_F(PinDataFiles, CsrRecordsRoundTripAtFullWidth)
{
    CPinData data;
    const CString name33(std::wstring(33, L'K').c_str());
    auto* a = new CCoilPin;
    a->m_strCoil = name33;
    a->m_strSpec = CString(std::wstring(41, L'S').c_str());
    a->m_strRating = CString(std::wstring(21, L'R').c_str());
    auto* b = new CCoilPin;
    b->m_strCoil = L"K2 ";
    data.m_CoilPins.AddTail(a);
    data.m_CoilPins.AddTail(b);
    ASSERT_EQ(data.WriteCsrFile(Path("X.ZMW")), 1);
    const std::string bytes = Read("X.csr");
    // A record is 33 bytes of coil, 41 of model, 21 of rating and CR LF, 97 in all. The full
    // fields of the first record leave no room for a NUL between them.
    ASSERT_EQ(bytes.size(), 2u * 97);
    EXPECT_EQ(bytes.substr(95, 2), "\r\n");
    // The file keeps the blank after K2; it is gone once the record is read back.
    EXPECT_EQ(bytes.substr(97, 3), std::string("K2 ", 3));

    CPinData back;
    ASSERT_EQ(back.ReadCsrFile(Path("X.ZMW")).ok, 1);
    ASSERT_EQ(back.m_Staging.GetCount(), 2);
    const auto* r = static_cast<CCoilPin*>(back.m_Staging.GetHead());
    EXPECT_EQ(r->m_strCoil, name33);
    EXPECT_EQ(r->m_strSpec.GetLength(), 41);
    EXPECT_EQ(r->m_strRating.GetLength(), 21);
    EXPECT_EQ(static_cast<CCoilPin*>(back.m_Staging.GetTail())->m_strCoil, L"K2");

    // An empty list leaves the side file as it was.
    back.MergeCoilPins(CObList());
    ASSERT_EQ(back.WriteCsrFile(Path("X.ZMW")), 1);
    EXPECT_EQ(Read("X.csr"), bytes);
}

// The cut goes by count and looks for no dot. A path shorter than three characters is used up
// whole, so ab gives just csr.
TEST(PinData, CsrPathReplacesTheLastThreeCharacters)
{
    EXPECT_EQ(CPinData::CsrPath(L"C:\\d\\X.ZMW"), L"C:\\d\\X.csr");
    EXPECT_EQ(CPinData::CsrPath(L"ab"), L"csr");
}

TEST(PinData, MergeTakesCoilsOfCircuitPagesWithTheirStagedModel)
{
    CObList pages;
    auto addPage = [&](int kind, const wchar_t* code, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> refs) {
        auto* page = new CRefManager;
        page->m_PageInfo.pageKind = static_cast<WORD>(kind);
        page->m_PageInfo.m_strDeviceCode = code;
        for (const auto& [attr, name] : refs) {
            auto* entry = new CReference;
            entry->Code = attr;
            entry->Name = name;
            page->m_RefList.AddTail(entry);
        }
        pages.AddTail(page);
    };
    addPage(0, L"A", {{L"*CS", L"K1"}, {L"*AS", L"K1"}, {L"*cs", L"K9"}, {L"*ZC", L"K2"}});
    addPage(1, L"", {{L"*CS", L"L1"}});
    addPage(7, L"", {{L"*CS", L"D1"}});
    addPage(2, L"A", {{L"*CN", L"K1"}});

    CPinData data;
    // The staged key is the device code and the coil name joined, as in A + K1 = AK1. Of the two
    // AK1 records the first wins, and L1 goes unused because its page has kind 1.
    for (auto [coil, spec] : {std::pair{L"AK1", L"MY2"}, std::pair{L"AK1", L"later"}, std::pair{L"L1", L"X"}}) {
        auto* staged = new CCoilPin;
        staged->m_strCoil = coil;
        staged->m_strSpec = spec;
        staged->m_strRating = L"DC24V";
        data.m_Staging.AddTail(staged);
    }
    data.MergeCoilPins(pages);
    EXPECT_TRUE(data.m_Staging.IsEmpty());
    ASSERT_EQ(data.m_CoilPins.GetCount(), 3);
    POSITION pos = data.m_CoilPins.GetHeadPosition();
    // Pages of kind 0 and 2 are taken, 1 and 7 are not. On the first page *CS gives AK1 and *ZC
    // gives AK2, while *AS and the lower-case *cs add nothing; *CN on the last page gives AK1
    // again, as repeats across pages are kept. AK2 has no staged record and gets an empty model.
    const wchar_t* names[] = {L"AK1", L"AK2", L"AK1"};
    const wchar_t* specs[] = {L"MY2", L"", L"MY2"};
    for (int i = 0; i < 3; ++i) {
        const auto* pin = static_cast<CCoilPin*>(data.m_CoilPins.GetNext(pos));
        EXPECT_EQ(pin->m_strCoil, names[i]);
        EXPECT_EQ(pin->m_strSpec, specs[i]);
    }
    // A plain CObList holds pointers and does not delete its objects, so the pages are deleted
    // here.
    while (!pages.IsEmpty())
        delete pages.RemoveHead();
}

TEST(PinData, SortsAreStableInCodeUnitOrder)
{
    CPinMasterList list;
    list.AddTail(NewMaster(L"A9", L"first", 1));
    list.AddTail(NewMaster(L"A10", L"", 1));
    list.AddTail(NewMaster(L"A9", L"second", 1));
    list.AddTail(NewMaster(L"a1", L"", 1));
    list.SortBySpecification();
    CString order;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* r = static_cast<CPinMaster*>(list.GetNext(pos));
        order += r->m_strSpec + L"/" + r->m_strRating + L" ";
    }
    // Code units are compared one by one: 1 is below 9, so A10 comes before A9, and capital A
    // (0x41) is below small a (0x61).
    EXPECT_EQ(order, L"A10/ A9/first A9/second a1/ ");
    // The key is model and rating together.
    EXPECT_EQ(list.Find(L"A9", L"second")->m_strRating, L"second");
    EXPECT_EQ(list.Find(L"A9", L"third"), nullptr);
}

TEST(PinData, PinTextsAndChangeover)
{
    EXPECT_EQ(PinNo::FromText(L"13").Text(), L"13");
    EXPECT_EQ(PinNo::FromText(L"5").Text(), L"5");
    EXPECT_EQ(PinNo::FromText(L"123").Text(), L"12");
    EXPECT_TRUE(PinNo::FromText(L"").IsEmpty());
    CPinMaster r;
    r.m_nContacts = 4;
    r.m_Pins[0][0] = PinNo::FromText(L"11");
    r.m_Pins[0][1] = PinNo::FromText(L"14");
    EXPECT_EQ(r.ContactsText(), L"4");
    r.m_Pins[0][2] = PinNo::FromText(L"12");
    EXPECT_EQ(r.ContactsText(), L"4C");
    // Control characters count as blanks too, so 0x1f, 0x01 and the space all go. The text is an
    // array because the trimming is done in place.
    char text[] = "AB \x01\x1f";
    TrimTrailingBlanks(text);
    EXPECT_STREQ(text, "AB");
}

}  // namespace
