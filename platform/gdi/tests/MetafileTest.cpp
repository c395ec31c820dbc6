// The metafile writer, read back by a small independent parser and by an
// outside reader (emf2svg-conv).
#include "platform/gdi/Brush.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/MetaFileDC.h"
#include "platform/gdi/Pen.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;

// Copies through memcpy, so the offset need not be aligned. The caller must keep at + 4 within the
// string, as nothing here checks it.
uint32_t U32(const std::string& b, size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
int32_t I32(const std::string& b, size_t at) { return static_cast<int32_t>(U32(b, at)); }

// Each record is held as its own copy with the type at byte 0 and the size at byte 4, so the
// offsets in the tests count from the start of the record. The error text is set only when ok
// stays false.
struct Parsed {
    bool ok = false;
    std::string error;
    std::vector<std::pair<uint32_t, std::string>> records;  // type, bytes
    std::map<uint32_t, int> counts;
};

// Walks the records: each size a positive multiple of 4 inside the file,
// the header first and EOF last.
Parsed Parse(const std::string& b)
{
    Parsed p;
    size_t at = 0;
    while (at < b.size()) {
        // Type and size take eight bytes, and both must be inside the file before U32 may read
        // them.
        if (at + 8 > b.size()) {
            p.error = "record header past the end";
            return p;
        }
        const uint32_t type = U32(b, at), size = U32(b, at + 4);
        // A size of 0 would keep the walk at the same place for ever, and one past the end would
        // make substr return a shortened record.
        if (size < 8 || size % 4 != 0 || at + size > b.size()) {
            p.error = "bad size " + std::to_string(size) + " at " + std::to_string(at);
            return p;
        }
        p.records.emplace_back(type, b.substr(at, size));
        ++p.counts[type];
        at += size;
    }
    // Type 1 is the header and 14 the end record. Empty input never enters the loop, so it fails
    // here by having no records.
    p.ok = !p.records.empty() && p.records.front().first == 1 && p.records.back().first == 14;
    if (!p.ok)
        p.error = "header or end record missing";
    return p;
}

// Draws one fixed scene and returns the metafile's bytes; with a path the metafile also goes to
// that file. The other tests expect these very coordinates, styles and call counts, so a change
// here must be followed there. It uses EXPECT because ASSERT cannot be used in a function that
// returns a value.
std::string Draw(const wchar_t* path)
{
    CMetaFileDC mf;
    EXPECT_TRUE(mf.CreateEnhanced(nullptr, path, nullptr, L"KorvaneG"));
    CPen red(PS_SOLID, 0, RGB(255, 0, 0));
    const DWORD style[] = {10, 2, 3, 2};
    const LOGBRUSH lb{BS_SOLID, RGB(0, 0, 255), 0};
    CPen dashed(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT, 3, &lb, 4, style);
    CBrush hatch(HS_DIAGCROSS, RGB(0, 128, 0));
    CFont font;
    LOGFONTW lf{};
    lf.lfHeight = -40;
    // Escapement counts tenths of a degree, so 900 makes the text run straight up.
    lf.lfEscapement = 900;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    SetLogFontFaceName(lf, L"ＭＳ ゴシック");
    font.CreateFontIndirect(&lf);

    mf.SelectObject(&red);
    mf.MoveTo(10, 10);
    mf.LineTo(400, 10);
    mf.SelectObject(&dashed);
    const POINT line[] = {{10, 50}, {200, 80}, {400, 50}};
    mf.Polyline(line, 3);
    mf.SelectObject(&hatch);
    // The background mode and the text colour are each set once in this scene, and
    // RecordsCarryStylesFontsAndText counts one record for each.
    mf.SetBkMode(TRANSPARENT);
    const POINT tri[] = {{50, 100}, {150, 300}, {250, 100}};
    mf.Polygon(tri, 3);
    mf.SelectStockObject(NULL_BRUSH);
    mf.Rectangle(300, 100, 500, 200);
    mf.Ellipse(300, 220, 500, 320);
    mf.Arc(520, 100, 620, 200, 620, 150, 570, 100);
    mf.SetTextColor(RGB(128, 0, 0));
    mf.SelectObject(&font);
    mf.TextOut(700, 300, L"回路 A1", 5);
    mf.SetPixel(5, 5, RGB(0, 0, 0));
    mf.SelectStockObject(BLACK_PEN);
    mf.SelectStockObject(WHITE_BRUSH);
    HENHMETAFILE h = mf.CloseEnhanced();
    EXPECT_NE(h, nullptr);
    // The call with no buffer only returns the size; the next one fills a string of that length.
    // The bytes are then our own copy and outlive the handle deleted below.
    std::string bytes(GetEnhMetaFileBits(h, 0, nullptr), '\0');
    EXPECT_EQ(GetEnhMetaFileBits(h, static_cast<UINT>(bytes.size()), reinterpret_cast<BYTE*>(bytes.data())),
              bytes.size());
    EXPECT_TRUE(DeleteEnhMetaFile(h));
    return bytes;
}

TEST(Metafile, HeaderRecordsAndEndAreConsistent)
{
    const std::string b = Draw(nullptr);
    const Parsed p = Parse(b);
    ASSERT_TRUE(p.ok) << p.error;
    const std::string& h = p.records.front().second;
    // The header with both of its extensions is 108 bytes long, which also covers every fixed
    // offset read below.
    ASSERT_GE(h.size(), 108u);
    EXPECT_EQ(U32(h, 40), 0x464D4520u) << "signature";
    EXPECT_EQ(U32(h, 44), 0x10000u) << "version";
    EXPECT_EQ(U32(h, 48), b.size()) << "bytes";
    EXPECT_EQ(U32(h, 52), p.records.size()) << "records";
    // Bounds (inclusive) hold everything drawn, and the frame matches them at 96 DPI.
    EXPECT_LE(I32(h, 8), 5);
    // The pixel at (5, 5) is the point nearest the origin, so left and top may not exceed 5. The
    // arc reaches x = 620 and the ellipse y = 320, the least that right and bottom must hold.
    EXPECT_LE(I32(h, 12), 5);
    EXPECT_GE(I32(h, 16), 620);
    EXPECT_GE(I32(h, 20), 320);
    // The frame is in hundredths of a millimetre, 2540 / 96 = 26.46 to a pixel. A right bound of
    // 799 means 800 pixels, or about 21167; the tolerance of 30 is little more than one pixel.
    EXPECT_NEAR(I32(h, 32), (I32(h, 16) + 1) * 2540.0 / 96, 30);
    // Device size and millimetres of the reference screen.
    EXPECT_EQ(I32(h, 72), kScreenWidth);
    EXPECT_EQ(I32(h, 76), kScreenHeight);
    EXPECT_EQ(I32(h, 80), 508);
    // The description, in UTF-16, ends with two terminators.
    const uint32_t nDesc = U32(h, 60), offDesc = U32(h, 64);
    // Eight characters and two terminators make 10. Each takes two bytes, so the first terminator
    // lies at byte 2 * 8 of the description.
    ASSERT_EQ(nDesc, 10u);
    EXPECT_EQ(h[offDesc], 'K');
    EXPECT_EQ(h[offDesc + 2 * 8], 0);

    const std::string& eof = p.records.back().second;
    EXPECT_EQ(eof.size(), 20u);
    EXPECT_EQ(U32(eof, 16), 20u) << "the size is repeated last";

    // What was drawn is there, and every object handle used fits the table.
    for (uint32_t type : {27u /*MOVETOEX*/, 54u /*LINETO*/, 87u /*POLYLINE16*/, 86u /*POLYGON16*/, 43u /*RECTANGLE*/,
                          42u /*ELLIPSE*/, 45u /*ARC*/, 84u /*EXTTEXTOUTW*/, 15u /*SETPIXELV*/, 95u /*EXTCREATEPEN*/,
                          38u /*CREATEPEN*/, 39u /*CREATEBRUSHINDIRECT*/, 82u /*EXTCREATEFONTINDIRECTW*/})
        EXPECT_GE(p.counts.count(type) ? p.counts.at(type) : 0, 1) << "record type " << type;
    // The handle count is the low half of this word. Index 0 of the table belongs to the metafile
    // itself, so valid indexes run up to the count less one.
    const uint32_t handles = U32(h, 56) & 0xFFFF;
    for (const auto& [type, rec] : p.records) {
        if (type == 37 || type == 40) {  // select, delete
            const uint32_t ih = U32(rec, 8);
            // The top bit marks a stock object such as NULL_BRUSH or BLACK_PEN, which has no place
            // in the table.
            if ((ih & 0x80000000u) == 0) {
                EXPECT_LT(ih, handles);
            }
        }
        if (type == 38 || type == 39 || type == 82 || type == 95) {
            EXPECT_LT(U32(rec, 8), handles);
        }
    }
}

// Checks fields at their byte offsets in each record of a type, so a second pen of type 95 or a
// second text in Draw would have to meet the same values. That these types occur at all is
// asserted in the test above.
TEST(Metafile, RecordsCarryStylesFontsAndText)
{
    const Parsed p = Parse(Draw(nullptr));
    ASSERT_TRUE(p.ok) << p.error;
    for (const auto& [type, rec] : p.records) {
        if (type == 95) {  // the user-styled pen: flat geometric, width 3, 4 entries
            EXPECT_EQ(U32(rec, 28), static_cast<uint32_t>(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT));
            EXPECT_EQ(U32(rec, 32), 3u);
            EXPECT_EQ(U32(rec, 48), 4u);
            EXPECT_EQ(U32(rec, 52), 10u);
            // Four dash entries of 4 bytes follow 52 fixed bytes, 68 in all.
            EXPECT_EQ(rec.size(), 52u + 16u);
        }
        if (type == 39) {  // the hatch brush
            EXPECT_EQ(U32(rec, 12), static_cast<uint32_t>(BS_HATCHED));
            EXPECT_EQ(U32(rec, 20), static_cast<uint32_t>(HS_DIAGCROSS));
        }
        if (type == 82) {  // the font keeps its Windows face name and escapement
            EXPECT_EQ(I32(rec, 12), -40);
            EXPECT_EQ(I32(rec, 20), 900);
            // The LOGFONTW starts at byte 12 of the record, with its character set at byte 23 and
            // its face name at byte 28 of the structure.
            EXPECT_EQ(static_cast<unsigned char>(rec[12 + 23]), SHIFTJIS_CHARSET);
            char16_t face[4] = {};
            // Three UTF-16 units are six bytes; the fourth element stays zero and ends the string.
            std::memcpy(face, rec.data() + 12 + 28, 6);
            EXPECT_EQ(std::u16string(face), u"ＭＳ ");
        }
        if (type == 84) {
            const uint32_t chars = U32(rec, 44), offString = U32(rec, 48), offDx = U32(rec, 72);
            EXPECT_EQ(chars, 5u);
            EXPECT_EQ(I32(rec, 36), 700);
            EXPECT_EQ(I32(rec, 40), 300);
            // Five characters need 10 bytes of text and 20 bytes of advances. The text must end
            // before the advances start, and those must end inside the record.
            ASSERT_LE(static_cast<size_t>(offDx) + 4 * chars, rec.size());
            ASSERT_LE(offString + 2 * chars, offDx);
            char16_t first = 0;
            std::memcpy(&first, rec.data() + offString, 2);
            EXPECT_EQ(first, u'回');
            EXPECT_GT(I32(rec, static_cast<size_t>(offDx)), 0);
        }
    }
    EXPECT_EQ(p.counts.at(24), 1) << "one text colour change";
    EXPECT_EQ(p.counts.at(18), 1) << "one background mode change";
}

TEST(Metafile, WritesTheFileWhole)
{
    // The process id keeps test runs that go on at the same time out of each other's folder, which
    // matters for the count of entries below.
    const fs::path dir = fs::temp_directory_path() / ("kvemf-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "drawing.emf";
    const std::string b = Draw(file.wstring().c_str());
    std::ifstream in(file, std::ios::binary);
    const std::string onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(onDisk, b);
    // No temporary left beside it.
    int entries = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
    // A folder that does not exist: no metafile, no file.
    CMetaFileDC bad;
    const fs::path missing = dir / "no" / "such.emf";
    // Creation succeeds even though the folder is missing; the failure shows only when closing,
    // which then returns null.
    ASSERT_TRUE(bad.CreateEnhanced(nullptr, missing.wstring().c_str(), nullptr, nullptr));
    bad.MoveTo(0, 0);
    bad.LineTo(5, 5);
    EXPECT_EQ(bad.CloseEnhanced(), nullptr);
    EXPECT_FALSE(fs::exists(missing));

    fs::remove_all(dir);
}

// Runs a shell command; its exit code, with what it printed in out.
int RunCommand(const std::string& command, std::string& out)
{
    out.clear();
    // Error output is merged in, so a failed command's message reaches the assertion text.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    const int status = pclose(pipe);
    // A command ended by a signal has no exit code and gives -1, as does a pipe that could not be
    // opened, so neither passes for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The record types in the order the outside reader's listing names them.
std::vector<uint32_t> ListedTypes(const std::string& listing)
{
    std::vector<uint32_t> types;
    // The search resumes 5 characters on, past the word just found. strtoul skips blanks and stops
    // at the first non-digit, so "type: 84 " yields 84.
    for (size_t at = listing.find("type:"); at != std::string::npos; at = listing.find("type:", at + 5))
        types.push_back(static_cast<uint32_t>(std::strtoul(listing.c_str() + at + 5, nullptr, 10)));
    return types;
}

TEST(Metafile, AnOutsideReaderWalksEveryRecord)
{
    // emf2svg-conv (Debian's emf2svg, which scripts/setup.sh installs)
    // converts each record into SVG and refuses records that run past the end.
    std::string out;
    ASSERT_EQ(RunCommand("command -v emf2svg-conv", out), 0)
        << "emf2svg-conv is missing: install the Debian package emf2svg (scripts/setup.sh does)";
    const fs::path dir = fs::temp_directory_path() / ("kvemf-read-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "drawing.emf";
    const fs::path svg = dir / "drawing.svg";
    const Parsed own = Parse(Draw(file.wstring().c_str()));
    ASSERT_TRUE(own.ok) << own.error;

    ASSERT_EQ(RunCommand("emf2svg-conv -v -i '" + file.string() + "' -o '" + svg.string() + "'", out), 0) << out;
    std::vector<uint32_t> types;
    for (const auto& record : own.records)
        types.push_back(record.first);
    // Comparing the whole lists shows a record that was skipped, added or read out of order, not
    // just a wrong total.
    EXPECT_EQ(ListedTypes(out), types);
    std::ifstream in(svg, std::ios::binary);
    const std::string picture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(picture.find("stroke=\"#FF0000\""), std::string::npos) << "the red line";
    EXPECT_NE(picture.find("<ellipse"), std::string::npos);
    EXPECT_NE(picture.find("\xE5\x9B\x9E\xE8\xB7\xAF A1"), std::string::npos) << "the text";

    // The reader is no pushover: a file cut inside a record is refused.
    std::ifstream whole(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    const fs::path cut = dir / "cut.emf";
    // The temporary stream closes at the end of this statement, so the shortened file is complete
    // on disk before the reader opens it.
    std::ofstream(cut, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2 + 2));
    EXPECT_NE(RunCommand("emf2svg-conv -i '" + cut.string() + "' -o '" + (dir / "cut.svg").string() + "'", out), 0);
    fs::remove_all(dir);
}

TEST(Metafile, AnEmptyMetafileIsStillValid)
{
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_METAFILE);
    HENHMETAFILE h = CloseEnhMetaFile(dc);
    ASSERT_NE(h, nullptr);
    std::string b(GetEnhMetaFileBits(h, 0, nullptr), '\0');
    GetEnhMetaFileBits(h, static_cast<UINT>(b.size()), reinterpret_cast<BYTE*>(b.data()));
    DeleteEnhMetaFile(h);
    const Parsed p = Parse(b);
    ASSERT_TRUE(p.ok) << p.error;
    // With nothing drawn only the header and the end record remain.
    EXPECT_EQ(p.records.size(), 2u);
    // Bounds are inclusive, so a right edge of 0 would already hold one column; -1 says there is
    // none.
    EXPECT_EQ(I32(p.records.front().second, 16), -1) << "empty bounds";
}

}  // namespace
