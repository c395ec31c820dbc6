/*
 * Recognises a symbol library by its four-byte tag, lays out the header of a new one and opens an
 * existing one. Open reads the header, derives the geometry from it and has Load check that
 * against the file. Load uses only the stored geometry, so after a successful Open it can prepare
 * further containers.
 */
#include "outside/streamer/SymbolLibrary.h"

#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/LibraryBlocks.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace {

struct TagName {
    const char* bytes;
    const wchar_t* text;
    CSymbolLibrary::Tag tag;
};
constexpr TagName kTags[] = {
    {"#SMB", L"#SMB", CSymbolLibrary::kSMB}, {"#SSG", L"#SSG", CSymbolLibrary::kSSG},
    {"#STL", L"#STL", CSymbolLibrary::kSTL}, {"#S70", L"#S70", CSymbolLibrary::kS70},
    {"#SSW", L"#SSW", CSymbolLibrary::kSSW},
};

}  // namespace

CSymbolLibrary::Tag CSymbolLibrary::TagOf(const BYTE* head, int length)
{
    if (!head || length < 4)
        return kNone;
    for (const TagName& t : kTags)
        if (std::memcmp(head, t.bytes, 4) == 0)
            return t.tag;
    return kNone;
}

const wchar_t* CSymbolLibrary::TagText(Tag tag)
{
    // kNone is not in the table and so gives the empty text.
    for (const TagName& t : kTags)
        if (t.tag == tag)
            return t.text;
    return L"";
}

SymbolHeader CSymbolLibrary::NewHeader(Tag tag, int capacityType)
{
    SymbolHeader h{};
    // The copy of four characters adds no terminator; whatever follows them in the tag stays zero
    // from h{}.
    std::wcsncpy(h.tag, TagText(tag), 4);
    h.indexOffset = kIndexAt;
    h.fatOffset = kFatAt;
    h.capacity = kHighestNumber;
    // A capacityType other than 1 or 2 gets the compact layout.
    h.clusterCount = capacityType == 1 || capacityType == 2 ? 60000 : 30000;
    h.clusterLength = capacityType == 2 ? 4096 : 2048;
    // Each FAT entry takes 2 bytes, so with 30000 clusters the data starts at 30064 + 60000 =
    // 90064. clusterCount must be set first.
    h.dataOffset = kFatAt + 2 * h.clusterCount;
    return h;
}

int CSymbolLibrary::CapacityValue(const SymbolHeader& header)
{
    // Widened before multiplying, as header values read from a file can exceed 32 bits in the
    // product. A large library gives 60000 * 4096 / 2048 = 120000.
    return static_cast<int>(static_cast<long long>(header.clusterCount) * header.clusterLength / 2048);
}

bool CSymbolLibrary::Open(CDrawingFile& file, CString& why)
{
    BYTE block[kHeaderSize];
    if (file.ReadAt(0, block, kHeaderSize) != kHeaderSize) {
        why = L"the symbol library's header cannot be read";
        return false;
    }
    tag = TagOf(block, kHeaderSize);
    if (tag == kNone) {
        why = L"the file is no symbol library";
        return false;
    }
    DecodeSymbolHeader(block, header);
    // An entry has 3 bytes. With the index at 64 the table starts at 61, so symbol 1 is found at
    // 61 + 3 = 64, the first real entry.
    geometry.pageTablePos = header.indexOffset - 3;
    geometry.fatPos = header.fatOffset;
    geometry.dataPos = header.dataOffset;
    geometry.pageCapacity = std::min<int>(kHighestNumber, header.capacity);
    geometry.fatCount = header.clusterCount;
    geometry.clusterLength = header.clusterLength;
    CDrawingContainer container(file);
    if (header.indexOffset < kHeaderSize || header.capacity < 1 || !Load(container, why))
        return false;
    return true;
}

bool CSymbolLibrary::Load(CDrawingContainer& container, CString& why) const
{
    container.SetGeometry(geometry);
    // The FAT is loaded only once the geometry has passed its check.
    if (!container.CheckGeometry() || !container.LoadFat()) {
        why = container.LastError();
        if (why.IsEmpty())
            why = L"the symbol library's tables do not hold together";
        return false;
    }
    return true;
}
