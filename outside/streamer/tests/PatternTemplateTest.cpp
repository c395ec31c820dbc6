// Pattern files and templates through CDLL_Rawfile, and drawings made
// self-contained: the pattern head lies where the program reads it, a
// foreign tag or version is refused, a TPX template carries its page format,
// and a converted drawing's pages carry their formats and symbols.
#include "outside/streamer/DLL_Rawfile.h"

#include "fileformats/kvfile/ByteFields.h"
#include "outside/entcore/Symbol.h"
#include "outside/streamer/SymHeaderImage.h"
#include "outside/streamer/tests/LibraryFixture.h"
#include "platform/core/files/File.h"

#include <cstring>
#include <cwchar>

using namespace library_fixture;

TEST(PatternFiles, TheHeadLiesAtItsOffsetsAndTheEntitiesComeBack)
{
    for (const wchar_t* tag : {L"#PTW", L"#PEX"}) {
        // A new folder for each tag, so a file left by the first cannot make the second pass.
        Scratch dir;
        const CString path = dir.File("p.pfw");
        BYTE head[CDLL_Rawfile::kPatternHeadSize] = {};
        // These offsets count from the start of the head. In the file four tag bytes and a
        // two-byte version come first, so the base point at 8 lies at byte 14.
        WriteLeDouble(head + 8, 123.0);        // base point x
        WriteLeDouble(head + 48, 77.0);        // extent bottom
        std::memcpy(head + 56, "desc", 4);     // description
        std::memcpy(head + 312, "drafter", 7);
        std::memcpy(head + 376, "lib", 3);
        CObList list;
        Figure(list, 8.0);
        CDLL_Rawfile writer(&list);
        ASSERT_EQ(writer.PatternWrite(path, head, tag), 1);
        // The writer works on this list through a pointer, so the entities may go only after
        // PatternWrite is done.
        DeleteAll(list);

        const std::vector<BYTE> bytes = Bytes(dir.Native("p.pfw"));
        ASSERT_GT(bytes.size(), 638u);
        // The tag is given as wide characters but takes one byte for each in the file.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(bytes[i], static_cast<BYTE>(tag[i]));
        EXPECT_EQ(ReadLeU16(bytes.data() + 4), 1);
        EXPECT_DOUBLE_EQ(ReadLeDouble(bytes.data() + 6 + 8), 123.0);
        EXPECT_EQ(std::memcmp(bytes.data() + 6 + 56, "desc", 4), 0);
        EXPECT_EQ(std::memcmp(bytes.data() + 6 + 312, "drafter", 7), 0);
        EXPECT_EQ(std::memcmp(bytes.data() + 6 + 376, "lib", 3), 0);
        EXPECT_EQ(CDLL_Rawfile::IsKorvaneData(bytes.data(), 8), 5);

        CObList read;
        CDLL_Rawfile reader(&read);
        BYTE back[CDLL_Rawfile::kPatternHeadSize] = {};
        UINT count = 0;
        ASSERT_EQ(reader.PatternRead(path, back, count), 1) << reader.GetLastErrorString().GetString();
        // Figure adds a pen move, a line and a circle, hence three.
        EXPECT_EQ(count, 3u);
        // The first eight bytes of the head are left out of the comparison; the rest must come
        // back as it was given.
        EXPECT_EQ(std::memcmp(back + 8, head + 8, sizeof head - 8), 0);
        ASSERT_NE(FindCircle(read), nullptr);
        DeleteAll(read);

        // Offset 1 hits the P that both tags share, offset 4 the low byte of the version, and
        // offset 640 a byte among the entities.
        const struct {
            const char* what;
            int at;
            BYTE value;
        } damages[] = {{"a foreign tag", 1, 'X'}, {"version 2", 4, 2}, {"a changed entity byte", 640, 0xEE}};
        for (const auto& d : damages) {
            SCOPED_TRACE(d.what);
            // Starts from the good bytes each time, so a refusal is due to this one change.
            std::vector<BYTE> bad = bytes;
            bad[static_cast<std::size_t>(d.at)] = d.value;
            PutBytes(dir.Native("p.pfw"), bad);
            CObList none;
            CDLL_Rawfile refused(&none);
            EXPECT_EQ(refused.PatternRead(path, back, count), 0);
            // A refused file must add nothing to the list, even when the damage lies behind a good
            // head.
            EXPECT_TRUE(none.IsEmpty());
        }
    }
}

TEST(Templates, ATpxTemplateCarriesItsPageFormatAndATlwIsOnePage)
{
    Scratch dir;
    // One format serves both files. It stays with the test, which deletes it after the loop, so it
    // must outlive the writers that point to it.
    CObList format;
    Figure(format, 99.0);
    SymHeader info{};
    CSymHeaderImage::Defaults(info);
    // The 4 here and the row count of 5 below are marks to look for in the template that is read
    // back.
    info.formatByte = 4;
    BYTE image[CSymHeaderImage::kSize];
    CSymHeaderImage::Write(info, image);
    BYTE refImage[CSymHeaderImage::kReferenceSize] = {};
    CRefArea area;
    area.rowCount = 5;
    for (const char* name : {"t.tpx", "t.tlw"}) {
        SCOPED_TRACE(name);
        const bool expanded = std::strcmp(name, "t.tpx") == 0;
        CObList page;
        Figure(page, 20.0);
        CDLL_Rawfile writer(&page);
        // The format is handed over for both names; the extension alone decides whether it is
        // stored.
        writer.SetWriterFormatData(&format, image, refImage, &area);
        CPageInfo record;
        record.m_strPageName = L"TEMPLATE";
        ASSERT_EQ(writer.WriteTemplate(dir.File(name), record), 1) << writer.GetLastErrorString().GetString();
        DeleteAll(page);

        CObList read;
        CDLL_Rawfile reader(&read);
        CPageInfo back;
        UINT count = 0;
        ASSERT_EQ(reader.ReadTemplate(dir.File(name), back, count), 1) << reader.GetLastErrorString().GetString();
        EXPECT_EQ(back.m_strPageName, L"TEMPLATE");
        EXPECT_EQ(reader.m_ZbnHeader.pageCount, 1);
        // The file read back shows the difference: type 11 with the format included for TPX, type
        // 7 without it for TLW.
        EXPECT_EQ(reader.m_nDrawingType, expanded ? 11 : 7);
        EXPECT_EQ(reader.m_bIncludeFormat, expanded ? 1 : 0);
        if (expanded) {
            ASSERT_NE(reader.m_pIncludeFormat, nullptr);
            EXPECT_EQ(reader.m_pIncludeFormat->GetCount(), 3);
            EXPECT_EQ(reader.m_IncludeRefArea, area);
            SymHeader backInfo{};
            CSymHeaderImage::Read(reader.m_IncludeSymHeader, backInfo);
            EXPECT_EQ(backInfo.formatByte, 4);
        }
        DeleteAll(read);
    }
    DeleteAll(format);
}

// The libraries' own extensions, and those a clip conversion gives its work
// folder.
TEST(ExpandedDrawings, PagesTakeTheirFormatAndTheirSymbolsDefinitions)
{
    struct Names {
        const char* symbol;
        const char* format;
    };
    // Runs the whole conversion once for each pair of extensions, since the libraries are found by
    // name and extension.
    for (const Names names : {Names{"STL", "FTL"}, Names{"SMW", "FMW"}}) {
        SCOPED_TRACE(names.symbol);
        Scratch dir;
        const CString symbolLibrary = dir.File(("sym/std." + std::string(names.symbol)).c_str());
        const CString formatFile = dir.File(("fmt/A3." + std::string(names.format)).c_str());
        // A library with symbol 5 and a format, in their folders.
        std::filesystem::create_directories(dir.Native("sym"));
        std::filesystem::create_directories(dir.Native("fmt"));
        {
            CDLL_Rawfile rw;
            rw.m_nDrawingType = 1;
            ASSERT_EQ(rw.CreateSybmolFile(symbolLibrary), 1);
            CObList def;
            // The symbol's circle has radius 7 and the format's has 500, so the check after the
            // conversion can tell which figure was put in as the format.
            Figure(def, 7.0);
            CDLL_Rawfile writer(&def);
            SymHeader info{};
            CSymHeaderImage::Defaults(info);
            // This value comes back as the x of the symbol's own base point, and the text below in
            // its own header.
            info.symbolValues[0] = 5.0;
            std::wcsncpy(info.symbolText, L"COIL", 40);
            ASSERT_EQ(writer.SymDataWrite(symbolLibrary, nullptr, 5, 0, nullptr, nullptr, &info, 0), 1);
            DeleteAll(def);
            CObList frame;
            Figure(frame, 500.0);
            CDLL_Rawfile fw(&frame);
            SymHeader finfo{};
            CSymHeaderImage::Defaults(finfo);
            ASSERT_EQ(fw.FmtDataWrite(formatFile, &finfo, nullptr, nullptr, 1), 1);
            DeleteAll(frame);
        }
        // A drawing whose page places symbol 5 of "std" on format "A3".
        const CString drawing = dir.File("d.zmx");
        {
            CDLL_Rawfile rw;
            rw.m_nDrawingType = 7;
            ZbnHeaderED header{};
            CDLL_Rawfile::ZbnHeaderInitV70(&header);
            ASSERT_EQ(rw.ZbnDataCreate(drawing, &header), 1);
            CObList page;
            auto* symbol = new CSymbol;
            // The page names its symbol by number and by library name, without folder or
            // extension. The conversion has to find sym/std with the right extension from these
            // two, and the format A3 in the same way.
            symbol->m_nSymNo = 5;
            symbol->m_strLibName = L"std";
            page.AddTail(symbol);
            CDLL_Rawfile writer(&page);
            CPageInfo record;
            record.m_strFormatName = L"A3";
            // The file closes at the end of this block, before the conversion opens the same
            // drawing by its path.
            CFile file(drawing, CFile::modeReadWrite);
            ASSERT_EQ(writer.OpenedZbnDataWrite(file, &header, 1, &record, 0), 1);
            DeleteAll(page);
        }
        CDLL_Rawfile converter;
        // Converts in place: the reader below opens the same path and finds type 11 where the
        // drawing was made as type 7.
        ASSERT_EQ(converter.DrawingToZmx(drawing, dir.File("sym"), dir.File("fmt")), 1)
            << converter.GetLastErrorString().GetString();

        CObList read;
        CDLL_Rawfile reader(&read);
        CFile file(drawing, CFile::modeRead);
        UINT count = 0;
        CPageInfo record;
        ASSERT_EQ(reader.OpenedZbnDataRead(file, nullptr, 1, count, &record), 1) << reader.GetLastErrorString().GetString();
        EXPECT_EQ(reader.m_nDrawingType, 11);
        ASSERT_EQ(reader.m_bIncludeFormat, 1);
        ASSERT_NE(FindCircle(*reader.m_pIncludeFormat), nullptr);
        EXPECT_DOUBLE_EQ(FindCircle(*reader.m_pIncludeFormat)->m_dRadius, 500.0);
        // The page still holds one entity. The three of the definition hang on the symbol's own
        // list and do not join the page.
        ASSERT_EQ(read.GetCount(), 1);
        const auto* symbol = static_cast<const CSymbol*>(read.GetHead());
        EXPECT_EQ(symbol->m_bOwn, 1);
        ASSERT_NE(symbol->m_pOwnList, nullptr);
        EXPECT_EQ(symbol->m_pOwnList->GetCount(), 3);
        SymHeader own{};
        CSymHeaderImage::Read(symbol->m_OwnHeader, own);
        EXPECT_STREQ(own.symbolText, L"COIL");
        EXPECT_DOUBLE_EQ(symbol->m_ptOwnBase.x, 5.0);
        DeleteAll(read);

        // A symbol whose library is missing leaves the drawing as it was.
        CObList list;
        auto* lost = new CSymbol;
        lost->m_nSymNo = 1;
        lost->m_strLibName = L"missing";
        list.AddTail(lost);
        CPageInfo none;
        // The result is -1 and the symbol gets no list of its own, so a caller can tell a failed
        // lookup from a symbol that was filled.
        EXPECT_EQ(CDLL_Rawfile::SymbolDataSet(&list, dir.File("sym"), nullptr, none, 0), -1);
        EXPECT_EQ(lost->m_pOwnList, nullptr);
        DeleteAll(list);
    }
}
