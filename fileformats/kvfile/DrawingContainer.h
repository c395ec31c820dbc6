#pragma once
// The page table, the cluster allocation table (FAT) and the data area of a
// first-family drawing file, on a file the caller has opened. Every number
// that comes from the file is checked against the file before use: a
// cluster number against the FAT's size, a chain against loops and a
// table against the file's length.
//
// A page is rewritten into free clusters, and into the old chain's own
// clusters when the free ones run out. Writes made inside a CSaveJournal
// reach the disk only as one journaled save, so a write that fails or is
// killed part-way leaves the old page as it was.

#include "fileformats/kvfile/ZbnHeader.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CDrawingFile;

// Where the tables of a drawing file lie (the container fields of the header).
struct DrawingGeometry {
    int pageTablePos = 1792;
    int fatPos = 10795;
    int dataPos = 30795;
    int pageCapacity = 3000;
    int fatCount = 10000;
    int clusterLength = 2048;
    bool operator==(const DrawingGeometry&) const = default;
};

// The page table and the FAT of a file read whole, for the reads of a file
// that stays unchanged (KeptPerFile.h).
struct KeptDrawingTables {
    DrawingGeometry geometry;
    std::vector<BYTE> pageTable;  // 3 bytes per entry, entries 0 to the capacity
    std::vector<WORD> fat;        // in host order
    // Per cluster, whether some FAT entry names it as its next: a page's
    // first cluster must not be one, and scanning the FAT for it on every
    // page read costs more than the read.
    std::vector<bool> named;
};

// FAT entries with a meaning of their own.
constexpr WORD kFatFree = 0xFFFF;
constexpr WORD kFatEnd = 0xFFFE;
// Sizes of a new drawing's tables, whatever its header says.
constexpr int kNewPageTableSize = 9003;
constexpr int kNewFatSize = 20000;
constexpr int kNewDrawingSize = kZbnHeaderSize + kNewPageTableSize + kNewFatSize;
// Cluster lengths a first-family reader accepts.
constexpr int kMinClusterLength = 1024;
constexpr int kMaxClusterLength = 4096;

class CDrawingContainer {
public:
    explicit CDrawingContainer(CDrawingFile& file) : m_file(file) {}
    ~CDrawingContainer();
    CDrawingContainer(const CDrawingContainer&) = delete;
    CDrawingContainer& operator=(const CDrawingContainer&) = delete;

    static DrawingGeometry GeometryOf(const ZbnHeader& header);
    // Puts the container fields of onDisk into header: a header written over
    // a file's leaves its tables where the file has them.
    static void KeepTables(ZbnHeader& header, const ZbnHeader& onDisk);
    // The one check every reader of a first-family header makes before it
    // trusts the header's tables (CheckGeometry with the header's length);
    // false with why set when they do not fit the file.
    static bool CheckHeaderGeometry(CDrawingFile& file, const ZbnHeader& header, CString& why);

    void SetGeometry(const DrawingGeometry& geometry) { m_geometry = geometry; }
    // The largest cluster length CheckGeometry accepts; newer families use
    // longer clusters than the first.
    void SetClusterLimit(int maxLength) { m_maxClusterLength = maxLength; }
    const DrawingGeometry& Geometry() const { return m_geometry; }
    // Checks the geometry against the file: cluster length 1024 to 4096,
    // a page table and FAT inside the file, cluster numbers that fit the FAT.
    bool CheckGeometry();
    // The header (headerLength bytes), page table, FAT and data area follow
    // one another without overlapping.
    static bool CheckAreasInOrder(const DrawingGeometry& geometry, int headerLength);
    // The length of the file's own header, which the page table must not
    // reach into (0 when the caller does not say).
    void SetHeaderLength(int length) { m_headerLength = length; }
    // Why the last operation failed, for the caller's log.
    const CString& LastError() const { return m_error; }
    // Whether the last page write failed because the data area is full
    // (the caller offers to optimise the drawing then).
    bool DataAreaFull() const { return m_dataAreaFull; }

    // The first cluster of the page, -1 when it is absent or its entry
    // cannot be read.
    long StartCluster(int page);
    // Whether an entry of the FAT names the cluster as its next: a page's
    // first cluster that lies inside another chain marks a damaged page.
    bool InsideAChain(long cluster);
    // The FAT entry of the cluster as the disk holds it, -1 when it cannot
    // be read or the cluster does not exist.
    long NextClusterOnDisk(long cluster);

    // Loads the whole FAT; false when it does not lie within the file.
    bool LoadFat();
    // For reading chains only: the FAT stays on the disk and Chain reads the
    // entries it walks, a block at a time, so a page read costs its chain,
    // not the whole table. False when the FAT does not lie within the file.
    bool UseFatOnDisk();
    // The tables of the file as the geometry places them, read whole the
    // first time and kept while the file stays unchanged; null when the file
    // may not be kept or the tables cannot be read (the caller reads from
    // the disk then). The geometry must have been checked against the file.
    static std::shared_ptr<const KeptDrawingTables> KeptTables(CDrawingFile& file, const DrawingGeometry& geometry);
    // For reading only: page-table entries and chains come from those tables
    // (which the caller keeps alive) instead of the disk. Their geometry
    // replaces this container's.
    void UseKeptTables(const KeptDrawingTables* tables);
    // Who changes the FAT through this may free clusters anywhere.
    std::vector<WORD>& Fat()
    {
        m_freeHint = 0;
        // What the caller changes is found by comparing with this copy.
        if (m_fatChanged.size() == m_fat.size() && m_fatSeen.size() != m_fat.size())
            m_fatSeen = m_fat;
        return m_fat;
    }
    // The clusters of the chain that begins at first, from the loaded FAT.
    // Fails on a number outside the FAT, a free entry inside the chain and a
    // chain that comes back on itself; also when a cluster lies beyond the
    // end of the file.
    bool Chain(long first, std::vector<int>& clusters);
    // The clusters of the chain from first on when it is sound, else none;
    // the last error stays as it was.
    std::vector<int> SoundChain(long first);
    // Frees the given clusters in the loaded FAT. A rewrite takes the old
    // chain before allocating the new one, so a damaged old chain running
    // through a free cluster can never release the new page.
    void ReleaseClusters(const std::vector<int>& clusters);
    // Takes the lowest free cluster of the loaded FAT and marks it as the end
    // of a chain; -1 when none is free.
    int TakeFreeCluster();

    // Writes the stream (page block, records and check byte) as page's new
    // chain, then switches the page-table entry and releases the old chain.
    // The page must be 1 to the capacity. The loaded FAT is written back.
    bool WritePage(int page, const std::vector<BYTE>& stream);
    // The same for any page-table entry, entry 0 included (a chain that
    // belongs to the file rather than to a page).
    bool WriteEntry(int entry, const std::vector<BYTE>& stream);
    // Marks the entry absent (0xFF bytes) and then releases its chain.
    bool ClearEntry(int entry);

    // Writes the loaded FAT back whole.
    bool WriteFat();
    // Releases the chain from first on in the loaded FAT when it is sound.
    void ReleaseChain(long first);

private:
    bool Fail(const wchar_t* why);
    void Release(int cluster);
    // Writes one cluster length of bytes at the cluster of the data area;
    // a fresh cluster held nothing the journal must keep.
    bool DataBufWrite(int cluster, const BYTE* bytes, bool fresh);

    CDrawingFile& m_file;
    int m_headerLength = 0;
    DrawingGeometry m_geometry;
    int m_maxClusterLength = kMaxClusterLength;
    std::vector<WORD> m_fat;
    const KeptDrawingTables* m_kept = nullptr;
    // The FAT blocks read by Chain when the FAT is not loaded.
    bool m_fatOnDiskOnly = false;
    bool m_dataAreaFull = false;
    std::vector<std::pair<std::size_t, std::vector<WORD>>> m_fatBlocks;
    // The entry of the cluster, from the loaded FAT or the disk; false when
    // it cannot be read.
    bool FatEntry(std::size_t cluster, WORD& entry);
    // Entries changed since the FAT was loaded or last written, so that only
    // changes are written (empty when the FAT was never loaded: all of it is
    // written), and the table as handed out by Fat(), for changes made there.
    std::vector<bool> m_fatChanged;
    std::vector<WORD> m_fatSeen;
    // Old values of the entries a page write changed, while it may still fail.
    std::vector<std::pair<std::size_t, WORD>> m_fatUndo;
    bool m_undoing = false;
    void SetFat(std::size_t cluster, WORD value)
    {
        if (m_undoing)
            m_fatUndo.emplace_back(cluster, m_fat[cluster]);
        m_fat[cluster] = value;
        if (m_fatChanged.size() == m_fat.size()) {
            m_fatChanged[cluster] = true;
            m_changedFrom = std::min(m_changedFrom, cluster);
            m_changedTo = std::max(m_changedTo, cluster + 1);
        }
    }
    // The changed entries lie in [from, to).
    std::size_t m_changedFrom = SIZE_MAX;
    std::size_t m_changedTo = 0;
    // No free cluster lies below it.
    std::size_t m_freeHint = 0;
    CString m_error;
};
