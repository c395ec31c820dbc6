/*
 * Converts connector types and connector lists between their record lists and fixed-width binary
 * files, and builds the pin problem report and the connector CSV. Encoders and decoders share the
 * same field helpers (PutU32 and GetU32, WriteFixedText and ReadFixedText), so an offset or width
 * changed on one side must change on the other. Older layouts can be read, but writing produces
 * only the newest one. The pin mark functions translate between pin numbers counted from 1 and
 * letter marks, and the report and the CSV use them too.
 */
#include "devices/connectors/ConnectorFiles.h"

#include "common/LoadText.h"
#include "common/SjisCheck.h"
#include "devices/PageGeneration.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

constexpr UINT IDS_REPORT_DUPLICATES = 25218;
constexpr UINT IDS_REPORT_NO_WIRE = 25219;
constexpr UINT IDS_REPORT_SKIPPED = 25220;
constexpr UINT IDS_REPORT_HEADING = 25221;
constexpr UINT IDS_REPORT_UNCONNECTED = 25259;

// The view points into the text's own buffer, so it must not outlive the CString or be used after
// the text changes.
std::wstring_view CfView(const CString& text)
{
    return std::wstring_view(text.GetString(), static_cast<size_t>(text.GetLength()));
}

bool CfIsUpper(wchar_t c) { return c >= L'A' && c <= L'Z'; }
bool CfIsLower(wchar_t c) { return c >= L'a' && c <= L'z'; }
bool CfIsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Stores the lowest byte first whatever the machine's own order: 0x00010005 becomes 05 00 01 00.
// The buffer must already reach to offset + 4.
void PutU32(std::string& buffer, size_t offset, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        buffer[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

DWORD GetU32(const std::string& bytes, size_t offset)
{
    DWORD value = 0;
    // Without the step through unsigned char, a byte of 0x80 or more could be sign-extended and
    // set all the bits above it.
    for (int i = 0; i < 4; ++i)
        value |= static_cast<DWORD>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    return value;
}

// A folder of that name counts as absent.
bool CfFileExists(const CString& path)
{
    const DWORD attributes = GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool CfWriteBytes(const CString& path, const std::string& bytes)
{
    return KvWriteFileAtomic(KvNativePath(path), bytes.data(), bytes.size());
}

}  // namespace

// ---- pin marks ----

CString LetterMark(int number)
{
    CString mark;
    if (number < 1)
        return mark;
    // Single capitals come first, then small letters, then pairs of capitals: 1 is A, 26 is Z, 27
    // is a, 52 is z, 53 is AA and 79 is BA. A number below 1 leaves the mark empty.
    if (number <= 26)
        mark += static_cast<wchar_t>(L'A' + number - 1);
    else if (number <= 52)
        mark += static_cast<wchar_t>(L'a' + number - 27);
    else {
        mark += static_cast<wchar_t>(L'A' + (number - 53) / 26);
        mark += static_cast<wchar_t>(L'A' + (number - 53) % 26);
    }
    return mark;
}

// The result runs against the name: 0 when the text holds a character of the set, 1 when it holds
// none. An empty set or an empty text therefore gives 1.
int ContainsAnyChar(const CString& set, const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i)
        if (set.Find(text[i]) >= 0)
            return 0;
    return 1;
}

// Returns 1 when the mark is usable and 0 when it holds a skip character. The mark is filled in
// both cases.
int NumberToLetterMark(const CString& skip, int number, CString& mark)
{
    mark = LetterMark(number);
    return ContainsAnyChar(skip, mark);
}

int NextUnskippedLetterMark(const CString& skip, int number, CString& mark)
{
    if (NumberToLetterMark(skip, number, mark))
        return 1;
    if (!mark.IsEmpty())
        mark.SetAt(mark.GetLength() - 1, static_cast<wchar_t>(mark[mark.GetLength() - 1] + 1));
    return 0;
}

// Gives an index from 0, one less than the number LetterMark takes: A is 0, a is 26, AA is 52, BA
// is 78. A capital with a digit counts in tens instead, so A1 is 0 and B3 is 10 + 3 - 1 = 12.
// Different marks can thus share an index, as A and A1 do. Other forms give -1.
int LetterMarkToIndex(const CString& mark)
{
    if (mark.GetLength() == 1) {
        if (CfIsUpper(mark[0]))
            return mark[0] - L'A';
        if (CfIsLower(mark[0]))
            return mark[0] - L'a' + 26;
        return -1;
    }
    if (mark.GetLength() == 2 && CfIsUpper(mark[0])) {
        if (CfIsUpper(mark[1]))
            return (mark[0] - L'A') * 26 + (mark[1] - L'A') + 52;
        if (CfIsDigit(mark[1])) {
            const int index = (mark[0] - L'A') * 10 + (mark[1] - L'0') - 1;
            return index >= 0 ? index : -1;   // "A0" has no pin
        }
    }
    return -1;
}

// Returns the pin number counted from 1, or -1 for a token that is no mark; in that case the
// letter flag is left as the caller set it. Reading of a number stops at the first character that
// is no digit, so "12-3" gives 12.
int PinTokenToNumber(const CString& token, short* letter)
{
    if (!token.IsEmpty() && CfIsDigit(token[0])) {
        if (letter != nullptr)
            *letter = 0;
        if (token.GetLength() == 2 && CfIsUpper(token[1]))
            return (token[0] - L'0') + (token[1] - 55);
        int value = 0;
        for (int i = 0; i < token.GetLength() && CfIsDigit(token[i]); ++i) {
            value = value * 10 + (token[i] - L'0');
            if (value > 0xFFFF)   // far beyond any pin; no overflow
                break;
        }
        return value;
    }
    const int index = LetterMarkToIndex(token);
    if (index < 0)
        return -1;
    if (letter != nullptr)
        *letter = 1;
    return index + 1;
}

// Counts on from a pattern by its last part: "A" with step 2 gives "C", "A5" gives "A7" and "AB"
// gives "AD". For a pattern of any other form, plain digits included, the step itself becomes the
// mark.
CString ContinuePinMark(const CString& pattern, int step)
{
    CString mark;
    if (pattern.GetLength() == 1 && (CfIsUpper(pattern[0]) || CfIsLower(pattern[0]))) {
        mark += static_cast<wchar_t>(pattern[0] + step);
    } else if (pattern.GetLength() >= 2 && CfIsUpper(pattern[0]) && CfIsDigit(pattern[1])) {
        int value = 0;
        // The limit on value ends the loop before a long run of digits could overflow the int.
        for (int i = 1; i < pattern.GetLength() && CfIsDigit(pattern[i]) && value < 100000; ++i)
            value = value * 10 + (pattern[i] - L'0');
        mark.Format(L"%c%d", pattern[0], value + step);
    } else if (pattern.GetLength() == 2 && CfIsUpper(pattern[0]) && CfIsUpper(pattern[1])) {
        mark += pattern[0];
        mark += static_cast<wchar_t>(pattern[1] + step);
    } else {
        mark.Format(L"%d", step);
    }
    return mark;
}

// ---- fixed text fields ----

namespace {

// Whole characters of a text without a Shift-JIS form that fit the UTF-16
// part of a field (its width less the two marker bytes).
CString CutToUtf16Units(const CString& text, int units)
{
    int used = 0;
    int i = 0;
    for (; i < text.GetLength(); ++i) {
        // Where wchar_t is wider than 16 bits, a character above 0xFFFF takes two UTF-16 units.
        // Counting both and stopping before the character keeps a surrogate pair from being split.
        const int need = static_cast<unsigned>(text[i]) > 0xFFFF ? 2 : 1;
        if (used + need > units)
            break;
        used += need;
    }
    return text.Left(i);
}

}  // namespace

// Returns 1 when the text already fits and 0 when it had to be cut. The width counts bytes, not
// characters.
int TruncateToBytes(CString& text, int width)
{
    if (Cp932CanEncode(CfView(text))) {
        if (static_cast<int>(WideToCp932(CfView(text)).size()) <= width)
            return 1;
        text = CutWithoutSplittingDoubleByte(text, width);
        return 0;
    }
    // The marker takes two bytes and each unit two more, so a field of 10 bytes holds (10 - 2) / 2
    // = 4 units.
    const CString cut = CutToUtf16Units(text, (width - 2) / 2);
    if (cut.GetLength() == text.GetLength())
        return 1;
    text = cut;
    return 0;
}

// Grows the buffer when the field reaches past its end, and clears the field first so that nothing
// of an earlier value stays behind a shorter one. A text that fills the whole width has no zero
// after it; ReadFixedText allows for that.
void WriteFixedText(std::string& buffer, const CString& text, size_t offset, int width)
{
    if (buffer.size() < offset + static_cast<size_t>(width))
        buffer.resize(offset + static_cast<size_t>(width), '\0');
    for (int i = 0; i < width; ++i)
        buffer[offset + i] = '\0';
    CString cut = text;
    TruncateToBytes(cut, width);
    // The test is made again on the cut text, because the cut may have removed the very character
    // that had no Shift-JIS form.
    if (Cp932CanEncode(CfView(cut))) {
        const std::string bytes = WideToCp932(CfView(cut));
        for (size_t i = 0; i < bytes.size() && i < static_cast<size_t>(width); ++i)
            buffer[offset + i] = bytes[i];
        return;
    }
    // No Shift-JIS form: the UTF-16 form every reader of these files takes.
    const std::u16string units = WideToUtf16(CfView(cut));
    if (width < 2)
        return;
    // ReadFixedText recognises the UTF-16 form by these two bytes, so they must come first in the
    // field.
    buffer[offset] = static_cast<char>(0xFF);
    buffer[offset + 1] = static_cast<char>(0xFE);
    size_t at = offset + 2;
    for (char16_t unit : units) {
        // Only whole units are written; with an odd width the last byte stays zero.
        if (at + 2 > offset + static_cast<size_t>(width))
            break;
        buffer[at++] = static_cast<char>(unit & 0xFF);
        buffer[at++] = static_cast<char>(unit >> 8);
    }
}

CString ReadFixedText(const std::string& bytes, size_t offset, int width)
{
    // The field is copied into a zero-filled buffer, so a field that runs past the end of the data
    // reads as if padded with zeros.
    std::string field(static_cast<size_t>(width), '\0');
    for (int i = 0; i < width && offset + i < bytes.size(); ++i)
        field[i] = bytes[offset + i];
    CString text;
    if (width >= 2 && static_cast<unsigned char>(field[0]) == 0xFF && static_cast<unsigned char>(field[1]) == 0xFE) {
        std::u16string units;
        // Units are stored low byte first. A zero unit ends the text, and an odd byte at the end
        // is ignored.
        for (size_t i = 2; i + 1 < field.size(); i += 2) {
            const char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(field[i]) |
                                                        (static_cast<unsigned char>(field[i + 1]) << 8));
            if (unit == 0)
                break;
            units += unit;
        }
        text = Utf16ToWide(units).c_str();
    } else {
        // A field filled to its full width has no zero; find then gives npos and substr takes the
        // whole field.
        const size_t end = field.find('\0');
        text = Cp932ToWide(std::string_view(field).substr(0, end)).c_str();
    }
    // Blanks at the end are the user's (a wire number or comment typed so):
    // the next save writes them back.
    return text;
}

// ---- connector.sp2 ----

namespace {

// Appends the records to specs and returns FALSE when the data is damaged; the records decoded
// before the damage stay in the list. Both layouts agree up to the maker field. The older one has
// no skip field, so its ground byte stands at 54 instead of 64.
BOOL DecodeSpecs(const std::string& bytes, int recordSize, CObList& specs)
{
    BOOL whole = TRUE;
    // Records start after the five header bytes that EncodeConnectorSpecs writes. Their content is
    // not checked.
    size_t at = 5;
    for (; at + recordSize <= bytes.size(); at += recordSize) {
        const DWORD count = GetU32(bytes, at + 30);
        auto* spec = new CConnector_Spec2;
        spec->m_strName = ReadFixedText(bytes, at, 30);
        // The low word is the pin count and the high word the notation: 0x00010018 means 24 pins
        // with notation 1.
        spec->m_nPinCount = static_cast<int>(count & 0xFFFF);
        spec->m_nNotation = static_cast<short>(count >> 16);
        spec->m_strMaker = ReadFixedText(bytes, at + 34, 20);
        if (recordSize == kSpecRecordSize) {
            spec->m_strSkip = ReadFixedText(bytes, at + 54, 10);
            spec->m_nGround = static_cast<BYTE>(bytes[at + 64]);
        } else {
            spec->m_nGround = static_cast<BYTE>(bytes[at + 54]);
        }
        // A pin count the dialog could never have stored is damage.
        if (spec->m_nPinCount < 1 || spec->m_nPinCount > kMaxConnectorPins || spec->m_nGround > 1 ||
            spec->m_nNotation > 1) {
            // The record is not in the list yet, so nothing else would free it.
            delete spec;
            return FALSE;
        }
        // Skip letters have a meaning only for letter marks, so they are dropped for a type with
        // numeric notation.
        if (spec->m_nNotation == 0)
            spec->m_strSkip.Empty();
        specs.AddTail(spec);
    }
    // The loop takes whole records only; bytes left over mean that the last record was cut off.
    if (bytes.size() < 5 || at != bytes.size())
        whole = FALSE;
    return whole;
}

}  // namespace

// As long as connector.spc exists it is read in preference to connector.sp2, and a successful read
// converts it. sp2Path is set in every case, so the caller can save even when nothing was read.
ConnectorFileResult ReadConnectorSpecs(const CString& folder, CObList& specs, CString& sp2Path)
{
    ConnectorFileResult result;
    sp2Path = folder + L"\\connector.sp2";
    const CString spcPath = folder + L"\\connector.spc";
    std::string bytes;
    if (CfFileExists(spcPath) && KvReadWholeFile(KvNativePath(spcPath), bytes)) {
        result.read = TRUE;
        result.path = spcPath;
        result.damaged = !DecodeSpecs(bytes, kOldSpecRecordSize, specs);
        // The old file goes only once its successor is complete.
        if (!result.damaged && WriteConnectorSpecs(sp2Path, specs))
            DeleteFile(spcPath);
        return result;
    }
    if (CfFileExists(sp2Path) && KvReadWholeFile(KvNativePath(sp2Path), bytes)) {
        result.read = TRUE;
        result.path = sp2Path;
        result.damaged = !DecodeSpecs(bytes, kSpecRecordSize, specs);
    }
    return result;
}

std::string EncodeConnectorSpecs(const CObList& specs)
{
    std::string bytes("VER=", 4);
    // The zero belongs to the header: without it each record would start one byte before the place
    // where DecodeSpecs looks.
    bytes += '\0';
    for (POSITION pos = specs.GetHeadPosition(); pos != nullptr;) {
        const auto* spec = static_cast<const CConnector_Spec2*>(specs.GetNext(pos));
        const size_t at = bytes.size();
        bytes.resize(at + kSpecRecordSize, '\0');
        WriteFixedText(bytes, spec->m_strName, at, 30);
        // The masks keep each value within its own 16 bits, so that a large count cannot spill
        // into the notation.
        PutU32(bytes, at + 30,
               (static_cast<DWORD>(spec->m_nPinCount) & 0xFFFF) | (static_cast<DWORD>(spec->m_nNotation & 0xFFFF) << 16));
        WriteFixedText(bytes, spec->m_strMaker, at + 34, 20);
        WriteFixedText(bytes, spec->m_strSkip, at + 54, 10);
        bytes[at + 64] = static_cast<char>(spec->m_nGround ? 1 : 0);
    }
    return bytes;
}

BOOL WriteConnectorSpecs(const CString& sp2Path, const CObList& specs)
{
    return CfWriteBytes(sp2Path, EncodeConnectorSpecs(specs)) ? TRUE : FALSE;
}

// ---- the connector list file ----

int ConnectorRecordSize(ConnectorListKind kind) { return kind == kListCP3 || kind == kListCP2 ? 101 : 91; }

// The sizes add up from the fields: number 4, wire number 10 and comment 40 make 54; the reference
// adds 10 for 64, and the mark adds 3 for 67.
int PinRecordSize(ConnectorListKind kind)
{
    switch (kind) {
    case kListCP3: return 67;
    case kListCP2:
    case kListCPF: return 64;
    default: return 54;
    }
}

// Takes the last four characters as the drawing's extension with its dot: "plan.dwg" with ".CP3"
// gives "plan.CP3".
CString ConnectorListPath(const CString& drawingPath, const wchar_t* extension)
{
    return drawingPath.Left(drawingPath.GetLength() >= 4 ? drawingPath.GetLength() - 4 : 0) + extension;
}

// Returns FALSE when the data ends inside a record or its counts disagree. What was decoded up to
// there stays in the list, including a connector with only part of its pins.
BOOL DecodeConnectorList(const std::string& bytes, ConnectorListKind kind, CObList& list)
{
    const bool hasSkip = kind == kListCP3 || kind == kListCP2;
    const bool hasMark = kind == kListCP3;
    const bool hasReference = kind != kListCPN;
    // The connector record is name 16, type name 30, comment 40, ground 1 and counts 4, 91 bytes
    // in all; the skip field brings it to 101.
    const size_t connectorSize = static_cast<size_t>(ConnectorRecordSize(kind));
    const size_t pinSize = static_cast<size_t>(PinRecordSize(kind));
    size_t at = 0;
    while (at < bytes.size()) {
        if (at + connectorSize > bytes.size())
            return FALSE;
        auto* c = new CConnector;
        c->m_strName = ReadFixedText(bytes, at, 16);
        c->m_strSpecName = ReadFixedText(bytes, at + 16, 30);
        size_t field = at + 46;
        if (hasSkip) {
            c->m_strSkip = ReadFixedText(bytes, field, 10);
            field += 10;
        }
        c->m_strComment = ReadFixedText(bytes, field, 40);
        c->m_nGround = static_cast<unsigned char>(bytes[field + 40]) ? 1 : 0;
        const DWORD count = GetU32(bytes, field + 41);
        // One value holds three counts: 0x02010006 means 6 pin records, notation 1 and 2 extra
        // pins. The records include the extra ones, so the pin count becomes 6 - 2 = 4.
        const int records = static_cast<int>(count & 0xFFFF);
        c->m_nNotation = static_cast<short>((count >> 16) & 0xFF);
        c->m_nExtraCount = static_cast<int>((count >> 24) & 0xFF);
        at += connectorSize;
        // The list takes the connector before its pins are read, so an early return on damaged
        // data does not lose it.
        list.AddTail(c);
        for (int r = 0; r < records; ++r) {
            if (at + pinSize > bytes.size()) {
                c->m_nPinCount = static_cast<WORD>(c->m_Pins.GetCount() > c->m_nExtraCount
                                                       ? c->m_Pins.GetCount() - c->m_nExtraCount
                                                       : c->m_Pins.GetCount());
                return FALSE;
            }
            auto* pin = new CPin_Wire;
            const DWORD number = GetU32(bytes, at);
            pin->m_nNumber = static_cast<int>(number & 0xFFFF);
            pin->m_nLetter = static_cast<short>(number >> 16);
            size_t p = at + 4;
            if (hasMark) {
                pin->m_strMark = ReadFixedText(bytes, p, 3);
                p += 3;
            }
            // Layouts without a mark field, and records whose mark is empty, get the decimal pin
            // number as their mark.
            if (pin->m_strMark.IsEmpty())
                pin->m_strMark.Format(L"%d", pin->m_nNumber);
            pin->m_strWireNo = ReadFixedText(bytes, p, 10);
            pin->m_strComment = ReadFixedText(bytes, p + 10, 40);
            // Line breaks are taken out, so a pin comment comes back as a single line.
            pin->m_strComment.Remove(L'\r');
            pin->m_strComment.Remove(L'\n');
            if (hasReference)
                pin->m_strReference = ReadFixedText(bytes, p + 50, 10);
            // Extra pins are put in m_Pins as well, not in m_ExtraPins. They are the last
            // m_nExtraCount entries there.
            c->m_Pins.AddTail(pin);
            at += pinSize;
        }
        // More extra pins than records cannot be right. All the pins read then count as ordinary
        // ones, and decoding stops.
        if (c->m_nExtraCount > records) {
            c->m_nExtraCount = 0;
            c->m_nPinCount = static_cast<WORD>(records);
            return FALSE;
        }
        c->m_nPinCount = static_cast<WORD>(records - c->m_nExtraCount);
    }
    return TRUE;
}

std::string EncodeConnectorList(CObList& list)
{
    std::string bytes;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        auto* c = static_cast<CConnector*>(list.GetNext(pos));
        // With m_ExtraPins empty the count is left alone: after a read the extra pins are still at
        // the end of m_Pins, and the count is what marks them.
        if (!c->m_ExtraPins.IsEmpty())
            c->m_nExtraCount = static_cast<int>(c->m_ExtraPins.GetCount());
        // The count says how many records really follow, so the file always
        // reads back whole.
        std::vector<const CPin_Wire*> pins;
        for (POSITION p = c->m_Pins.GetHeadPosition(); p != nullptr;)
            pins.push_back(static_cast<const CPin_Wire*>(c->m_Pins.GetNext(p)));
        // Extra pins must follow the ordinary ones, because the reader tells them apart only by
        // their place at the end.
        for (POSITION p = c->m_ExtraPins.GetHeadPosition(); p != nullptr;)
            pins.push_back(static_cast<const CPin_Wire*>(c->m_ExtraPins.GetNext(p)));
        // The record count has 16 bits in the file; pins beyond 65535 are not written.
        if (pins.size() > 0xFFFF)
            pins.resize(0xFFFF);
        // The extra count has one byte in the file. Holding it to the number of records as well
        // keeps DecodeConnectorList from rejecting the connector.
        const int extra = std::min<int>(std::min<int>(c->m_nExtraCount, 0xFF), static_cast<int>(pins.size()));
        const size_t at = bytes.size();
        // The sizes 101 and 67 are those of the CP3 layout, whichever kind of file the list was
        // read from.
        bytes.resize(at + 101, '\0');
        WriteFixedText(bytes, c->m_strName, at, 16);
        WriteFixedText(bytes, c->m_strSpecName, at + 16, 30);
        WriteFixedText(bytes, c->m_strSkip, at + 46, 10);
        WriteFixedText(bytes, c->m_strComment, at + 56, 40);
        bytes[at + 96] = static_cast<char>(c->m_nGround ? 1 : 0);
        PutU32(bytes, at + 97,
               static_cast<DWORD>(pins.size()) | (static_cast<DWORD>(c->m_nNotation & 0xFF) << 16) |
                   (static_cast<DWORD>(extra) << 24));
        for (const CPin_Wire* pin : pins) {
            const size_t p = bytes.size();
            bytes.resize(p + 67, '\0');
            // The letter flag goes where the reader takes it from.
            PutU32(bytes, p,
                   (static_cast<DWORD>(pin->m_nNumber) & 0xFFFF) | (static_cast<DWORD>(pin->m_nLetter & 0xFFFF) << 16));
            WriteFixedText(bytes, pin->m_strMark, p + 4, 3);
            WriteFixedText(bytes, pin->m_strWireNo, p + 7, 10);
            WriteFixedText(bytes, pin->m_strComment, p + 17, 40);
            WriteFixedText(bytes, pin->m_strReference, p + 57, 10);
        }
    }
    return bytes;
}

ConnectorFileResult ReadConnectorListFile(const CString& drawingPath, CObList& list, CString& writePath)
{
    ConnectorFileResult result;
    writePath = ConnectorListPath(drawingPath, L".CP3");
    static const struct {
        const wchar_t* extension;
        ConnectorListKind kind;
    } kinds[] = {{L".CP3", kListCP3}, {L".CP2", kListCP2}, {L".CPF", kListCPF}, {L".CPN", kListCPN}};
    for (const auto& k : kinds) {
        const CString path = ConnectorListPath(drawingPath, k.extension);
        // The last kind is tried without the existence test; if it cannot be opened, the read
        // below fails and the result is returned unset.
        if (!CfFileExists(path) && k.kind != kListCPN)
            continue;
        std::string bytes;
        if (!KvReadWholeFile(KvNativePath(path), bytes))
            return result;
        result.read = TRUE;
        result.path = path;
        result.damaged = !DecodeConnectorList(bytes, k.kind, list);
        DeleteFile(ConnectorListPath(drawingPath, L".CPF"));
        return result;
    }
    return result;
}

BOOL WriteConnectorListFile(const CString& drawingPath, const CString& writePath, CObList& list)
{
    // An empty list writes nothing and leaves the files as they are.
    if (list.IsEmpty())
        return FALSE;
    if (!CfWriteBytes(writePath, EncodeConnectorList(list)))
        return FALSE;
    // The .CP2 file goes only after the new one is written, so a failed save still leaves a list
    // to read.
    DeleteFile(ConnectorListPath(drawingPath, L".CP2"));
    return TRUE;
}

// ---- ConnectorPin.txt ----

namespace {

// Writes nothing, not even the title, for an empty list. Every row must derive from
// CConnectorProblem, since the cast is unchecked. In the skipped section pins are shown as letters
// whatever their flag says; elsewhere the flag decides, so pin 2 appears as B or as 2.
void AppendSection(CString& text, UINT title, const CObList& rows, bool skipSection, bool emptyLine)
{
    if (rows.IsEmpty())
        return;
    text += KvLoadText(title) + L"\r\n";
    text += KvLoadText(IDS_REPORT_HEADING) + L"\r\n";
    for (POSITION pos = rows.GetHeadPosition(); pos != nullptr;) {
        const auto* row = static_cast<const CConnectorProblem*>(rows.GetNext(pos));
        CString line;
        if (skipSection || row->m_nLetter)
            line.Format(L"\"%s\",\"%s\",\"%s\"", row->m_strName.GetString(), LetterMark(row->m_nPin).GetString(),
                        row->m_strText.GetString());
        else
            line.Format(L"\"%s\",\"%d\",\"%s\"", row->m_strName.GetString(), row->m_nPin, row->m_strText.GetString());
        text += line + L"\r\n";
    }
    if (emptyLine)
        text += L"\r\n";
}

}  // namespace

// When all four lists are empty the text is empty too.
CString ConnectorReportText(const CObList& duplicates, const CObList& noWire, const CObList& skipped,
                            const CObList& unconnected)
{
    CString text;
    AppendSection(text, IDS_REPORT_DUPLICATES, duplicates, false, true);
    AppendSection(text, IDS_REPORT_NO_WIRE, noWire, false, true);
    AppendSection(text, IDS_REPORT_SKIPPED, skipped, true, false);
    AppendSection(text, IDS_REPORT_UNCONNECTED, unconnected, false, false);
    return text;
}

// ---- CSV ----

void QuoteCsvField(CString& text)
{
    // Quotes inside the field are doubled before the outer pair is added: a"b becomes "a""b". In
    // the other order the outer quotes would be doubled as well.
    if (text.FindOneOf(L"\",") >= 0)
        text.Replace(L"\"", L"\"\"");
    text = L"\"" + text + L"\"";
}

// Returns 0 when the text is in the list and 1 when it is not. Whole items are compared, with case
// and blanks: "1,12" holds 12 but not 2.
int IsInCommaList(const CString& list, const CString& text)
{
    int start = 0;
    // The loop still runs when start equals the length, so an empty item after a last comma, or an
    // empty list, matches an empty text.
    while (start <= list.GetLength()) {
        int end = list.Find(L',', start);
        if (end < 0)
            end = list.GetLength();
        if (list.Mid(start, end - start) == text)
            return 0;
        start = end + 1;
    }
    return 1;
}

// The first three lines carry the connector's name, type name and comment, then comes one line for
// each pin. With all three switches on, a pin line looks like "1","W5","note","A3".
std::string BuildConnectorCsv(const CConnector& connector, BOOL wireNo, BOOL comment, BOOL reference)
{
    std::vector<CString> texts = {connector.m_strName, connector.m_strSpecName, connector.m_strComment};
    std::vector<CString> lines;
    for (const CString& t : texts) {
        CString field = t;
        QuoteCsvField(field);
        lines.push_back(field);
    }
    for (POSITION pos = connector.m_Pins.GetHeadPosition(); pos != nullptr;) {
        const auto* pin = static_cast<const CPin_Wire*>(connector.m_Pins.GetNext(pos));
        CString mark;
        if (connector.m_nNotation == 0) {
            mark.Format(L"%d", pin->m_nNumber);
        } else {
            CString letter;
            // The letter made here serves only to test the number against the skip characters; a
            // pin whose mark uses one gets no line. What is written is the pin's stored mark.
            if (!NumberToLetterMark(connector.m_strSkip, pin->m_nNumber, letter))
                continue;
            mark = pin->m_strMark;
        }
        QuoteCsvField(mark);
        CString line = mark + L",";
        const struct {
            BOOL on;
            const CString& text;
            bool last;
        } cells[] = {{wireNo, pin->m_strWireNo, false}, {comment, pin->m_strComment, false},
                     {reference, pin->m_strReference, true}};
        for (const auto& cell : cells) {
            if (!cell.on)
                continue;
            // Only cells that are written take part in the choice of encoding; a switched-off
            // column has no influence on it.
            texts.push_back(cell.text);
            CString field = cell.text;
            QuoteCsvField(field);
            line += field;
            if (!cell.last)
                line += L",";
        }
        lines.push_back(line);
    }
    bool wide = false;
    // One text that HasBadCharacter reports is enough to turn the whole output to UTF-16, since a
    // file can have only one encoding. The choice also sets the line ends below.
    for (const CString& t : texts)
        if (HasBadCharacter(t))
            wide = true;
    CString all;
    for (const CString& line : lines)
        all += line + (wide ? L"\n" : L"\r\n");
    if (!wide)
        return WideToCp932(CfView(all));
    // The byte order mark FF FE announces UTF-16 with the low byte first, the order in which the
    // loop below writes each unit.
    std::string bytes("\xFF\xFE", 2);
    for (char16_t unit : WideToUtf16(CfView(all))) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}
