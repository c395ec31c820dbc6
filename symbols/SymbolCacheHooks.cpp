/*
 * Adapts one CSymbolCache to three global hook interfaces and a format lookup, turning shared
 * entries into plain pointers. Lookups that need header bytes or a base point go through Lend,
 * which keeps an image per container in m_Lent and with it a reference to the entry. The other
 * lookups return the container or its entity list directly and rely on the cache's own reference.
 * Install has to run before the hooks are reached, and Remove before this object goes.
 */
#include "symbols/SymbolCacheHooks.h"

#include "common/AppShell.h"
#include "outside/streamer/SymHeaderImage.h"

#include <algorithm>

CSymbolCacheHooks::CSymbolCacheHooks(CSymbolCache& cache) : m_Cache(cache) {}

CSymbolCacheHooks::~CSymbolCacheHooks() = default;

void CSymbolCacheHooks::Install()
{
    SetDocumentCaches(this);
    KvSetSymbolServices(this);
    SetSymbolDefinitionSource(this);
}

void CSymbolCacheHooks::Remove()
{
    // Each hook is reset only while it still points here, so a different object installed later
    // stays in place.
    if (&DocumentCaches() == this)
        SetDocumentCaches(nullptr);
    if (&KvSymbolServices() == this)
        KvSetSymbolServices(nullptr);
    if (GetSymbolDefinitionSource() == this)
        SetSymbolDefinitionSource(nullptr);
    m_Lent.clear();
}

const CSymbolCacheHooks::Images& CSymbolCacheHooks::Lend(const KvCacheEntry& entry)
{
    // Forget what only this map still holds: the cache has dropped it. At
    // most twice what is still in use stays lent.
    if (m_Lent.size() >= std::max<std::size_t>(16, 2 * m_nLentAfterSweep)) {
        // A use count of 1 is the map's own reference. With 300 images left after a sweep the next
        // one waits for 600; with 5 left it waits for 16, the floor.
        for (auto it = m_Lent.begin(); it != m_Lent.end();) {
            if (it->second.entry.use_count() == 1 && it->first != entry.get())
                it = m_Lent.erase(it);
            else
                ++it;
        }
        m_nLentAfterSweep = m_Lent.size();
    }
    // Map nodes do not move when others are added, so pointers into an image last until its own
    // entry is swept. Lending the same container again rewrites the same buffers, and earlier
    // borrowers then see the new bytes.
    Images& images = m_Lent[entry.get()];
    images.entry = entry;
    CSymHeaderImage::Write(entry->m_SymHeader, images.header.data());
    CSymHeaderImage::WriteReference(entry->m_Reference, images.reference.data());
    images.base = CDoublePoint(entry->m_SymHeader.symbolValues[0], entry->m_SymHeader.symbolValues[1]);
    return images;
}

bool CSymbolCacheHooks::Fill(const KvCacheEntry& entry, KvCachedSymbol& out)
{
    // With no entry, out is left as the caller passed it.
    if (!entry)
        return false;
    const Images& images = Lend(entry);
    out.entities = entry->m_pList;
    out.header232 = images.header.data();
    out.base = &images.base;
    out.displayLayers = entry->m_PageInfo.m_dwLayerDisp;
    out.libraryPath = entry->m_strPath;
    return true;
}

unsigned long long CSymbolCacheHooks::CachedFormatSerial(const CDataContainer* format)
{
    return m_Cache.GetCachedFormatSerial(format);
}

CDataContainer* CSymbolCacheHooks::CachedFormatOfSerial(unsigned long long serial)
{
    // The temporary shared pointer ends with this statement; the result lives on only through the
    // cache's reference.
    return m_Cache.FindCachedFormatBySerial(serial).get();
}

CDataContainer* CSymbolCacheHooks::FindCachedFormat(const CString& path)
{
    return m_Cache.FindCachedFormat(path).get();
}

BOOL CSymbolCacheHooks::LoadFormat(const CString& path) { return m_Cache.LoadFormat(path) ? TRUE : FALSE; }

CDataContainer* CSymbolCacheHooks::LoadSymbol(const CString& library, int number, BOOL sign)
{
    // The symbol document opens numbers that may not exist yet.
    KvCacheEntry e = sign ? m_Cache.LoadSignSymbol(library, number, 1, 0) : m_Cache.LoadSymbol(library, number, 1, 0, 0);
    return e.get();
}

void CSymbolCacheHooks::RemoveCachedSymbol(const CString& library, int number, BOOL sign)
{
    if (sign)
        m_Cache.RemoveCachedSignSymbol(library, number);
    else
        m_Cache.RemoveCachedSymbol(library, number);
}

bool CSymbolCacheHooks::FindCachedSymbol(const CString& libraryPath, WORD number, KvCachedSymbol& entry)
{
    return Fill(m_Cache.FindCachedSymbol(libraryPath, number), entry);
}

bool CSymbolCacheHooks::LoadSymbol(const CString& libraryPath, WORD number, KvCachedSymbol& entry)
{
    return Fill(m_Cache.LoadSymbol(libraryPath, number), entry);
}

bool CSymbolCacheHooks::FindCachedSignSymbol(const CString& libraryPath, WORD number, KvCachedSymbol& entry)
{
    return Fill(m_Cache.FindCachedSignSymbol(libraryPath, number), entry);
}

bool CSymbolCacheHooks::LoadSignSymbol(const CString& libraryPath, WORD number, KvCachedSymbol& entry)
{
    return Fill(m_Cache.LoadSignSymbol(libraryPath, number), entry);
}

void CSymbolCacheHooks::RemoveCachedSignSymbol(const CString& libraryPath, WORD number)
{
    m_Cache.RemoveCachedSignSymbol(libraryPath, number);
}

CEntityList* CSymbolCacheHooks::FindSymbolDefinition(const CString& symbolFile, WORD number, CDoublePoint& origin)
{
    KvCacheEntry e = m_Cache.FindCachedSymbol(symbolFile, number);
    if (!e)
        e = m_Cache.LoadSymbol(symbolFile, number);
    // When neither the cache nor the load gives a symbol, origin is not written.
    if (!e)
        return nullptr;
    origin = CDoublePoint(e->m_SymHeader.symbolValues[0], e->m_SymHeader.symbolValues[1]);
    return e->m_pList;
}

bool CSymbolCacheHooks::FindCachedFormatBlocks(const CString& format, KvCachedFormat& entry)
{
    KvCacheEntry e = m_Cache.FindCachedFormat(format);
    if (!e)
        return false;
    const Images& images = Lend(e);
    entry.entities = e->m_pList;
    entry.layout232 = images.header.data();
    entry.reference136 = images.reference.data();
    // The area points into the container itself, unlike the two byte blocks, which are images held
    // by m_Lent.
    entry.area = &e->m_RefArea;
    return true;
}
