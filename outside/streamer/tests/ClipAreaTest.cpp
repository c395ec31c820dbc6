// Clip areas through CDLL_Rawfile: what Save As Clip File appends is found
// again by the conversion walk (five-byte heads, kinds 0 to 3, a length
// that does not move on ends it), a "#CLP" file of the first family reads,
// and the searches find items by name without regard to case.
#include "outside/streamer/DLL_Rawfile.h"

#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/ZbnHeader.h"
#include "outside/flatten/DataMemConv.h"
#include "outside/streamer/SymHeaderImage.h"
#include "outside/streamer/tests/LibraryFixture.h"
#include "platform/core/files/File.h"

#include <cstring>
#include <cwchar>
#include <map>
#include <functional>
#include <string>
#include <tuple>

using namespace library_fixture;

namespace {

// One item recovered by Walk. number is the symbol number for a symbol and -1 for a format; radius
// is that of the circle found in the item's list, or 0.0 when there is none, so a test can tell
// items apart by the figure they were stored with.
struct Found {
    std::wstring name;
    int number;
    double radius;
};

// The walk of the clip conversion: every stored item from the header's
// clip-area offset on.
std::vector<Found> Walk(const CString& path, bool firstFamily)
{
    std::vector<Found> found;
    CFile file(path, CFile::modeRead | CFile::shareDenyNone);
    CDLL_Rawfile header;
    if (!header.ZumenHeaderRead(file))
        return found;
    // An offset of zero or less keeps the loop from running, so a drawing without a clip area
    // gives an empty result and not an error.
    long at = header.m_ZbnHeader.clipAreaOffset;
    const long end = static_cast<long>(file.GetLength());
    // The whole five-byte head has to fit before it is read: in a file of 1000 bytes the last
    // position tried is 995.
    while (at > 0 && at + 5 <= end) {
        BYTE head[5];
        file.Seek(at, CFile::begin);
        if (file.Read(head, 5) != 5)
            break;
        // The first four head bytes are the little-endian length from this head to the next one,
        // and the fifth is the kind. The kind is an unsigned byte, so the check against 3 needs no
        // lower bound.
        const std::int32_t length = ReadLe32(head);
        if (head[4] > 3)
            break;
        CObList list;
        CDLL_Rawfile rw(&list);
        CString name;
        UINT count = 0;
        SymHeader info{};
        reference ref{};
        CRefArea area;
        int ok = 0;
        // Odd kinds (1 and 3) are symbols, even kinds (0 and 2) are formats. The family decides
        // the reader, and the older format reader takes no area argument.
        if (head[4] % 2 == 1)
            ok = firstFamily ? rw.ClipSymbolReadV40(file, at, name, count, &info)
                             : rw.ClipSymbolRead(file, at, name, count, &info);
        else
            ok = firstFamily ? rw.ClipFormatReadV40(file, at, name, count, &info, &ref)
                             : rw.ClipFormatRead(file, at, name, count, &info, &ref, &area);
        // An item that cannot be read is left out of the result, but the walk still moves on by
        // its length and tries the next one.
        if (ok) {
            const CCircle* c = FindCircle(list);
            found.push_back({name.GetString(), head[4] % 2 == 1 ? info.symbolNumber : -1, c ? c->m_dRadius : 0.0});
        }
        DeleteAll(list);
        // The length is tested after the item was read, so an item with a zero or negative length
        // is still recorded before the walk ends at it.
        if (length <= 0)
            break;
        at += length;
    }
    return found;
}

// A clip drawing ("#C70" unless told): a page, then two formats and two
// symbols, and the header with the clip tag written last.
CString MakeClipDrawing(const Scratch& dir, reference& ref, CRefArea& area, int type = kDrawingTypeV70,
                        const wchar_t* tag = L"#C70", const wchar_t* designer = L"")
{
    const CString path = dir.File(type == kDrawingTypeV70 ? "d.pdw" : "d.pdn");
    CDLL_Rawfile maker;
    // Set before ZbnDataCreate, which takes no drawing type as an argument. The header defaults
    // are the same for both types this helper makes.
    maker.m_nDrawingType = type;
    ZbnHeaderED header{};
    CDLL_Rawfile::ZbnHeaderInitV70(&header);
    ZbnSetText(header.designer, designer);
    EXPECT_EQ(maker.ZbnDataCreate(path, &header), 1);
    CFile file(path, CFile::modeReadWrite);
    CObList page;
    Figure(page, 1.0);
    CDLL_Rawfile pageWriter(&page);
    CPageInfo record;
    EXPECT_EQ(pageWriter.OpenedZbnDataWrite(file, &header, 1, &record, 0), 1);
    DeleteAll(page);

    CDLL_Rawfile writer;
    // The header written at the end is the copy held in writer, so it is read from the file before
    // the items are appended and the tag is changed.
    EXPECT_EQ(writer.ZumenHeaderRead(file), 1);
    // The first item goes at the present end of the file. The writers move position on by
    // reference, which is why it has to equal the file length once the loop is done.
    long position = static_cast<long>(file.GetLength());
    SymHeader info{};
    CSymHeaderImage::Defaults(info);
    // The two symbols share a name except for case, so a search has to use the number to tell 5
    // from 6. A format stands behind the symbols, and the four radii differ so that a mix-up
    // shows.
    const struct {
        bool symbol;
        const wchar_t* name;
        short number;
        double radius;
    } items[] = {{false, L"A3.FMW", 0, 100}, {true, L"STD", 5, 5}, {true, L"std", 6, 6}, {false, L"A4.FMW", 0, 200}};
    for (const auto& item : items) {
        CObList entities;
        Figure(entities, item.radius);
        const int ok = item.symbol ? writer.ClipSymbolWrite(file, position, item.name, &entities, &info, item.number)
                                   : writer.ClipFormatWrite(file, position, item.name, &entities, &info, &ref, &area);
        EXPECT_EQ(ok, 1) << writer.GetLastErrorString().GetString();
        DeleteAll(entities);
    }
    EXPECT_EQ(position, static_cast<long>(file.GetLength()));
    const long end = position;
    ZbnSetText(writer.m_ZbnHeader.tag, tag);
    EXPECT_EQ(writer.ZumenHeaderWrite(file, 0), 1) << writer.GetLastErrorString().GetString();
    // The header's write takes nothing behind the pages: the items stay the file's end.
    EXPECT_EQ(static_cast<long>(file.GetLength()), end);
    return path;
}

}  // namespace

TEST(ClipAreas, TheConversionWalkRecoversEveryStoredItem)
{
    Scratch dir;
    reference ref{};
    // Members 0 to 15 hold 1 to 16, so no two are equal and a shifted or short read shows:
    // Member(15) has to come back as 16.
    for (int k = 0; k < 16; ++k)
        ref.SetMember(k, static_cast<short>(k + 1));
    CRefArea area;
    area.columnCount = 12;
    const CString path = MakeClipDrawing(dir, ref, area);

    const std::vector<Found> found = Walk(path, false);
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].name, L"A3.FMW");
    EXPECT_DOUBLE_EQ(found[0].radius, 100);
    EXPECT_EQ(found[1].name, L"STD");
    EXPECT_EQ(found[1].number, 5);
    EXPECT_EQ(found[2].number, 6);
    EXPECT_DOUBLE_EQ(found[3].radius, 200);

    // The searches: by name without regard to case (and number); a format
    // stored after symbols is found.
    CFile file(path, CFile::modeRead | CFile::shareDenyNone);
    CObList list;
    CDLL_Rawfile rw(&list);
    SymHeader info{};
    // The name fits both stored symbols without regard to case, and STD with number 5 is stored
    // first. Getting 6 back shows that the number takes part in the match.
    ASSERT_EQ(rw.ClipSymbolSearch(file, L"std", 6, &info), 1);
    EXPECT_EQ(info.symbolNumber, 6);
    reference readRef{};
    CRefArea readArea;
    ASSERT_EQ(rw.ClipFormatSearch(file, L"a4.fmw", &info, &readRef, &readArea), 1);
    EXPECT_EQ(readRef.Member(15), 16);
    EXPECT_EQ(readArea, area);
    // Both names fit but neither symbol has number 7, so the search runs through the area and
    // reports nothing found.
    EXPECT_EQ(rw.ClipSymbolSearch(file, L"std", 7, &info), 0);
    DeleteAll(list);

    // A record whose length does not move on, and a kind of no stored item,
    // end the walk there.
    const std::string native = dir.Native("d.pdw");
    std::vector<BYTE> bytes = Bytes(native);
    CFile reread(path, CFile::modeRead | CFile::shareDenyNone);
    CDLL_Rawfile h;
    ASSERT_EQ(h.ZumenHeaderRead(reread), 1);
    const std::size_t start = static_cast<std::size_t>(h.m_ZbnHeader.clipAreaOffset);
    reread.Close();
    // The second head lies one record length behind the first: with the area at 5000 and a first
    // length of 300, it is at 5300. The cases below damage this head and leave the first item
    // whole.
    const std::size_t second = start + static_cast<std::size_t>(ReadLe32(bytes.data() + start));
    for (const auto& [what, damage] :
         std::map<std::string, std::function<void(std::vector<BYTE>&)>>{
             {"zero length", [&](std::vector<BYTE>& b) { WriteLe32(b.data() + second, 0); }},
             {"negative length", [&](std::vector<BYTE>& b) { WriteLe32(b.data() + second, static_cast<std::uint32_t>(-40)); }},
             {"kind 7", [&](std::vector<BYTE>& b) { b[second + 4] = 7; }}}) {
        SCOPED_TRACE(what);
        // Each case starts again from the sound bytes, so the damage of one case does not carry
        // over into the next.
        std::vector<BYTE> bad = bytes;
        damage(bad);
        PutBytes(native, bad);
        // A bad length is noticed after the second item has been read, so two items may be found,
        // while kind 7 stops the walk before that item and leaves one.
        EXPECT_LE(Walk(path, false).size(), 2u);
        CFile damaged(path, CFile::modeRead | CFile::shareDenyNone);
        CDLL_Rawfile search;
        // A4.FMW is the fourth item, behind the damaged head, so the search cannot reach it and
        // has to give up with 0. The reference and area are passed as null because no result is
        // expected.
        EXPECT_EQ(search.ClipFormatSearch(damaged, L"A4.FMW", &info, nullptr, nullptr), 0);
    }
}

// The new family marks a clip file in its header block: the stored items
// behind the pages, where the data area's free clusters lie, stay whole,
// whether the drawing's header needs a chain of its own or not.
TEST(ClipAreas, ANewFamilyClipKeepsItsStoredItems)
{
    for (const wchar_t* designer : {L"", L"Tanaka"}) {
        SCOPED_TRACE(CStringA(designer).GetString());
        // Both rounds make a file of the same name, so each gets a folder of its own.
        Scratch dir;
        reference ref{};
        CRefArea area;
        const CString path = MakeClipDrawing(dir, ref, area, kDrawingTypePDN, L"#CL2", designer);
        // The new family's items are read by the same readers as those of a \"#C70\" drawing,
        // hence false for firstFamily.
        const std::vector<Found> found = Walk(path, false);
        ASSERT_EQ(found.size(), 4u);
        EXPECT_EQ(found[1].name, L"STD");
        EXPECT_EQ(found[2].number, 6);
        EXPECT_DOUBLE_EQ(found[3].radius, 200);
        CFile file(path, CFile::modeRead | CFile::shareDenyNone);
        CObList list;
        CDLL_Rawfile rw(&list);
        SymHeader info{};
        EXPECT_EQ(rw.ClipSymbolSearch(file, L"STD", 5, &info), 1);
        CDLL_Rawfile header;
        ASSERT_EQ(header.ZumenHeaderRead(file), 1);
        EXPECT_EQ(ZbnText(header.m_ZbnHeader.tag), CString(L"#CL2"));
        EXPECT_EQ(ZbnText(header.m_ZbnHeader.designer), CString(designer));
        DeleteAll(list);
    }
}

TEST(ClipAreas, AFirstFamilyClipFileReads)
{
    Scratch dir;
    const CString path = dir.File("old.clp");
    const std::string native = dir.Native("old.clp");
    CDLL_FileRw rw;
    ZbnHeader header{};
    rw.ZbnHeaderInit(&header);
    SetFixed(header.tag, L"#CLP");
    ASSERT_EQ(rw.ZbnDataCreate(path, &header), 1);
    std::vector<BYTE> bytes = Bytes(native);
    long position = static_cast<long>(bytes.size());
    // The first item will be stored at the present end of the file, so that size is put into the
    // header bytes before any item is written. Walk starts from the clip-area offset it finds in
    // the header.
    WriteLe32(bytes.data() + 1788, static_cast<std::uint32_t>(position));
    PutBytes(native, bytes);
    {
        CFile file(path, CFile::modeReadWrite | CFile::shareDenyNone);
        SymHeader info{};
        std::wcsncpy(info.symbolText, L"枠", 40);
        reference ref{};
        ref.SetMember(0, 1);
        // The symbol is stored first and the format second. Both names carry an extension here and
        // are expected back without it: MOTOR.SMB is read as MOTOR.
        for (const auto& [kind, name, number, radius] :
             {std::tuple<int, const wchar_t*, int, double>{1, L"MOTOR.SMB", 3, 30}, {0, L"FRAME.FMT", 0, 300}}) {
            CObList list;
            Figure(list, radius);
            CDataMemConv conv;
            UINT n = 0;
            // The old writers take a chain of records and its count, not an entity list. The count
            // comes back in n, and the same n is handed to FreeStructMemory when the chain is
            // released.
            entity* head = conv.DataStructConvert(&list, nullptr, nullptr, nullptr, n, 0, L"", 0);
            const int ok = kind == 0 ? rw.ClipFormatWrite(file, position, name, head, n, info, ref)
                                     : rw.ClipSymbolWrite(file, position, name, number, head, n, info);
            ASSERT_EQ(ok, 1);
            conv.FreeStructMemory(head, n);
            DeleteAll(list);
        }
    }
    const std::vector<Found> found = Walk(path, true);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].name, L"MOTOR");
    EXPECT_EQ(found[0].number, 3);
    EXPECT_DOUBLE_EQ(found[0].radius, 30);
    EXPECT_EQ(found[1].name, L"FRAME");
    EXPECT_DOUBLE_EQ(found[1].radius, 300);

    CFile file(path, CFile::modeRead | CFile::shareDenyNone);
    CDLL_Rawfile search;
    SymHeader info{};
    reference ref{};
    // The name is given in lower case and without the extension it was written with. The area is
    // null, as the first family's format reader has none to give.
    EXPECT_EQ(search.ClipFormatSearch(file, L"frame", &info, &ref, nullptr), 1);
    EXPECT_EQ(ref.Member(0), 1);
    EXPECT_EQ(search.ClipSymbolSearch(file, L"motor", 3, &info), 1);
}
