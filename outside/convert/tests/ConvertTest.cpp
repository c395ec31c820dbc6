/*
 * Converts small drawings in a temporary folder and checks the files that result. WriteZmn builds
 * the input with the project's own writers: a two-page drawing W.ZMN and the library LIB.SMB its
 * symbols name. The tests then run CConvert on it and read the output back with ReadPage, or
 * compare raw bytes and the folder's listing. One test covers a full conversion, one covers
 * failures at several stages, and one covers a page that is damaged on purpose. CScriptedUser
 * stands in for the user, so that message boxes can be counted and their text compared.
 */
#include "outside/convert/Convert.h"

#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/SymHeader.h"
#include "fileformats/kvfile/SymbolHeader.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ContPoint.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/File.h"
#include "platform/testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A folder of its own for each test, removed with all its contents when the test ends, also when
// an ASSERT leaves the test early.
struct Scratch {
    std::string path;
    Scratch()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "convertXXXXXX").string();
        // mkdtemp replaces the six X in place, so it needs a writable buffer that ends in them.
        path = mkdtemp(pattern.data());
    }
    ~Scratch() { std::filesystem::remove_all(path); }
    // File gives the path as a CString for the code under test, Native the same path for the
    // standard streams.
    CString File(const char* name) const { return CString((path + "/" + name).c_str()); }
    std::string Native(const char* name) const { return path + "/" + name; }
    // Sorted because the order of directory_iterator is unspecified. Tests compare the whole
    // listing, so a temporary file left behind shows up as an extra name.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// A file that cannot be opened gives an empty string, so a comparison with expected contents fails
// rather than throws.
std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void DeleteAll(CObList& list)
{
    POSITION pos = list.GetHeadPosition();
    while (pos)
        delete list.GetNext(pos);
    list.RemoveAll();
}

// An old-family library with symbols 1 and 7.
void WriteSmb(const CString& path)
{
    SymbolHeader h{};
    std::wcsncpy(h.tag, L"#SMB", 4);
    // The areas follow each other: from 64, the index takes 9999 * 3 = 29997 bytes and ends at
    // 30061, just before 30064. From there 30000 clusters at two bytes each reach 90064, where the
    // symbol data begins. The failure test relies on this last offset when it spoils the library.
    h.indexOffset = 64;
    h.fatOffset = 30064;
    h.dataOffset = 90064;
    h.capacity = 9999;
    h.clusterCount = 30000;
    h.clusterLength = 2048;
    CDLL_FileRw first;
    ASSERT_EQ(first.SymbolDataCreate(path, &h), 1);
    // The gap between 1 and 7 makes the conversion pass over free numbers, and shows whether
    // symbols keep their own.
    for (short number : {1, 7}) {
        CObList list;
        auto* c = new CCircle;
        c->m_ptCenter = CDoublePoint(10, 20);
        // Radius 5 for symbol 1 and 35 for symbol 7, so a mix-up of the two is noticed.
        c->m_dRadius = number * 5.0;
        list.AddTail(c);
        auto* p = new CContPoint;
        p->SetPoint(CDoublePoint(-40, 20));
        list.AddTail(p);
        CDLL_Rawfile writer(&list);
        SymHeader info{};
        info.symbolNumber = number;
        info.symbolValues[0] = 10;
        info.symbolValues[1] = 20;
        std::wcsncpy(info.symbolText, number == 1 ? L"RELAY" : L"LAMP", 40);
        // In a helper, ASSERT ends only the helper and not the calling test.
        ASSERT_EQ(writer.SymDataWrite(path, nullptr, number, 0, nullptr, nullptr, &info, 0), 1)
            << writer.GetLastErrorString().GetString();
        DeleteAll(list);
    }
}

// The page's list owns the text; the pointer returned is only for further settings. Arial is set
// so that a test can tell whether the conversion replaced it with the drawing's font.
CText* AddText(CObList& page, const wchar_t* text, double x, double y)
{
    auto* t = new CText;
    t->SetText(text);
    t->SetPoint(CDoublePoint(x, y));
    t->m_dHeight = 35;
    t->m_FontName = L"Arial";
    page.AddTail(t);
    return t;
}

void FillPage(CObList& page, int n)
{
    AddText(page, n == 1 ? L"主回路" : L"Second page", 100, 200);
    auto* pen = new CMovePen(CDoublePoint(10, 20));
    page.AddTail(pen);
    auto* line = new CLine(CDoublePoint(500, 20));
    // The line refers to the pen by pointer. Both are in the same list, so they live and are
    // deleted together.
    line->m_pStart = pen;
    page.AddTail(line);
    auto* s = new CSymbol;
    // Page 1 uses symbol 1 and page 2 symbol 7, the two numbers WriteSmb puts into the library.
    s->m_nSymNo = static_cast<WORD>(n == 1 ? 1 : 7);
    s->m_ptOrigin = CDoublePoint(300, 400);
    s->m_strLibName = L"LIB";
    page.AddTail(s);
}

// Name and kind differ between the pages, so a record attached to the wrong page does not go
// unnoticed.
CPageInfo Record(int n)
{
    CPageInfo info;
    info.m_strPageName = n == 1 ? L"制御回路" : L"P2";
    info.m_strDeviceCode = L"A";
    info.m_strSymbolLibrary = L"LIB";
    info.pageKind = n == 1 ? 0 : 7;
    info.paperKind = 3;
    return info;
}

// W.ZMN with pages 1 and 2 and the library LIB.SMB.
CString WriteZmn(const Scratch& scratch)
{
    WriteSmb(scratch.File("LIB.SMB"));
    const CString path = scratch.File("W.ZMN");
    ZbnHeaderED header{};
    CDLL_Rawfile::ZbnHeaderInit(&header);
    ZbnSetText(header.drawingName, L"Old drawing");
    // Only the first font slot is filled. The converted texts are expected to carry this face and
    // character set.
    ZbnSetText(header.fontName[0], L"ＭＳ ゴシック");
    header.fontCharSet[0] = 128;
    CDLL_Rawfile creator;
    creator.m_nDrawingType = kDrawingTypeZMN;
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(creator.ZbnDataCreate(path, &header), 1) << creator.GetLastErrorString().GetString();
    // Both pages go through this one open file, the same way ConvertDrawing writes its pages.
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    for (short n = 1; n <= 2; ++n) {
        CObList page;
        FillPage(page, n);
        CPageInfo info = Record(n);
        CDLL_Rawfile writer(&page);
        EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, n, &info, 0), 1) << writer.GetLastErrorString().GetString();
        DeleteAll(page);
    }
    return path;
}

// Deletes its entities on destruction, so a failed ASSERT in the middle of a test does not leak
// them.
struct Page {
    CObList entities;
    CPageInfo info;
    ~Page() { DeleteAll(entities); }
};

// Returns 0 when the file cannot be opened or the header cannot be read, otherwise the result of
// reading the page. The header is fetched by a separate read of page 0, and only when the caller
// wants it; h just receives what the page read delivers.
int ReadPage(const CString& path, short n, Page& page, ZbnHeaderED* header = nullptr)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return 0;
    CDLL_Rawfile reader(&page.entities);
    UINT count = 0;
    ZbnHeaderED h{};
    if (header && !reader.OpenedZbnDataRead(file, header, 0, count, nullptr))
        return 0;
    return reader.OpenedZbnDataRead(file, &h, n, count, &page.info);
}

// Keeps the list's order, so comparing two results checks the sequence of the entities as well as
// their number.
std::vector<int> Kinds(const CObList& list)
{
    std::vector<int> kinds;
    POSITION pos = list.GetHeadPosition();
    while (pos)
        kinds.push_back(static_cast<const CEntity*>(list.GetNext(pos))->m_nType);
    return kinds;
}

// The cast is not checked, so T has to be the class that belongs to kind. Gives null when the list
// has no such entity, which callers test before using it.
template <class T>
const T* First(const CObList& list, int kind)
{
    POSITION pos = list.GetHeadPosition();
    while (pos) {
        const auto* e = static_cast<const CEntity*>(list.GetNext(pos));
        if (e->m_nType == kind)
            return static_cast<const T*>(e);
    }
    return nullptr;
}

}  // namespace

// The main path: both pages, their records, fonts and symbols are compared with the old drawing,
// then the library, then a repeated conversion.
TEST(Convert, OldDrawingBecomesANewDrawingBesideItWithItsPagesAndSymbols)
{
    KvSetApplicationModule(L"KorvaneG");
    CScriptedUser user;
    Scratch scratch;
    const CString zmn = WriteZmn(scratch);
    // Taken before the conversion, to show afterwards that the original has not changed by a
    // single byte.
    const std::string before = Bytes(scratch.Native("W.ZMN"));
    EXPECT_EQ(CConvert::ChangeExtensionToPdn(zmn), scratch.File("W.PDN"));

    CConvert convert(nullptr);
    ASSERT_EQ(convert.ConvertDrawing(zmn, CString(scratch.path.c_str()), 0), 1) << convert.GetLastErrorString().GetString();
    EXPECT_TRUE(user.MessageBoxes().empty());
    // The exact listing also proves that no temporary file is left.
    EXPECT_EQ(scratch.Names(), (std::vector<std::string>{"LIB.SMB", "LIB.STL", "W.PDN", "W.ZMN"}));
    EXPECT_EQ(Bytes(scratch.Native("W.ZMN")), before);
    EXPECT_EQ(Bytes(scratch.Native("W.PDN")).substr(0, 4), "#PDN");

    ZbnHeaderED header{};
    for (short n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        // The old page is read again from W.ZMN, so the comparison is between what the same reader
        // makes of both files.
        Page old;
        Page now;
        ASSERT_EQ(ReadPage(zmn, n, old), 1);
        ASSERT_EQ(ReadPage(scratch.File("W.PDN"), n, now, &header), 1);
        EXPECT_EQ(Kinds(now.entities), Kinds(old.entities));
        EXPECT_EQ(now.info.m_strPageName, old.info.m_strPageName);
        EXPECT_EQ(now.info.m_strDeviceCode, old.info.m_strDeviceCode);
        // Compared with a fixed name and not with the old record, since the old page block has no
        // room for the library's name.
        EXPECT_EQ(now.info.m_strSymbolLibrary, CString(L"LIB"));
        EXPECT_EQ(now.info.pageKind, old.info.pageKind);
        EXPECT_EQ(now.info.m_tmCreate, old.info.m_tmCreate);
        const CText* text = First<CText>(now.entities, ENTITY_TEXT);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->m_Text, First<CText>(old.entities, ENTITY_TEXT)->m_Text);
        // The drawing's first font, as the old program showed it.
        EXPECT_EQ(text->m_FontName, CString(L"ＭＳ ゴシック"));
        EXPECT_EQ(text->m_nCharSet, 128);
        const CSymbol* symbol = First<CSymbol>(now.entities, ENTITY_SYMBOL);
        ASSERT_TRUE(symbol);
        EXPECT_EQ(symbol->m_nSymNo, n == 1 ? 1 : 7);
        EXPECT_TRUE(symbol->m_ptOrigin.IsSame(CDoublePoint(300, 400), 1e-9));
    }
    EXPECT_EQ(ZbnText(header.drawingName), CString(L"Old drawing"));
    EXPECT_EQ(header.pageCount, 2);

    // The new library holds the old one's symbols.
    for (short n : {1, 7}) {
        CObList list;
        CDLL_Rawfile reader(&list);
        SymbolHeader h{};
        SymHeader info{};
        UINT count = 0;
        ASSERT_EQ(reader.SymDataRead(scratch.File("LIB.STL"), &h, n, count, &info), 1) << n;
        EXPECT_EQ(CString(info.symbolText), CString(n == 1 ? L"RELAY" : L"LAMP"));
        const CCircle* circle = First<CCircle>(list, ENTITY_CIRCLE);
        ASSERT_TRUE(circle);
        // The radius written by WriteSmb: 5 for symbol 1, 35 for symbol 7.
        EXPECT_DOUBLE_EQ(circle->m_dRadius, n * 5.0);
        EXPECT_TRUE(First<CContPoint>(list, ENTITY_CONTPOINT));
        DeleteAll(list);
    }
    // The folder was passed without a separator at its end, so ConvertDrawing added a backslash,
    // and the path is reported in that form.
    EXPECT_EQ(convert.GetMadeLibraries(), std::vector<CString>{CString(scratch.path.c_str()) + L"\\LIB.STL"});

    // A second conversion keeps the library that is there.
    const std::string library = Bytes(scratch.Native("LIB.STL"));
    ASSERT_EQ(convert.ConvertDrawing(zmn, CString(scratch.path.c_str()), 1), 1);
    // The same object is used again, so this also shows that the list of the first run was
    // cleared. MakeLibrary finds the STL and leaves without making one.
    EXPECT_TRUE(convert.GetMadeLibraries().empty());
    EXPECT_EQ(Bytes(scratch.Native("LIB.STL")), library);
}

// Goes through the failures in the order the conversion can meet them in reverse: while writing,
// while making the library, and before anything is written. After each one the folder is checked
// for leftovers.
TEST(Convert, AFailureLeavesNoNewDrawingAndAnExistingOneAsItWas)
{
    KvSetApplicationModule(L"KorvaneG");
    Scratch scratch;
    const CString zmn = WriteZmn(scratch);
    // Stands for an earlier new drawing. Its four bytes have to survive every failure below until
    // it is removed.
    std::ofstream(scratch.Native("W.PDN"), std::ios::binary) << "kept";
    {
        // Killed half way through the pages: the drawing there is untouched.
        CDrawingFile::SetFaultAfter(150000);
        CConvert convert;
        EXPECT_EQ(convert.ConvertDrawing(zmn, CString(scratch.path.c_str()), 1), 0);
        // The fault is set by a static call and not on the converter, so it is switched off before
        // anything else is written.
        CDrawingFile::SetFaultAfter(-1);
        EXPECT_EQ(Bytes(scratch.Native("W.PDN")), "kept");
        // What a killed process leaves beside it.
        for (const std::string& name : scratch.Names())
            if (name.find(".kvtmp") != std::string::npos)
                std::filesystem::remove(scratch.Native(name.c_str()));
    }
    {
        // A library that cannot be read fails the conversion after the
        // pages were written: neither the drawing nor a library is left.
        const std::string good = Bytes(scratch.Native("LIB.SMB"));
        std::string bad = good;
        // Begins at the library's data offset, so header and index stay readable and the error
        // arises in reading a symbol. XOR with a nonzero value changes every byte it touches.
        for (size_t i = 90064; i < bad.size(); ++i)
            bad[i] = static_cast<char>(bad[i] ^ 0x5a);
        std::ofstream(scratch.Native("LIB.SMB"), std::ios::binary | std::ios::trunc) << bad;
        CConvert convert;
        EXPECT_EQ(convert.ConvertDrawing(zmn, CString(scratch.path.c_str()), 1), 0);
        EXPECT_FALSE(convert.GetLastErrorString().IsEmpty());
        EXPECT_EQ(Bytes(scratch.Native("W.PDN")), "kept");
        // No STL and no temporary file: the clean-up covers the finished drawing's temp as well as
        // the library's.
        EXPECT_EQ(scratch.Names(), (std::vector<std::string>{"LIB.SMB", "W.PDN", "W.ZMN"}));
        // The good library is restored and the old W.PDN removed, so the cases below start from
        // the two original files.
        std::ofstream(scratch.Native("LIB.SMB"), std::ios::binary | std::ios::trunc) << good;
        std::filesystem::remove(scratch.Native("W.PDN"));
    }
    struct Case {
        const char* name;
        CString path;
        const wchar_t* message;
    };
    std::ofstream(scratch.Native("junk.ZMN"), std::ios::binary) << "not a drawing at all";
    // The three cases stop at different points: at opening the file, at reading its header, and at
    // comparing names. W.PDN no longer exists, which does not matter because the name is refused
    // before the file is opened.
    const Case cases[] = {
        {"missing", scratch.File("none.ZMN"), L"Loading of a file failed."},
        {"no drawing", scratch.File("junk.ZMN"), L"Loading of a file failed."},
        {"already new", scratch.File("W.PDN"), L"Loading of a file failed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new one for each case, so that the count of one message belongs to this case alone.
        CScriptedUser user;
        CConvert convert;
        EXPECT_EQ(convert.ConvertDrawing(c.path, CString(scratch.path.c_str()), 0), 0);
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_EQ(user.LastMessageBoxText(), c.path + L"\n\n" + c.message);
    }
    // Plain byte order puts capitals before small letters, hence junk.ZMN at the end.
    EXPECT_EQ(scratch.Names(), (std::vector<std::string>{"LIB.SMB", "W.ZMN", "junk.ZMN"}));

    // A drawing of the new family is not converted again.
    CDLL_Rawfile creator;
    creator.m_nDrawingType = kDrawingTypePDN;
    ZbnHeaderED header{};
    CDLL_Rawfile::ZbnHeaderInitPDN(&header);
    // A new-family file under the old extension: it gets past the test of the name and has to be
    // refused for its contents.
    ASSERT_EQ(creator.ZbnDataCreate(scratch.File("new.ZMN"), &header), 1);
    CConvert convert;
    EXPECT_EQ(convert.ConvertDrawing(scratch.File("new.ZMN"), nullptr, 1), 0);
    EXPECT_FALSE(std::filesystem::exists(scratch.Native("new.PDN")));
}

// Damages one of two pages and expects a success that reports the loss, with the other page still
// in place.
TEST(Convert, APageThatCannotBeReadIsLeftOutAndNamed)
{
    KvSetApplicationModule(L"KorvaneG");
    Scratch scratch;
    const CString zmn = WriteZmn(scratch);
    long cluster = -1;
    {
        // The block closes the file before the stream below writes to it.
        CFile file;
        ASSERT_TRUE(file.Open(zmn, CFile::modeRead | CFile::shareDenyNone));
        CDLL_Rawfile probe;
        cluster = probe.GetStartFat(file, 2);
    }
    ASSERT_GE(cluster, 0);
    // Spoil the records of page 2 behind its 256-byte page block.
    {
        // Opening for both reading and writing keeps the existing contents; output alone would
        // truncate the file.
        std::fstream f(scratch.Native("W.ZMN"), std::ios::in | std::ios::out | std::ios::binary);
        // The offset is the start of the page's first cluster plus 300. For cluster 1 that is
        // 30795 + 2048 + 300 = 33143, which is 44 bytes behind the page block, so the block itself
        // stays whole.
        f.seekp(30795 + cluster * 2048 + 300);
        const std::string junk(64, '\x5a');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    Page spoiled;
    // Makes sure the damage really stops the reader; otherwise the checks below would prove
    // nothing.
    ASSERT_EQ(ReadPage(zmn, 2, spoiled), 0);

    CScriptedUser user;
    CConvert convert;
    ASSERT_EQ(convert.ConvertDrawing(zmn, CString(scratch.path.c_str()), 0), 1);
    // A skipped page does not make the call fail, so callers learn of it from this list or from
    // the message.
    EXPECT_EQ(convert.GetSkippedPages(), std::vector<int>{2});
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.LastMessageBoxText(),
              zmn + L"\n\nThe drawing was converted, but these pages could not be read and are not in the new drawing: 2");
    Page first;
    EXPECT_EQ(ReadPage(scratch.File("W.PDN"), 1, first), 1);
    Page second;
    // Page 2 is missing from the new drawing rather than present and empty.
    EXPECT_EQ(ReadPage(scratch.File("W.PDN"), 2, second), 0);
}
