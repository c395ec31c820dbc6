// Clip files turned into ordinary drawings: stored symbols and formats into
// library files (own names or aliases), the tag and the clip area, the CLP
// rename, the library extensions by the file's extension, and a clip area
// whose walk stops early, which keeps the file as it was.

#include "files/ClipFileConversion.h"
#include "platform/core/ProgramFolder.h"
#include "files/tests/FrameFixture.h"

#include "files/DrawingHeaderRecords.h"
#include "outside/entcore/Text.h"
#include "platform/core/Time.h"
#include "outside/streamer/SymHeaderImage.h"
#include "platform/core/files/FileSystem.h"
#include "platform/testing/ScriptedUser.h"

#include <filesystem>

namespace {

// Registers itself as the conversion host when built and clears the registration when destroyed,
// so a conversion uses the test's folders only while this object lives. Two at once would not
// nest: the end of either one leaves no host at all.
struct TestClipHost : CClipConversionHost {
    CString symbols, formats, temp;
    // Library and number of each removal request, in call order, so a test can count them.
    std::vector<std::pair<CString, int>> droppedSymbols;
    TestClipHost() { SetClipConversionHost(this); }
    ~TestClipHost() override { SetClipConversionHost(nullptr); }
    CString GetSymbolFolder() override { return symbols; }
    CString GetFormatFolder() override { return formats; }
    CString GetTempFolder() override { return temp; }
    void RemoveCachedSymbol(const CString& library, int number) override { droppedSymbols.emplace_back(library, number); }
};

// One item for the clip area. The number is used for symbols only; formats are written without it,
// so the tests give them 0.
struct ClipItem {
    bool symbol;
    const wchar_t* name;
    short number;
};

// The list holds a bare pointer to the new text, so whoever empties the list must delete it.
void AddText(CObList& list, const wchar_t* text)
{
    auto* t = new CText;
    t->SetText(text);
    t->SetPoint(CDoublePoint(1, 2));
    list.AddTail(t);
}

// A "#C70" drawing whose pages name the libraries and formats, with the
// items stored behind them; a bogus record of kind 7 goes in at breakAt.
void WriteClipDrawing(const CString& path, std::vector<KvTestPage> pages, const std::vector<ClipItem>& items,
                      int breakAt = -1)
{
    // The ordinary drawing has to be on disk first: its header is read into the writer, and the
    // items are then added behind its pages.
    KvWriteTestDrawing(path, std::move(pages));
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
    CDLL_Rawfile writer;
    ASSERT_TRUE(writer.ZumenHeaderRead(file));
    // Starts at the end of the file and is the place of the next record. The loop moves it by hand
    // only for the bogus record, so it counts on the write calls to advance it past each real
    // item.
    long position = static_cast<long>(file.GetLength());
    SymHeader info{};
    CSymHeaderImage::Defaults(info);
    reference ref{};
    CRefArea area;
    for (size_t i = 0; i < items.size(); ++i) {
        if (static_cast<int>(i) == breakAt) {
            // A record head is a four-byte length, low byte first, and a kind byte. The length
            // counts the head too, so this record of length 5 is complete with no content; only
            // its kind, 7, is wrong.
            const BYTE bogus[5] = {5, 0, 0, 0, 7};
            file.Seek(position, CFile::begin);
            file.Write(bogus, 5);
            position += 5;
        }
        CObList entities;
        AddText(entities, items[i].name);
        const int ok = items[i].symbol
                           ? writer.ClipSymbolWrite(file, position, items[i].name, &entities, &info, items[i].number)
                           : writer.ClipFormatWrite(file, position, items[i].name, &entities, &info, &ref, &area);
        ASSERT_EQ(ok, 1) << writer.GetLastErrorString().GetString();
        // CObList does not delete what it points to, so the entities are freed here before the
        // next item gets a list of its own.
        while (!entities.IsEmpty())
            delete static_cast<CEntity*>(entities.RemoveHead());
    }
    // The tag is set last, and the writer's own header replaces the one in the file. It must be
    // this writer's, because its header also carries the clip area offset that the conversion
    // starts from.
    ZbnSetText(writer.m_ZbnHeader.tag, L"#C70");
    ASSERT_EQ(writer.ZumenHeaderWrite(file, 0), 1) << writer.GetLastErrorString().GetString();
}

// The page holds no entities. Only the library and format names of its record matter here, since
// those are what a conversion with aliases rewrites.
KvTestPage LibraryPage(const wchar_t* name, const wchar_t* library, const wchar_t* format)
{
    KvTestPage page{KvPageRecord(name), {}};
    page.info.m_strSymbolLibrary = library;
    page.info.m_strFormatName = format;
    return page;
}

ZbnHeaderED HeaderOf(const CString& path)
{
    // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns one. After a failed read the caller still gets a header, and the test
    // is marked failed.
    CDLL_Rawfile raw;
    EXPECT_TRUE(raw.ZumenHeaderRead(path));
    return raw.m_ZbnHeader;
}

bool Exists(const CString& path)
{
    return ::GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

// Number of entities stored under one symbol number of a library, or -1 when the symbol cannot be
// read. WriteClipDrawing puts one text into each symbol, so 1 means the symbol arrived complete,
// while 0 would mean an empty one.
int SymbolRecords(const CString& library, int number)
{
    CObList list;
    CDLL_Rawfile raw(&list);
    SymbolHeader header{};
    SymHeader info{};
    UINT count = 0;
    const int ok = raw.SymDataRead(library, &header, static_cast<short>(number), count, &info);
    const int n = ok ? static_cast<int>(list.GetCount()) : -1;
    while (!list.IsEmpty())
        delete static_cast<CEntity*>(list.RemoveHead());
    return n;
}

// Members are destroyed in reverse order, so the hosts go before the scratch folder their paths
// point into. The folder must therefore stay declared above them.
struct ClipScene {
    ResourceScope resources;
    KvScratchFolder folder;
    TestClipHost host;
    CTestFrameHost frame;
    ClipScene()
    {
        host.symbols = folder.File("Symbol");
        host.formats = folder.File("Format");
        host.temp = folder.File("Temp");
        // The three folders are made up front because a conversion refuses to run when a library
        // folder is missing.
        std::filesystem::create_directories(std::string(CStringA(host.symbols)));
        std::filesystem::create_directories(std::string(CStringA(host.formats)));
        std::filesystem::create_directories(std::string(CStringA(host.temp)));
    }
};

} // namespace

// MakeClipAlias replaces the name in place and takes a new serial only for a name not yet in the
// map. MOTOR gets SYM1, motor finds the same entry, Relay gets SYM2, and A3 starts its own series
// with FMT1.
TEST(ClipFileConversion, AliasesAreByUpperCaseNameWithSeparateSerials)
{
    std::map<CString, CString> symbols, formats;
    int symbolCounter = 1, formatCounter = 1;
    const struct {
        const wchar_t* name;
        bool symbol;
        const wchar_t* alias;
    } cases[] = {{L"MOTOR", true, L"SYM1"}, {L"motor", true, L"SYM1"}, {L"Relay", true, L"SYM2"},
                 {L"A3", false, L"FMT1"},   {L"a3", false, L"FMT1"},   {L"MOTOR", true, L"SYM1"}};
    for (const auto& c : cases) {
        CString name = c.name;
        if (c.symbol)
            CClipFileConversion::MakeClipAlias(name, L"SYM", symbolCounter, symbols);
        else
            CClipFileConversion::MakeClipAlias(name, L"FMT", formatCounter, formats);
        EXPECT_EQ(name, CString(c.alias)) << c.name;
    }
    // The counters hold the next free serial: two symbol names leave 3, one format name leaves 2.
    // A repeated name must not use one up.
    EXPECT_EQ(symbolCounter, 3);
    EXPECT_EQ(formatCounter, 2);
}

TEST(ClipFileConversion, OwnNamesGoIntoTheFoldersAndTheClipAreaIsCut)
{
    // The same drawing under both spellings of the extension, since its case decides which library
    // extensions are written.
    for (const char* name : {"X.PDW", "x.pdw"}) {
        ClipScene s;
        CString path = s.folder.File(name);
        WriteClipDrawing(path, {LibraryPage(L"one", L"STD", L"A3")},
                         {{false, L"A3", 0}, {true, L"STD", 5}, {true, L"STD", 6}});
        // Noted before the conversion, which sets the offset to 0. The clip area is the last part
        // of the file, so cutting it must leave a file exactly this long.
        const std::int32_t clipArea = HeaderOf(path).clipAreaOffset;
        ASSERT_GT(clipArea, 0);
        KvClipConversionChoice choice;
        CScriptedUser user;
        // Convert can change the path it is given, as the CLP and ZMX cases show. With own names
        // and a PDW file it has to stay the same.
        const CString before = path;
        EXPECT_TRUE(CClipFileConversion::Convert(path, choice)) << name;
        EXPECT_TRUE(user.MessageBoxes().empty());
        EXPECT_EQ(path, before);
        const ZbnHeaderED header = HeaderOf(path);
        EXPECT_EQ(HeaderVersionCode(header), 5);  // "#V70"
        EXPECT_EQ(header.clipAreaOffset, 0);
        EXPECT_EQ(static_cast<std::int32_t>(std::filesystem::file_size(std::string(CStringA(path)))), clipArea);
        // Upper-case PDW writes the STW/FTW forms, any other the SMW/FMW ones.
        const bool upper = std::string(name) == "X.PDW";
        const CString library = s.host.symbols + (upper ? L"\\STD.STW" : L"\\STD.SMW");
        EXPECT_EQ(SymbolRecords(library, 5), 1) << name;
        EXPECT_EQ(SymbolRecords(library, 6), 1);
        EXPECT_TRUE(Exists(s.host.formats + (upper ? L"\\A3.FTW" : L"\\A3.FMW")));
        // One removal request for each stored symbol, 5 and 6; the format adds none.
        EXPECT_EQ(s.host.droppedSymbols.size(), 2u);
        EXPECT_EQ(KvPageNames(path).size(), 1u);
    }
}

TEST(ClipFileConversion, AliasesRenameTheStoredItemsAndThePageRecords)
{
    ClipScene s;
    CString path = s.folder.File("A.PDW");
    // The two symbols differ only in the case of their library name, so both must land in one
    // library, SY1, under their own numbers. The second page names a library and a format that the
    // clip area does not hold.
    WriteClipDrawing(path, {LibraryPage(L"one", L"motor", L"a3"), LibraryPage(L"two", L"other", L"b4")},
                     {{true, L"MOTOR", 1}, {true, L"motor", 2}, {false, L"a3", 0}});
    KvClipConversionChoice choice;
    // Choice 1 stores the items under aliases built from the two prefixes and a serial that starts
    // at 1, which gives SY1 and FM1.
    choice.choice = 1;
    choice.symbolPrefix = L"SY";
    choice.formatPrefix = L"FM";
    CScriptedUser user;
    EXPECT_TRUE(CClipFileConversion::Convert(path, choice));
    EXPECT_EQ(SymbolRecords(s.host.symbols + L"\\SY1.STW", 1), 1);
    EXPECT_EQ(SymbolRecords(s.host.symbols + L"\\SY1.STW", 2), 1);
    EXPECT_TRUE(Exists(s.host.formats + L"\\FM1.FTW"));
    CPageInfo one = KvReadFilePage(path, 1, [](CEntity*) {});
    CPageInfo two = KvReadFilePage(path, 2, [](CEntity*) {});
    EXPECT_EQ(one.m_strSymbolLibrary, CString(L"SY1"));
    EXPECT_EQ(one.m_strFormatName, CString(L"FM1"));
    // No alias for these: upper case all the same.
    EXPECT_EQ(two.m_strSymbolLibrary, CString(L"OTHER"));
    EXPECT_EQ(two.m_strFormatName, CString(L"B4"));
}

TEST(ClipFileConversion, AWalkThatStopsEarlyKeepsTheFileAsItWas)
{
    ClipScene s;
    CString path = s.folder.File("B.PDW");
    // The bogus record goes in before the second symbol, so the walk reads one good item and then
    // meets a kind it does not know. Cutting the area at that point would lose the second symbol.
    WriteClipDrawing(path, {LibraryPage(L"one", L"STD", L"")}, {{true, L"STD", 1}, {true, L"STD", 2}}, 1);
    const std::string before = KvReadBytes(path);
    KvClipConversionChoice choice;
    CScriptedUser user;
    EXPECT_FALSE(CClipFileConversion::Convert(path, choice));
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(user.MessageBoxes()[0].text.Find(L"clip area stays"), -1);
    EXPECT_EQ(KvReadBytes(path), before);
}

TEST(ClipFileConversion, StoredNamesThatLeaveTheirFolderAreNotWritten)
{
    ClipScene s;
    CString path = s.folder.File("E.PDW");
    // Joined to the symbol folder, this name would climb two levels above it. The conversion must
    // fail with one message and leave the drawing byte for byte as it was.
    WriteClipDrawing(path, {LibraryPage(L"one", L"STD", L"")}, {{true, L"..\\..\\evil", 1}});
    const std::string before = KvReadBytes(path);
    KvClipConversionChoice choice;
    CScriptedUser user;
    EXPECT_FALSE(CClipFileConversion::Convert(path, choice));
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(KvReadBytes(path), before);
}

TEST(ClipFileConversion, AClpFileBecomesPdnOnlyAfterYesToAnExistingOne)
{
    for (int answer : {IDNO, IDYES}) {
        // A new scene for each answer, so that nothing written in one round can satisfy the checks
        // of the other.
        ClipScene s;
        CString path = s.folder.File("C.CLP");
        WriteClipDrawing(path, {LibraryPage(L"one", L"STD", L"")}, {{true, L"STD", 1}});
        const CString pdn = s.folder.File("C.PDN");
        // The existing C.PDN is what raises the question. Its content shows afterwards whether it
        // was replaced.
        KvWriteBytes(pdn, "old");
        KvClipConversionChoice choice;
        CScriptedUser user;
        user.QueueMessageBoxAnswer(answer);
        EXPECT_EQ(CClipFileConversion::Convert(path, choice), answer == IDYES ? TRUE : FALSE);
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        // After No nothing may have happened: the old PDN, the CLP and the symbol folder are as
        // before. The question therefore has to come before any library is written.
        if (answer == IDNO) {
            EXPECT_EQ(KvReadBytes(pdn), "old");
            EXPECT_FALSE(Exists(s.host.symbols + L"\\STD.SMW"));
            EXPECT_TRUE(Exists(path));
        } else {
            // After Yes the caller's path names the new file and the CLP is gone, so the file was
            // renamed and not copied. The symbol is in an SMW library, since the extension was not
            // PDW in capitals.
            EXPECT_EQ(path, pdn);
            EXPECT_FALSE(Exists(s.folder.File("C.CLP")));
            EXPECT_EQ(HeaderVersionCode(HeaderOf(pdn)), 5);
            EXPECT_EQ(SymbolRecords(s.host.symbols + L"\\STD.SMW", 1), 1);
        }
    }
}

TEST(ClipFileConversion, MissingFoldersAndNonClipFilesAreRefused)
{
    ClipScene s;
    CString plain = s.folder.File("P.PDW");
    // An ordinary drawing without a clip area or clip tag, which leaves nothing to convert.
    KvWriteTestDrawing(plain, KvNamedPages(1));
    KvClipConversionChoice choice;
    {
        CScriptedUser user;
        EXPECT_FALSE(CClipFileConversion::Convert(plain, choice));
    }
    // Points at a folder that was never made. The drawing below stores only a symbol, so the
    // refusal shows that the format folder is checked even when no format needs it.
    s.host.formats = s.folder.File("NoFormats");
    CString path = s.folder.File("Q.PDW");
    WriteClipDrawing(path, {LibraryPage(L"one", L"STD", L"")}, {{true, L"STD", 1}});
    CScriptedUser user;
    EXPECT_FALSE(CClipFileConversion::Convert(path, choice));
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(user.MessageBoxes()[0].text.Find(L"NoFormats"), -1);
}

TEST(ClipFileConversion, ZmxChoiceBuildsBesideAndLeavesTheSourceAlone)
{
    ClipScene s;
    CString path = s.folder.File("Z.PDW");
    WriteClipDrawing(path, {LibraryPage(L"one", L"STD", L"")}, {{true, L"STD", 1}});
    const std::string before = KvReadBytes(path);
    // A folder of this second's name (and the next one's, should the clock
    // tick meanwhile) is another run's: the conversion stops, nothing changes.
    const CTime now = CTime::GetCurrentTime();
    std::vector<std::string> taken;
    for (int i = 0; i < 2; ++i) {
        const CString stamp = (now + CTimeSpan(0, 0, 0, i)).Format(L"%Y.%m.%d_%H.%M.%S");
        taken.push_back(std::string(CStringA(s.host.temp + L"/" + stamp)));
        std::filesystem::create_directories(taken.back());
    }
    KvClipConversionChoice choice;
    // Choice 2 builds a separate ZMX file next to the source, working in a folder below the temp
    // folder that is named after the current second.
    choice.choice = 2;
    {
        CScriptedUser user;
        EXPECT_FALSE(CClipFileConversion::Convert(path, choice));
        EXPECT_EQ(path, s.folder.File("Z.PDW"));
        EXPECT_EQ(KvReadBytes(path), before);
        EXPECT_FALSE(std::filesystem::exists(std::string(CStringA(s.folder.File("Z.ZMX")))));
    }
    // Frees the names for the second run, which may fall into the same seconds. The count of
    // folders left at the end also needs these gone.
    for (const std::string& folder : taken)
        std::filesystem::remove_all(folder);
    CScriptedUser user;
    EXPECT_TRUE(CClipFileConversion::Convert(path, choice));
    EXPECT_EQ(path, s.folder.File("Z.ZMX"));
    EXPECT_EQ(KvReadBytes(s.folder.File("Z.PDW")), before);
    // The ZMX file carries version code 9, not the 5 that the conversions in place leave.
    EXPECT_EQ(HeaderVersionCode(HeaderOf(path)), 9);
    // The work folder is gone with everything in it.
    int left = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(CStringA(s.host.temp))))
        left += entry.is_directory() ? 1 : 0;
    EXPECT_EQ(left, 0);
}

// The program folder's own subfolders are joined by the path rules: no
// Windows separator creeps into a folder that uses '/'.
TEST(ClipConversionHostFolders, ProgramSubfoldersUseTheFoldersSeparator)
{
    // The checks below only mean something when the program folder itself has no backslash, so the
    // test stops here if it does.
    ASSERT_EQ(KvProgramFolder().Find(L'\\'), -1);
    // The plain base classes, not the test hosts, because their default folders are what is
    // tested. They are called directly and need no registration.
    CClipConversionHost clip;
    CFrameFileHost frame;
    const struct {
        const char* what;
        CString path;
        const wchar_t* relative;
    } cases[] = {
        {"clip symbols", clip.GetSymbolFolder(), L"Symbol"},
        {"clip formats", clip.GetFormatFolder(), L"Format"},
        {"clip temp", clip.GetTempFolder(), L"Temp"},
        {"frame symbols", frame.GetSymbolFolder(), L"Symbol"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.path.Find(L'\\'), -1) << CStringA(c.path).GetString();
        EXPECT_EQ(c.path, KvProgramFolderPath(c.relative));
    }
}
