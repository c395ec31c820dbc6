// The parts catalogue: each file format at its offsets, and which classes
// are listed, on small catalogues made here.

#include "devices/pins/PartsCatalogue.h"

#include "common/AppShell.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace {

// Holds copies of a part's fields, so they stay usable after the decoded list has been freed.
struct CatalogueRow {
    std::wstring spec, rating, maker;
    int count;
};

// Copies the fields out before DeleteCatalogueList frees the parts, so callers have nothing to
// release.
std::vector<CatalogueRow> Decode(PartsFileKind kind, const std::string& bytes)
{
    CObList list;
    DecodePartsFile(kind, bytes, list);
    std::vector<CatalogueRow> parts;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* p = static_cast<CPartsTable*>(list.GetNext(pos));
        parts.push_back({p->m_strSpec.GetString(), p->m_strRating.GetString(), p->m_strMaker.GetString(), p->m_nCount});
    }
    DeleteCatalogueList(list);
    return parts;
}

// Overwrites as many bytes as the text has, so the record keeps its length and the later offsets
// stay valid. The text must fit between its offset and the end of the record.
void Put(std::string& record, size_t at, const std::string& text) { record.replace(at, text.size(), text); }

// A view: GCC 12 at -O2 warns falsely on a short std::u16string made from a literal.
void PutWide(std::string& record, size_t at, std::u16string_view text)
{
    // Low byte first: U+30E1 is stored as E1 30.
    for (size_t i = 0; i < text.size(); ++i) {
        record[at + 2 * i] = static_cast<char>(text[i] & 0xFF);
        record[at + 2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
}

// Writes the byte order mark FF FE and then each UTF-16 unit with its low byte first.
std::string Utf16File(const std::wstring& text)
{
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : WideToUtf16(text)) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// Puts the model in field 3, the rating in 4, the maker in 5 and the count in 13, counted from 0.
// A line of 14 fields therefore already holds every value, and a refusal of it is due to the
// number of fields alone.
std::wstring TabLine(int fields, const std::wstring& spec)
{
    std::wstring line;
    for (int i = 0; i < fields; ++i) {
        if (i)
            line += L'\t';
        line += i == 3 ? spec : i == 4 ? L"AC100V" : i == 5 ? L"Maker" : i == 13 ? L"3" : L"";
    }
    return line;
}

TEST(PartsCatalogue, BinaryFormatsAreReadAtTheirOffsets)
{
    // Two whole records of 892 bytes and 10 bytes over; the remainder must not become a third
    // part.
    std::string pcw(892 * 2 + 10, '\0');
    PutWide(pcw, 186, u"PCW-1");
    PutWide(pcw, 268, u"DC24V");
    PutWide(pcw, 310, u"\u30E1\u30FC\u30AB");
    // The count is binary with its low byte first: 0x2C + 0x01 * 256 = 44 + 256 = 300.
    pcw[544] = 0x2C;
    pcw[545] = 0x01;
    // 45 characters take 90 bytes, from 186 to 276, and so pass the rating's offset of 268.
    PutWide(pcw, 892 + 186, std::u16string(45, u'X'));   // runs into the rating: 40 kept

    // This format has 5 bytes ahead of its first record of 471 bytes, so each offset below is
    // shifted by 5.
    std::string pcl(5 + 471, ' ');
    Put(pcl, 5 + 93, std::string(41, 'S'));   // 41 bytes: the field holds 40
    // The two blanks and the control byte after the rating must not appear in the result.
    Put(pcl, 5 + 134, std::string("AC200V  \x01"));
    Put(pcl, 5 + 155, "Maker");
    Put(pcl, 5 + 310, "12");

    std::string kbn(342 * 2 + 100, ' ');
    Put(kbn, 93, "KBN-1");
    Put(kbn, 134, "Maker");
    Put(kbn, 313, "7");

    const auto w = Decode(kPartsPCW, pcw);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].spec, L"PCW-1");
    EXPECT_EQ(w[0].rating, L"DC24V");
    EXPECT_EQ(w[0].maker, L"\u30E1\u30FC\u30AB");
    EXPECT_EQ(w[0].count, 300);
    EXPECT_EQ(w[1].spec, std::wstring(40, L'X'));
    EXPECT_EQ(w[1].count, 0);

    const auto l = Decode(kPartsPCL, pcl);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].spec, std::wstring(40, L'S'));
    EXPECT_EQ(l[0].rating, L"AC200V");
    EXPECT_EQ(l[0].maker, L"Maker");
    EXPECT_EQ(l[0].count, 12);

    const auto k = Decode(kPartsKBN, kbn);
    ASSERT_EQ(k.size(), 2u);   // the partial third record is left out
    EXPECT_EQ(k[0].spec, L"KBN-1");
    EXPECT_EQ(k[0].rating, L"");
    EXPECT_EQ(k[0].maker, L"Maker");
    EXPECT_EQ(k[0].count, 7);
    // A blank record still counts as a part, with an empty model.
    EXPECT_EQ(k[1].spec, L"");
}

// The line of 14 fields is dropped, which leaves three parts. Lines may end in CR LF or LF, blanks
// before the line end do no harm, a sixteenth field is accepted, and a model of 300 characters is
// cut to 256.
TEST(PartsCatalogue, TabLinesNeedFifteenFieldsAndLongFieldsAreCut)
{
    const std::wstring text = TabLine(14, L"short") + L"\r\n" + TabLine(15, L"P-15") + L"  \r\n" +
                              TabLine(16, std::wstring(300, L'L')) + L"\n" + TabLine(15, L"");
    const auto w = Decode(kPartsPBW, Utf16File(text));
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0].spec, L"P-15");
    EXPECT_EQ(w[0].rating, L"AC100V");
    EXPECT_EQ(w[0].maker, L"Maker");
    EXPECT_EQ(w[0].count, 3);
    EXPECT_EQ(w[1].spec.size(), 256u);
    EXPECT_EQ(w[2].spec, L"");   // a part, though not listed

    // The same line layout, but in code page 932 and without a byte order mark.
    const auto l = Decode(kPartsPBL, WideToCp932(TabLine(15, L"\u30EA\u30EC\u30FC")));
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].spec, L"\u30EA\u30EC\u30FC");
}

// Empties and recreates the application's parts class folder for each test, so the files a test
// writes are the only ones there. The folder is removed again at the end.
class PartsCatalogueFolder : public ::testing::Test {
protected:
    std::filesystem::path dir;
    CString folder;
    void SetUp() override
    {
        folder = KvAppShell().GetPartsClassFolder();
        dir = KvNativePath(folder);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& name, const std::string& bytes) const
    {
        ASSERT_TRUE(KvWriteFileAtomic((dir / name).string(), bytes.data(), bytes.size()));
    }
    // The index has 5 leading bytes and then records of 54 bytes, with the code at 0 and the name
    // at 21, both padded with zeros.
    void WriteIndex(std::initializer_list<std::pair<std::string, std::string>> entries) const
    {
        std::string bytes(5, '\0');
        for (const auto& [code, name] : entries) {
            std::string record(54, '\0');
            Put(record, 0, code);
            Put(record, 21, name);
            bytes += record;
        }
        Write("kubun.idx", bytes);
    }
};

// The index order is KBN1, NOFILE, pbw1, BOTH, but classes with a PBW file come first and keep
// their index order among themselves. BOTH is listed once, under PBW. NOFILE has no file and
// ORPHAN no index entry, so neither appears. The code "pbw1" finds PBW1.PBW despite its case and
// is listed as the index spells it.
TEST_F(PartsCatalogueFolder, ClassesAreListedByTheFirstExtensionWithAFile)
{
    WriteIndex({{"KBN1", "kbn class"}, {"NOFILE", "none"}, {"pbw1", "pbw class"}, {"BOTH", "both"}});
    Write("KBN1.KBN", std::string(342, ' '));
    Write("PBW1.PBW", Utf16File(TabLine(15, L"from pbw")));
    Write("BOTH.PBW", Utf16File(TabLine(15, L"wide")));
    Write("BOTH.KBN", std::string(342, ' '));
    Write("ORPHAN.PBL", "x");

    CObList classes;
    BuildClassificationList(folder, classes);
    std::wstring order;
    for (POSITION pos = classes.GetHeadPosition(); pos;)
        order += static_cast<CIndexTable*>(classes.GetNext(pos))->m_strCode.GetString() + std::wstring(L" ");
    EXPECT_EQ(order, L"pbw1 BOTH KBN1 ");
    DeleteCatalogueList(classes);

    // With both a PBW and a KBN file only the PBW file is read.
    CObList parts;
    LoadCatalogueParts(folder, L"BOTH", parts);
    ASSERT_EQ(parts.GetCount(), 1);
    EXPECT_EQ(static_cast<CPartsTable*>(parts.GetHead())->m_strSpec, L"wide");
    DeleteCatalogueList(parts);
    // The list was emptied by the call above, so a part found in it now could only come from this
    // load.
    LoadCatalogueParts(folder, L"NOFILE", parts);
    EXPECT_TRUE(parts.IsEmpty());
}

}  // namespace
