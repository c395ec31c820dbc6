// Symbol and sign-symbol libraries: the first family's ("#SMB", "#SSG")
// through KVFILE, the second's ("#STL") written by Rawfile and read here,
// and ours ("#S70", "#SSW") with the entities whole.
#include "outside/streamer/DLL_Rawfile.h"

#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/DrawingContainer.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/KeptPerFile.h"
#include "fileformats/kvfile/LibraryBlocks.h"
#include "fileformats/kvfile/PageStream.h"
#include "fileformats/kvfile/RecordList.h"
#include "fileformats/rawfile/FileRW.h"
#include "fileformats/rawfile/PdnRecordReader.h"
#include "fileformats/rawfile/Utf16Fields.h"
#include "outside/flatten/DataMemConv.h"
#include "outside/streamer/ByteReader.h"
#include "outside/streamer/ByteWriter.h"
#include "outside/streamer/DrawingPageStream.h"
#include "outside/streamer/EntityCoder.h"
#include "outside/streamer/OpenedDrawing.h"
#include "outside/streamer/SymHeaderImage.h"
#include "outside/streamer/SymbolLibrary.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/File.h"

#include <cstring>
#include <cwchar>
#include <memory>

namespace {

constexpr WORD kSymbolBodyVersion = 1;
constexpr int kStlInfoSize = CFileRW::kSymbolInfoSize;

// The second family's 640-byte symbol information block, as its writer
// fills it (SymbolInfoWSet).
void DecodeStlInfo(const BYTE* b, SymHeader& s)
{
    // Defaults come first, so a field this block does not carry still has a usable value.
    CSymHeaderImage::Defaults(s);
    s.symbolNumber = ReadLe16(b + 0);
    s.recordCount = ReadLeU32(b + 2);
    for (int i = 0; i < 6; ++i)
        s.symbolValues[i] = ReadLeDouble(b + 6 + 8 * i);
    // The text's 40 bytes run from 54 to 93, and the eight integers follow at 94 without a gap.
    // Many fields lie at odd or unaligned offsets, which is why each is read through a byte helper
    // and not by casting the block to a struct.
    ReadUtf16Field(b + 54, 40, s.symbolText);
    for (int i = 0; i < 8; ++i)
        s.extraValues[i] = ReadLe32(b + 94 + 4 * i);
    s.tailByte = b[126];
    // Grid display and origin mode take one byte each here, while our own record gives them four,
    // so the two layouts cannot share a decoder.
    s.gridDisplay = b[127];
    s.pitchX = ReadLeDouble(b + 128);
    s.pitchY = ReadLeDouble(b + 136);
    s.binding = ReadLeDouble(b + 144);
    s.originMode = b[152];
    s.originPoint[0] = ReadLeDouble(b + 153);
    s.originPoint[1] = ReadLeDouble(b + 161);
}

// The page's grid in our record, a symbol's and a sign symbol's alike.
template <class Header>
void EncodeOurGrid(const Header& s, BYTE* b)
{
    // The grid fills bytes 168 to 215: a 4-byte integer, three doubles from 172, another integer
    // at 196 and two doubles from 200. The offsets must stay the same as in DecodeOurGrid.
    WriteLe32(b + 168, static_cast<std::uint32_t>(s.gridDisplay));
    WriteLeDouble(b + 172, s.pitchX);
    WriteLeDouble(b + 180, s.pitchY);
    WriteLeDouble(b + 188, s.binding);
    WriteLe32(b + 196, static_cast<std::uint32_t>(s.originMode));
    WriteLeDouble(b + 200, s.originPoint[0]);
    WriteLeDouble(b + 208, s.originPoint[1]);
}

// Reads back what EncodeOurGrid wrote. A record whose grid bytes are zero gives pitches and
// binding of 0.0, which DecodeOurInfo looks for in sign symbols.
template <class Header>
void DecodeOurGrid(const BYTE* b, Header& s)
{
    s.gridDisplay = ReadLe32(b + 168);
    s.pitchX = ReadLeDouble(b + 172);
    s.pitchY = ReadLeDouble(b + 180);
    s.binding = ReadLeDouble(b + 188);
    s.originMode = ReadLe32(b + 196);
    s.originPoint[0] = ReadLeDouble(b + 200);
    s.originPoint[1] = ReadLeDouble(b + 208);
}

// Our symbol record (1024 bytes, README.md). The name lies at 54: 80 bytes
// of a symbol's text, or a sign symbol's code (20) and text (60, at 74).
void EncodeOurInfo(const SymHeader* s, const SignSymHeader* g, DWORD count, BYTE* b)
{
    // Clearing first makes the gaps, such as byte 167 and everything from 216 on, zero in the file
    // instead of leftovers from the caller's buffer.
    std::memset(b, 0, CSymbolLibrary::kRecordSize);
    // One of s and g must be given: g is read without a test when s is null, and s wins when both
    // are set.
    const double* values = s ? s->symbolValues : g->symbolValues;
    const int* extra = s ? s->extraValues : g->extraValues;
    WriteLe16(b + 0, s ? s->symbolNumber : g->symbolNumber);
    WriteLe32(b + 2, count);
    // Six doubles from 6 end at 54, where the name begins.
    for (int i = 0; i < 6; ++i)
        WriteLeDouble(b + 6 + 8 * i, values[i]);
    if (s) {
        WriteUtf16Field(b + 54, 80, s->symbolText);
    } else {
        // The code's 20 bytes end at 74 and the text's 60 at 134, so both variants of the name
        // fill the same 80 bytes and the fields after them keep one offset for either kind.
        WriteUtf16Field(b + 54, 20, g->signCode);
        WriteUtf16Field(b + 74, 60, g->signText);
    }
    for (int i = 0; i < 8; ++i)
        WriteLe32(b + 134 + 4 * i, static_cast<std::uint32_t>(extra[i]));
    b[166] = s ? s->tailByte : g->tailByte;
    if (s)
        EncodeOurGrid(*s, b);
    else
        EncodeOurGrid(*g, b);
}

// Fills whichever targets are given from the same record. ReadSymbol passes both, so the bytes at
// 54 are read once as a symbol's text and once as a sign's code and text; just the reading that
// fits the library's kind has a meaning.
void DecodeOurInfo(const BYTE* b, SymHeader* s, SignSymHeader* g)
{
    if (s) {
        *s = SymHeader{};
        s->symbolNumber = ReadLe16(b + 0);
        s->recordCount = ReadLeU32(b + 2);
        for (int i = 0; i < 6; ++i)
            s->symbolValues[i] = ReadLeDouble(b + 6 + 8 * i);
        ReadUtf16Field(b + 54, 80, s->symbolText);
        for (int i = 0; i < 8; ++i)
            s->extraValues[i] = ReadLe32(b + 134 + 4 * i);
        s->tailByte = b[166];
        DecodeOurGrid(b, *s);
    }
    if (g) {
        *g = SignSymHeader{};
        g->symbolNumber = ReadLe16(b + 0);
        g->recordCount = ReadLeU32(b + 2);
        for (int i = 0; i < 6; ++i)
            g->symbolValues[i] = ReadLeDouble(b + 6 + 8 * i);
        ReadUtf16Field(b + 54, 20, g->signCode);
        ReadUtf16Field(b + 74, 60, g->signText);
        for (int i = 0; i < 8; ++i)
            g->extraValues[i] = ReadLe32(b + 134 + 4 * i);
        g->tailByte = b[166];
        DecodeOurGrid(b, *g);
        // Sign symbols written before their records kept the grid hold
        // zeros there: no pitch can be 0, so they take the defaults.
        if (g->pitchX == 0.0 && g->pitchY == 0.0 && g->binding == 0.0)
            CSymHeaderImage::GridDefaults(*g);
    }
}

// Records to entities, appended to out; the records are released.
bool RecordsToEntities(entity* head, UINT count, CObList& out)
{
    CDataMemConv conv;
    CObList made;
    // Conversion fills a list of its own, so entities reach out only when the whole chain was
    // converted.
    const int ok = conv.DataConv(&made, nullptr, nullptr, nullptr, head, count);
    // Released before the result is looked at, on success and failure alike; the caller must not
    // touch or free the chain after this call.
    conv.FreeStructMemory(head, count);
    if (!ok) {
        DeleteEntities(made);
        return false;
    }
    out.AddTail(&made);
    return true;
}

bool WriteWholeFile(const wchar_t* path, const std::vector<BYTE>& bytes)
{
    // Both ways the replacement can fail come back as false; callers report them with one message.
    return CDrawingFile::ReplaceWhole(path, bytes.data(), static_cast<int>(bytes.size())) ==
           CDrawingFile::Replaced::Done;
}

// An empty library: its header, the index and the FAT, all entries free.
bool CreateLibrary(const wchar_t* path, CSymbolLibrary::Tag tag, int capacityType)
{
    SymbolHeader h = CSymbolLibrary::NewHeader(tag, capacityType);
    if (tag == CSymbolLibrary::kSTL) {
        // The second family's own writer lays its library out.
        const CString temp = CDrawingFile::TempPathBeside(path);
        // The writer works on a file beside the target, so a library that could not be finished
        // does not appear under its real name.
        CFileRW writer;
        bool ok = false;
        {
            CFile file;
            if (!file.Open(temp, CFile::modeCreate | CFile::modeReadWrite))
                return false;
            ok = writer.SymbolDataCreate(file, path, &h, 1) != 0;
            // Closing can still fail while the last bytes are flushed, and then the library counts
            // as not created. The exception arrives as a pointer, so it has to be deleted here.
            try {
                file.Close();
            } catch (CException* e) {
                e->Delete();
                ok = false;
            }
        }
        // The inner block has ended, so the file is no longer open when it is moved over the
        // target.
        if (!ok || !CDrawingFile::ReplaceWith(temp, path)) {
            CDrawingFile::Remove(temp);
            return false;
        }
        return true;
    }
    // The buffer reaches up to the first data cluster. Its 0xFF filling marks the index and FAT
    // entries as free, and the header is then encoded over the beginning; no data cluster is
    // written yet.
    std::vector<BYTE> bytes(static_cast<std::size_t>(h.dataOffset), 0xFF);
    EncodeSymbolHeader(h, bytes.data());
    return WriteWholeFile(path, bytes);
}

// The flat records of the list (null for an empty one) and their number.
entity* ListToRecords(const CObList* list, UINT& count)
{
    count = 0;
    if (!list || list->IsEmpty())
        return nullptr;
    CDataMemConv conv;
    // The conversion takes a non-const list, hence the cast.
    entity* head = conv.DataStructConvert(const_cast<CObList*>(list), nullptr, nullptr, nullptr, count, 0, L"", 0);
    // Keeps the rule that a null head goes with a count of 0, whatever the conversion left in
    // count.
    if (!head)
        count = 0;
    return head;
}

// A library as a read found it: its header checked and, while the file may
// be kept, its index and FAT. The symbol bar reads hundreds of symbols of one
// library, and each read checked the header and loaded the FAT twice.
struct OpenedLibrary {
    CSymbolLibrary library;
    // Null for a first-family library and for a file that may not be kept; a reader then has to
    // load the tables itself.
    std::shared_ptr<const KeptDrawingTables> tables;
};

// The library of the file, kept on this thread while the file stays as it
// was; null with why set when it cannot be opened (the library's tag is
// kNone for a file that is no library).
std::shared_ptr<const OpenedLibrary> OpenLibrary(CDrawingFile& access, CSymbolLibrary& library, CString& why)
{
    CDrawingFile::Stamp stamp;
    bool keepable = false;
    // Find also fills stamp and keepable, which are needed further down to store a newly opened
    // library. On a hit the caller gets its own copy of the library and no header is read again.
    if (auto kept = CKeptPerFile<OpenedLibrary>::Find(access, stamp, keepable)) {
        library = kept->library;
        return kept;
    }
    // The caller tells a file that is no library from a damaged one by the tag Open leaves in
    // library, so that object must be passed on untouched.
    if (!library.Open(access, why))
        return nullptr;
    auto opened = std::make_shared<OpenedLibrary>();
    opened->library = library;
    // The first family's symbols are read through KVFILE, which reads its
    // own tables.
    if (keepable && !CSymbolLibrary::IsFirstFamily(library.tag)) {
        opened->tables = CDrawingContainer::KeptTables(access, library.geometry);
        // Without tables the library is returned but not kept, so the next read opens it afresh.
        if (opened->tables)
            CKeptPerFile<OpenedLibrary>::Keep(stamp, opened);
    }
    return opened;
}

UINT CountRecords(const entity* head)
{
    UINT n = 0;
    for (const entity* r = head; r; r = r->next)
        ++n;
    return n;
}

// The records a write hands on: the caller's, or the flat records of the
// list, which go with the chain.
class RecordChain {
public:
    // With given records the chain is borrowed; without them it is made from the list and owned. A
    // null given together with an empty or null list yields a null head and a count of 0.
    RecordChain(entity* given, const CObList* list)
        : m_head(given ? given : ListToRecords(list, m_count)), m_owned(given == nullptr)
    {
        // The number is counted from the links, as WriteSymbol ignores the count its callers pass.
        if (given)
            m_count = CountRecords(given);
        // Walks to the last record, because the writers want the tail as well as the head; an
        // empty chain keeps a null tail.
        m_tail = m_head;
        while (m_tail && m_tail->next)
            m_tail = m_tail->next;
    }
    ~RecordChain()
    {
        // Records the caller gave stay the caller's to free.
        if (m_owned)
            FreeRecordList(m_head);
    }
    // A copy would free an owned chain a second time.
    RecordChain(const RecordChain&) = delete;
    RecordChain& operator=(const RecordChain&) = delete;

    entity* Head() const { return m_head; }
    entity* Tail() const { return m_tail; }
    UINT Count() const { return m_count; }

private:
    // Must stay declared before m_head: members are initialized in this order, and ListToRecords
    // writes the count while m_head is being set. Declared later, the count would be reset to 0
    // afterwards.
    UINT m_count = 0;
    entity* m_head;
    entity* m_tail = nullptr;
    bool m_owned;
};

}  // namespace

int CDLL_Rawfile::CapacityValue(int capacityType)
{
    // The value is worked out from a header of the "#STL" kind, whatever library the caller has in
    // mind.
    return CSymbolLibrary::CapacityValue(CSymbolLibrary::NewHeader(CSymbolLibrary::kSTL, capacityType));
}

int CDLL_Rawfile::CapacityType(const SymbolHeader& header)
{
    // Compares with the values CapacityValue gives, so the header must carry a capacity value in
    // clusterCount, as SymbolHeaderRead and ReadSymbol store it. A count that matches neither
    // large nor medium is taken as compact.
    if (header.clusterCount == CapacityValue(kCapacityLarge))
        return kCapacityLarge;
    if (header.clusterCount == CapacityValue(kCapacityMedium))
        return kCapacityMedium;
    return kCapacityCompact;
}

int CDLL_Rawfile::SymbolHeaderRead(CFile& file)
{
    ClearError();
    CDrawingFile access(file);
    CSymbolLibrary library;
    CString why;
    if (!library.Open(access, why))
        return Fail(library.tag == CSymbolLibrary::kNone ? kErrUnsupported : kErrDamaged, why);
    m_SymbolHeader = library.header;
    // The member gets the capacity value in place of the file's own cluster count, so CapacityType
    // can be used on it.
    m_SymbolHeader.clusterCount = CSymbolLibrary::CapacityValue(library.header);
    // 1 stands for a symbol library and 2 for a sign-symbol library, the same numbers ReadSymbol
    // and WriteSymbol take as the kind.
    return CSymbolLibrary::IsSign(library.tag) ? 2 : 1;
}

int CDLL_Rawfile::CreateSybmolFile(const wchar_t* path, int capacityType)
{
    ClearError();
    if (!path || !*path)
        return Fail(kErrArgument, L"no path");
    if (capacityType < kCapacityCompact || capacityType > kCapacityLarge)
        return Fail(kErrArgument, L"unknown capacity type");
    // The current drawing type picks the format: types from V70 to VX0 give "#S70", others give
    // "#STL".
    const bool ours = m_nDrawingType >= kDrawingTypeV70 && m_nDrawingType <= kDrawingTypeVX0;
    const CSymbolLibrary::Tag tag = ours ? CSymbolLibrary::kS70 : CSymbolLibrary::kSTL;
    if (!CreateLibrary(path, tag, capacityType))
        return Fail(kErrFile, L"the symbol library cannot be created");
    m_SymbolHeader = CSymbolLibrary::NewHeader(tag, capacityType);
    m_SymbolHeader.clusterCount = CSymbolLibrary::CapacityValue(m_SymbolHeader);
    return 1;
}

int CDLL_Rawfile::CreateSignSybmolFile(const wchar_t* path)
{
    ClearError();
    if (!path || !*path)
        return Fail(kErrArgument, L"no path");
    if (!CreateLibrary(path, CSymbolLibrary::kSSW, kCapacityCompact))
        return Fail(kErrFile, L"the sign-symbol library cannot be created");
    m_SymbolHeader = CSymbolLibrary::NewHeader(CSymbolLibrary::kSSW, kCapacityCompact);
    return 1;
}

// ---------------------------------------------------------------- reading

int CDLL_Rawfile::SymDataRead(const wchar_t* path, SymbolHeader* header, short number, UINT& count, SymHeader* info,
                              int)
{
    // Cleared before the first possible failure, so the caller never sees an old count next to an
    // error.
    count = 0;
    CFile file;
    if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return Fail(kErrFile, L"the symbol library cannot be opened");
    return ReadSymbol(file, 1, header, number, count, info, nullptr);
}

int CDLL_Rawfile::OpenedSymDataRead(CFile& file, SymbolHeader* header, short number, UINT& count, SymHeader* info,
                                    int)
{
    // The file stays open and belongs to the caller; ReadSymbol merely wraps it.
    count = 0;
    return ReadSymbol(file, 1, header, number, count, info, nullptr);
}

int CDLL_Rawfile::SignSymDataRead(const wchar_t* path, SymbolHeader* header, short number, UINT& count,
                                  SignSymHeader* info, int)
{
    count = 0;
    CFile file;
    if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return Fail(kErrFile, L"the sign-symbol library cannot be opened");
    return ReadSymbol(file, 2, header, number, count, nullptr, info);
}

int CDLL_Rawfile::OpenedSignSymDataRead(CFile& file, SymbolHeader* header, short number, UINT& count,
                                        SignSymHeader* info, int)
{
    count = 0;
    return ReadSymbol(file, 2, header, number, count, nullptr, info);
}

// Reads one symbol by one of three routes: through KVFILE for the first family, as flat records
// for "#STL", as whole entities for ours. Each route fills the local list and the information
// block, and the shared end hands them over. A failure on the way leaves m_pList, header, info and
// signInfo untouched.
int CDLL_Rawfile::ReadSymbol(CFile& file, int wantKind, SymbolHeader* header, short number, UINT& count,
                             SymHeader* info, SignSymHeader* signInfo)
{
    ClearError();
    CDrawingFile access(file);
    CSymbolLibrary library;
    CString why;
    // Has to live until the end of the method, since the container below holds a bare pointer to
    // its tables.
    const std::shared_ptr<const OpenedLibrary> opened = OpenLibrary(access, library, why);
    if (!opened)
        return Fail(library.tag == CSymbolLibrary::kNone ? kErrUnsupported : kErrDamaged, why);
    // A symbol read of a sign-symbol library (and the reverse) fills
    // nothing, so it is no success.
    if ((CSymbolLibrary::IsSign(library.tag) ? 2 : 1) != wantKind)
        return Fail(kErrUnsupported, wantKind == 1 ? L"the file is a sign-symbol library"
                                                   : L"the file is no sign-symbol library");
    // Symbol numbers count from 1, up to and including the library's page capacity.
    if (number < 1 || number > library.geometry.pageCapacity)
        return Fail(kErrArgument, L"the symbol number lies outside the library");
    // Set before the symbol is looked up, so the member describes the library even when the symbol
    // turns out not to exist.
    m_SymbolHeader = library.header;
    m_SymbolHeader.clusterCount = CSymbolLibrary::CapacityValue(library.header);

    CObList read;
    SymHeader symbol{};
    SignSymHeader sign{};
    if (CSymbolLibrary::IsFirstFamily(library.tag)) {
        CDLL_FileRw rw;
        SymbolHeader h{};
        unsigned n = 0;
        int ok = 0;
        if (library.tag == CSymbolLibrary::kSMB) {
            ok = rw.OpenedSymDataRead(file, &h, number, n, &symbol, 0);
        } else {
            // The first family reads a sign symbol by path only. Its block
            // has no room for the grid.
            ok = rw.SignSymDataRead(file.GetFilePath(), &h, number, n, &sign, 0);
            CSymHeaderImage::GridDefaults(sign);
        }
        if (!ok) {
            FreeRecordList(rw.RecordHead);
            // An empty error text is taken to mean that the symbol is not there; a text means that
            // the file is damaged.
            return Fail(rw.FileError.IsEmpty() ? kErrNoPage : kErrDamaged,
                        rw.FileError.IsEmpty() ? L"the symbol cannot be read" : rw.FileError.GetString());
        }
        entity* head = rw.RecordHead;
        // The chain is detached first, because RecordsToEntities releases it and rw would
        // otherwise keep pointers to freed records.
        rw.RecordHead = rw.RecordTail = nullptr;
        if (!RecordsToEntities(head, n, read))
            return Fail(kErrConvert, L"the symbol's records cannot be made into entities");
    } else {
        CDrawingContainer container(access);
        if (opened->tables)
            container.UseKeptTables(opened->tables.get());
        else if (!library.Load(container, why))
            return Fail(kErrDamaged, why);
        const long first = container.StartCluster(number);
        // A negative start cluster means that the number is within range but no symbol is stored
        // under it.
        if (first < 0)
            return Fail(kErrNoPage, L"the symbol does not exist");
        std::vector<int> clusters;
        if (!container.Chain(first, clusters))
            return Fail(kErrDamaged, container.LastError());
        if (library.tag == CSymbolLibrary::kSTL) {
            CPageStream stream;
            BYTE block[kStlInfoSize];
            if (!stream.OpenChain(access, library.geometry.dataPos, library.geometry.clusterLength, clusters) ||
                !stream.Read(block, sizeof block))
                return Fail(kErrDamaged, L"the symbol's information cannot be read");
            DecodeStlInfo(block, symbol);
            CPdnRecordReader reader;
            entity* head = nullptr;
            entity* tail = nullptr;
            DWORD n = 0;
            // The record count comes from the information block just read from the same stream, so
            // the block has to be decoded first.
            if (!reader.ReadRecords(stream, symbol.recordCount, head, tail, n))
                return Fail(kErrDamaged, reader.LastError());
            // Taken before the check byte is read, so that byte cannot count in its own sum.
            const BYTE sum = stream.Sum();
            BYTE check = 0;
            if (!stream.ReadByte(check) || check != sum) {
                FreeRecordList(head);
                return Fail(kErrDamaged, L"the symbol's check byte does not match its bytes");
            }
            // The chain is already released when this fails, so it must not be freed here.
            if (!RecordsToEntities(head, n, read))
                return Fail(kErrConvert, L"the symbol's records cannot be made into entities");
        } else {
            CDrawingPageStream::Loaded loaded;
            if (!CDrawingPageStream::Load(access, library.geometry, clusters, CSymbolLibrary::kRecordSize, loaded,
                                          why))
                return Fail(kErrDamaged, why);
            if (loaded.kind != CDrawingPageStream::kPage)
                return Fail(kErrDamaged, L"the symbol's record is not one of ours");
            DecodeOurInfo(loaded.record.data(), &symbol, &sign);
            CByteReader in(loaded.body.data(), loaded.body.size());
            // The body starts with a two-byte version, and the entities follow. Testing Failed
            // first also catches a body too short to hold even that.
            const WORD version = in.U16();
            if (in.Failed() || version != kSymbolBodyVersion)
                return Fail(kErrDamaged, L"the symbol's entities are of an unknown version");
            CString error;
            if (!CEntityCoder::ReadEntities(in, read, error) || in.Remaining() != 0) {
                // Entities made before the damage was met are released here, as nothing else takes
                // them over.
                DeleteEntities(read);
                return Fail(kErrDamaged, error.IsEmpty() ? L"the symbol's entities cannot be read" : error.GetString());
            }
        }
    }
    // Reached once the symbol has been read completely; from here on nothing fails.
    count = HandOverEntities(read, m_pList);
    if (header)
        *header = m_SymbolHeader;
    if (info)
        *info = symbol;
    if (signInfo)
        *signInfo = sign;
    return 1;
}

// ---------------------------------------------------------------- writing

int CDLL_Rawfile::SymDataWrite(const wchar_t* path, SymbolHeader* header, short number, UINT count, entity* head,
                               entity*, SymHeader* info, int)
{
    // The tail pointer is dropped and the count goes unused: the chain is walked from head
    // instead. With a null head, the symbol is written from m_pList.
    return WriteSymbol(path, nullptr, 1, header, number, count, head, info, nullptr);
}

int CDLL_Rawfile::OpenedSymDataWrite(CFile& file, SymbolHeader* header, short number, UINT count, entity* head,
                                     entity*, SymHeader* info, int)
{
    return WriteSymbol(nullptr, &file, 1, header, number, count, head, info, nullptr);
}

int CDLL_Rawfile::SignSymDataWrite(const wchar_t* path, SymbolHeader* header, short number, UINT count,
                                   entity* head, entity*, SignSymHeader* info, int)
{
    return WriteSymbol(path, nullptr, 2, header, number, count, head, nullptr, info);
}

int CDLL_Rawfile::OpenedSignSymDataWrite(CFile& file, SymbolHeader* header, short number, UINT count,
                                         entity* head, entity*, SignSymHeader* info, int)
{
    return WriteSymbol(nullptr, &file, 2, header, number, count, head, nullptr, info);
}

// Writes by path when open is null, creating the library if needed, and otherwise into the
// caller's open file. First-family libraries are finished inside the path branch; the two other
// formats meet again below it. Records come from head, or from m_pList when head is null.
int CDLL_Rawfile::WriteSymbol(const wchar_t* path, CFile* open, int kind, SymbolHeader* header, short number,
                              UINT, entity* head, SymHeader* info, SignSymHeader* signInfo)
{
    ClearError();
    if ((kind == 1 && !info) || (kind == 2 && !signInfo))
        return Fail(kErrArgument, L"no symbol information");
    // A number no reader takes is refused, not reported as written.
    if (number < 1 || number > CSymbolLibrary::kHighestNumber)
        return Fail(kErrArgument, L"the symbol number lies outside 1 to 9999");

    // Declared outside the branch because open points to it until the method returns.
    CFile own;
    if (!open) {
        if (!path || !*path)
            return Fail(kErrArgument, L"no path");
        const CString cut = CDLL_FileRw::FileNameCheck(path);
        if (!CDrawingFile::Exists(cut)) {
            CSymbolLibrary::Tag tag = kind == 2 ? CSymbolLibrary::kSSW : CSymbolLibrary::kSTL;
            if (header) {
                BYTE t[4];
                for (int i = 0; i < 4; ++i)
                    t[i] = static_cast<BYTE>(header->tag[i]);
                const CSymbolLibrary::Tag given = CSymbolLibrary::TagOf(t, 4);
                // The header's tag is followed when it is known and fits the kind. A symbol write
                // with a "#SSW" header, for example, keeps the default "#STL". The drawing type is
                // asked when no header was given.
                if (given != CSymbolLibrary::kNone && CSymbolLibrary::IsSign(given) == (kind == 2))
                    tag = given;
            } else if (kind == 1 && m_nDrawingType >= kDrawingTypeV70 && m_nDrawingType <= kDrawingTypeVX0) {
                tag = CSymbolLibrary::kS70;
            }
            if (!CreateLibrary(cut, tag, kCapacityCompact))
                return Fail(kErrFile, L"the symbol library cannot be created");
        }
        CDrawingFile probe;
        if (!probe.OpenRead(cut))
            return Fail(kErrFile, L"the symbol library cannot be opened");
        BYTE t[4] = {};
        // A file shorter than four bytes gives a smaller count, which TagOf receives along with
        // the bytes.
        const int got = probe.ReadAt(0, t, 4);
        // Closed at once, since the library is replaced or opened exclusively next.
        probe.Close();
        // The first family's writer keeps its own file discipline (a copy
        // beside, renamed over the library).
        const CSymbolLibrary::Tag tag = CSymbolLibrary::TagOf(t, got);
        if (CSymbolLibrary::IsFirstFamily(tag)) {
            if (CSymbolLibrary::IsSign(tag) != (kind == 2))
                return Fail(kErrUnsupported, L"the library is not of the symbol's kind");
            int ok = 0;
            CDLL_FileRw rw;
            {
                // The block ends right after the write, which frees records made from the list
                // before the result is examined.
                const RecordChain records(head, m_pList);
                SymbolHeader h{};
                ok = kind == 1
                         ? rw.SymDataWrite(cut, &h, number, records.Count(), records.Head(), records.Tail(), info, 0)
                         : rw.SignSymDataWrite(cut, &h, number, records.Count(), records.Head(), records.Tail(),
                                               signInfo, 0);
            }
            if (!ok)
                return Fail(kErrFile, rw.FileError.IsEmpty() ? L"the symbol cannot be written" : rw.FileError.GetString());
            // The writer filled a local header, so the caller's is taken from the finished file.
            // If that cannot be read again, header stays as it was and the write still counts as
            // done.
            if (header) {
                CFile again;
                if (again.Open(cut, CFile::modeRead | CFile::shareDenyNone) && SymbolHeaderRead(again))
                    *header = m_SymbolHeader;
            }
            return 1;
        }
        if (!own.Open(cut, CFile::modeReadWrite | CFile::shareExclusive))
            return Fail(kErrFile, L"the symbol library cannot be opened for writing");
        open = &own;
    }

    CDrawingFile access(*open);
    CSymbolLibrary library;
    CString why;
    if (!library.Open(access, why))
        return Fail(library.tag == CSymbolLibrary::kNone ? kErrUnsupported : kErrDamaged, why);
    if (CSymbolLibrary::IsSign(library.tag) != (kind == 2))
        return Fail(kErrUnsupported, L"the library is not of the symbol's kind");
    // The first range test used the limit common to all libraries; this one uses the capacity of
    // the library at hand.
    if (number > library.geometry.pageCapacity)
        return Fail(kErrArgument, L"the symbol number lies beyond the library's capacity");
    // By path this family has already been dealt with, so this concerns a file the caller opened.
    if (CSymbolLibrary::IsFirstFamily(library.tag))
        return Fail(kErrUnsupported, L"a library of the first family is written by its path");
    m_SymbolHeader = library.header;
    m_SymbolHeader.clusterCount = CSymbolLibrary::CapacityValue(library.header);

    if (library.tag == CSymbolLibrary::kSTL) {
        CFileRW writer;
        writer.DefaultFontSet();
        writer.LayerColorSet();
        SymbolHeader h = library.header;
        // The writer gets copies of the header and the information, so a failed write changes
        // neither; the two fields it sets are copied back after success.
        SymHeader s = *info;
        int ok = 0;
        {
            const RecordChain records(head, m_pList);
            ok = writer.SymDataWrite(*open, nullptr, &h, number, records.Count(), records.Head(), records.Tail(), &s, 0);
        }
        if (!ok) {
            // A full data area gets its own flag and error code, so a caller can tell it from a
            // failed file write.
            if (writer.DataAreaFull()) {
                m_bDataAreaFull = 1;
                return Fail(kErrDataFull, writer.LastError());
            }
            return Fail(kErrFile, writer.LastError());
        }
        info->recordCount = s.recordCount;
        info->tailByte = s.tailByte;
    } else {
        // Holds entities made from the caller's records and stays empty when m_pList is written,
        // so the clean-up calls below do not touch the drawing's own entities.
        CObList fromRecords;
        const CObList* list = m_pList;
        if (head) {
            CDataMemConv conv;
            if (!conv.DataConv(&fromRecords, nullptr, nullptr, nullptr, head, CountRecords(head))) {
                DeleteEntities(fromRecords);
                return Fail(kErrConvert, L"the records cannot be made into entities");
            }
            list = &fromRecords;
        }
        CObList none;
        if (!list)
            list = &none;
        // Tested before the library's tables are loaded, so a refused symbol changes nothing in
        // the file.
        if (!CEntityCoder::FitsDepth(*list)) {
            DeleteEntities(fromRecords);
            return Fail(kErrConvert, L"symbols' own definitions nest deeper than a library can hold");
        }
        CByteWriter body;
        body.U16(kSymbolBodyVersion);
        CEntityCoder::WriteEntities(body, *list);
        // Must come before the clean-up, since list may point to fromRecords. It counts entities,
        // not flat records as in an "#STL" library.
        const DWORD n = static_cast<DWORD>(list->GetCount());
        DeleteEntities(fromRecords);
        std::vector<BYTE> record(CSymbolLibrary::kRecordSize);
        EncodeOurInfo(kind == 1 ? info : nullptr, kind == 2 ? signInfo : nullptr, n, record.data());
        const std::vector<BYTE> stream =
            CDrawingPageStream::Assemble(std::move(record), CDrawingPageStream::kPage, body.Data());
        CDrawingContainer container(access);
        // The index and FAT must be in memory before WritePage can place the symbol's clusters.
        if (!library.Load(container, why))
            return Fail(kErrDamaged, why);
        if (!container.WritePage(number, stream))
            return FailContainerWrite(container);
        // The caller's block gets the new count after the page has been written, not before.
        if (kind == 1)
            info->recordCount = n;
        else
            signInfo->recordCount = n;
    }
    // This is the header as found on opening, with the capacity value in clusterCount.
    if (header)
        *header = m_SymbolHeader;
    return 1;
}
