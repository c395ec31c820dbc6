// Symbol and sign-symbol libraries of every tag through CDLL_Rawfile: symbols
// written and read back, index entries, capacity types, where the names lie,
// libraries made by the families' own writers, and refusals.
#include "outside/streamer/DLL_Rawfile.h"

#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/LibraryBlocks.h"
#include "fileformats/kvfile/RecordList.h"
#include "fileformats/rawfile/FileRW.h"
#include "outside/flatten/DataMemConv.h"
#include "outside/streamer/tests/LibraryFixture.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/File.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <functional>
#include <thread>

using namespace library_fixture;

namespace {

// Chooses the creation route in MakeLibrary. Smb and Ssg share its default branch, where
// TagCase::sign decides which of the two tags is written.
enum class Maker { Stl, S70, Ssw, Smb, Ssg };

// One library kind as the tests see it. The flag sign picks between the SymHeader calls and the
// SignSymHeader calls, and tag holds the four bytes the file must start with. A wrong sign makes
// the reads fail, because each kind of read refuses the other kind of library.
struct TagCase {
    const char* name;
    Maker maker;
    const char* tag;
    bool sign;
};

// The order counts: later tests take kTags[0] and kTags[1] by index and use them as symbol
// libraries, so both must keep sign false. The first test also pairs this table with its list of
// paths by position.
const TagCase kTags[] = {
    {"stl", Maker::Stl, "#STL", false}, {"s70", Maker::S70, "#S70", false}, {"ssw", Maker::Ssw, "#SSW", true},
    {"smb", Maker::Smb, "#SMB", false}, {"ssg", Maker::Ssg, "#SSG", true},
};

// An empty library of the case's tag: ours through the create members, the
// first family's through its own library.
bool MakeLibrary(const TagCase& c, const CString& path)
{
    // No entity list is attached, since creating an empty library needs none. The drawing type has
    // to be set before the create call, because it decides the tag: 1 gives #STL and 7 gives #S70.
    CDLL_Rawfile rw;
    switch (c.maker) {
    case Maker::Stl:
        rw.m_nDrawingType = 1;
        return rw.CreateSybmolFile(path) == 1;
    case Maker::S70:
        rw.m_nDrawingType = 7;
        return rw.CreateSybmolFile(path) == 1;
    case Maker::Ssw:
        return rw.CreateSignSybmolFile(path) == 1;
    default: {
        SymbolHeader h{};
        // A count of four copies the tag without a terminator; the zeroing of h above covers
        // whatever follows in the field.
        std::wcsncpy(h.tag, c.sign ? L"#SSG" : L"#SMB", 4);
        // The areas lie one behind the other. The index takes 3 bytes for each of 9999 numbers, so
        // it ends at 64 + 29997 = 30061, just short of the FAT at 30064. The FAT takes 2 bytes for
        // each of 30000 clusters, so the data begin at 30064 + 60000 = 90064. Changing the
        // capacity or the cluster count means moving the offsets too.
        h.indexOffset = 64;
        h.fatOffset = 30064;
        h.dataOffset = 90064;
        h.capacity = 9999;
        h.clusterCount = 30000;
        h.clusterLength = 2048;
        CDLL_FileRw first;
        return first.SymbolDataCreate(path, &h) == 1;
    }
    }
}

// Builds the symbol record the tests write and later compare. Members not set here stay zero, and
// one test relies on that to tell the writer's own grid values from the caller's.
SymHeader Info(short number, const wchar_t* text)
{
    SymHeader s{};
    s.symbolNumber = number;
    s.symbolValues[0] = 12.5;
    s.symbolValues[1] = -3.0;
    // At most 40 characters are copied and a shorter text is padded with zeros. A text of 40 or
    // more would get no terminator from this call.
    std::wcsncpy(s.symbolText, text, 40);
    for (int& v : s.extraValues)
        v = -1;
    return s;
}

// The sign-symbol counterpart of Info. The code may take 10 characters and the text 30, and the
// same wcsncpy rule holds: keep test strings shorter than that so they end in a zero.
SignSymHeader SignInfo(short number, const wchar_t* code, const wchar_t* text)
{
    SignSymHeader s{};
    s.symbolNumber = number;
    s.symbolValues[0] = 12.5;
    std::wcsncpy(s.signCode, code, 10);
    std::wcsncpy(s.signText, text, 30);
    return s;
}

// Writes one figure under the given number and returns the writer's own result, 1 when written and
// 0 when refused. The list is filled and emptied within the call whatever the outcome, so a caller
// can pass the same list again and again. Of the case only sign is consulted.
int Write(const TagCase& c, const CString& path, short number, CObList& list, double radius)
{
    Figure(list, radius);
    // The drawing type is left alone here: an existing library of each tag takes the write without
    // it, so only creation has to set it.
    CDLL_Rawfile rw(&list);
    SymbolHeader header{};
    int ok = 0;
    if (c.sign) {
        SignSymHeader info = SignInfo(number, L"SC", L"sign");
        ok = rw.SignSymDataWrite(path, &header, number, 0, nullptr, nullptr, &info, 0);
    } else {
        SymHeader info = Info(number, L"RELAY");
        ok = rw.SymDataWrite(path, &header, number, 0, nullptr, nullptr, &info, 0);
    }
    DeleteAll(list);
    return ok;
}

// The index entry of symbol n and where its first cluster's bytes begin.
struct Entry {
    // 0 marks a symbol that is there and 0xFF one that is not. Check this first, as clusterAt
    // means something only for a symbol that is there.
    BYTE presence;
    std::size_t clusterAt;
};
// An index entry is a presence byte followed by the first cluster's number, 16 bits with the low
// byte first. Symbol numbers start at 1 and cluster numbers at 0. With the index at 64, symbol 5
// has its entry at 64 + 3 * 4 = 76; if that names cluster 2, its bytes begin at 90064 + 2 * 2048 =
// 94160. Nothing is checked against the size of the vector, so the caller must hand in a whole
// library and a number within its capacity.
Entry IndexEntry(const std::vector<BYTE>& bytes, int number)
{
    SymbolHeader h{};
    DecodeSymbolHeader(bytes.data(), h);
    const BYTE* e = bytes.data() + h.indexOffset + 3 * (number - 1);
    return {e[0], static_cast<std::size_t>(h.dataOffset) + static_cast<std::size_t>(ReadLeU16(e + 1)) * h.clusterLength};
}

// The radius of symbol n's circle as a read by path finds it; -1 when the
// symbol cannot be read.
double RadiusOf(const TagCase& c, const CString& path, short number)
{
    CObList read;
    CDLL_Rawfile rw(&read);
    UINT count = 0;
    SymHeader info{};
    SignSymHeader signInfo{};
    const int ok = c.sign ? rw.SignSymDataRead(path, nullptr, number, count, &signInfo)
                          : rw.SymDataRead(path, nullptr, number, count, &info);
    // The list is searched only after a successful read. A symbol read without a circle therefore
    // also gives -1, which no test uses as a radius.
    const CCircle* circle = ok == 1 ? FindCircle(read) : nullptr;
    const double radius = circle ? circle->m_dRadius : -1;
    // The circle belongs to the list, so its radius has to be copied out before the entities are
    // deleted.
    DeleteAll(read);
    return radius;
}

}  // namespace

// A library read symbol after symbol keeps its header and tables while the
// file stays as it was; a symbol written, a library replaced under the same
// name, within the same second, is read as it is now.
TEST(SymbolLibraries, ALibraryChangedBetweenReadsIsReadAnew)
{
    // All the libraries share one folder and are prepared together, so that each wait below serves
    // every tag at once.
    Scratch dir;
    std::vector<CString> paths;
    for (const TagCase& c : kTags) {
        const CString path = dir.File((std::string(c.name) + ".lib").c_str());
        CObList list;
        ASSERT_TRUE(MakeLibrary(c, path)) << c.name;
        ASSERT_EQ(Write(c, path, 5, list, 25.0), 1) << c.name;
        ASSERT_EQ(Write(c, path, 7, list, 40.0), 1) << c.name;
        // The later replacement differs in two ways: symbol 5 has another radius and symbol 7 does
        // not exist. Tables kept from the old file would show up in either.
        const CString other = dir.File((std::string(c.name) + ".new").c_str());
        ASSERT_TRUE(MakeLibrary(c, other)) << c.name;
        ASSERT_EQ(Write(c, other, 5, list, 50.0), 1) << c.name;
        paths.push_back(path);
    }
    // Only a file nobody changed within the last second is kept.
    const auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1100)); };
    // Without this wait the files would be too fresh to be kept, and the reads below would pass
    // without ever meeting a kept header.
    settle();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const TagCase& c = kTags[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RadiusOf(c, paths[i], 5), 25.0);
        EXPECT_EQ(RadiusOf(c, paths[i], 7), 40.0);
        // Symbol 8 is asked for while it is still absent. If the index kept from this read
        // outlived the write below, the symbol would go on looking absent.
        EXPECT_EQ(RadiusOf(c, paths[i], 8), -1);
        CObList list;
        ASSERT_EQ(Write(c, paths[i], 5, list, 30.0), 1);
        ASSERT_EQ(Write(c, paths[i], 8, list, 35.0), 1);
        // Read straight after the writes, with no wait, so a change within the same second has to
        // be noticed.
        EXPECT_EQ(RadiusOf(c, paths[i], 5), 30.0);
        EXPECT_EQ(RadiusOf(c, paths[i], 8), 35.0);
        EXPECT_EQ(RadiusOf(c, paths[i], 7), 40.0);
    }
    // The writes above made the files fresh again; they must age once more before the next reads
    // can leave something kept for the replacement to invalidate.
    settle();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const TagCase& c = kTags[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RadiusOf(c, paths[i], 5), 30.0);
        EXPECT_EQ(RadiusOf(c, paths[i], 8), 35.0);
        // Replaced by another library of the same name.
        const std::string native = dir.Native((std::string(c.name) + ".lib").c_str());
        // The replacement was written before the first wait, so it is older than the file whose
        // place it takes. Looking only for a newer time would miss the change. On POSIX systems
        // rename puts the file over an existing one in a single step.
        ASSERT_EQ(std::rename(dir.Native((std::string(c.name) + ".new").c_str()).c_str(), native.c_str()), 0);
        EXPECT_EQ(RadiusOf(c, paths[i], 5), 50.0);
        EXPECT_EQ(RadiusOf(c, paths[i], 7), -1);
    }
}

TEST(SymbolLibraries, EveryTagWritesAndReadsSymbolsWithTheirIndexEntries)
{
    for (const TagCase& c : kTags) {
        SCOPED_TRACE(c.name);
        Scratch dir;
        const CString path = dir.File("lib.lib");
        ASSERT_TRUE(MakeLibrary(c, path));
        CObList list;
        ASSERT_EQ(Write(c, path, 5, list, 25.0), 1);
        ASSERT_EQ(Write(c, path, 7, list, 40.0), 1);
        // Rewriting symbol 5 keeps one symbol of that number, the new one.
        ASSERT_EQ(Write(c, path, 5, list, 30.0), 1);

        const std::vector<BYTE> bytes = Bytes(dir.Native("lib.lib"));
        // In the layout spelled out in MakeLibrary the data start at byte 90064, so a longer file
        // holds the header, index and FAT that IndexEntry reads without checks.
        ASSERT_GT(bytes.size(), 90064u);
        EXPECT_EQ(std::memcmp(bytes.data(), c.tag, 4), 0);
        EXPECT_EQ(IndexEntry(bytes, 5).presence, 0);
        EXPECT_EQ(IndexEntry(bytes, 7).presence, 0);
        // Number 6 was never written, though both its neighbours were, so a write that touched the
        // wrong entry would show here.
        EXPECT_EQ(IndexEntry(bytes, 6).presence, 0xFF);

        // Symbol 5 is expected with 30, the radius of its second write, not the 25 of its first.
        for (const auto& [number, radius] : {std::pair<short, double>{5, 30.0}, {7, 40.0}}) {
            CObList read;
            CDLL_Rawfile rw(&read);
            SymbolHeader header{};
            UINT count = 0;
            if (c.sign) {
                SignSymHeader info{};
                ASSERT_EQ(rw.SignSymDataRead(path, &header, number, count, &info), 1) << rw.GetLastErrorString().GetString();
                EXPECT_EQ(info.symbolNumber, number);
                EXPECT_STREQ(info.signCode, L"SC");
                EXPECT_STREQ(info.signText, L"sign");
            } else {
                SymHeader info{};
                ASSERT_EQ(rw.SymDataRead(path, &header, number, count, &info), 1) << rw.GetLastErrorString().GetString();
                EXPECT_EQ(info.symbolNumber, number);
                EXPECT_STREQ(info.symbolText, L"RELAY");
                EXPECT_DOUBLE_EQ(info.symbolValues[0], 12.5);
            }
            // The count handed back must agree with the entities actually put into the list.
            EXPECT_EQ(count, static_cast<UINT>(read.GetCount()));
            const CCircle* circle = FindCircle(read);
            ASSERT_NE(circle, nullptr);
            EXPECT_DOUBLE_EQ(circle->m_dRadius, radius);
            EXPECT_DOUBLE_EQ(circle->m_ptCenter.x, 50.0);
            // The header comes back through the pointer passed to the read; other calls pass
            // nullptr where they have no use for it.
            EXPECT_EQ(header.capacity, 9999);
            DeleteAll(read);
        }
        // An absent symbol is no success.
        CDLL_Rawfile rw;
        UINT count = 0;
        SymHeader info{};
        SignSymHeader signInfo{};
        const int absent = c.sign ? rw.SignSymDataRead(path, nullptr, 6, count, &signInfo)
                                  : rw.SymDataRead(path, nullptr, 6, count, &info);
        EXPECT_EQ(absent, 0);
    }
}

TEST(SymbolLibraries, NumbersNoReaderTakesAndTheWrongKindAreRefused)
{
    for (const TagCase& c : kTags) {
        SCOPED_TRACE(c.name);
        Scratch dir;
        const CString path = dir.File("lib.lib");
        ASSERT_TRUE(MakeLibrary(c, path));
        const std::vector<BYTE> before = Bytes(dir.Native("lib.lib"));
        CObList list;
        // 0 and 10000 lie just outside the range 1 to 9999, and -3 stands for the negative numbers
        // a short can hold. The byte comparison after the loop shows that a refused write leaves
        // the file as it was.
        for (short number : {short(0), short(10000), short(-3)})
            EXPECT_EQ(Write(c, path, number, list, 10.0), 0) << number;
        EXPECT_EQ(Bytes(dir.Native("lib.lib")), before);

        // A library of a smaller capacity refuses numbers beyond it.
        std::vector<BYTE> small = before;
        // The capacity is a 16-bit value at byte 18 of the header. Patched to 100, it must refuse
        // 101 and still take 100, so the limit itself is a valid number.
        WriteLe16(small.data() + 18, 100);
        PutBytes(dir.Native("lib.lib"), small);
        EXPECT_EQ(Write(c, path, 101, list, 10.0), 0);
        EXPECT_EQ(Bytes(dir.Native("lib.lib")), small);
        ASSERT_EQ(Write(c, path, 100, list, 10.0), 1);
        // Puts back the untouched library, which restores the full capacity and drops symbol 100.
        PutBytes(dir.Native("lib.lib"), before);

        // A symbol read of a sign-symbol library (and the reverse) fills
        // nothing, so it fails.
        ASSERT_EQ(Write(c, path, 3, list, 10.0), 1);
        CDLL_Rawfile rw;
        UINT count = 0;
        SymHeader info{};
        SignSymHeader signInfo{};
        // Symbol 3 was just written, so a result of 0 comes from the kind of library and not from
        // a missing number.
        if (c.sign)
            EXPECT_EQ(rw.SymDataRead(path, nullptr, 3, count, &info), 0);
        else
            EXPECT_EQ(rw.SignSymDataRead(path, nullptr, 3, count, &signInfo), 0);
    }
}

TEST(SymbolLibraries, CapacityTypesSurviveInTheHeaderValue)
{
    const struct {
        int drawingType;
        const char* tag;
    } families[] = {{1, "#STL"}, {7, "#S70"}};
    // Indexed by the type passed to the create call: type 0 gives 30000 clusters, 1 gives 60000
    // and 2 gives 120000. The last does not fit in 16 bits, so its return also shows that the
    // header keeps the count in full.
    const int values[] = {30000, 60000, 120000};
    for (const auto& f : families) {
        for (int type = 0; type < 3; ++type) {
            SCOPED_TRACE(std::string(f.tag) + " type " + std::to_string(type));
            Scratch dir;
            const CString path = dir.File("cap.stl");
            CDLL_Rawfile rw;
            rw.m_nDrawingType = f.drawingType;
            ASSERT_EQ(rw.CreateSybmolFile(path, type), 1);
            CObList list;
            // Write looks only at the sign flag of this makeshift case; the other members merely
            // fill the struct.
            ASSERT_EQ(Write({"", f.drawingType == 1 ? Maker::Stl : Maker::S70, f.tag, false}, path, 1, list, 5.0), 1);
            CDLL_Rawfile reader;
            SymbolHeader header{};
            UINT count = 0;
            SymHeader info{};
            ASSERT_EQ(reader.SymDataRead(path, &header, 1, count, &info), 1);
            EXPECT_EQ(header.clusterCount, values[type]);
            EXPECT_EQ(CDLL_Rawfile::CapacityType(header), type);
            CFile file(path, CFile::modeRead);
            // The same header by the other way in, from an open file: it lands in m_SymbolHeader,
            // and the result names the kind, 1 for a symbol library and, as checked at the end of
            // this test, 2 for a sign-symbol library.
            EXPECT_EQ(reader.SymbolHeaderRead(file), 1);
            EXPECT_EQ(reader.m_SymbolHeader.clusterCount, values[type]);
        }
    }
    Scratch dir;
    CDLL_Rawfile rw;
    ASSERT_EQ(rw.CreateSignSybmolFile(dir.File("s.ssw")), 1);
    CFile file(dir.File("s.ssw"), CFile::modeRead);
    EXPECT_EQ(rw.SymbolHeaderRead(file), 2);
}

TEST(SymbolLibraries, NamesLieWhereTheProgramReadsThem)
{
    Scratch dir;
    // A symbol library of ours: the name at the record's byte 54, 80 bytes
    // of UTF-16.
    {
        const CString path = dir.File("sym.smw");
        CDLL_Rawfile rw;
        rw.m_nDrawingType = 7;
        ASSERT_EQ(rw.CreateSybmolFile(path), 1);
        CObList list;
        Figure(list, 5);
        CDLL_Rawfile writer(&list);
        SymHeader info = Info(2, L"電磁接触器 MC");
        ASSERT_EQ(writer.SymDataWrite(path, nullptr, 2, 0, nullptr, nullptr, &info, 0), 1);
        DeleteAll(list);
        const std::vector<BYTE> bytes = Bytes(dir.Native("sym.smw"));
        const Entry e = IndexEntry(bytes, 2);
        ASSERT_EQ(e.presence, 0);
        // The expected name is a u16string because wchar_t is wider than two bytes on some
        // platforms. Its 8 units make 16 bytes to compare. The comparison takes the units as they
        // lie in memory, so it matches low-byte-first text on a little-endian machine.
        const std::u16string expected = u"電磁接触器 MC";
        EXPECT_EQ(std::memcmp(bytes.data() + e.clusterAt + 54, expected.data(), 2 * expected.size()), 0);
    }
    // A sign-symbol library: the sign text at the record's byte 74, 60
    // bytes of UTF-16.
    {
        const CString path = dir.File("sign.ssw");
        CDLL_Rawfile rw;
        ASSERT_EQ(rw.CreateSignSybmolFile(path), 1);
        CObList list;
        Figure(list, 5);
        CDLL_Rawfile writer(&list);
        SignSymHeader info = SignInfo(9, L"K1", L"非常停止");
        ASSERT_EQ(writer.SignSymDataWrite(path, nullptr, 9, 0, nullptr, nullptr, &info, 0), 1);
        DeleteAll(list);
        const std::vector<BYTE> bytes = Bytes(dir.Native("sign.ssw"));
        const Entry e = IndexEntry(bytes, 9);
        ASSERT_EQ(e.presence, 0);
        // Four units, hence 8 bytes compared out of the 60.
        const std::u16string expected = u"非常停止";
        EXPECT_EQ(std::memcmp(bytes.data() + e.clusterAt + 74, expected.data(), 2 * expected.size()), 0);
    }
}

TEST(SymbolLibraries, ALibraryWrittenBySecondFamilyWriterReadsBack)
{
    Scratch dir;
    const std::string native = dir.Native("given.stl");
    SymbolHeader h{};
    h.indexOffset = 64;
    h.fatOffset = 30064;
    h.clusterCount = 30000;
    // The data follow the FAT directly: 30000 clusters at 2 bytes each make the 60000 added here.
    h.dataOffset = 30064 + 60000;
    h.capacity = 9999;
    h.clusterLength = 2048;
    CObList list;
    Figure(list, 33.0);
    CDataMemConv conv;
    UINT n = 0;
    // Turns the entity list into the linked chain this writer takes, with the number of its
    // elements in n. The chain is separate from the list, so each is released on its own after the
    // write.
    entity* head = conv.DataStructConvert(&list, nullptr, nullptr, nullptr, n, 0, L"", 0);
    ASSERT_NE(head, nullptr);
    // The writer wants both ends of the chain, so its last element is found by following next.
    entity* tail = head;
    while (tail->next)
        tail = tail->next;
    {
        CFile file(CString(native.c_str()), CFile::modeCreate | CFile::modeReadWrite);
        CFileRW writer;
        writer.DefaultFontSet();
        SymHeader info = Info(42, L"GIVEN");
        ASSERT_EQ(writer.SymbolDataCreate(file, nullptr, &h, 1), 1);
        ASSERT_EQ(writer.SymDataWrite(file, nullptr, &h, 42, n, head, tail, &info, 0), 1);
    }
    // The chain must live until the write is done, and freeing it takes the same count that the
    // conversion gave.
    conv.FreeStructMemory(head, n);
    DeleteAll(list);

    CObList read;
    CDLL_Rawfile rw(&read);
    UINT count = 0;
    SymHeader info{};
    ASSERT_EQ(rw.SymDataRead(CString(native.c_str()), nullptr, 42, count, &info), 1) << rw.GetLastErrorString().GetString();
    EXPECT_STREQ(info.symbolText, L"GIVEN");
    EXPECT_EQ(info.symbolNumber, 42);
    // The writer's fixed grid values come back as the grid.
    EXPECT_EQ(info.gridDisplay, 1);
    // Info leaves the pitch and the binding at zero, so 50 and 100 cannot have come from the
    // record handed in.
    EXPECT_DOUBLE_EQ(info.pitchX, 50.0);
    EXPECT_DOUBLE_EQ(info.binding, 100.0);
    const CCircle* circle = FindCircle(read);
    ASSERT_NE(circle, nullptr);
    EXPECT_DOUBLE_EQ(circle->m_dRadius, 33.0);
    DeleteAll(read);
}

// A full library of the second family sets the flag in either interface
// language, and a symbol of it can still be edited in its own clusters.
TEST(SymbolLibraries, AFullSecondFamilyLibraryIsToldInEitherLanguageAndStillTakesAnEdit)
{
    // 1033 is US English and 1041 Japanese. Running the whole case under both shows that noticing
    // a full library does not hang on the wording of a message.
    for (LANGID language : {LANGID(1033), LANGID(1041)}) {
        SCOPED_TRACE(language);
        KvSetResourceLanguage(language);
        Scratch dir;
        const CString path = dir.File("full.stl");
        {
            // Three clusters: one symbol each.
            SymbolHeader h{};
            h.indexOffset = 64;
            h.fatOffset = 30064;
            h.clusterCount = 3;
            // Three clusters need a FAT of only 3 * 2 = 6 bytes, so the data begin at 30070.
            h.dataOffset = 30064 + 6;
            h.capacity = 9999;
            h.clusterLength = 1024;
            CFile file(path, CFile::modeCreate | CFile::modeReadWrite);
            CFileRW writer;
            ASSERT_EQ(writer.SymbolDataCreate(file, nullptr, &h, 1), 1);
        }
        CObList list;
        for (short n = 1; n <= 3; ++n)
            ASSERT_EQ(Write(kTags[0], path, n, list, 10.0 * n), 1) << n;
        {
            // Written out instead of calling Write, whose CDLL_Rawfile is gone on return: the flag
            // and the error code have to be read from the object that failed.
            Figure(list, 40.0);
            CDLL_Rawfile rw(&list);
            SymbolHeader header{};
            SymHeader info = Info(4, L"RELAY");
            EXPECT_EQ(rw.SymDataWrite(path, &header, 4, 0, nullptr, nullptr, &info, 0), 0);
            EXPECT_EQ(rw.m_bDataAreaFull, 1);
            EXPECT_EQ(rw.GetLastErrorCode(), CDLL_Rawfile::kErrDataFull);
            DeleteAll(list);
        }
        // No cluster is free any more, yet symbol 2 changes from 20 to 25. Its neighbours are read
        // as well, to show that the edit did not spill into their clusters.
        ASSERT_EQ(Write(kTags[0], path, 2, list, 25.0), 1);
        EXPECT_DOUBLE_EQ(RadiusOf(kTags[0], path, 1), 10.0);
        EXPECT_DOUBLE_EQ(RadiusOf(kTags[0], path, 2), 25.0);
        EXPECT_DOUBLE_EQ(RadiusOf(kTags[0], path, 3), 30.0);
    }
    // The language setting outlives the loop, so it is set back to 0 for the tests that follow.
    KvSetResourceLanguage(0);
}

TEST(SymbolLibraries, DamagedChainsAndTablesFailWithoutACrash)
{
    const TagCase cases[] = {kTags[0], kTags[1]};
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch dir;
        const CString path = dir.File("lib.lib");
        ASSERT_TRUE(MakeLibrary(c, path));
        CObList list;
        ASSERT_EQ(Write(c, path, 4, list, 10.0), 1);
        const std::vector<BYTE> good = Bytes(dir.Native("lib.lib"));
        SymbolHeader h{};
        DecodeSymbolHeader(good.data(), h);
        // The entry of symbol 4, three entries of 3 bytes past the start of the index. The first
        // cluster's number sits one byte further on, behind the presence byte.
        const std::size_t entry = static_cast<std::size_t>(h.indexOffset) + 3 * 3;
        const int first = ReadLeU16(good.data() + entry + 1);
        // Each damage changes one thing in a good library. The loop makes the first cluster its
        // own successor, so a reader that just follows the chain would never end. 40000 and 50000
        // still fit their 16-bit fields, so only a comparison with the cluster count can turn them
        // down. The lambdas hold h, entry and first by reference and must not outlive them.
        const struct {
            const char* what;
            std::function<void(std::vector<BYTE>&)> damage;
        } damages[] = {
            {"a chain that loops", [&](std::vector<BYTE>& b) { WriteLe16(b.data() + h.fatOffset + 2 * first, first); }},
            {"a cluster beyond the FAT", [&](std::vector<BYTE>& b) { WriteLe16(b.data() + entry + 1, 40000); }},
            {"a successor beyond the FAT", [&](std::vector<BYTE>& b) { WriteLe16(b.data() + h.fatOffset + 2 * first, 50000); }},
            {"a file cut short", [&](std::vector<BYTE>& b) { b.resize(30000); }},
        };
        for (const auto& d : damages) {
            SCOPED_TRACE(d.what);
            // Every case starts from a new copy of the good bytes, so damages do not add up.
            std::vector<BYTE> bad = good;
            d.damage(bad);
            PutBytes(dir.Native("lib.lib"), bad);
            CObList read;
            CDLL_Rawfile rw(&read);
            UINT count = 0;
            SymHeader info{};
            // Failing is not enough: the list must also stay empty, so that a caller is not left
            // with part of a figure.
            EXPECT_EQ(rw.SymDataRead(path, nullptr, 4, count, &info), 0);
            EXPECT_TRUE(read.IsEmpty());
        }
    }
}
