#include "fileformats/kvfile/DrawingContainer.h"

#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/KeptPerFile.h"
#include "platform/core/LibraryText.h"
#include "resources/ids/kvfile.h"

#include <algorithm>
#include <bit>

DrawingGeometry CDrawingContainer::GeometryOf(const ZbnHeader& header)
{
    DrawingGeometry g;
    g.pageTablePos = header.pageTableOffset;
    g.fatPos = header.fatOffset;
    g.dataPos = header.dataOffset;
    g.pageCapacity = header.pageCapacity;
    g.fatCount = header.clusterCount;
    g.clusterLength = header.clusterLength;
    return g;
}

void CDrawingContainer::KeepTables(ZbnHeader& header, const ZbnHeader& onDisk)
{
    header.pageTableOffset = onDisk.pageTableOffset;
    header.fatOffset = onDisk.fatOffset;
    header.dataOffset = onDisk.dataOffset;
    header.pageCapacity = onDisk.pageCapacity;
    header.clusterCount = onDisk.clusterCount;
    header.clusterLength = onDisk.clusterLength;
}

bool CDrawingContainer::CheckHeaderGeometry(CDrawingFile& file, const ZbnHeader& header, CString& why)
{
    CDrawingContainer container(file);
    container.SetGeometry(GeometryOf(header));
    container.SetHeaderLength(kZbnHeaderSize);
    if (container.CheckGeometry())
        return true;
    why = container.LastError();
    return false;
}

bool CDrawingContainer::Fail(const wchar_t* why)
{
    m_error = why;
    return false;
}

bool CDrawingContainer::CheckGeometry()
{
    const DrawingGeometry& g = m_geometry;
    if (g.clusterLength < kMinClusterLength || g.clusterLength > m_maxClusterLength)
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_CLUSTER_LENGTH_OUTSIDE_FAMILY_ALLOWS));
    if (g.pageCapacity < 1)
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_NO_PAGE_CAPACITY));
    // Cluster numbers are 16 bits, and the two highest mean free and end.
    if (g.fatCount < 1 || g.fatCount > kFatEnd)
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_FAT_ENTRY_COUNT_OUT_RANGE));
    if (g.pageTablePos < 0 || g.fatPos < 0 || g.dataPos < 0)
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_NEGATIVE_TABLE_POSITION));
    const long long length = m_file.Length();
    if (length < 0)
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_FILE_LENGTH_UNKNOWN));
    if (g.pageTablePos + 3LL * (g.pageCapacity + 1) > length)
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_PAGE_TABLE_BEYOND_END_FILE));
    if (g.fatPos + 2LL * g.fatCount > length)
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_FAT_BEYOND_END_FILE));
    return CheckAreasInOrder(g, m_headerLength) ? true : Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_HEADER_PAGE_TABLE_FAT_AND_DATA_AREA));
}

bool CDrawingContainer::CheckAreasInOrder(const DrawingGeometry& g, int headerLength)
{
    // Every layout keeps header, page table, FAT and data in this order;
    // tables that overlap would let one page's write destroy another's.
    return g.pageTablePos >= headerLength && g.pageTablePos + 3LL * (g.pageCapacity + 1) <= g.fatPos &&
           g.fatPos + 2LL * g.fatCount <= g.dataPos;
}

std::shared_ptr<const KeptDrawingTables> CDrawingContainer::KeptTables(CDrawingFile& file,
                                                                       const DrawingGeometry& g)
{
    CDrawingFile::Stamp stamp;
    bool keepable = false;
    auto kept = CKeptPerFile<KeptDrawingTables>::Find(file, stamp, keepable);
    if (!keepable)
        return nullptr;
    if (kept && kept->geometry == g)
        return kept;
    if (g.pageCapacity < 0 || g.fatCount < 1 || g.fatCount > kFatEnd || g.pageTablePos < 0 || g.fatPos < 0)
        return nullptr;
    auto tables = std::make_shared<KeptDrawingTables>();
    tables->geometry = g;
    tables->pageTable.resize(3 * (static_cast<std::size_t>(g.pageCapacity) + 1));
    tables->fat.resize(static_cast<std::size_t>(g.fatCount));
    const int tableBytes = static_cast<int>(tables->pageTable.size());
    const int fatBytes = static_cast<int>(tables->fat.size() * 2);
    if (file.ReadAt(g.pageTablePos, tables->pageTable.data(), tableBytes) != tableBytes ||
        file.ReadAt(g.fatPos, tables->fat.data(), fatBytes) != fatBytes)
        return nullptr;
    if constexpr (std::endian::native == std::endian::big)
        for (WORD& entry : tables->fat)
            entry = ReadLeU16(reinterpret_cast<const BYTE*>(&entry));
    tables->named.assign(tables->fat.size(), false);
    for (const WORD entry : tables->fat)
        if (entry < tables->fat.size())
            tables->named[entry] = true;
    CKeptPerFile<KeptDrawingTables>::Keep(stamp, tables);
    return tables;
}

void CDrawingContainer::UseKeptTables(const KeptDrawingTables* tables)
{
    m_kept = tables;
    if (tables)
        m_geometry = tables->geometry;
}

long CDrawingContainer::StartCluster(int page)
{
    if (page < 0 || page > m_geometry.pageCapacity)
        return -1;
    if (m_kept) {
        const BYTE* entry = m_kept->pageTable.data() + 3 * static_cast<std::size_t>(page);
        return entry[0] != 0 ? -1 : ReadLeU16(entry + 1);
    }
    BYTE entry[3];
    if (m_file.ReadAt(m_geometry.pageTablePos + 3LL * page, entry, 3) != 3 || entry[0] != 0)
        return -1;
    return ReadLeU16(entry + 1);
}

long CDrawingContainer::NextClusterOnDisk(long cluster)
{
    if (cluster < 0 || cluster >= m_geometry.fatCount)
        return -1;
    BYTE entry[2];
    if (m_file.ReadAt(m_geometry.fatPos + 2LL * cluster, entry, 2) != 2)
        return -1;
    return ReadLeU16(entry);
}

namespace {
// The table of the last container, kept for the next one: every page write
// loads a FAT of up to 128 KB, and a fresh buffer of that size is new
// memory from the system each time.
thread_local std::vector<WORD> t_spareFat;
}  // namespace

CDrawingContainer::~CDrawingContainer()
{
    if (m_fat.capacity() > t_spareFat.capacity())
        t_spareFat.swap(m_fat);
}

bool CDrawingContainer::LoadFat()
{
    if (m_fat.capacity() < static_cast<std::size_t>(std::max(m_geometry.fatCount, 0)) &&
        t_spareFat.capacity() > m_fat.capacity())
        m_fat.swap(t_spareFat);
    m_fat.clear();
    const long long length = m_file.Length();
    if (m_geometry.fatCount < 1 || m_geometry.fatCount > kFatEnd || m_geometry.fatPos < 0
        || m_geometry.fatPos + 2LL * m_geometry.fatCount > length)
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_FAT_BEYOND_END_FILE));
    // Read straight into the table; the entries are little-endian on disk.
    m_fat.resize(static_cast<std::size_t>(m_geometry.fatCount));
    const int size = static_cast<int>(m_fat.size() * 2);
    if (m_file.ReadAt(m_geometry.fatPos, m_fat.data(), size) != size) {
        m_fat.clear();
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_FAT_CANNOT_BE_READ));
    }
    if constexpr (std::endian::native == std::endian::big)
        for (WORD& entry : m_fat)
            entry = ReadLeU16(reinterpret_cast<const BYTE*>(&entry));
    m_fatChanged.assign(m_fat.size(), false);
    m_changedFrom = SIZE_MAX;
    m_changedTo = 0;
    m_fatSeen.clear();
    m_freeHint = 0;
    m_fatOnDiskOnly = false;
    return true;
}

bool CDrawingContainer::UseFatOnDisk()
{
    m_fat.clear();
    m_fatBlocks.clear();
    const long long length = m_file.Length();
    if (m_geometry.fatCount < 1 || m_geometry.fatCount > kFatEnd || m_geometry.fatPos < 0
        || m_geometry.fatPos + 2LL * m_geometry.fatCount > length)
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_FAT_BEYOND_END_FILE));
    m_fatOnDiskOnly = true;
    return true;
}

bool CDrawingContainer::FatEntry(std::size_t cluster, WORD& entry)
{
    if (m_kept && m_fat.empty()) {
        entry = m_kept->fat[cluster];
        return true;
    }
    if (!m_fatOnDiskOnly || !m_fat.empty()) {
        entry = m_fat[cluster];
        return true;
    }
    constexpr std::size_t kBlock = 1024;
    const std::size_t first = cluster / kBlock * kBlock;
    for (const auto& block : m_fatBlocks)
        if (block.first == first) {
            entry = block.second[cluster - first];
            return true;
        }
    const std::size_t n = std::min(kBlock, static_cast<std::size_t>(m_geometry.fatCount) - first);
    // Read into the entries' own storage, then put each in host order.
    std::vector<WORD> words(n);
    auto* bytes = reinterpret_cast<BYTE*>(words.data());
    if (m_file.ReadAt(m_geometry.fatPos + 2LL * static_cast<long long>(first), bytes, static_cast<int>(n * 2)) !=
        static_cast<int>(n * 2))
        return false;
    for (std::size_t k = 0; k < n; ++k)
        words[k] = ReadLeU16(bytes + 2 * k);
    entry = words[cluster - first];
    m_fatBlocks.emplace_back(first, std::move(words));
    return true;
}

bool CDrawingContainer::InsideAChain(long cluster)
{
    const long long count = m_kept && m_fat.empty()                     ? static_cast<long long>(m_kept->fat.size())
                            : m_fatOnDiskOnly && m_fat.empty() ? static_cast<long long>(m_geometry.fatCount)
                                                               : static_cast<long long>(m_fat.size());
    if (cluster < 0 || cluster >= count)
        return false;
    if (m_kept && m_fat.empty())
        return m_kept->named[static_cast<std::size_t>(cluster)];
    for (long long c = 0; c < count; ++c) {
        WORD next = 0;
        // An entry that cannot be read is the chain walk's to report.
        if (!FatEntry(static_cast<std::size_t>(c), next))
            return false;
        if (next == static_cast<WORD>(cluster))
            return true;
    }
    return false;
}

bool CDrawingContainer::Chain(long first, std::vector<int>& clusters)
{
    clusters.clear();
    const long long count = m_kept && m_fat.empty()                     ? static_cast<long long>(m_kept->fat.size())
                            : m_fatOnDiskOnly && m_fat.empty() ? static_cast<long long>(m_geometry.fatCount)
                                                               : static_cast<long long>(m_fat.size());
    const long long length = m_file.Length();
    long cluster = first;
    for (;;) {
        if (cluster < 0 || cluster >= count)
            return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_CLUSTER_NUMBER_OUTSIDE_FAT));
        // A chain longer than the FAT has entries visits one twice: it loops.
        if (static_cast<long long>(clusters.size()) >= count)
            return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_CLUSTER_CHAIN_LOOPS));
        if (m_geometry.dataPos + (cluster + 1LL) * m_geometry.clusterLength > length)
            return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_CLUSTER_BEYOND_END_FILE));
        clusters.push_back(static_cast<int>(cluster));
        WORD next = 0;
        if (!FatEntry(static_cast<std::size_t>(cluster), next))
            return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_FAT_CANNOT_BE_READ));
        if (next == kFatEnd)
            return true;
        if (next == kFatFree)
            return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_FREE_CLUSTER_INSIDE_CHAIN));
        cluster = next;
    }
}

int CDrawingContainer::TakeFreeCluster()
{
    // Every cluster below the hint is in use.
    const auto from = m_fat.begin() + static_cast<std::ptrdiff_t>(std::min(m_freeHint, m_fat.size()));
    const auto it = std::find(from, m_fat.end(), kFatFree);
    m_freeHint = static_cast<std::size_t>(it - m_fat.begin());
    if (it == m_fat.end())
        return -1;
    const std::size_t cluster = static_cast<std::size_t>(it - m_fat.begin());
    SetFat(cluster, kFatEnd);
    return static_cast<int>(cluster);
}

void CDrawingContainer::Release(int cluster)
{
    SetFat(static_cast<std::size_t>(cluster), kFatFree);
    m_freeHint = std::min(m_freeHint, static_cast<std::size_t>(cluster));
}

void CDrawingContainer::ReleaseChain(long first)
{
    ReleaseClusters(SoundChain(first));
}

void CDrawingContainer::ReleaseClusters(const std::vector<int>& clusters)
{
    for (int cluster : clusters)
        Release(cluster);
}

std::vector<int> CDrawingContainer::SoundChain(long first)
{
    // A damaged old chain might run into clusters of another page; such a
    // chain is left allocated rather than risk freeing what is still used.
    std::vector<int> clusters;
    const CString error = m_error;
    if (first < 0 || !Chain(first, clusters))
        clusters.clear();
    m_error = error;
    return clusters;
}

bool CDrawingContainer::WriteFat()
{
    // Only the entries that changed since the FAT was loaded or last
    // written: a save costs what it touches, not the whole table. Runs of
    // changes a few entries apart are written as one piece.
    const bool known = m_fatChanged.size() == m_fat.size();
    const bool seen = known && m_fatSeen.size() == m_fat.size();
    auto changed = [&](std::size_t k) { return !known || m_fatChanged[k] || (seen && m_fat[k] != m_fatSeen[k]); };
    constexpr std::size_t kGap = 8;
    std::vector<BYTE> bytes;
    // Without a copy handed out, changes lie only where SetFat marked them.
    std::size_t k = !known || seen ? 0 : std::min(m_changedFrom, m_fat.size());
    const std::size_t stop = !known || seen ? m_fat.size() : std::min(m_changedTo, m_fat.size());
    while (k < stop) {
        if (!changed(k)) {
            ++k;
            continue;
        }
        std::size_t end = k + 1;
        std::size_t last = k;
        while (end < stop && end - last <= kGap) {
            if (changed(end))
                last = end;
            ++end;
        }
        bytes.resize((last + 1 - k) * 2);
        for (std::size_t i = k; i <= last; ++i)
            WriteLe16(bytes.data() + 2 * (i - k), m_fat[i]);
        if (!m_file.WriteAt(m_geometry.fatPos + 2LL * static_cast<long long>(k), bytes.data(),
                            static_cast<int>(bytes.size())))
            return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_FAT_CANNOT_BE_WRITTEN));
        if (known)
            std::fill(m_fatChanged.begin() + static_cast<std::ptrdiff_t>(k),
                      m_fatChanged.begin() + static_cast<std::ptrdiff_t>(last + 1), false);
        if (seen)
            std::copy(m_fat.begin() + static_cast<std::ptrdiff_t>(k), m_fat.begin() + static_cast<std::ptrdiff_t>(last + 1),
                      m_fatSeen.begin() + static_cast<std::ptrdiff_t>(k));
        k = last + 1;
    }
    if (!known) {
        m_fatChanged.assign(m_fat.size(), false);
        m_fatSeen.clear();
    }
    m_changedFrom = SIZE_MAX;
    m_changedTo = 0;
    return true;
}

bool CDrawingContainer::WritePage(int page, const std::vector<BYTE>& stream)
{
    if (page < 1 || page > m_geometry.pageCapacity)
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_PAGE_NUMBER_OUTSIDE_CAPACITY));
    return WriteEntry(page, stream);
}

bool CDrawingContainer::ClearEntry(int entry)
{
    if (entry < 0 || entry > m_geometry.pageCapacity)
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_PAGE_NUMBER_OUTSIDE_CAPACITY));
    if (m_fat.size() != static_cast<std::size_t>(m_geometry.fatCount))
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_FAT_NOT_LOADED));
    const std::vector<int> oldChain = SoundChain(StartCluster(entry));
    const BYTE absent[3] = {0xFF, 0xFF, 0xFF};
    if (!m_file.WriteAt(m_geometry.pageTablePos + 3LL * entry, absent, 3))
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_PAGE_TABLE_CANNOT_BE_WRITTEN));
    // The entry no longer names the chain; releasing it last means a failure
    // in between leaves an unused chain, never a page on free clusters.
    if (!oldChain.empty()) {
        ReleaseClusters(oldChain);
        if (!WriteFat())
            return false;
    }
    return true;
}

bool CDrawingContainer::DataBufWrite(int cluster, const BYTE* bytes, bool fresh)
{
    const int length = m_geometry.clusterLength;
    const long long at = m_geometry.dataPos + static_cast<long long>(cluster) * length;
    return fresh ? m_file.WriteFresh(at, bytes, length) : m_file.WriteAt(at, bytes, length);
}

bool CDrawingContainer::WriteEntry(int page, const std::vector<BYTE>& stream)
{
    m_dataAreaFull = false;
    if (page < 0 || page > m_geometry.pageCapacity)
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_PAGE_NUMBER_OUTSIDE_CAPACITY));
    if (m_fat.size() != static_cast<std::size_t>(m_geometry.fatCount))
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_FAT_NOT_LOADED));
    const int length = m_geometry.clusterLength;
    if (length <= 0 || stream.empty())
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_NOTHING_WRITE));
    const std::size_t needed = (stream.size() + static_cast<std::size_t>(length) - 1) / static_cast<std::size_t>(length);

    // The old chain is walked before anything is allocated: a damaged chain
    // that passes a cluster marked free could later lead into the new chain
    // (which may take that cluster) and release it.
    const std::vector<int> oldChain = SoundChain(StartCluster(page));
    // Free clusters first, so that the old page's bytes stay where they are;
    // the old chain's own clusters when no free ones are left, so that a full
    // drawing can still be edited. Inside a save (CSaveJournal) the old
    // bytes of a reused cluster go to the journal before it is overwritten.
    // The entries this write changes, with their old values, to put back on
    // a failure (a copy of the whole table would cost what the file holds).
    m_fatUndo.clear();
    m_undoing = true;
    auto restore = [this] {
        m_undoing = false;
        // Put back entries stay marked: some may have reached the disk.
        for (auto it = m_fatUndo.rbegin(); it != m_fatUndo.rend(); ++it)
            SetFat(it->first, it->second);
        m_fatUndo.clear();
        m_freeHint = 0;
    };
    std::vector<int> clusters;
    std::vector<bool> fresh;
    std::size_t reused = 0;
    while (clusters.size() < needed) {
        const int cluster = TakeFreeCluster();
        if (cluster >= 0) {
            clusters.push_back(cluster);
            fresh.push_back(true);
        } else if (reused < oldChain.size()) {
            clusters.push_back(oldChain[reused++]);
            fresh.push_back(false);
        } else {
            restore();
            m_dataAreaFull = true;
            return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_NO_FREE_CLUSTER_LEFT));
        }
    }
    std::vector<BYTE> piece(static_cast<std::size_t>(length));
    for (std::size_t i = 0; i < needed; ++i) {
        const std::size_t start = i * static_cast<std::size_t>(length);
        const std::size_t n = std::min(static_cast<std::size_t>(length), stream.size() - start);
        const BYTE* bytes = stream.data() + start;
        if (n < static_cast<std::size_t>(length)) {
            std::fill(piece.begin(), piece.end(), BYTE(0));
            std::copy_n(bytes, n, piece.begin());
            bytes = piece.data();
        }
        if (!DataBufWrite(clusters[i], bytes, fresh[i])) {
            restore();
            return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_CLUSTER_CANNOT_BE_WRITTEN));
        }
    }
    // What is left of the old chain is released with the switch.
    for (std::size_t k = reused; k < oldChain.size(); ++k)
        Release(oldChain[k]);
    for (std::size_t i = 0; i + 1 < needed; ++i)
        SetFat(static_cast<std::size_t>(clusters[i]), static_cast<WORD>(clusters[i + 1]));
    SetFat(static_cast<std::size_t>(clusters.back()), kFatEnd);
    BYTE entry[3] = {0, 0, 0};
    WriteLe16(entry + 1, clusters.front());
    if (!WriteFat() || !m_file.WriteAt(m_geometry.pageTablePos + 3LL * page, entry, 3)) {
        restore();
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_PAGE_TABLE_CANNOT_BE_WRITTEN));
    }
    m_fatUndo.clear();
    m_undoing = false;
    return true;
}
