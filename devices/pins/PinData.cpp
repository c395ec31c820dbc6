/*
 * Converts pin master and coil pin records between fixed-width Shift-JIS bytes and objects, and
 * manages the lists that own them. Reading cuts a file into whole records, decodes them and notes
 * damage in the result instead of stopping; writing joins the encoded records and replaces the
 * file as a whole. For a drawing, ReadCsrFile fills the staging list, MergeCoilPins copies its
 * models onto the coils found in the pages, and WriteCsrFile stores the outcome. The lists hold
 * raw pointers, so a record taken out must be deleted or handed on.
 */
#include "devices/pins/PinData.h"

#include "devices/connectors/ConnectorFiles.h"
#include "document/RefManager.h"
#include "platform/core/CodePage.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"

#include <cstring>
#include <string_view>

IMPLEMENT_DYNCREATE(CPinMaster, CObject)
IMPLEMENT_DYNCREATE(CCoilPin, CObject)

namespace {

std::wstring_view PdView(const CString& text)
{
    return std::wstring_view(text.GetString(), static_cast<size_t>(text.GetLength()));
}

void PutPin(std::string& buffer, size_t offset, const PinNo& pin)
{
    buffer[offset] = static_cast<char>(pin.b[0]);
    buffer[offset + 1] = static_cast<char>(pin.b[1]);
}

PinNo GetPin(const char* bytes)
{
    // A zero first byte forces the second to zero as well, so empty pins compare equal whatever
    // the file held behind that byte.
    PinNo pin;
    pin.b[0] = static_cast<BYTE>(bytes[0]);
    pin.b[1] = pin.b[0] == 0 ? 0 : static_cast<BYTE>(bytes[1]);
    return pin;
}

// The pin data's text fields lose their trailing blanks and control bytes
// when read.
CString ReadPinDataText(const std::string& record, size_t offset, int width)
{
    const CString text = ReadFixedText(record, offset, width);
    int keep = text.GetLength();
    while (keep > 0 && static_cast<unsigned>(text[keep - 1]) <= 0x20)
        --keep;
    return text.Left(keep);
}

// Decimal digits of the value in a field of six bytes, NUL-padded.
void PutNumber(std::string& buffer, size_t offset, unsigned value)
{
    // The callers pass a BYTE and a WORD, at most 65535, so six places are enough and no digit is
    // cut.
    const std::string digits = std::to_string(value);
    for (size_t i = 0; i < 6; ++i)
        buffer[offset + i] = i < digits.size() ? digits[i] : '\0';
}

// The field's number; FALSE for a field that holds anything but digits.
BOOL GetNumber(const char* bytes, unsigned& value)
{
    value = 0;
    // Six digits stay below 1000000, so the sum cannot overflow. After the digits only bytes up to
    // 0x20 may follow: "12" with NULs gives 12, an empty field passes as 0, and "12x" fails with
    // 12 already in value.
    int i = 0;
    for (; i < 6 && bytes[i] >= '0' && bytes[i] <= '9'; ++i)
        value = value * 10 + static_cast<unsigned>(bytes[i] - '0');
    for (; i < 6; ++i)
        if (static_cast<unsigned char>(bytes[i]) > 0x20)
            return FALSE;
    return TRUE;
}

bool ReadFileBytes(const CString& path, std::string& bytes, bool& present)
{
    // A missing file, or a folder of that name, counts as success with present false; false is
    // returned only when a file is there but cannot be read.
    const DWORD attributes = GetFileAttributes(path);
    present = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    if (!present)
        return true;
    return KvReadWholeFile(KvNativePath(path), bytes);
}

}  // namespace

// ---- pins ----

CString PinNo::Text() const
{
    if (b[0] == 0)
        return CString();
    const size_t n = b[1] == 0 ? 1 : 2;
    const std::string_view bytes(reinterpret_cast<const char*>(b), n);
    // A first byte from 0x80 up that has a second byte is decoded as Shift-JIS, so a double-byte
    // character comes back as one; "A1" is built by the loop below as two.
    if (b[0] >= 0x80 && n == 2)
        return CString(Cp932ToWide(bytes).c_str());
    CString text;
    for (size_t i = 0; i < n; ++i)
        text += static_cast<wchar_t>(b[i]);
    return text;
}

PinNo PinNo::FromText(const CString& text)
{
    PinNo pin;
    // Whatever follows the second byte is dropped without a message: "A12" becomes "A1". One
    // double-byte character fills both bytes.
    const std::string bytes = WideToCp932(PdView(text));
    for (size_t i = 0; i < 2 && i < bytes.size(); ++i)
        pin.b[i] = static_cast<BYTE>(bytes[i]);
    if (pin.b[0] == 0)
        pin.b[1] = 0;
    return pin;
}

// ---- pin master ----

bool CPinMaster::IsChangeoverSlot(int slot) const
{
    // The slot is not range-checked here and must lie in 0 to 8. COM with only one of A and B does
    // not count as a changeover.
    return !m_Pins[slot][COM].IsEmpty() && !m_Pins[slot][PIN_A].IsEmpty() && !m_Pins[slot][PIN_B].IsEmpty();
}

CString CPinMaster::ContactsText() const
{
    CString text;
    text.Format(L"%d", static_cast<int>(m_nContacts));
    if (IsChangeover())
        text += L"C";
    return text;
}

void CPinMaster::ClearSlotsFrom(int slot)
{
    for (int s = slot < 0 ? 0 : slot; s < kPinSlots; ++s)
        for (auto& pin : m_Pins[s])
            pin = PinNo();
}

CPinMasterList::~CPinMasterList() { RemoveAll(); }

CString CPinMasterList::DefaultPath() { return KvProgramFolder() + L"\\MasterPin.dat"; }

std::string CPinMasterList::EncodeRecord(const CPinMaster& r)
{
    // The pins start at 94 and take 6 bytes a slot, so pin B of slot 8 lies at 94 + 48 + 4 = 146
    // and ends where the symbol number starts at 148. DecodeRecord repeats these offsets, and the
    // two must change together.
    std::string buffer(kMasterPinRecordSize, '\0');
    WriteFixedText(buffer, r.m_strSpec, 0, 40);
    WriteFixedText(buffer, r.m_strRating, 40, 20);
    WriteFixedText(buffer, r.m_strMaker, 60, 20);
    PutPin(buffer, 80, r.m_SetCoil[0]);
    PutPin(buffer, 82, r.m_SetCoil[1]);
    PutPin(buffer, 84, r.m_ResetCoil[0]);
    PutPin(buffer, 86, r.m_ResetCoil[1]);
    PutNumber(buffer, 88, r.m_nContacts);
    for (int s = 0; s < kPinSlots; ++s)
        for (int k = 0; k < 3; ++k)
            PutPin(buffer, 94 + static_cast<size_t>(s * 6 + k * 2), r.m_Pins[s][k]);
    PutNumber(buffer, 148, r.m_nSymbol);
    buffer[154] = '\r';
    buffer[155] = '\n';
    return buffer;
}

BOOL CPinMasterList::DecodeRecord(const char* bytes, CPinMaster& r)
{
    const std::string record(bytes, kMasterPinRecordSize);
    r.m_strSpec = ReadPinDataText(record, 0, 40);
    r.m_strRating = ReadPinDataText(record, 40, 20);
    r.m_strMaker = ReadPinDataText(record, 60, 20);
    r.m_SetCoil[0] = GetPin(bytes + 80);
    r.m_SetCoil[1] = GetPin(bytes + 82);
    r.m_ResetCoil[0] = GetPin(bytes + 84);
    r.m_ResetCoil[1] = GetPin(bytes + 86);
    for (int s = 0; s < kPinSlots; ++s)
        for (int k = 0; k < 3; ++k)
            r.m_Pins[s][k] = GetPin(bytes + 94 + s * 6 + k * 2);
    unsigned contacts = 0, symbol = 0;
    BOOL good = GetNumber(bytes + 88, contacts);
    // The call stands in front of "&& good" so that it runs even after a bad contact field; the
    // other way round the symbol would be left at 0.
    good = GetNumber(bytes + 148, symbol) && good;
    // The allocation walks the slots by the contact count: never past them.
    if (contacts > kPinSlots) {
        contacts = kPinSlots;
        good = FALSE;
    }
    // The limits come before the values are narrowed: 70000 cast straight to a WORD would become
    // 4464 and pass for a real symbol number.
    if (symbol > 9999) {
        symbol = 0;
        good = FALSE;
    }
    r.m_nContacts = static_cast<BYTE>(contacts);
    r.m_nSymbol = static_cast<WORD>(symbol);
    return good;
}

PinFileResult CPinMasterList::LoadFile(const CString& path)
{
    PinFileResult result;
    result.path = path;
    std::string bytes;
    bool present = false;
    if (!ReadFileBytes(path, bytes, present))
        return result;   // cannot be opened: nothing added, as a missing file
    if (!present)
        return result;
    // Only whole records are decoded: 400 bytes give 2 records, and the 88 bytes left over are
    // skipped and mark the file damaged.
    const size_t count = bytes.size() / kMasterPinRecordSize;
    if (bytes.size() % kMasterPinRecordSize != 0)
        result.damaged = TRUE;
    for (size_t i = 0; i < count; ++i) {
        auto* record = new CPinMaster;
        if (!DecodeRecord(bytes.data() + i * kMasterPinRecordSize, *record))
            result.damaged = TRUE;
        // A damaged record is added too, with its limited values. The list is not emptied first,
        // so loading twice would hold the records twice.
        AddTail(record);
    }
    return result;
}

int CPinMasterList::SaveFile(const CString& path) const
{
    // An emptied list keeps the old file: its records come back at the next read.
    if (IsEmpty())
        return 1;
    std::string bytes;
    for (POSITION pos = GetHeadPosition(); pos;) {
        const auto* r = static_cast<const CPinMaster*>(GetNext(pos));
        // Such records stay in memory but are left out of the file, so they are gone at the next
        // read.
        if (r->m_strSpec.IsEmpty() || r->m_nContacts == 0)
            continue;
        bytes += EncodeRecord(*r);
    }
    return KvWriteFileAtomic(KvNativePath(path), bytes.data(), bytes.size()) ? 1 : 0;
}

namespace {

// Stable insertion by key: in front of the first placed record whose key
// compares greater.
template <typename Key>
void StableInsertionSort(CObList& list, Key key)
{
    // The objects are moved, not copied: their pointers go into sorted and return at the end, so
    // pointers held elsewhere stay good. Only a greater key stops the search, which keeps equal
    // keys in order: of B, A, B the second B lands behind the first. The time grows with the
    // square of the count.
    CObList sorted;
    while (!list.IsEmpty()) {
        CObject* item = list.RemoveHead();
        const CString k = key(item);
        POSITION at = sorted.GetHeadPosition();
        while (at) {
            // GetNext moves the position on, so the place to insert in front of is kept first.
            POSITION here = at;
            if (key(sorted.GetNext(at)).Compare(k) > 0) {
                sorted.InsertBefore(here, item);
                // Null marks the item as placed, so it is not added at the tail as well.
                item = nullptr;
                break;
            }
        }
        if (item)
            sorted.AddTail(item);
    }
    list.AddTail(&sorted);
}

}  // namespace

void CPinMasterList::SortBySpecification()
{
    StableInsertionSort(*this, [](CObject* o) { return static_cast<CPinMaster*>(o)->m_strSpec; });
}

void CPinMasterList::RemoveAll()
{
    // The records themselves are deleted, so pointers obtained from Find are dead after this.
    while (!IsEmpty())
        delete static_cast<CPinMaster*>(RemoveHead());
}

CPinMaster* CPinMasterList::Find(const CString& spec, const CString& rating) const
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* r = static_cast<CPinMaster*>(GetNext(pos));
        // Both texts must match exactly, case included; the same model may stand in several
        // records with different ratings.
        if (r->m_strSpec == spec && r->m_strRating == rating)
            return r;
    }
    return nullptr;
}

// ---- coil pins ----

CPinData::~CPinData()
{
    RemoveCoilPins();
    // Records are left here when a csr file was read but not merged.
    while (!m_Staging.IsEmpty())
        delete static_cast<CCoilPin*>(m_Staging.RemoveHead());
}

CString CPinData::CsrPath(const CString& drawingPath)
{
    // The dot is kept, so a three-letter extension is assumed: "unit.abc" gives "unit.csr". A path
    // shorter than three characters gives just "csr".
    const int keep = drawingPath.GetLength() >= 3 ? drawingPath.GetLength() - 3 : 0;
    return drawingPath.Left(keep) + L"csr";
}

PinFileResult CPinData::ReadCsrFile(const CString& drawingPath)
{
    PinFileResult result;
    result.path = CsrPath(drawingPath);
    std::string bytes;
    bool present = false;
    // A file that is there but cannot be read is treated like a missing one: no records and no
    // damage reported.
    if (!ReadFileBytes(result.path, bytes, present) || !present)
        return result;
    if (bytes.size() % kCsrRecordSize != 0)
        result.damaged = TRUE;
    for (size_t i = 0; i + kCsrRecordSize <= bytes.size(); i += kCsrRecordSize) {
        const std::string record = bytes.substr(i, kCsrRecordSize);
        auto* pin = new CCoilPin;
        // Each field is read at its full width: what was written comes back.
        pin->m_strCoil = ReadPinDataText(record, 0, 33);
        pin->m_strSpec = ReadPinDataText(record, 33, 41);
        pin->m_strRating = ReadPinDataText(record, 74, 21);
        m_Staging.AddTail(pin);
    }
    return result;
}

int CPinData::WriteCsrFile(const CString& drawingPath) const
{
    // A drawing without coils keeps the models chosen for the coils it had.
    if (m_CoilPins.IsEmpty())
        return 1;
    std::string bytes;
    for (POSITION pos = m_CoilPins.GetHeadPosition(); pos;) {
        const auto* pin = static_cast<const CCoilPin*>(m_CoilPins.GetNext(pos));
        // The texts take 33 + 41 + 21 = 95 bytes and the line end fills bytes 95 and 96. The pin's
        // contact count and changeover mark are not stored.
        std::string record(kCsrRecordSize, '\0');
        WriteFixedText(record, pin->m_strCoil, 0, 33);
        WriteFixedText(record, pin->m_strSpec, 33, 41);
        WriteFixedText(record, pin->m_strRating, 74, 21);
        record[95] = '\r';
        record[96] = '\n';
        bytes += record;
    }
    return KvWriteFileAtomic(KvNativePath(CsrPath(drawingPath)), bytes.data(), bytes.size()) ? 1 : 0;
}

void CPinData::MergeCoilPins(const CObList& refManagers)
{
    // The pages decide which coils exist and the file only supplies their models: a staged record
    // whose coil is on no page is deleted at the end, and a coil without a record gets an empty
    // model. The pins are appended, so merging again without RemoveCoilPins would keep the earlier
    // ones too.
    for (POSITION pos = refManagers.GetHeadPosition(); pos;) {
        const auto* page = static_cast<const CRefManager*>(refManagers.GetNext(pos));
        const int kind = page->m_PageInfo.pageKind;
        if (kind == 1 || kind >= 7)
            continue;
        for (POSITION e = page->m_RefList.GetHeadPosition(); e;) {
            const auto* entry = static_cast<const CReference*>(page->m_RefList.GetNext(e));
            const CString code = entry->Code;
            if (code != L"*CS" && code != L"*CN" && code != L"*CZ" && code != L"*ZC")
                continue;
            auto* pin = new CCoilPin;
            // This joined text is also what the csr file stores for the coil, so building it
            // differently would lose the models saved so far.
            pin->m_strCoil = page->m_PageInfo.m_strDeviceCode + CString(entry->Name);
            for (POSITION s = m_Staging.GetHeadPosition(); s;) {
                const auto* staged = static_cast<const CCoilPin*>(m_Staging.GetNext(s));
                if (staged->m_strCoil == pin->m_strCoil) {
                    pin->m_strSpec = staged->m_strSpec;
                    pin->m_strRating = staged->m_strRating;
                    break;
                }
            }
            m_CoilPins.AddTail(pin);
        }
    }
    while (!m_Staging.IsEmpty())
        delete static_cast<CCoilPin*>(m_Staging.RemoveHead());
}

void CPinData::SortCoilPins()
{
    StableInsertionSort(m_CoilPins, [](CObject* o) { return static_cast<CCoilPin*>(o)->m_strCoil; });
}

void CPinData::RemoveCoilPins()
{
    while (!m_CoilPins.IsEmpty())
        delete static_cast<CCoilPin*>(m_CoilPins.RemoveHead());
}

void TrimTrailingBlanks(char* text)
{
    // The bytes are compared unsigned: as signed values, Shift-JIS bytes from 0x80 up would be
    // negative and be cut off like blanks.
    size_t n = std::strlen(text);
    while (n > 0 && static_cast<unsigned char>(text[n - 1]) <= 0x20)
        --n;
    text[n] = '\0';
}
