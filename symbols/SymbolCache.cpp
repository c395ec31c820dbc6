/*
 * Turns library names into file paths, reads symbols, sign symbols and formats into shared
 * containers, and keeps those for later lookups by path and number. A lookup searches the cache
 * without reading, while a load reads again and puts its result in place of the old one. Symbols
 * sit in a list in load order with an index by number beside it, and both must change together,
 * which Append, Erase and ClearSymbols see to. The host supplies the active drawing, which decides
 * the library extension, and a clip file, which replaces the library files as the source for
 * loads. The Read functions use the same paths but leave the cache alone.
 */
#include "symbols/SymbolCache.h"

#include "common/DrawingConvert.h"
#include "common/PathNames.h"
#include "fileformats/kvfile/SymbolHeader.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/SymHeaderImage.h"
#include "platform/core/ObList.h"
#include "platform/core/files/File.h"

#include <cstring>

namespace {

// Used whenever no host is given, so that m_pHost can be called through without a null test.
CSymbolCacheHost g_noHost;

// The same file: letter case aside, and either separator (a path the file
// dialog gave and one built from the folder setting name the same format).
bool SamePath(const CString& a, const CString& b)
{
    // Without a forward slash in either path a plain comparison does, and the two copies below are
    // saved.
    if (a.Find(L'/') < 0 && b.Find(L'/') < 0)
        return a.CompareNoCase(b) == 0;
    // Copies are changed, not the arguments: "D:/sym/A.FMT" and "d:\SYM\a.fmt" both end up with
    // backslashes and compare equal.
    CString x = a;
    CString y = b;
    x.Replace(L'/', L'\\');
    y.Replace(L'/', L'\\');
    return x.CompareNoCase(y) == 0;
}

void DeleteEntityList(CEntityList* list)
{
    if (!list)
        return;
    // The entities go first, as the list only points to them. GetNext moves pos on before the
    // entity it returned is deleted.
    POSITION pos = list->GetHeadPosition();
    while (pos)
        delete list->GetNext(pos);
    delete list;
}

// Containers of the cache own their list through m_pList; a failed read
// frees what it made.
struct PendingList {
    // A reader is built on this pointer, so the PendingList must be declared before the reader,
    // and nothing more may be read through that reader once Release or StartEmpty has changed the
    // list.
    CEntityList* list = new CEntityList;
    ~PendingList() { DeleteEntityList(list); }
    CEntityList* Release()
    {
        // The null left behind makes the destructor do nothing, so the entities have one owner at
        // a time.
        CEntityList* l = list;
        list = nullptr;
        return l;
    }
    // A failed read of a symbol that is to be made: it starts empty.
    void StartEmpty(UINT& count)
    {
        // Entities of a read that broke off halfway are dropped too, and count goes back to 0 to
        // agree with the empty list.
        DeleteEntityList(list);
        list = new CEntityList;
        count = 0;
    }
    // The read's entities handed to the container of the symbol or format.
    void MoveInto(CDataContainer& c, const CString& path, int number, UINT count)
    {
        c.m_nPageNo = number;
        c.m_nRecordCount = static_cast<int>(count);
        c.m_strPath = path;
        // The container's former list is freed before the new one takes its place, otherwise it
        // would leak.
        DeleteEntityList(c.m_pList);
        c.m_pList = Release();
    }
    // A symbol read ends in a new container; none when the read failed,
    // unless the symbol is to be made, and then it starts empty.
    KvCacheEntry SymbolEntry(int ok, int createIfMissing, const CString& path, int number, UINT count)
    {
        // Three outcomes: a good read gives its entities, a failed one with createIfMissing gives
        // an empty container with count 0, and a failed one without it gives null, with the
        // destructor freeing the list.
        if (!ok && !createIfMissing)
            return nullptr;
        if (!ok)
            StartEmpty(count);
        auto entry = std::make_shared<CDataContainer>();
        MoveInto(*entry, path, number, count);
        return entry;
    }
    // A format read: its entities, header, reference block and area.
    void MoveFormatInto(CDataContainer& c, const CString& path, UINT count, const SymHeader& header,
                        const reference& ref, const CRefArea& area)
    {
        // Unlike MoveInto this sets no page number, since formats are looked up by path alone.
        c.m_nRecordCount = static_cast<int>(count);
        DeleteEntityList(c.m_pList);
        c.m_pList = Release();
        c.m_strPath = path;
        c.m_SymHeader = header;
        c.m_Reference = ref;
        c.m_RefArea = area;
        // The paper size of a format comes from its file's header, whereas symbols get a fixed one
        // in MarkSymbolPage.
        c.m_PageInfo.paperKind = static_cast<WORD>(header.formatByte);
    }
};

// One read of a format file, with what it gives.
struct FormatFileRead {
    // One object serves one read: a second try needs a new FormatFileRead, or leftovers of the
    // first would mix with its result.
    PendingList pending;
    SymbolHeader library{};
    SymHeader header{};
    reference ref{};
    CRefArea area;
    UINT count = 0;
    int drawingType = 0;

    bool Read(const CString& path)
    {
        CDLL_Rawfile rw(pending.list);
        const int ok = rw.FmtDataRead(path, &library, count, &header, &ref, &area, 0, 0);
        // Copied out because the reader ends with this function while the result lives on.
        drawingType = rw.m_nDrawingType;
        return ok != 0;
    }
};

} // namespace

CSymbolCacheHost::~CSymbolCacheHost() = default;
// The defaults report no drawing, no clip file and no preview, so that LibraryExtFor falls through
// to its last case and loads go to the library files.
CString CSymbolCacheHost::ActiveDocumentPath() { return CString(); }
CFile* CSymbolCacheHost::ActiveClipFile() { return nullptr; }
bool CSymbolCacheHost::PreviewDrawingPath(CString&) { return false; }

// The host is not owned: it must outlive the cache or be replaced through SetHost.
CSymbolCache::CSymbolCache(CSymbolCacheHost* host) : m_pHost(host ? host : &g_noHost) {}
CSymbolCache::~CSymbolCache() { Clear(); }

void CSymbolCache::SetHost(CSymbolCacheHost* host) { m_pHost = host ? host : &g_noHost; }

void CSymbolCache::SetDefaultSymbolExtFromDrawing(const CString& drawingPath)
{
    // Only the last resort of LibraryExtFor for symbols; a fixed extension, an active document or
    // a preview goes before it.
    m_strDefaultSymbolExt = SymbolExtForDrawingExt(drawingPath);
}

bool CSymbolCache::IsSignSymbolName(const CString& name)
{
    // The name's own extension decides, so "A.ssg" is a sign symbol, while a bare "A" counts as a
    // plain one even if a sign library of that name exists.
    const CString ext = GetFileExtOfPath(name);
    return ext.CompareNoCase(L"SSG") == 0 || ext.CompareNoCase(L"SSW") == 0;
}

// The library extension that goes with the drawing of that path.
static CString KvFormatExtForDrawing(const CString& drawingPath)
{
    const CString ext = GetFileExtOfPath(drawingPath);
    if (ext.CompareNoCase(L"PDN") == 0)
        return L"FTL";
    if (ext.CompareNoCase(L"ZMW") == 0)
        return L"FMW";
    if (ext.CompareNoCase(L"PDW") == 0)
        return L"FTW";
    // Every other extension, and a path without one, ends here.
    return L"FMT";
}

CString CSymbolCache::LibraryExtFor(const CString& name, bool format) const
{
    // Expanded drawings (ZMX, PDG) use the libraries of their family too.
    const CString& fixed = format ? m_strFixedFormatExt : m_strFixedSymbolExt;
    // A fixed extension wins over whatever drawing is open.
    if (!fixed.IsEmpty())
        return fixed;
    auto extOf = [format](const CString& drawing) {
        return format ? KvFormatExtForDrawing(drawing) : SymbolExtForDrawingExt(drawing);
    };
    // The active document goes before the preview.
    const CString active = m_pHost->ActiveDocumentPath();
    if (!active.IsEmpty())
        return extOf(active);
    CString preview;
    // A preview without a path gives an empty extension on purpose of this branch: the default
    // below is not tried, and the path functions then return an empty path.
    if (m_pHost->PreviewDrawingPath(preview))
        return preview.IsEmpty() ? CString() : extOf(preview);
    // Formats have no default extension, so without any drawing a bare format name leads to no
    // path.
    return format ? CString() : m_strDefaultSymbolExt;
}

namespace {

// A library name with an extension of its own is a path already; an empty
// one names nothing.
bool TakesLibraryFolder(const CString& name)
{
    return !name.IsEmpty() && GetFileExtOfPath(name).IsEmpty();
}

CString LibraryPathIn(const CString& folder, const CString& name, const CString& ext)
{
    CString path;
    path.Format(L"%s\\%s.%s", static_cast<const wchar_t*>(folder), static_cast<const wchar_t*>(name),
                static_cast<const wchar_t*>(ext));
    return path;
}

// Reads the format of the name from its path, else from the listed file of
// the format folder it may stand for; the path read, empty when none could be.
CString ReadFormatFile(const CString& name, const CString& path, const CString& folder,
                       std::unique_ptr<FormatFileRead>& read)
{
    // Made before the first return, so the caller's pointer is set even when nothing could be
    // read.
    read = std::make_unique<FormatFileRead>();
    if (path.IsEmpty())
        return CString();
    if (read->Read(path))
        return path;
    // The format list shows the folder's files of both listed extensions to
    // every drawing: a bare name chosen there may name the other one.
    if (!TakesLibraryFolder(name))
        return CString();
    // The extension that has just failed is skipped in the loop instead of being read a second
    // time.
    const CString own = GetFileExtOfPath(path);
    for (const wchar_t* ext : CSymbolCache::kListedFormatExts) {
        if (own.CompareNoCase(ext) == 0)
            continue;
        const CString other = LibraryPathIn(folder, name, ext);
        // A fresh object, because the failed read may have left entities, a count or header values
        // behind.
        read = std::make_unique<FormatFileRead>();
        if (read->Read(other))
            return other;
    }
    return CString();
}

}  // namespace

CString CSymbolCache::GetSymbolFilePath(const CString& name, const CString& extension) const
{
    // A name with an extension, and an empty one, comes back unchanged. Otherwise the result is
    // folder, name and extension, or empty when no extension is known, which callers take as
    // "cannot be read".
    if (!TakesLibraryFolder(name))
        return name;
    const CString ext = extension.IsEmpty() ? LibraryExtFor(name, false) : extension;
    return ext.IsEmpty() ? CString() : LibraryPathIn(m_strSymbolFolder, name, ext);
}

CString CSymbolCache::GetFormatFilePath(const CString& name, const CString& extension) const
{
    if (!TakesLibraryFolder(name))
        return name;
    const CString ext = extension.IsEmpty() ? LibraryExtFor(name, true) : extension;
    return ext.IsEmpty() ? CString() : LibraryPathIn(m_strFormatFolder, name, ext);
}

CString CSymbolCache::GetFormatFilePathForDrawing(const CString& name, const CString& drawingPath) const
{
    // An extension passed on would bypass LibraryExtFor and with it the fixed one, so that case,
    // like an empty drawing path, takes the ordinary way.
    if (drawingPath.IsEmpty() || !m_strFixedFormatExt.IsEmpty())
        return GetFormatFilePath(name);
    return GetFormatFilePath(name, KvFormatExtForDrawing(drawingPath));
}

CString CSymbolCache::GetSignSymbolFilePath(const CString& name) const
{
    // The extension of sign libraries is a setting of its own and does not depend on the active
    // drawing.
    return TakesLibraryFolder(name) ? LibraryPathIn(m_strSignSymbolFolder, name, m_strSignSymbolExt) : name;
}

// ---- Lookups ----------------------------------------------------------------

CSymbolCache::SymbolPlace CSymbolCache::PlaceOf(const CString& path, int number) const
{
    if (path.IsEmpty())
        return m_Symbols.end();
    // A load drops the symbol's old entry before it appends, so at most one
    // entry is the symbol.
    const auto [from, to] = m_SymbolsByNumber.equal_range(number);
    // The number is tested again because a holder of the shared entry may have changed it. An
    // entry filed under 5 and changed to 7 is found under neither: the index has no 7 for it, and
    // the test rejects it for 5.
    for (auto it = from; it != to; ++it) {
        const KvCacheEntry& e = *it->second;
        if (e->m_nPageNo == number && SamePath(e->m_strPath, path))
            return it->second;
    }
    return m_Symbols.end();
}

KvCacheEntry CSymbolCache::FindByPath(const CString& path, int number) const
{
    const SymbolPlace place = PlaceOf(path, number);
    return place == m_Symbols.end() ? nullptr : *place;
}

KvCacheEntry CSymbolCache::FindCachedSymbol(const CString& name, int number) const
{
    if (name.IsEmpty())
        return nullptr;
    // A bare name is looked up as a plain symbol; for a bare sign library name call
    // FindCachedSignSymbol directly.
    if (IsSignSymbolName(name))
        return FindCachedSignSymbol(name, number);
    return FindByPath(GetSymbolFilePath(name), number);
}

KvCacheEntry CSymbolCache::FindCachedSignSymbol(const CString& name, int number) const
{
    if (name.IsEmpty())
        return nullptr;
    return FindByPath(GetSignSymbolFilePath(name), number);
}

int CSymbolCache::GetCachedLibraryFormatCode(const CString& libraryName) const
{
    if (libraryName.IsEmpty())
        return 0;
    const CString path = GetSymbolFilePath(libraryName);
    // Any cached symbol of the library can answer; the one loaded earliest does. 0 comes back when
    // none is cached, even if the file exists.
    for (const KvCacheEntry& e : m_Symbols)
        if (SamePath(e->m_strPath, path))
            return e->m_nDrawingType;
    return 0;
}

int CSymbolCache::GetCachedFormatCode(const CString& formatName) const
{
    const KvCacheEntry e = FindCachedFormat(formatName);
    return e ? e->m_nDrawingType : 0;
}

unsigned long long CSymbolCache::GetCachedFormatSerial(const CDataContainer* format) const
{
    // The serial tells formats apart where an address cannot: a new container may get the address
    // of one that was removed, but it gets a new serial.
    for (const CachedFormat& f : m_Formats)
        if (format != nullptr && f.entry.get() == format)
            return f.serial;
    return 0;
}

KvCacheEntry CSymbolCache::FindCachedFormatBySerial(unsigned long long serial) const
{
    // Serial 0 is what GetCachedFormatSerial returns for "not cached", so it must not match here.
    for (const CachedFormat& f : m_Formats)
        if (serial != 0 && f.serial == serial)
            return f.entry;
    return nullptr;
}

KvCacheEntry CSymbolCache::FindCachedFormat(const CString& name) const
{
    if (name.IsEmpty())
        return nullptr;
    const CString path = GetFormatFilePath(name);
    if (path.IsEmpty())
        return nullptr;
    // Both paths count. If A.FMT could not be read and A.FMW was taken instead, the entry holds
    // A.FMW as its path and A.FMT in standsFor, and is found by either.
    for (const CachedFormat& f : m_Formats)
        if (const KvCacheEntry& e = f.entry; SamePath(e->m_strPath, path) || SamePath(f.standsFor, path))
            return e;
    return nullptr;
}

// ---- Loads --------------------------------------------------------------------

void CSymbolCache::PrepareSymHeader(SymHeader& h)
{
    // Clears the whole header first; the lines after it set those defaults that are not zero, so
    // they must stay below.
    std::memset(&h, 0, sizeof h);
    for (int& v : h.extraValues)
        v = -1;  // bytes 140 to 171 all 0xFF
    h.symbolValues[2] = -1.0;  // no display range
    h.gridDisplay = 1;
    h.pitchX = 50.0;
    h.pitchY = 50.0;
    h.binding = 100.0;
    h.originMode = 0;
}

void CSymbolCache::MapSignHeader(const SignSymHeader& sign, SymHeader& h)
{
    // Only these fields are carried over. The others keep what PrepareSymHeader gave them, so that
    // must have run before, not after.
    h.symbolNumber = sign.symbolNumber;
    h.recordCount = sign.recordCount;
    // This also replaces the -1.0 that PrepareSymHeader put into symbolValues[2].
    for (int i = 0; i < 6; ++i)
        h.symbolValues[i] = sign.symbolValues[i];
    // The page's grid: its display, pitches, binding and origin mode.
    h.gridDisplay = sign.gridDisplay;
    h.pitchX = sign.pitchX;
    h.pitchY = sign.pitchY;
    h.binding = sign.binding;
    h.originMode = sign.originMode;
}

void CSymbolCache::MarkSymbolPage(CDataContainer& c, const CString& name)
{
    // A0 landscape, so that no symbol is clipped by its page.
    c.m_PageInfo.paperKind = 6;
    // Every bit of the layer flags is set, whatever the size of one flag.
    std::memset(c.m_PageInfo.m_LayerFlags, 0xFF, sizeof c.m_PageInfo.m_LayerFlags);
    c.m_PageInfo.m_strPageName = name;
}

void CSymbolCache::Append(const KvCacheEntry& entry)
{
    // The index keeps places in the list, so the list's places must stay valid while other entries
    // come and go. With a limit of 2, loading symbols 1, 2 and 3 drops 1. With a limit of 0 the
    // new entry goes too, but the caller's shared pointer keeps it alive.
    m_Symbols.push_back(entry);
    m_SymbolsByNumber.emplace(entry->m_nPageNo, std::prev(m_Symbols.end()));
    // Order of loading, not of use: the oldest load goes first.
    while (static_cast<int>(m_Symbols.size()) > m_nMaxSymbols)
        Erase(m_Symbols.begin());
}

void CSymbolCache::Erase(SymbolPlace place)
{
    // Entries are filed under the number they were loaded with; one whose
    // number a holder changed since is looked for among all, so that no
    // place of an erased entry stays filed.
    auto filed = [&](auto from, auto to) {
        for (auto it = from; it != to; ++it)
            if (it->second == place) {
                // Erasing ends the validity of it, so the search stops here; a place is filed just
                // once.
                m_SymbolsByNumber.erase(it);
                return true;
            }
        return false;
    };
    const auto [from, to] = m_SymbolsByNumber.equal_range((*place)->m_nPageNo);
    // The quick search by the present number fails for an entry filed under 5 and now numbered 7;
    // only then is the whole index searched.
    if (!filed(from, to))
        filed(m_SymbolsByNumber.begin(), m_SymbolsByNumber.end());
    // Last, because the search above still reads through place and compares with it.
    m_Symbols.erase(place);
}

void CSymbolCache::RemoveByPath(const CString& path, int number)
{
    const SymbolPlace place = PlaceOf(path, number);
    if (place != m_Symbols.end())
        Erase(place);
}

KvCacheEntry CSymbolCache::LoadSymbol(const CString& name, int number, int createIfMissing, int readOption,
                                      int noCache)
{
    if (name.IsEmpty())
        return nullptr;
    // noCache is not passed on: a sign symbol is cached on every successful load.
    if (IsSignSymbolName(name))
        return LoadSignSymbol(name, number, createIfMissing, readOption);
    return LoadPlainSymbol(nullptr, name, number, createIfMissing, readOption, noCache);
}

KvCacheEntry CSymbolCache::LoadPlainSymbol(CFile* opened, const CString& name, int number, int createIfMissing,
                                           int readOption, int noCache)
{
    const CString path = GetSymbolFilePath(name);
    if (path.IsEmpty())
        return nullptr;
    // Dropped before the read, so a failed load leaves the symbol uncached. Whoever still holds
    // the old entry keeps it unchanged.
    if (!noCache)
        RemoveByPath(path, number);

    PendingList pending;
    CDLL_Rawfile rw(pending.list);
    SymbolHeader library{};
    SymHeader header;
    // Set before the read, which is given this header to fill; a symbol made after a failed read
    // starts from it as well.
    PrepareSymHeader(header);
    UINT count = 0;
    int ok = 0;
    bool fromClip = false;
    if (opened != nullptr) {
        // An opened file goes before the clip file. The entry is still filed under the path made
        // from the name, not under the file's own.
        ok = rw.OpenedSymDataRead(*opened, &library, static_cast<short>(number), count, &header, readOption);
    } else if (CFile* clip = m_pHost->ActiveClipFile()) {
        // A clip document is the only source while it is active.
        ok = rw.ClipSymbolSearch(*clip, name, static_cast<short>(number), &header);
        // The clip search reports no count, so it is taken from the list. A symbol missing there
        // returns null below even with createIfMissing.
        count = static_cast<UINT>(pending.list->GetCount());
        fromClip = true;
        if (!ok)
            return nullptr;
    } else {
        ok = rw.SymDataRead(path, &library, static_cast<short>(number), count, &header, readOption);
        // A good read clears the last error. Reads from an opened file or a clip file leave it as
        // it was.
        m_nLastReadError = ok ? 0 : rw.GetLastErrorCode();
        m_strLastReadError = ok ? CString() : rw.GetLastErrorString();
    }
    KvCacheEntry entry = pending.SymbolEntry(ok, createIfMissing, path, number, count);
    if (!entry)
        return nullptr;
    entry->m_SymHeader = header;
    // The clip search is not asked for a drawing type, so such an entry keeps the one its
    // container began with.
    if (!fromClip)
        entry->m_nDrawingType = rw.m_nDrawingType;
    if (!noCache)
        Append(entry);
    // Works after Append as well, since the cache and the caller share the same container.
    MarkSymbolPage(*entry, name);
    return entry;
}

KvCacheEntry CSymbolCache::LoadSignSymbol(const CString& name, int number, int createIfMissing, int readOption)
{
    if (name.IsEmpty())
        return nullptr;
    const CString path = GetSignSymbolFilePath(name);
    RemoveByPath(path, number);

    PendingList pending;
    CDLL_Rawfile rw(pending.list);
    SymbolHeader library{};
    SignSymHeader sign{};
    // Grid defaults go in before the read, so that a sign symbol made after a failed read has a
    // grid too.
    CSymHeaderImage::GridDefaults(sign);
    UINT count = 0;
    const int ok = rw.SignSymDataRead(path, &library, static_cast<short>(number), count, &sign, readOption);
    KvCacheEntry entry = pending.SymbolEntry(ok, createIfMissing, path, number, count);
    if (!entry)
        return nullptr;
    // The sign header is kept in its own form and also mapped to the ordinary one, so code that
    // knows only m_SymHeader can use the entry.
    entry->m_SignSymHeader = sign;
    PrepareSymHeader(entry->m_SymHeader);
    MapSignHeader(sign, entry->m_SymHeader);
    entry->m_nDrawingType = rw.m_nDrawingType;
    MarkSymbolPage(*entry, name);
    Append(entry);
    return entry;
}

KvCacheEntry CSymbolCache::LoadSymbolFromFile(CFile& file, const CString& name, int number, int createIfMissing)
{
    if (name.IsEmpty())
        return nullptr;
    // Caches the result like an ordinary load, replacing the entry of the same path and number.
    // The file stays the caller's.
    return LoadPlainSymbol(&file, name, number, createIfMissing, 1, 0);
}

int CSymbolCache::LoadFormat(const CString& name)
{
    // No format is a valid choice, hence success with nothing loaded.
    if (name.IsEmpty())
        return 1;
    const CString path = GetFormatFilePath(name);
    // A reload refills the container already cached, so holders see the new contents and its
    // serial stays. A failed read returns before anything is changed, so, unlike with symbols, the
    // old format remains.
    KvCacheEntry existing = FindCachedFormat(name);

    if (CFile* clip = m_pHost->ActiveClipFile()) {
        PendingList pending;
        CDLL_Rawfile rw(pending.list);
        SymHeader header{};
        reference ref{};
        CRefArea area;
        if (!rw.ClipFormatSearch(*clip, name, &header, &ref, &area))
            return 0;
        // As with symbols, the clip search gives no count of its own.
        const auto count = static_cast<UINT>(pending.list->GetCount());
        KvCacheEntry entry = existing;
        if (!entry) {
            entry = std::make_shared<CDataContainer>();
            m_Formats.push_back({entry, ++m_nLastFormatSerial, CString()});
        }
        entry->DeleteEntities();
        pending.MoveFormatInto(*entry, path, count, header, ref, area);
        return 1;
    }
    std::unique_ptr<FormatFileRead> read;
    const CString source = ReadFormatFile(name, path, m_strFormatFolder, read);
    if (source.IsEmpty())
        return 0;
    // A file read in the place of the name's own is found by the name's path.
    const CString standsFor = SamePath(source, path) ? CString() : path;
    KvCacheEntry entry = existing;
    if (!entry) {
        entry = std::make_shared<CDataContainer>();
        m_Formats.push_back({entry, ++m_nLastFormatSerial, standsFor});
    } else {
        // A reload may have read a different file than last time, so standsFor is set anew, or
        // emptied when the name's own file was read.
        for (CachedFormat& f : m_Formats)
            if (f.entry == entry)
                f.standsFor = standsFor;
    }
    entry->DeleteEntities();
    read->pending.MoveFormatInto(*entry, source, read->count, read->header, read->ref, read->area);
    entry->m_nDrawingType = read->drawingType;
    return 1;
}

// ---- Uncached reads ------------------------------------------------------------

std::unique_ptr<CDataContainer> CSymbolCache::ReadSymbol(const CString& name, int number) const
{
    // Reads the library file even while a clip file is active, does not touch the last error, and
    // starts from a zeroed header instead of PrepareSymHeader's defaults. The caller alone owns
    // the result.
    const CString path = GetSymbolFilePath(name);
    if (path.IsEmpty())
        return nullptr;
    PendingList pending;
    CDLL_Rawfile rw(pending.list);
    SymbolHeader library{};
    SymHeader header{};
    UINT count = 0;
    if (!rw.SymDataRead(path, &library, static_cast<short>(number), count, &header, 1))
        return nullptr;
    auto c = std::make_unique<CDataContainer>();
    pending.MoveInto(*c, path, number, count);
    c->m_SymHeader = header;
    c->m_nDrawingType = rw.m_nDrawingType;
    return c;
}

std::unique_ptr<CDataContainer> CSymbolCache::ReadFormat(const CString& name) const
{
    std::unique_ptr<FormatFileRead> read;
    // The other listed extensions are tried here too, so m_strPath of the result may differ from
    // the name's own path.
    const CString source = ReadFormatFile(name, GetFormatFilePath(name), m_strFormatFolder, read);
    if (source.IsEmpty())
        return nullptr;
    auto c = std::make_unique<CDataContainer>();
    read->pending.MoveFormatInto(*c, source, read->count, read->header, read->ref, read->area);
    c->m_nDrawingType = read->drawingType;
    return c;
}

int CSymbolCache::ReadFormatEntities(const CString& name, CObList& list) const
{
    if (name.IsEmpty())
        return 1;
    std::unique_ptr<FormatFileRead> read;
    if (ReadFormatFile(name, GetFormatFilePath(name), m_strFormatFolder, read).IsEmpty())
        return 0;
    // Moved from head to tail, so the order is kept and the entities now belong to the caller's
    // list. The emptied pending list is freed with read. After a failure list is unchanged.
    while (!read->pending.list->IsEmpty())
        list.AddTail(read->pending.list->RemoveHead());
    return 1;
}

// ---- Removal ---------------------------------------------------------------------

int CSymbolCache::RemoveCachedSymbol(const CString& name, int number)
{
    if (IsSignSymbolName(name))
        return RemoveCachedSignSymbol(name, number);
    if (name.IsEmpty())
        return 0;
    // PlaceOf answers an empty path with end(), so a name without a known extension counts as not
    // cached.
    const SymbolPlace place = PlaceOf(GetSymbolFilePath(name), number);
    if (place == m_Symbols.end())
        return 0;
    Erase(place);
    return 1;
}

int CSymbolCache::RemoveCachedSignSymbol(const CString& name, int number)
{
    if (name.IsEmpty())
        return 0;
    const SymbolPlace place = PlaceOf(GetSignSymbolFilePath(name), number);
    if (place == m_Symbols.end())
        return 0;
    Erase(place);
    return 1;
}

int CSymbolCache::RemoveCachedFormat(const CString& name)
{
    // A copy, not a reference: remove_if compares with it while it destroys list elements.
    KvCacheEntry e = FindCachedFormat(name);
    if (!e)
        return 0;
    m_Formats.remove_if([&e](const CachedFormat& f) { return f.entry == e; });
    return 1;
}

int CSymbolCache::RemoveCachedLibrary(const CString& name)
{
    // No branch for sign names here: a full sign library path matches as it stands, but a bare
    // name means the plain symbol folder.
    const CString path = GetSymbolFilePath(name);
    if (path.IsEmpty())
        return 0;
    int removed = 0;
    for (auto it = m_Symbols.begin(); it != m_Symbols.end();) {
        // The iterator moves on first, because Erase ends the validity of place.
        const SymbolPlace place = it++;
        if (SamePath((*place)->m_strPath, path)) {
            Erase(place);
            ++removed;
        }
    }
    return removed;
}

void CSymbolCache::ClearSymbols()
{
    // The index goes with the list, or it would keep places that no longer exist.
    m_SymbolsByNumber.clear();
    m_Symbols.clear();
}

void CSymbolCache::Clear()
{
    ClearSymbols();
    // The serial counter runs on, so a serial from before does not find a format loaded later.
    m_Formats.clear();
}

// ---- Library reads for the symbol bar -----------------------------------------------

bool CSymbolCache::ReadLibrarySymbolNames(const CString& name, bool signDocument, KvSymbolNameMap& names,
                                          const std::vector<KvSymbolRange>* ranges) const
{
    // Cleared first, so an empty name leaves no names of an earlier library behind.
    names.clear();
    if (name.IsEmpty())
        return false;
    // The document kind chooses the folder here, not the name's extension as in LoadSymbol.
    const CString path = signDocument ? GetSignSymbolFilePath(name) : GetSymbolFilePath(name);
    // The leading :: is needed, as the member of the same name would hide the free function.
    return ::ReadLibrarySymbolNames(path, signDocument, names, ranges);
}

bool CSymbolCache::DeleteLibrarySymbol(const CString& path, int number, BOOL ask)
{
    // The callback drops the cached copy of the deleted symbol; a path with an extension is taken
    // as it is by RemoveCachedSymbol. It holds path by reference, so it must not be kept beyond
    // this call.
    return ::DeleteLibrarySymbol(path, number, ask, [this, &path, number] { RemoveCachedSymbol(path, number); });
}
