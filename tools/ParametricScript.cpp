/*
 * Reads the text of a parametric figure into header fields, variables and elements. The bytes are
 * split into lines, and each line is cleaned and handled by the section it stands in. Within #DATA
 * a TYPE line opens an element, the following keys fill it, and the next section line closes it
 * and checks that it is complete. Values that are expressions are stored both as a number and as
 * text, so that the element can be recalculated later. Errors are returned as codes together with
 * the line number and, for some codes, the statement.
 */
#include "tools/ParametricScript.h"

#include "common/NumberText.h"
#include "platform/core/files/File.h"
#include "platform/core/Time.h"
#include "tools/ParametricExpression.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Fixed buffer widths of a record: longer texts are refused, not cut.
constexpr size_t kLineLimit = 511;
// The longest value accepted for an expression key of an element, in characters after trimming.
constexpr size_t kExpressionLimit = 64;

// Flags in an element's given mask for keys that have no expression slot. The slots take bits 0 to
// kSlotCount - 1, so these two must stay above them and within the 32 bits.
constexpr unsigned kGivenText = 1u << kSlotCount;
constexpr unsigned kGivenNumber = 1u << (kSlotCount + 1);

// The text of an error is the string at this base plus its code: code 9 loads string 47129.
constexpr UINT kErrorMessageBase = 47120;

// Removes blanks and tabs at both ends; a text of nothing else becomes empty.
std::wstring Trim(const std::wstring& s)
{
    const size_t a = s.find_first_not_of(L" \t");
    if (a == std::wstring::npos)
        return {};
    const size_t b = s.find_last_not_of(L" \t");
    return s.substr(a, b - a + 1);
}

// Changes a to z only, so characters outside ASCII stay as they are.
void UpperAscii(std::wstring& s)
{
    for (wchar_t& c : s)
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
}

// The leading integer of the text (blanks, a sign, digits); 0 when there is none.
long LeadingInteger(const std::wstring& s)
{
    // Reads up to the first other character: "12AB" gives 12 and "AB" gives 0.
    size_t i = 0;
    while (i < s.size() && (s[i] == L' ' || s[i] == L'\t'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == L'+' || s[i] == L'-'))
        negative = s[i++] == L'-';
    long long v = 0;
    while (i < s.size() && s[i] >= L'0' && s[i] <= L'9') {
        v = v * 10 + (s[i++] - L'0');
        // Limited after each digit, so v * 10 cannot overflow however many digits follow.
        if (v > INT_MAX)
            v = INT_MAX;
    }
    return static_cast<long>(negative ? -v : v);
}

// A double cut to an integer, kept inside the 16-bit fields it goes to.
int Whole16(double v)
{
    // Written as a negated comparison so that NaN comes in here too and becomes 0. The limits are
    // tested before the cast, because casting a double outside int's range is undefined. Fractions
    // are dropped towards zero: -2.7 gives -2.
    if (!(v > -32768.0))
        return v != v ? 0 : -32768;
    if (v > 32767.0)
        return 32767;
    return static_cast<int>(v);
}

bool ReadFileBytes(const CString& path, std::string& bytes)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return false;
    const ULONGLONG length = file.GetLength();
    // Files above 16 MB are refused, which also keeps the length within the UINT that Read takes.
    // An empty file is read successfully as no bytes.
    if (length > 16u * 1024 * 1024)
        return false;
    bytes.resize(static_cast<size_t>(length));
    if (length > 0 && file.Read(bytes.data(), static_cast<UINT>(length)) != length)
        return false;
    return true;
}

// Splits the bytes into lines as a text-mode read does (CR LF and LF end a
// line, a last line without an end counts).
std::vector<std::string> SplitLines(const std::string& bytes)
{
    // Empty lines are kept so that positions in the result match the line numbers reported for
    // errors: "A\r\n\r\nB" gives three lines. A line end at the very end of the file adds no
    // further line.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        const size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = next;
    }
    return lines;
}

// One line through the steps every line takes: comment off, trimmed,
// upper-cased. False for an over-long line.
bool PrepareLine(const std::string& raw, std::wstring& out)
{
    // Converted to wide characters before the search for "//", so the comment is looked for in
    // characters rather than bytes.
    const CString wide(raw.c_str(), static_cast<int>(raw.size()));
    std::wstring s = wide.str();
    const size_t comment = s.find(L"//");
    if (comment != std::wstring::npos)
        s.erase(comment);
    // Trimming follows the comment cut, so blanks in front of a comment go as well. Upper-casing
    // covers the whole statement, values included.
    s = Trim(s);
    UpperAscii(s);
    out = s;
    // The limit applies to the raw bytes, comment and blanks included. out is filled in either
    // case: the loader quotes it in its error, and the title reader ignores the result.
    return raw.size() <= kLineLimit;
}

// kNone holds before the first section line; statements are refused there.
enum Section { kNone, kHeader, kAlias, kVariable, kData };

// shortName is null for keys without a short form.
struct KeyInfo {
    const wchar_t* name;
    const wchar_t* shortName;
    int slot;
};

// The expression keys of each kind.
int ExpressionSlot(int kind, const std::wstring& key)
{
    // Each kind has its own table because short names repeat with other meanings: D is the length
    // of a line but the diameter of a circle. The result -1 means that the key is no expression
    // key for this kind, and the caller then tries the remaining keys.
    static const KeyInfo line[] = {{L"XE", nullptr, kSlotXE},         {L"YE", nullptr, kSlotYE},
                                   {L"XP", nullptr, kSlotXP},         {L"YP", nullptr, kSlotYP},
                                   {L"DIST", L"D", kSlotDist},        {L"ANGLE", L"A", kSlotAngle}};
    static const KeyInfo box[] = {{L"WIDTH", L"W", kSlotWidth}, {L"HEIGHT", L"H", kSlotHeight}};
    static const KeyInfo circle[] = {{L"RADIUS", L"R", kSlotRadius}, {L"DIAMETER", L"D", kSlotDiameter}};
    static const KeyInfo arc[] = {{L"RADIUS", L"R", kSlotRadius},
                                  {L"DIAMETER", L"D", kSlotDiameter},
                                  {L"SANGLE", L"SA", kSlotSAngle},
                                  {L"CANGLE", L"CA", kSlotCAngle}};
    static const KeyInfo text[] = {{L"SIZE", L"S", kSlotSize},
                                   {L"ANGLE", L"A", kSlotAngle},
                                   {L"WRATIO", L"WR", kSlotWRatio},
                                   {L"PRATIO", L"PR", kSlotPRatio}};
    static const KeyInfo symbol[] = {{L"ANGLE", L"A", kSlotAngle}};
    static const KeyInfo dim[] = {{L"DIST", L"D", kSlotDist}, {L"HEIGHT", L"H", kSlotHeight}};
    const KeyInfo* table = nullptr;
    size_t n = 0;
    switch (kind) {
    case kPrmLine:
    case kPrmPoly: table = line; n = std::size(line); break;
    case kPrmBox: table = box; n = std::size(box); break;
    case kPrmCircle: table = circle; n = std::size(circle); break;
    case kPrmArc: table = arc; n = std::size(arc); break;
    case kPrmText: table = text; n = std::size(text); break;
    case kPrmSymbol: table = symbol; n = std::size(symbol); break;
    case kPrmDimH:
    case kPrmDimV: table = dim; n = std::size(dim); break;
    default: break;
    }
    // The null test must come first, as a wstring cannot be compared with a null pointer.
    for (size_t i = 0; i < n; ++i)
        if (key == table[i].name || (table[i].shortName != nullptr && key == table[i].shortName))
            return table[i].slot;
    return -1;
}

// For keys that have both forms; neither name may be null.
bool Is(const std::wstring& key, const wchar_t* name, const wchar_t* shortName)
{
    return key == name || key == shortName;
}

// Writes a slot's value into the element (the recalculation rules).
void StoreSlot(ParametricElement& e, int slot, double v)
{
    // Absolute and relative ends share end1 and end2; endForm later tells how they are meant.
    switch (slot) {
    case kSlotXS: e.xs = v; break;
    case kSlotYS: e.ys = v; break;
    case kSlotXE:
    case kSlotXP: e.end1 = v; break;
    case kSlotYE:
    case kSlotYP: e.end2 = v; break;
    case kSlotDist: e.dist = v; break;
    // Texts and symbols take whole degrees, so 45.9 becomes 45, while a line keeps the fraction.
    case kSlotAngle: e.angle = (e.kind == kPrmText || e.kind == kPrmSymbol) ? Whole16(v) : v; break;
    case kSlotWidth: e.width = v; break;
    case kSlotHeight: e.height = v; break;
    case kSlotRadius: e.radius = v; break;
    case kSlotDiameter: e.diameter = v; break;
    case kSlotSAngle: e.startAngle = v; break;
    case kSlotCAngle: e.centralAngle = v; break;
    case kSlotSize: e.size = Whole16(v); break;
    case kSlotWRatio: e.widthRatio = v; break;
    case kSlotPRatio: e.pitchRatio = v; break;
    default: break;
    }
}

bool Given(const ParametricElement& e, int slot) { return (e.given & (1u << slot)) != 0; }

// The completeness check of a closed element; it also settles the end form
// and the radius-or-diameter choice, and keeps the texts that recalculate.
bool CloseElement(ParametricElement& e, const std::wstring (&collected)[kSlotCount])
{
    // All texts are kept first, then those of the forms not chosen are cleared, so that a
    // recalculation cannot bring back a value that lost.
    for (int s = 0; s < kSlotCount; ++s)
        e.kept[s] = collected[s];
    auto keepOnly = [&](std::initializer_list<int> slots) {
        // Starts at kSlotXE so that the texts of XS and YS always stay; this relies on those two
        // slots coming before it.
        for (int s = kSlotXE; s < kSlotCount; ++s) {
            bool keep = false;
            for (int k : slots)
                keep = keep || k == s;
            if (!keep)
                e.kept[s].clear();
        }
    };
    switch (e.kind) {
    case kPrmLine:
    case kPrmPoly:
        // When several complete pairs are given, the absolute end wins over the relative one, and
        // that over length and angle. Half a pair does not count: XE without YE falls through to
        // the next form.
        if (Given(e, kSlotXE) && Given(e, kSlotYE)) {
            e.endForm = 0;
            keepOnly({kSlotXE, kSlotYE});
        } else if (Given(e, kSlotXP) && Given(e, kSlotYP)) {
            e.endForm = 1;
            keepOnly({kSlotXP, kSlotYP});
        } else if (Given(e, kSlotDist) && Given(e, kSlotAngle)) {
            e.endForm = 2;
            keepOnly({kSlotDist, kSlotAngle});
        } else {
            return false;
        }
        return true;
    case kPrmBox: return Given(e, kSlotWidth) && Given(e, kSlotHeight);
    case kPrmCircle:
    case kPrmArc:
        // A radius wins over a diameter. The loser is set to 0 because the builder skips a circle
        // or arc only when both are 0.
        if (Given(e, kSlotRadius)) {
            e.byDiameter = 0;
            e.diameter = 0;
            e.kept[kSlotDiameter].clear();
        } else if (Given(e, kSlotDiameter)) {
            e.byDiameter = 1;
            e.radius = 0;
            e.kept[kSlotRadius].clear();
        } else {
            return false;
        }
        return e.kind == kPrmCircle || (Given(e, kSlotSAngle) && Given(e, kSlotCAngle));
    // TEXT= with nothing behind it sets the flag but still leaves the element incomplete.
    case kPrmText: return (e.given & kGivenText) != 0 && !e.text.empty() && Given(e, kSlotSize);
    // The flag is set only for a number from 1 to 9998, so an invalid NUMBER shows up here as an
    // incomplete element.
    case kPrmSymbol: return (e.given & kGivenNumber) != 0;
    case kPrmDimH:
    // HEIGHT may be left out, since a dimension starts with 100.
    case kPrmDimV: return Given(e, kSlotDist);
    default: return true;
    }
}

} // namespace

// ---- reading ----

int CParametricScript::ElementKindOfName(const std::wstring& word)
{
    // The position in this list plus one is the kind, so the order must match the kPrm constants:
    // LINE gives 1, DIM_D gives 11. An unknown word gives 0.
    static const wchar_t* const words[] = {L"LINE",   L"POLY",  L"BOX",   L"CIRCLE", L"ARC",  L"TEXT",
                                           L"SYMBOL", L"DIM_H", L"DIM_V", L"DIM_R",  L"DIM_D"};
    for (int i = 0; i < static_cast<int>(std::size(words)); ++i)
        if (word == words[i])
            return i + 1;
    return 0;
}

CString CParametricScript::ErrorMessage(int code)
{
    CString text;
    // A code outside the range, 0 for success included, gives an empty text.
    if (code >= 1 && code <= kErrorUnsupportedKind)
        text.LoadString(kErrorMessageBase + static_cast<UINT>(code));
    return text;
}

bool CParametricScript::ErrorShowsLine(int code, bool inData)
{
    // The second group can come up in different sections, and its statement is shown only when it
    // stands in #DATA.
    switch (code) {
    case 2:
    case 3:
    case 4:
    case 11:
    case kErrorUnsupportedKind: return true;
    case 6:
    case 7:
    case 8:
    case 14:
    case 15: return inData;
    default: return false;
    }
}

// Leaves the header texts alone; the loaders empty those themselves.
void CParametricScript::ClearScript()
{
    m_Elements.clear();
    m_Variables.clear();
    m_nInputCount = 0;
    m_nCurrentInput = -1;
}

int CParametricScript::LoadScript(const CString& path, int& line, CString& errorLine)
{
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) {
        ClearScript();
        m_strTitle.Empty();
        m_strCreater.Empty();
        m_strCompany.Empty();
        m_strRemarks.Empty();
        m_strCreateDay.Empty();
        m_strEditDay.Empty();
        m_strVersion.Empty();
        errorLine.Empty();
        line = 0;
        return 1;
    }
    const int result = LoadScriptBytes(bytes, line, errorLine);
    // The edit day comes from the file's modification time, not from the script. It must be set
    // after LoadScriptBytes, which empties the field, and it is set even when the script has an
    // error.
    CFileStatus status;
    if (CFile::GetStatus(path, status))
        m_strEditDay = status.m_mtime.Format(L"%Y/%m/%d %H:%M:%S");
    return result;
}

int CParametricScript::LoadScriptBytes(const std::string& bytes, int& line, CString& errorLine)
{
    ClearScript();
    for (CString* s : {&m_strTitle, &m_strCreater, &m_strCompany, &m_strRemarks, &m_strCreateDay, &m_strEditDay,
                       &m_strVersion})
        s->Empty();
    errorLine.Empty();
    line = 0;
    // Values are recalculated only for a script read without error. After an error, whatever was
    // read before the faulty line stays in the object.
    const int result = ReadLines(bytes, line, errorLine);
    if (result == 0)
        Recalculate();
    return result;
}

// Goes through the lines once, keeping the current section and the open element as state. Returns
// 0 or the error code, with line standing at the statement that caused it.
int CParametricScript::ReadLines(const std::string& bytes, int& line, CString& errorLine)
{
    struct Alias {
        std::wstring name;
        std::wstring label;
    };
    std::vector<Alias> aliases;
    Section section = kNone;
    bool hasData = false;
    bool ended = false;
    // An index rather than a pointer, because the vector may move its elements when it grows.
    int current = -1;   // the element open in this #DATA block
    // Not reset by section lines, so a POLY can continue a line from an earlier #DATA block.
    int lastKind = 0;   // the kind accepted last
    // The expression texts of the open element by slot, handed over when it is closed.
    std::wstring collected[kSlotCount];

    // Fills errorLine only for codes whose message quotes the statement; for the others it stays
    // empty.
    auto fail = [&](int code, const std::wstring& statement) {
        if (ErrorShowsLine(code, section == kData))
            errorLine = CString(statement);
        return code;
    };

    const std::vector<std::string> lines = SplitLines(bytes);
    for (const std::string& raw : lines) {
        ++line;
        std::wstring s;
        if (!PrepareLine(raw, s))
            return fail(3, s.substr(0, kLineLimit));
        if (s.empty())
            continue;
        if (s[0] == L'#') {
            Section next;
            if (s == L"#HEADER")
                next = kHeader;
            else if (s == L"#ALIAS")
                next = kAlias;
            else if (s == L"#VARIABLE")
                next = kVariable;
            else if (s == L"#DATA")
                next = kData;
            else if (s == L"#END")
                next = kNone;
            else
                return fail(2, s);
            // The element ends here, so a missing key is reported with the number of this section
            // line and not of the element's own lines.
            if (current >= 0 && !CloseElement(m_Elements[static_cast<size_t>(current)], collected))
                return fail(9, s);
            current = -1;
            for (auto& c : collected)
                c.clear();
            section = next;
            if (next == kData)
                hasData = true;
            // Anything behind #END is not read.
            if (s == L"#END") {
                ended = true;
                break;
            }
            continue;
        }
        const size_t eq = s.find(L'=');
        // A line without "=" is passed over in any section, and even before the first one.
        if (eq == std::wstring::npos)
            continue;
        if (section == kNone)
            return fail(3, s);
        // Split at the first "=", so a value may itself contain one.
        const std::wstring key = Trim(s.substr(0, eq));
        const std::wstring value = Trim(s.substr(eq + 1));

        if (section == kHeader) {
            CString* target = key == L"TITLE"       ? &m_strTitle
                              : key == L"CREATER"   ? &m_strCreater
                              : key == L"COMPANY"   ? &m_strCompany
                              : key == L"REMARKS"   ? &m_strRemarks
                              : key == L"CREATEDAY" ? &m_strCreateDay
                              : key == L"VERSION"   ? &m_strVersion
                                                    : nullptr;
            // An unknown header key is an error, not something to skip.
            if (target == nullptr)
                return fail(11, s);
            *target = CString(value);
            continue;
        }
        if (section == kAlias) {
            // Names are cut to 10 characters, the longest a variable name may have, and labels to
            // 20. An alias without a label is dropped.
            if (!value.empty())
                aliases.push_back({key.substr(0, 10), value.substr(0, 20)});
            continue;
        }
        if (section == kVariable) {
            // Here the whole statement is passed with -1 for no element, whereas #DATA passes the
            // element's index and the value alone. The returned text is not needed in this
            // section.
            std::wstring kept;
            if (const int code = DefineVariable(-1, s, kept))
                return fail(code, s);
            continue;
        }

        // #DATA
        if (key == L"TYPE") {
            const int kind = ElementKindOfName(value);
            if (kind == 0)
                return fail(4, s);
            // A truthful "not supported" rather than the out-of-memory answer these kinds could give.
            if (kind == kPrmDimR || kind == kPrmDimD)
                return fail(kErrorUnsupportedKind, s);
            // A POLY has no start of its own, so the element before it must be a LINE or another
            // POLY.
            if (kind == kPrmPoly && lastKind != kPrmLine && lastKind != kPrmPoly)
                return fail(10, s);
            ParametricElement e;
            e.kind = kind;
            // Applies when no HEIGHT key follows.
            if (kind == kPrmDimH || kind == kPrmDimV)
                e.height = 100.0;
            m_Elements.push_back(e);
            current = static_cast<int>(m_Elements.size()) - 1;
            lastKind = kind;
            continue;
        }
        // A key before the block's TYPE has no element to go to.
        if (current < 0)
            return fail(3, s);
        ParametricElement& e = m_Elements[static_cast<size_t>(current)];
        if (key == L"LAYER") {
            const long n = LeadingInteger(value);
            // Stored one higher than written: LAYER=5 gives 6. A number outside 0 to 255 gives 1,
            // which is layer 0, without an error; STYLE and PEN fall back to 0 in the same way.
            e.layer = n >= 0 && n <= 255 ? static_cast<int>(n) + 1 : 1;
            continue;
        }
        if (key == L"STYLE") {
            const long n = LeadingInteger(value);
            e.style = n >= 0 && n <= 7 ? static_cast<int>(n) : 0;
            continue;
        }
        if (key == L"PEN") {
            const long n = LeadingInteger(value);
            e.pen = n >= 0 && n <= 9 ? static_cast<int>(n) : 0;
            continue;
        }
        // XS and YS are accepted for each kind; the other expression keys depend on it.
        int slot = key == L"XS" ? kSlotXS : key == L"YS" ? kSlotYS : ExpressionSlot(e.kind, key);
        if (slot >= 0) {
            if (value.size() > kExpressionLimit)
                return fail(8, s);
            std::wstring kept;
            // Comes before anything is stored, so an expression that is refused leaves the
            // element's slot untouched.
            if (const int code = DefineVariable(current, value, kept))
                return fail(code, s);
            // DefineVariable may have grown the table, never the element list.
            ParametricElement& el = m_Elements[static_cast<size_t>(current)];
            // The number, the text and the flag belong together: the number is drawn, the text
            // allows recalculating, and the flag counts in the completeness check. A repeated key
            // replaces the earlier value.
            StoreSlot(el, slot, Evaluate(value));
            collected[slot] = kept;
            el.given |= 1u << slot;
            continue;
        }
        // Keys taken once.
        if (e.kind == kPrmCircle && Is(key, L"FILL", L"F")) {
            // Takes a plain integer; unlike SLANT or HV it is not evaluated as an expression.
            e.fill = Whole16(static_cast<double>(LeadingInteger(value)));
        } else if (e.kind == kPrmText && Is(key, L"TEXT", L"T")) {
            e.text = value;
            e.given |= kGivenText;
        } else if (e.kind == kPrmText && Is(key, L"SLANT", L"SL")) {
            e.slant = Whole16(Evaluate(value));
        } else if (e.kind == kPrmText && Is(key, L"HBALANCE", L"HB")) {
            const int h = Whole16(Evaluate(value));
            // The script's codes are mapped to the entity's: 1 gives 0, 2 gives 2, and any other
            // value gives 1. VBALANCE below has its own mapping: 1 stays 1, 2 gives 0, the rest 2.
            e.hOrigin = h == 1 ? 0 : h == 2 ? 2 : 1;
        } else if (e.kind == kPrmText && Is(key, L"VBALANCE", L"VB")) {
            const int v = Whole16(Evaluate(value));
            e.vOrigin = v == 1 ? 1 : v == 2 ? 0 : 2;
        } else if (e.kind == kPrmText && key == L"HV") {
            e.vertical = Whole16(Evaluate(value));
        } else if (e.kind == kPrmSymbol && Is(key, L"NUMBER", L"N")) {
            const long n = LeadingInteger(value);
            // A number out of range is no error at this line; without the flag the element fails
            // when it is closed.
            if (n >= 1 && n <= 9998) {
                e.symbol = static_cast<int>(n);
                e.given |= kGivenNumber;
            }
        } else if ((e.kind == kPrmSymbol || e.kind == kPrmDimH || e.kind == kPrmDimV) && Is(key, L"SCALE", L"S")) {
            // SCALE counts in tenths: 5 gives 0.5. Zero or a negative value gives 0.1, the same as
            // SCALE=1.
            const double v = Evaluate(value) / 10.0;
            e.scale = v > 0 ? v : 0.1;
        } else {
            // Also reached by a key that belongs to another kind, such as WIDTH in a CIRCLE.
            return fail(11, s);
        }
    }
    // Without #END the code is 13 if a #DATA section was seen and 12 if not; both report the last
    // line.
    if (!ended) {
        line = static_cast<int>(lines.size());
        return hasData ? 13 : 12;
    }
    if (!hasData) {
        line = static_cast<int>(lines.size());
        return 12;
    }
    // Done after all lines are read, so #ALIAS may stand before or after #VARIABLE. Only variables
    // with formula 0 take a label, and an alias without a match is ignored. With two aliases for
    // one name, the later one stays.
    for (const Alias& a : aliases) {
        for (ParametricVariable& v : m_Variables) {
            if (v.formula == 0 && v.name == a.name) {
                v.alias = a.label;
                break;
            }
        }
    }
    return 0;
}

// Gets the title without loading the script, so no object changes; an unreadable file gives an
// empty title.
CString CParametricScript::ReadScriptTitle(const CString& path)
{
    std::string bytes;
    if (!ReadFileBytes(path, bytes))
        return CString();
    return ReadScriptTitleBytes(bytes);
}

CString CParametricScript::ReadScriptTitleBytes(const std::string& bytes)
{
    bool header = false;
    for (const std::string& raw : SplitLines(bytes)) {
        std::wstring s;
        PrepareLine(raw, s);
        if (s.empty())
            continue;
        if (s[0] == L'#') {
            if (s == L"#END")
                break;
            // Any section line other than #HEADER switches the search off again.
            header = s == L"#HEADER";
            continue;
        }
        const size_t eq = s.find(L'=');
        if (!header || eq == std::wstring::npos)
            continue;
        if (Trim(s.substr(0, eq)) == L"TITLE")
            return CString(Trim(s.substr(eq + 1)));
        // Only the first key of the header is looked at: if it is not TITLE, the search ends and
        // the title is empty.
        break;
    }
    return CString();
}
