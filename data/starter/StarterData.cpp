// kv_starter_data SOURCE-FOLDER OUT-FOLDER
// Writes the starter symbol libraries (OUT/Symbol/STARTER.STL and .SMB) and
// formats (OUT/Format/<name>.FTL) from the text sources of SOURCE-FOLDER
// (README.md there gives the lines), through the program's own writers.
// Every file is written beside and renamed over.
// The output depends on the sources only: the same sources give the same bytes.

#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/SymbolHeader.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ContPoint.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "outside/streamer/SymHeaderImage.h"
#include "platform/core/ObList.h"
#include "outside/streamer/RefArea.h"
#include "platform/core/CodePage.h"
#include "platform/gdi/GdiTypes.h"
#include "symbols/SymbolBarModel.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One parsed text source, either a symbol or a format. It owns the entities, so copying is
// deleted: two copies would free the same objects. That also rules out moving, which is why main
// keeps each Source behind a unique_ptr.
struct Source {
    std::string file;
    // Zero means that no number line was read, since Parse accepts only 1 to 9999. main rejects a
    // symbol left at 0; formats may stay there.
    int number = 0;
    int paper = 0;  // formats: the paper kind (1 A4 landscape, 3 A3 landscape)
    std::string name;
    CObList entities;
    CRefArea area;
    bool hasArea = false;
    reference table{};   // the coil table over the title block (formats)
    // The figure's extent (x1, y1, x2, y2): a symbol's display range.
    double extent[4] = {0, 0, 0, 0};
    bool hasExtent = false;
    // Widens the extent by one box. The corners must come ordered, low values first, because the
    // first box is copied as it is. Example: a line from (10, 0) to (0, 5) arrives as 0, 0, 10, 5;
    // a point at (12, 3) then makes it 0, 0, 12, 5.
    void Grow(double x1, double y1, double x2, double y2)
    {
        if (!hasExtent) {
            extent[0] = x1, extent[1] = y1, extent[2] = x2, extent[3] = y2;
            hasExtent = true;
            return;
        }
        extent[0] = std::min(extent[0], x1);
        extent[1] = std::min(extent[1], y1);
        extent[2] = std::max(extent[2], x2);
        extent[3] = std::max(extent[3], y2);
    }
    Source() = default;
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;
    ~Source()
    {
        while (!entities.IsEmpty())
            delete static_cast<CEntity*>(entities.RemoveHead());
    }
};

CString Wide(const std::string& utf8) { return CString(Utf8ToWide(utf8)); }

bool Fail(const Source& s, int line, const char* what)
{
    std::fprintf(stderr, "%s:%d: %s\n", s.file.c_str(), line, what);
    return false;
}

// Reads one source line by line; the first word picks the branch. The first bad line ends the
// parse with a message. What was gathered until then stays in s, whose destructor frees the
// entities.
bool Parse(const fs::path& path, Source& s)
{
    s.file = path.string();
    std::ifstream in(path);
    if (!in)
        return Fail(s, 0, "cannot be read");
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::istringstream line(raw);
        std::string word;
        // A blank line fails the read of the first word, and the short circuit then keeps word[0]
        // from being looked at.
        if (!(line >> word) || word[0] == '#')
            continue;
        if (word == "number") {
            if (!(line >> s.number) || s.number < 1 || s.number > 9999)
                return Fail(s, lineNo, "symbol number 1 to 9999 expected");
        } else if (word == "paper") {
            if (!(line >> s.paper) || s.paper < 0 || s.paper > 6)
                return Fail(s, lineNo, "paper kind 0 to 6 expected");
        } else if (word == "name") {
            // Takes the rest of the line, so a name may hold spaces. For a format it also becomes
            // the file name in main.
            std::getline(line >> std::ws, s.name);
        } else if (word == "line") {
            double x1, y1, x2, y2;
            if (!(line >> x1 >> y1 >> x2 >> y2))
                return Fail(s, lineNo, "line X1 Y1 X2 Y2 expected");
            // The ends may be given in any order, so they are sorted before Grow, while the
            // entities below keep the drawn direction.
            s.Grow(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
            auto* pen = new CMovePen(CDoublePoint(x1, y1));
            s.entities.AddTail(pen);
            auto* to = new CLine(CDoublePoint(x2, y2));
            // The line stores only its end point and finds its start through the pen entity. Both
            // go into the list, which keeps the pen alive as long as the line.
            to->m_pStart = pen;
            s.entities.AddTail(to);
        } else if (word == "circle") {
            auto* circle = new CCircle;
            // Added to the list before its numbers are read: if the read fails, the early return
            // still leaves the circle with an owner that frees it.
            s.entities.AddTail(circle);
            if (!(line >> circle->m_ptCenter.x >> circle->m_ptCenter.y >> circle->m_dRadius))
                return Fail(s, lineNo, "circle X Y R expected");
            circle->m_dRadius2 = circle->m_dRadius;
            const CDoublePoint c = circle->m_ptCenter;
            const double r = circle->m_dRadius;
            s.Grow(c.x - r, c.y - r, c.x + r, c.y + r);
        } else if (word == "point") {
            double x, y;
            if (!(line >> x >> y))
                return Fail(s, lineNo, "point X Y expected");
            s.Grow(x, y, x, y);
            auto* point = new CContPoint;
            point->SetPoint(CDoublePoint(x, y));
            s.entities.AddTail(point);
        } else if (word == "text") {
            double x, y, h;
            std::string align, value;
            if (!(line >> x >> y >> h >> align) || !std::getline(line >> std::ws, value) || value.empty())
                return Fail(s, lineNo, "text X Y H ALIGN TEXT expected");
            auto* text = new CText;
            s.entities.AddTail(text);
            text->m_Text = CStringEx(Wide(value));
            text->m_ptOrigin = CDoublePoint(x, y);
            text->m_dHeight = h;
            // "l" gives 1, "r" gives 2, and any other word gives 0, which the box below treats as
            // centred on x.
            text->m_nPosiH = align == "l" ? 1 : align == "r" ? 2 : 0;
            text->m_nPosiV = 1;
            text->m_FontName = L"MS Gothic";
            // Its box by the text's length: glyphs about as wide as high.
            const double width = h * static_cast<double>(text->m_Text.GetLength());
            // Example: four characters of height 5 at x = 100 are 20 wide. The box starts at 100
            // for 1, at 80 for 2 and at 90 for 0; with y = 50 it runs from 47.5 to 52.5 in height.
            const double left = text->m_nPosiH == 1 ? x : text->m_nPosiH == 2 ? x - width : x - width / 2.0;
            s.Grow(left, y - h / 2.0, left + width, y + h / 2.0);
        } else if (word == "area") {
            double l, b, r, t;
            int cols, rows;
            if (!(line >> l >> b >> r >> t >> cols >> rows) || cols < 1 || rows < 1)
                return Fail(s, lineNo, "area L B R T COLUMNS ROWS expected");
            // A later area line overwrites an earlier one. Neither area nor coiltable calls Grow,
            // so the extent covers the drawn entities alone.
            s.area.rect = CDoubleRect(l, b, r, t);
            s.area.columnsOn = s.area.rowsOn = 1;
            s.area.columnCount = cols;
            s.area.rowCount = rows;
            s.area.columnLabelKind = 0;
            s.area.rowLabelKind = 1;
            // The area draws the labels and ticks on all four sides, in the
            // face of the format's other texts; the format draws none itself.
            s.area.columnLabelPlace = s.area.rowLabelPlace = 2;
            s.area.labelFace = L"MS Gothic";
            s.area.labelCharSet = SHIFTJIS_CHARSET;
            s.area.frameShown = 1;
            s.hasArea = true;
        } else if (word == "coiltable") {
            int x, y, blocks, cells, cellWidth, blockHeight, header;
            if (!(line >> x >> y >> blocks >> cells >> cellWidth >> blockHeight >> header) || blocks < 1 || cells < 1)
                return Fail(s, lineNo, "coiltable X Y BLOCKS CELLS CELL-WIDTH BLOCK-HEIGHT HEADER expected");
            reference& t = s.table;
            t.Set32(reference::kDisplay, 1);
            t.Set16(reference::kType, 0);
            t.Set16(reference::kDirection, 0);
            t.Set16(reference::kOriginX, x);
            t.Set16(reference::kOriginY, y);
            t.Set16(reference::kStairs, blocks);
            t.Set16(reference::kRows, cells);
            t.Set16(reference::kInnerWidth, 1);
            t.Set16(reference::kFrameWidth, 1);
            t.Set16(reference::kCellWidth, cellWidth);
            t.Set16(reference::kBlockHeight, blockHeight);
            t.Set16(reference::kHeaderHeight, header);
            // Its texts in the face the format's own texts use.
            const std::u16string face = u"MS Gothic";
            for (size_t i = 0; i < face.size(); ++i)
                t.Set16(reference::kFace + 2 * static_cast<int>(i), face[i]);
        } else {
            return Fail(s, lineNo, "unknown line");
        }
    }
    // Checked after the loop because the name line may stand anywhere in the file. The line number
    // reported is that of the last line read.
    if (s.name.empty())
        return Fail(s, lineNo, "no name");
    return true;
}

// A folder that does not exist gives an empty list, which main reports. Only names ending in
// ".txt" count.
std::vector<fs::path> Sources(const fs::path& folder)
{
    std::vector<fs::path> files;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".txt")
                files.push_back(entry.path());
    // A directory iterator promises no order. Sorting fixes the order in which symbols enter the
    // library, and with it the bytes written.
    std::sort(files.begin(), files.end());
    return files;
}

// Creates the empty library of the old family. The gaps between the offsets are 30064 - 64 = 30000
// and 90064 - 30064 = 60000, the latter twice clusterCount, so offsets and counts must be changed
// together. The capacity equals the highest number Parse lets through.
bool MakeOldLibrary(const CString& path)
{
    SymbolHeader h{};
    // Copies exactly the four characters and no terminator.
    std::wcsncpy(h.tag, L"#SMB", 4);
    h.indexOffset = 64;
    h.fatOffset = 30064;
    h.dataOffset = 90064;
    h.capacity = 9999;
    h.clusterCount = 30000;
    h.clusterLength = 2048;
    CDLL_FileRw first;
    return first.SymbolDataCreate(path, &h) == 1;
}

// Builds the library under a temporary name: create it empty, add the symbols one by one, then
// rename it over the target. If a symbol cannot be written, the temporary file is removed and an
// earlier target stays as it was.
bool WriteLibrary(const std::vector<std::unique_ptr<Source>>& symbols, const fs::path& target, bool newFamily)
{
    const fs::path temp = target.string() + ".new";
    // A leftover from an interrupted run must go first, or the new library would not start from
    // nothing.
    fs::remove(temp);
    const CString path = Wide(temp.string());
    CDLL_Rawfile maker;
    maker.m_nDrawingType = 1;
    if (!(newFamily ? maker.CreateSybmolFile(path) == 1 : MakeOldLibrary(path))) {
        std::fprintf(stderr, "%s: the library cannot be created\n", target.string().c_str());
        return false;
    }
    for (const auto& s : symbols) {
        // Each symbol gets its own writer on its own entity list, and all of them add to the same
        // file through path. The lists stay with the Source objects, as main writes them a second
        // time for the other family.
        CDLL_Rawfile writer(&s->entities);
        SymbolHeader header{};
        SymHeader info;
        CSymHeaderImage::Defaults(info);
        // The limit of 9999 set in Parse keeps this cast within a 16-bit short.
        info.symbolNumber = static_cast<short>(s->number);
        std::wcsncpy(info.symbolText, Wide(s->name), 40);
        // The display range: what the symbol bar's cell fits its picture to.
        if (s->hasExtent) {
            constexpr double kMargin = 2.0;
            // The margin goes outwards on all sides: an extent of 0, 0, 10, 5 becomes -2, -2, 12,
            // 7. A symbol without drawn entities keeps the values that Defaults gave it.
            info.symbolValues[2] = s->extent[0] - kMargin;
            info.symbolValues[3] = s->extent[1] - kMargin;
            info.symbolValues[4] = s->extent[2] + kMargin;
            info.symbolValues[5] = s->extent[3] + kMargin;
        }
        if (writer.SymDataWrite(path, &header, info.symbolNumber, 0, nullptr, nullptr, &info, 0) != 1) {
            std::fprintf(stderr, "%s: symbol %d not written: %ls\n", target.string().c_str(), s->number,
                         static_cast<const wchar_t*>(writer.GetLastErrorString()));
            fs::remove(temp);
            return false;
        }
    }
    fs::rename(temp, target);
    return true;
}

// Writes one format with the same temporary file and rename as WriteLibrary, but the whole file
// comes from a single call.
bool WriteFormat(const Source& s, const fs::path& target)
{
    const fs::path temp = target.string() + ".new";
    fs::remove(temp);
    CDLL_Rawfile writer(const_cast<CObList*>(&s.entities));
    SymHeader info;
    CSymHeaderImage::Defaults(info);
    std::wcsncpy(info.symbolText, Wide(s.name), 40);
    info.formatByte = static_cast<short>(s.paper);
    // The writer takes non-const pointers while s is const, so it gets local copies of the table
    // and the area. Without an area line it is handed null instead of a default area.
    reference ref = s.table;
    CRefArea area = s.area;
    if (writer.FmtDataWrite(Wide(temp.string()), &info, &ref, s.hasArea ? &area : nullptr, kDrawingTypePDN) != 1) {
        std::fprintf(stderr, "%s: not written: %ls\n", target.string().c_str(),
                     static_cast<const wchar_t*>(writer.GetLastErrorString()));
        fs::remove(temp);
        return false;
    }
    fs::rename(temp, target);
    return true;
}

// The bar's headings: "head NUMBER HEADING" lines.
bool WriteLayout(const fs::path& source, const fs::path& target)
{
    std::ifstream in(source);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", source.string().c_str());
        return false;
    }
    CObList heads, areas;
    std::string raw;
    bool ok = true;
    // Stops at the first line that does not fit, and the layout file is then not written. Example:
    // "head 120 Main relays" gives number 120 and the heading "Main relays".
    while (ok && std::getline(in, raw)) {
        std::istringstream line(raw);
        std::string word, name;
        int number = 0;
        if (!(line >> word) || word[0] == '#')
            continue;
        ok = word == "head" && (line >> number) && number >= 1 && number <= 9999 &&
             std::getline(line >> std::ws, name) && !name.empty();
        if (ok)
            heads.AddTail(new CSymDispHead(static_cast<WORD>(number), Wide(name)));
        else
            std::fprintf(stderr, "%s: head NUMBER HEADING expected: %s\n", source.string().c_str(), raw.c_str());
    }
    ok = ok && WriteSymbolLayoutFileAt(Wide(target.string()), heads, areas) != 0;
    // Runs on success and on failure alike, since the heads read before a bad line are allocated
    // too.
    FreeHeads(heads);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: kv_starter_data SOURCE-FOLDER OUT-FOLDER\n");
        return 2;
    }
    const fs::path source = argv[1], out = argv[2];

    std::vector<std::unique_ptr<Source>> symbols, formats;
    // All sources are parsed before the first folder or file is made, so a mistake in any of them
    // leaves the output untouched.
    for (const auto& file : Sources(source / "symbols")) {
        symbols.push_back(std::make_unique<Source>());
        if (!Parse(file, *symbols.back()))
            return 1;
        if (symbols.back()->number == 0) {
            std::fprintf(stderr, "%s: no symbol number\n", file.string().c_str());
            return 1;
        }
    }
    for (const auto& file : Sources(source / "formats")) {
        formats.push_back(std::make_unique<Source>());
        if (!Parse(file, *formats.back()))
            return 1;
    }
    if (symbols.empty() || formats.empty()) {
        std::fprintf(stderr, "%s: no symbol or format sources\n", source.string().c_str());
        return 1;
    }

    std::error_code ec;
    // These overloads report through ec instead of throwing. A folder that already exists is no
    // error.
    fs::create_directories(out / "Symbol", ec);
    fs::create_directories(out / "Format", ec);
    bool ok = true;
    for (const bool newFamily : {true, false}) {
        const fs::path target = out / "Symbol" / (newFamily ? "STARTER.STL" : "STARTER.SMB");
        // The call stands left of && so that it runs even after an earlier failure; one bad file
        // does not keep the others from being written, and the exit code still becomes 1.
        ok = WriteLibrary(symbols, target, newFamily) && ok;
    }
    const fs::path layout = out / "Symbol" / "STARTER.DPL";
    ok = WriteLayout(source / "bar.txt", layout) && ok;
    for (const auto& f : formats) {
        // Format names have to differ: with two equal names the later file replaces the earlier
        // one.
        const fs::path target = out / "Format" / (f->name + ".FTL");
        ok = WriteFormat(*f, target) && ok;
    }
    return ok ? 0 : 1;
}
