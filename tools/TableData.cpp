/*
 * Moves a table between its grid form and three outside forms: the stored section, CSV text and
 * texts picked from a drawing. Loading and saving share one store class that hides whether the
 * section lies in a file or in the application profile, so both must use the same keys and row
 * numbers. Loading shapes the data set before filling it, since SetText ignores cells outside the
 * current shape. The CSV and picked-text functions return plain rows of strings and leave the data
 * set alone.
 */
#include "tools/TableData.h"

#include "common/DelimitedText.h"
#include "platform/afx/WinApp.h"
#include "platform/core/StringList.h"
#include "platform/core/files/DeferredWrites.h"
#include "platform/core/files/PrivateProfile.h"
#include "resources/ids/controls.h"
#include "uitools/StringEx.h"

#include <algorithm>
#include <cmath>

namespace {

// These prefixes are part of the stored format exactly as spelt; changing one makes the values
// saved under it unreachable.
const wchar_t* const kWidthKey = L"TABLE_DISP_WIDHT_";
const wchar_t* const kHeightKey = L"TABLE_DISP_HEIGHT_";
const wchar_t* const kOriginKey = L"TABLE_LMR_";
const wchar_t* const kTextKey = L"TABLE_TEXT_";

// One source of the section: a table file through the private-profile
// calls, or the application profile.
class CTableStore {
public:
    // Only the pointer is kept, so the caller's string must live as long as the store; null
    // selects the application profile.
    explicit CTableStore(const wchar_t* file) : m_file(file) {}

    // The limit cuts values from a file only, and 0 means no limit. Without an application object
    // the default is returned.
    CString Get(const CString& key, const wchar_t* def, int limit = 0) const
    {
        if (m_file == nullptr) {
            CWinApp* app = AfxGetApp();
            return app != nullptr ? app->GetProfileString(kTableDataSection, key, def) : CString(def);
        }
        CString value = KvGetPrivateProfileString(kTableDataSection, key, def, m_file);
        if (limit > 0 && value.GetLength() > limit)
            value = value.Left(limit);
        return value;
    }
    int GetInt(const CString& key, int def) const
    {
        if (m_file == nullptr) {
            CWinApp* app = AfxGetApp();
            return app != nullptr ? static_cast<int>(app->GetProfileInt(kTableDataSection, key, def)) : def;
        }
        return static_cast<int>(GetPrivateProfileInt(kTableDataSection, key, def, m_file));
    }
    bool Put(const CString& key, const CString& value) const
    {
        if (m_file == nullptr) {
            CWinApp* app = AfxGetApp();
            return app != nullptr && app->WriteProfileString(kTableDataSection, key, value);
        }
        return WritePrivateProfileString(kTableDataSection, key, value, m_file) != FALSE;
    }
    bool PutInt(const CString& key, int value) const
    {
        // The profile keeps numbers as numbers.
        if (m_file == nullptr) {
            CWinApp* app = AfxGetApp();
            return app != nullptr && app->WriteProfileInt(kTableDataSection, key, value);
        }
        // A file holds numbers as decimal text, which GetInt reads back.
        CString text;
        text.Format(L"%d", value);
        return Put(key, text);
    }
    bool IsFile() const { return m_file != nullptr; }

private:
    const wchar_t* m_file;
};

CString Key(const wchar_t* prefix, int n)
{
    CString key;
    key.Format(L"%s%d", prefix, n);
    return key;
}

// Row comes before column: row 3 and column 2 of the text prefix give "TABLE_TEXT_3.2".
CString Key(const wchar_t* prefix, int r, int c)
{
    CString key;
    key.Format(L"%s%d.%d", prefix, r, c);
    return key;
}

// Line feeds of a cell are "^" in a file; CR LF in the grid.
CString ToFileText(const CString& text)
{
    // CR LF must be replaced before a lone CR, or each pair would become two line feeds: "a\r\nb"
    // has to end as "a^b", not "a^^b".
    CStringEx s(text);
    s.Replace(L"\r\n", L"\n");
    s.Replace(L"\r", L"\n");
    s.Replace(L"\n", L"^");
    return s;
}

CString FromFileText(const CString& text)
{
    CStringEx s(text);
    s.ConvertLfCode(1);
    return s;
}

// Callers need only odd or even, so a doubled quote inside a field counts as two and does not
// disturb the result.
int CountQuotes(const CString& line)
{
    int n = 0;
    for (int i = 0; i < line.GetLength(); ++i)
        n += line[i] == L'"' ? 1 : 0;
    return n;
}

}  // namespace

KvTableDataSet::KvTableDataSet()
{
    // Widths and origins are fixed arrays that Shape never touches, so they get their defaults
    // here.
    widths.fill(kTableDefaultWidth);
    origins.fill(kTableDefaultOrigin);
    Shape(rows, cols);
}

void KvTableDataSet::Shape(int dataRows, int columns)
{
    // The clamp keeps column numbers inside the 51 entries of widths and origins. A request for 60
    // rows and 0 columns gives 50 rows and 1 column.
    rows = std::clamp(dataRows, 0, kTableMaxRowsCols);
    cols = std::clamp(columns, 1, kTableMaxRowsCols);
    heights.resize(static_cast<size_t>(rows + 3), minRowHeight);
    texts.resize(static_cast<size_t>(rows + 3));
    for (auto& row : texts)
        row.resize(static_cast<size_t>(cols + 1));
}

// Out-of-range cells yield a shared empty string, so the returned reference is valid either way;
// one into the table lasts only until the next reshape.
const CString& KvTableDataSet::Text(int gridRow, int gridCol) const
{
    static const CString empty;
    if (gridRow < 0 || gridRow >= static_cast<int>(texts.size()) || gridCol < 0 ||
        gridCol >= static_cast<int>(texts[static_cast<size_t>(gridRow)].size()))
        return empty;
    return texts[static_cast<size_t>(gridRow)][static_cast<size_t>(gridCol)];
}

void KvTableDataSet::SetText(int gridRow, int gridCol, const CString& text)
{
    if (gridRow < 0 || gridRow >= static_cast<int>(texts.size()) || gridCol < 0 ||
        gridCol >= static_cast<int>(texts[static_cast<size_t>(gridRow)].size()))
        return;
    texts[static_cast<size_t>(gridRow)][static_cast<size_t>(gridCol)] = text;
}

int KvTableStoredWidth(int width) { return width < 1 || width > 999 ? kTableDefaultWidth : width; }

int KvTableStoredHeight(int height, int minimum) { return height <= minimum || height > 999 ? minimum : height; }

CString KvTableOriginLabel(int code)
{
    CString label;
    // The nine labels have consecutive string ids in code order; any other code gives an empty
    // label.
    if (code >= 0 && code <= 8)
        label.LoadString(IDS_TEXT_ORIGIN_LB + static_cast<UINT>(code));
    return label;
}

int KvTableOriginCode(const CString& label)
{
    for (int code = 0; code <= 8; ++code)
        if (label == KvTableOriginLabel(code))
            return code;
    return 0;
}

UINT KvTableOriginFormat(int code)
{
    // Codes run in threes: bottom, middle, top, and within each left, centre, right. Code 5 is
    // therefore middle right, and the default 3 is middle left.
    static const UINT formats[9] = {
        DT_BOTTOM,
        DT_BOTTOM | DT_CENTER,
        DT_BOTTOM | DT_RIGHT,
        DT_VCENTER,
        DT_VCENTER | DT_CENTER,
        DT_VCENTER | DT_RIGHT,
        DT_TOP | DT_NOFULLWIDTHCHARBREAK,
        DT_TOP | DT_CENTER | DT_NOFULLWIDTHCHARBREAK,
        DT_TOP | DT_RIGHT | DT_NOFULLWIDTHCHARBREAK,
    };
    const UINT format = code >= 0 && code <= 8 ? formats[code] : (DT_VCENTER | DT_CENTER);
    return format | DT_WORDBREAK;
}

void KvLoadTableData(const wchar_t* file, KvTableDataSet& data, bool withLayout)
{
    CDeferredWrites batch;
    const CTableStore store(file);
    const bool fromFile = store.IsFile();
    const int limit = fromFile ? kTableTextLimit : 0;
    data.title = store.Get(L"TITLE", L"", limit);
    data.titleOn = store.GetInt(L"ENABLE_TITLE", 1);
    // The defaults depend on the source: a file without sizes gives 100 and 75, the profile 60 and
    // 40.
    data.titleSize = store.GetInt(L"TITLE_SIZE", fromFile ? 100 : 60);
    data.dataSize = store.GetInt(L"DATA_SIZE", fromFile ? 75 : 40);
    data.itemNamesOn = store.GetInt(L"ITEM_NAME", 1);
    data.drawFont = store.GetInt(L"USE_DRAWFONT", 0);
    const int rows = store.GetInt(L"ROWS", 8);
    const int cols = store.GetInt(L"COLS", 5);
    // Shape keeps what fits, so the old contents go first. Heights thus restart at the minimum
    // even without layout, while widths and origins keep their values.
    data.texts.clear();
    data.heights.clear();
    data.Shape(rows, cols);
    if (withLayout) {
        for (int c = 0; c <= data.cols; ++c)
            data.widths[static_cast<size_t>(c)] = KvTableStoredWidth(store.GetInt(Key(kWidthKey, c), kTableDefaultWidth));
        // Stored rows start at grid row 2, the item names; the header and text-origin rows are not
        // kept in the section.
        for (int r = 2; r < data.GridRows(); ++r)
            data.heights[static_cast<size_t>(r)] =
                KvTableStoredHeight(store.GetInt(Key(kHeightKey, r), data.minRowHeight), data.minRowHeight);
        for (int c = 1; c <= data.cols; ++c) {
            const int code = store.GetInt(Key(kOriginKey, c), kTableDefaultOrigin);
            // A missing key gives the default origin 3, but a stored code outside 0..8 becomes 0.
            data.origins[static_cast<size_t>(c)] = code >= 0 && code <= 8 ? code : 0;
        }
    }
    for (int r = 2; r < data.GridRows(); ++r)
        for (int c = 1; c <= data.cols; ++c) {
            const CString text = store.Get(Key(kTextKey, r, c), L"", limit);
            data.SetText(r, c, fromFile ? FromFileText(text) : text);
        }
}

BOOL KvSaveTableData(const wchar_t* file, const KvTableDataSet& data)
{
    // Created before the first write so that the Commit at the end covers them all; Commit runs
    // even if one of the writes failed.
    CDeferredWrites batch;
    const CTableStore store(file);
    bool ok = store.Put(L"TITLE", data.title);
    // The call stands left of && so that it is made even after an earlier failure; the remaining
    // keys are still written and ok only remembers the failure.
    ok = store.PutInt(L"ENABLE_TITLE", data.titleOn) && ok;
    ok = store.PutInt(L"TITLE_SIZE", data.titleSize) && ok;
    ok = store.PutInt(L"DATA_SIZE", data.dataSize) && ok;
    ok = store.PutInt(L"ITEM_NAME", data.itemNamesOn) && ok;
    ok = store.PutInt(L"USE_DRAWFONT", data.drawFont) && ok;
    ok = store.PutInt(L"ROWS", data.rows) && ok;
    ok = store.PutInt(L"COLS", data.cols) && ok;
    // Indexing the arrays relies on cols being at most 50, as Shape leaves it.
    for (int c = 0; c <= data.cols; ++c)
        ok = store.PutInt(Key(kWidthKey, c), KvTableStoredWidth(data.widths[static_cast<size_t>(c)])) && ok;
    for (int r = 2; r < data.GridRows(); ++r) {
        // The members are public, so heights may be shorter than the grid; the 0 used for a
        // missing row is stored as the minimum height.
        const int h = r < static_cast<int>(data.heights.size()) ? data.heights[static_cast<size_t>(r)] : 0;
        ok = store.PutInt(Key(kHeightKey, r), KvTableStoredHeight(h, data.minRowHeight)) && ok;
    }
    for (int c = 1; c <= data.cols; ++c) {
        const int code = data.origins[static_cast<size_t>(c)];
        ok = store.PutInt(Key(kOriginKey, c), code >= 0 && code <= 8 ? code : 0) && ok;
    }
    for (int r = 2; r < data.GridRows(); ++r)
        for (int c = 1; c <= data.cols; ++c) {
            const CString& text = data.Text(r, c);
            ok = store.Put(Key(kTextKey, r, c), store.IsFile() ? ToFileText(text) : text) && ok;
        }
    // Each file is replaced once, with every key in it.
    return batch.Commit() && ok;
}

BOOL KvIsTableFile(const wchar_t* file)
{
    // The section name is compared without regard to case, as the profile calls do.
    for (const CString& name : KvGetPrivateProfileSections(file))
        if (name.CompareNoCase(kTableDataSection) == 0)
            return TRUE;
    return FALSE;
}

void KvParseTableCsv(const std::vector<CString>& physical, KvTableCsv& csv)
{
    csv.lines.clear();
    csv.columns = 0;
    csv.preview.Empty();
    for (size_t i = 0; i < physical.size(); ++i) {
        // Joining moves i forward too, so a consumed line is not parsed again. The lines a,"x and
        // y",b have one quote each and become one line of two fields. A quote that is never closed
        // takes in the rest of the text.
        CString line = physical[i];
        // A quoted field holds the line break: the line goes on.
        while (CountQuotes(line) % 2 != 0 && i + 1 < physical.size())
            line += L"\r\n" + physical[++i];
        CStringList fields;
        SplitCsvLine(line, fields);
        std::vector<CString> row;
        for (POSITION pos = fields.GetHeadPosition(); pos != nullptr;)
            row.push_back(fields.GetNext(pos));
        csv.columns = std::max(csv.columns, static_cast<int>(row.size()));
        // Only the first logical line can supply the preview, because lines is no longer empty
        // afterwards: fields a, b, c, d give "a,b,c".
        if (csv.lines.empty() && !row.empty()) {
            for (size_t k = 0; k < row.size() && k < 3; ++k)
                csv.preview += (k > 0 ? L"," : L"") + row[k];
        }
        // The row is moved away here, so the column count and the preview have to be taken before.
        csv.lines.push_back(std::move(row));
    }
}

BOOL KvReadTableCsv(const wchar_t* path, KvTableCsv& csv)
{
    CStringList lines;
    // On failure csv keeps its former contents.
    if (!ReadTextFileLines(path, lines))
        return FALSE;
    std::vector<CString> physical;
    for (POSITION pos = lines.GetHeadPosition(); pos != nullptr;)
        physical.push_back(lines.GetNext(pos));
    KvParseTableCsv(physical, csv);
    return TRUE;
}

std::vector<std::vector<CString>> KvClusterTableTexts(const std::vector<KvPickedText>& texts)
{
    constexpr double kTolerance = 10.0;
    // Each value joins the first known one within the tolerance.
    auto cluster = [&](auto coordinate, bool descending) {
        std::vector<double> keys;
        for (const KvPickedText& t : texts) {
            // The first value of a group becomes its key and does not shift later. After 100.7
            // (key 100), 110.2 is cut to 110 and joins it, while 111 starts a new key. Keys
            // therefore lie more than 10 apart, but depend on the input order.
            const double v = std::trunc(coordinate(t));
            const bool known = std::any_of(keys.begin(), keys.end(),
                                           [&](double k) { return std::fabs(k - v) <= kTolerance; });
            if (!known)
                keys.push_back(v);
        }
        std::sort(keys.begin(), keys.end());
        if (descending)
            std::reverse(keys.begin(), keys.end());
        return keys;
    };
    // The first key in sorted order within the tolerance wins, not the nearest: with rows at 115
    // and 100, a y of 106 goes to 115.
    auto indexOf = [&](const std::vector<double>& keys, double v) {
        v = std::trunc(v);
        for (size_t i = 0; i < keys.size(); ++i)
            if (std::fabs(keys[i] - v) <= kTolerance)
                return static_cast<int>(i);
        return -1;
    };
    // Y grows upwards in the drawing, so descending order puts the top row first.
    const std::vector<double> ys = cluster([](const KvPickedText& t) { return t.point.y; }, true);
    const std::vector<double> xs = cluster([](const KvPickedText& t) { return t.point.x; }, false);
    const int rows = std::min(static_cast<int>(ys.size()), kTableMaxRowsCols);
    const int cols = std::min(static_cast<int>(xs.size()), kTableMaxRowsCols);
    std::vector<std::vector<CString>> cells(static_cast<size_t>(rows), std::vector<CString>(static_cast<size_t>(cols)));
    // Kept apart from the strings so that an empty text also occupies its cell.
    std::vector<std::vector<bool>> taken(static_cast<size_t>(rows), std::vector<bool>(static_cast<size_t>(cols)));
    for (const KvPickedText& t : texts) {
        int r = indexOf(ys, t.point.y);
        const int c = indexOf(xs, t.point.x);
        if (r < 0 || c < 0 || c >= cols)
            continue;
        // A text moved down may take a cell before that row's own text arrives, which then moves
        // down in turn, so the input order matters. A row index past the limit skips the loop and
        // is dropped below.
        while (r < rows && taken[static_cast<size_t>(r)][static_cast<size_t>(c)])
            ++r;
        if (r >= rows)
            continue;
        cells[static_cast<size_t>(r)][static_cast<size_t>(c)] = t.text;
        taken[static_cast<size_t>(r)][static_cast<size_t>(c)] = true;
    }
    return cells;
}

