/*
 * Turns a list of PLC points into sorted tables, as drawing pages or as a text file. Both start
 * from SortedPoints, which picks the points of one code and orders them by address. CreateTable
 * asks through the dialog and passes the choice to MakeTables, which calls TableOf per code;
 * TableOf lays out the rows, moves the drawn entities into CIOTablePage records and sets the
 * fonts. ExportFile asks nothing and writes inputs and outputs together. The caller owns the
 * records and frees them with FreeResult.
 */
#include "outside/tablegen/CreateIO.h"

#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Text.h"
#include "outside/export/IOSheet.h"
#include "outside/flatten/PageInfo.h"
#include "outside/sheetkit/SheetTable.h"
#include "outside/sheetkit/SheetkitSupport.h"
#include "outside/tablegen/CreateIODialog.h"
#include "platform/core/CodePage.h"
#include "platform/core/LibraryText.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "uitools/LibraryResources.h"
#include "platform/core/files/Path.h"
#include "platform/win/WinApi.h"
#include "resources/ids/tablegen.h"

#include <algorithm>
#include <set>

void kv_rc_register_tablegen_Tablegen();

IMPLEMENT_DYNAMIC(CIOTablePage, CObject)

CIOTablePage::~CIOTablePage() { FreeEntities(); }

void CIOTablePage::FreeEntities() { CSheetTable::FreeEntities(m_List); }

namespace {

// The static local runs the registration once, at the first call. Text and Format call this before
// each lookup, so no start-up order has to be kept.
void RegisterResources()
{
    static const bool registered = [] {
        kv_rc_register_tablegen_Tablegen();
        return true;
    }();
    (void)registered;
}

CString Text(UINT id)
{
    RegisterResources();
    return KvLibraryText(L"Tablegen", id);
}

template <typename... Args>
CString Format(UINT id, Args... args)
{
    RegisterResources();
    return KvLibraryFormat(L"Tablegen", id, args...);
}

// While the dialog runs, templates come from this library.
class CTablegenResources : public CLibraryResourceScope {
public:
    CTablegenResources() : CLibraryResourceScope(L"Tablegen", RegisterResources) {}
};

// One line of a cell: line breaks become blanks.
CString OneLine(const CString& text)
{
    CString t = text;
    // The pair goes first so that "A\r\nB" becomes "A B"; the single characters first would leave
    // two blanks.
    t.Replace(L"\r\n", L" ");
    t.Replace(L"\r", L" ");
    t.Replace(L"\n", L" ");
    return t;
}

// Cut to the half-width cells of a column: a character other than ASCII
// and half-width kana takes two.
CString FitCell(const CString& text, double width)
{
    // A half-width cell is half the text height wide, and the inset comes off on both sides. The
    // cast drops a cell that fits only in part.
    int cells = static_cast<int>((width - 2 * CSheetTable::kTextInset) / (CSheetTable::kTextHeight * 0.5));
    if (cells < 1)
        cells = 1;
    int used = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        const int w = (c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F)) ? 1 : 2;
        // With 3 cells, "A" and a kanji use 1 + 2, so a following "B" is cut. A wide character
        // with one cell left goes whole, which can leave the result empty.
        if (used + w > cells)
            return text.Left(i);
        used += w;
    }
    return text;
}

// Column widths in 0.1 mm on A3 landscape (3800 between the margins); the
// page column takes the rest.
constexpr double kNumberWidth = 200.0;
// The fixed columns add up to 3500, which leaves 300 for the page column. TableOf also cuts cells
// by these widths.
constexpr double kAddressWidth = 500.0;
constexpr double kLineDeviceWidth = 500.0;
constexpr double kDeviceWidth = 400.0;
constexpr double kCommentWidth = 1100.0;
constexpr double kSubCommentWidth = 800.0;

}  // namespace

// A null name becomes an empty string, which ApplyFonts reads as no font set.
CCreateIO::CCreateIO(const CIOPointList& points, int plcType, int plcSubCode, int activePage, int pageCount,
                     const wchar_t* font1, BYTE charSet1, const wchar_t* font2, BYTE charSet2)
    : m_Points(points),
      m_nPlcType(plcType),
      m_nPlcSubCode(plcSubCode),
      m_nActivePage(activePage),
      m_nPageCount(pageCount),
      m_strFont1(font1 ? font1 : L""),
      m_nCharSet1(font1 ? charSet1 : 0),
      m_strFont2(font2 ? font2 : L""),
      m_nCharSet2(font2 ? charSet2 : 0)
{
    // The font fields of the drawing header hold 20 characters.
    m_strFont1 = m_strFont1.Left(20);
    m_strFont2 = m_strFont2.Left(20);
}

std::vector<CIOPoint> CCreateIO::SortedPoints(const wchar_t* code) const
{
    std::vector<CIOPoint> points;
    for (const CIOPoint& p : m_Points) {
        // The trimmed copy serves only this test, which drops points with a blank address; the
        // others keep their text unchanged.
        CString address = OneLine(p.address);
        address.Trim();
        if (p.code == code && !address.IsEmpty())
            points.push_back(p);
    }
    // An address is a prefix (the characters before its first hexadecimal
    // digit) and a number. The numbers of a prefix count in hexadecimal when
    // one of them holds a letter A to F and all are hexadecimal ("XF"
    // before "X10"); else runs of digits compare by value ("X2" before "X10").
    struct Key {
        CString prefix, number;
        unsigned long long hex = 0;
        bool hexDigits = false;
    };
    const auto isHex = [](wchar_t c) {
        return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F') || (c >= L'a' && c <= L'f');
    };
    std::vector<std::pair<Key, CIOPoint>> keyed;
    std::set<CString> letters, notHex;
    for (const CIOPoint& p : points) {
        Key k;
        const CString address = OneLine(p.address);
        int i = 0;
        while (i < address.GetLength() && !isHex(address[i]))
            ++i;
        k.prefix = address.Left(i);
        k.number = address.Mid(i);
        // Fifteen hexadecimal digits are 60 bits, so k.hex cannot overflow. An empty or longer
        // number counts as not hexadecimal.
        k.hexDigits = !k.number.IsEmpty() && k.number.GetLength() <= 15;
        bool letter = false;
        for (int j = 0; j < k.number.GetLength() && k.hexDigits; ++j) {
            const wchar_t c = k.number[j];
            // Setting bit 0x20 turns F into f, which gives 15, so "1F" becomes 1 * 16 + 15 = 31.
            if (!isHex(c))
                k.hexDigits = false;
            else
                k.hex = k.hex * 16 + static_cast<unsigned>(c <= L'9' ? c - L'0' : (c | 0x20) - L'a' + 10);
            letter = letter || c > L'9';
        }
        // One odd number decides for its prefix: "XF" with "X1.2" puts X in both sets, and
        // hexPrefix then says no.
        if (!k.hexDigits)
            notHex.insert(k.prefix);
        else if (letter)
            letters.insert(k.prefix);
        keyed.emplace_back(k, p);
    }
    // Valid only after the loop has seen all points. One rule per prefix keeps the comparison
    // consistent, as std::stable_sort requires.
    const auto hexPrefix = [&](const CString& prefix) { return letters.count(prefix) && !notHex.count(prefix); };
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        int c = SheetkitNaturalCompare(a.first.prefix, b.first.prefix);
        // XF (15) comes before X10 (16). Equal values such as XF and X0F go on to the text
        // comparison, equal addresses to the page, and full ties keep the order of m_Points.
        if (c == 0 && hexPrefix(a.first.prefix) && a.first.hex != b.first.hex)
            return a.first.hex < b.first.hex;
        if (c == 0)
            c = SheetkitNaturalCompare(a.first.number, b.first.number);
        if (c != 0)
            return c < 0;
        return a.second.page < b.second.page;
    });
    points.clear();
    for (auto& k : keyed)
        points.push_back(std::move(k.second));
    return points;
}

// Tells titles from other text by height alone. Titles take font 2, or font 1 when font 2 is not
// set; other text takes font 1. Where the chosen name is empty the text keeps its font, so with
// only font 2 set just the titles change.
void CCreateIO::ApplyFonts(CEntityList& list) const
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        CEntity* e = list.GetNext(pos);
        if (e == nullptr || e->m_nType != ENTITY_TEXT)
            continue;
        auto* text = static_cast<CText*>(e);
        const bool title = text->m_dHeight >= CSheetTable::kTitleHeight;
        const CString& face = title && !m_strFont2.IsEmpty() ? m_strFont2 : m_strFont1;
        if (face.IsEmpty())
            continue;
        text->m_FontName = face;
        text->m_nCharSet = title && !m_strFont2.IsEmpty() ? m_nCharSet2 : m_nCharSet1;
        text->m_bOwnFont = 1;
    }
}

void CCreateIO::TableOf(const wchar_t* code, UINT titleId, const CString& formatName, CObList& result) const
{
    const std::vector<CIOPoint> points = SortedPoints(code);
    if (points.empty())
        return;
    CPageInfo paper;
    paper.paperKind = 3;  // A3 landscape
    const CString title = Text(titleId);
    std::vector<CSheetTable::Column> columns = {
        {Text(IDS_TABLEGEN_COL_NUMBER), kNumberWidth, 2},
        {Text(IDS_TABLEGEN_COL_ADDRESS), kAddressWidth, 1},
        {Text(IDS_TABLEGEN_COL_LINE_DEVICE), kLineDeviceWidth, 1},
        {Text(IDS_TABLEGEN_COL_DEVICE), kDeviceWidth, 1},
        {Text(IDS_TABLEGEN_COL_COMMENT), kCommentWidth, 1},
        {Text(IDS_TABLEGEN_COL_SUB_COMMENT), kSubCommentWidth, 1},
        {Text(IDS_TABLEGEN_COL_PAGE), 0.0, 2}};
    CSheetTable table(title, columns, &paper);
    // Counts on across the pages of one table and starts again at 1 for the next.
    int number = 0;
    for (const CIOPoint& p : points) {
        CString no, page;
        no.Format(L"%d", ++number);
        page.Format(L"%d", p.page);
        table.Row({no, FitCell(OneLine(p.address), kAddressWidth), FitCell(OneLine(p.device), kLineDeviceWidth),
                   FitCell(OneLine(p.deviceCode), kDeviceWidth),
                   FitCell(OneLine(p.comment), kCommentWidth), FitCell(OneLine(p.subComment), kSubCommentWidth),
                   page});
    }
    auto pages = table.Finish();
    const int count = static_cast<int>(pages.size());
    for (int i = 0; i < count; ++i) {
        auto* record = new CIOTablePage;
        // The page takes the entities over.
        for (POSITION pos = pages[i]->GetHeadPosition(); pos;)
            record->m_List.AddTail(pages[i]->GetNext(pos));
        // RemoveAll drops the pointers without deleting the entities, which now belong to the
        // record and go with its destructor.
        pages[i]->RemoveAll();
        ApplyFonts(record->m_List);
        record->m_strPageName = count > 1 ? Format(IDS_TABLEGEN_PAGE_NAME, title.GetString(), i + 1, count) : title;
        record->m_strPageName = record->m_strPageName.Left(40);
        record->m_strFormatName = formatName;
        record->m_bLandscape = 1;
        record->m_bShowFormat = 0;
        result.AddTail(record);
    }
}

int CCreateIO::MakeTables(int table, const CString& formatName, CObList& result) const
{
    // The list may already hold records, so only the growth counts: from 2 to 5 returns 3.
    const INT_PTR before = result.GetCount();
    if (table == kBoth || table == kInputs)
        TableOf(L"*ds", IDS_TABLEGEN_INPUT_TITLE, formatName, result);
    if (table == kBoth || table == kOutputs)
        TableOf(L"*es", IDS_TABLEGEN_OUTPUT_TITLE, formatName, result);
    return static_cast<int>(result.GetCount() - before);
}

int CCreateIO::CreateTable(CFile& file, CObList& result, CString formatFolder, CString plcFolder, BYTE plcVariant,
                           CString drawingPath, double scale)
{
    (void)file;
    (void)formatFolder;
    (void)plcFolder;
    (void)plcVariant;
    (void)drawingPath;
    (void)scale;
    if (SortedPoints(L"*ds").empty() && SortedPoints(L"*es").empty()) {
        AfxMessageBox(Text(IDS_TABLEGEN_NO_POINTS), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // No format name: the table draws its own frame, and a format shown
    // with it (the program shows the format a page names) would lie over
    // the rows.
    CCreateIODialog dialog;
    dialog.m_nTable = m_nTable;
    dialog.m_nMode = m_nMode;
    {
        // The scope covers just DoModal. A cancel returns before the members change, so the last
        // choice stays.
        CTablegenResources resources;
        if (dialog.DoModal() != IDOK)
            return 0;
    }
    m_nTable = dialog.m_nTable;
    m_nMode = dialog.m_nMode;
    const int pages = MakeTables(m_nTable, CString(), result);
    // Happens when the chosen kind has no points, such as outputs where the drawing has only
    // inputs.
    if (pages == 0)
        AfxMessageBox(Text(IDS_TABLEGEN_NO_TABLE), MB_OK | MB_ICONEXCLAMATION);
    return pages;
}

int CCreateIO::ExportFile(CFile& file, const wchar_t* outputPath, CString plcFolder, BYTE plcVariant,
                          CString drawingPath)
{
    (void)file;
    (void)plcFolder;
    (void)plcVariant;
    (void)drawingPath;
    const std::vector<CIOPoint> inputs = SortedPoints(L"*ds"), outputs = SortedPoints(L"*es");
    if (inputs.empty() && outputs.empty()) {
        AfxMessageBox(Text(IDS_TABLEGEN_NO_POINTS), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    std::wstring text = L"Type,Address,Device,Device code,Comment,Sub comment,Page\r\n";
    const auto rows = [&text](const std::vector<CIOPoint>& points, int kind) {
        for (const CIOPoint& p : points) {
            CString page;
            page.Format(L"%d", p.page);
            text += CIOSheet::KindName(kind);
            // Cells go to QuoteCell uncut and with their line breaks, unlike in the tables.
            for (const CString& cell : {p.address, p.device, p.deviceCode, p.comment, p.subComment, page}) {
                text += L',';
                text += CIOSheet::QuoteCell(cell);
            }
            text += L"\r\n";
        }
    };
    rows(inputs, 3);
    rows(outputs, 4);
    const std::u16string units = WideToUtf16(text);
    // The byte order mark of UTF-16LE. Each unit follows low byte first, so "A" becomes 41 00; as
    // the data holds zero bytes, its size has to go along to the write.
    std::string bytes = "\xFF\xFE";
    for (char16_t u : units) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    // A null path is caught before KvNativePath sees it and ends in the same message as a failed
    // write.
    if (outputPath == nullptr || !KvWriteFileAtomic(KvNativePath(outputPath), bytes.data(), bytes.size())) {
        AfxMessageBox(Format(IDS_TABLEGEN_WRITE_FAILED, outputPath ? outputPath : L""), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    return 1;
}

void CCreateIO::FreeResult(CObList& result)
{
    // GetNext moves pos on before the delete, and the virtual destructor of CObject lets each
    // record free its entities. RemoveAll then drops the dangling pointers.
    for (POSITION pos = result.GetHeadPosition(); pos;)
        delete result.GetNext(pos);
    result.RemoveAll();
}
