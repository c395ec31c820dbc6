// The page table and the FAT: first clusters, free clusters, inserting and
// deleting pages. The same for every layout.
#include "outside/streamer/DLL_Rawfile.h"

#include "fileformats/kvfile/DrawingContainer.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/SaveJournal.h"
#include "outside/streamer/OpenedDrawing.h"

#include <algorithm>

long CDLL_Rawfile::GetStartFat(CFile& file, short page)
{
    // One look for an interrupted save for the whole call, as a page read
    // has: a page walk asks this for every page.
    CDrawingFile::Visit visit(file);
    ClearError();
    // The header and tables of an unchanged file are decoded once.
    const std::shared_ptr<const OpenedDrawing> opened = KeptDrawing(file);
    if (!opened)
        return -1;
    const OpenedDrawing& drawing = *opened;
    if (page < 1 || page > drawing.geometry.pageCapacity) {
        Fail(kErrArgument, L"page number outside the page table");
        return -1;
    }
    CDrawingFile access(file);
    CDrawingContainer container(access);
    container.SetGeometry(drawing.geometry);
    const long first = container.StartCluster(page);
    if (first >= drawing.geometry.fatCount) {
        Fail(kErrDamaged, L"the page table names a cluster beyond the FAT");
        return -1;
    }
    return first;
}

int CDLL_Rawfile::IsPageExist(CFile& file, short page)
{
    return GetStartFat(file, page) >= 0 ? 1 : 0;
}

std::vector<WORD> CDLL_Rawfile::GetOpendFat(CFile& file)
{
    CDrawingFile::Visit visit(file);
    ClearError();
    OpenedDrawing drawing;
    if (!OpenDrawing(file, drawing))
        return {};
    CDrawingFile access(file);
    CDrawingContainer container(access);
    if (!LoadContainer(drawing, container))
        return {};
    return container.Fat();
}

long CDLL_Rawfile::GetBalnkFatCount(CFile& file)
{
    const std::vector<WORD> fat = GetOpendFat(file);
    if (m_nErrorCode != kErrNone)
        return -1;
    return static_cast<long>(std::count(fat.begin(), fat.end(), kFatFree));
}

int CDLL_Rawfile::SetPageCount(CFile& file, OpenedDrawing& drawing, int count)
{
    // The file's own header takes the new count; the caller's copy follows
    // in its count only, so that unsaved edits of the copy are not written.
    const ZbnHeaderED copy = m_ZbnHeader;
    const bool copySet = m_bHeaderSet;
    m_ZbnHeader = drawing.header;
    m_ZbnHeader.pageCount = static_cast<std::int16_t>(count);
    const int ok = WriteHeader(file, drawing);
    const ZbnHeaderED written = m_ZbnHeader;
    m_ZbnHeader = copySet ? copy : written;
    m_bHeaderSet = true;
    if (ok)
        m_ZbnHeader.pageCount = static_cast<std::int16_t>(count);
    return ok;
}

int CDLL_Rawfile::InsertPage(CFile& file, short page, int)
{
    ClearError();
    OpenedDrawing drawing;
    if (!OpenDrawing(file, drawing))
        return 0;
    const int count = drawing.header.pageCount;
    if (page < 1 || page > count + 1)
        return Fail(kErrArgument, L"page number outside the drawing");
    if (count + 1 > drawing.geometry.pageCapacity)
        return Fail(kErrDataFull, L"the page table has no free entry");
    CSaveJournal save(file);
    const DrawingGeometry& g = drawing.geometry;
    const int moved = count - page + 1;
    std::vector<BYTE> entries(3 * static_cast<std::size_t>(moved + 1), 0xFF);
    CDrawingFile access(file);
    if (moved > 0 && access.ReadAt(g.pageTablePos + 3LL * page, entries.data() + 3, 3 * moved) != 3 * moved)
        return Fail(kErrDamaged, L"the page table cannot be read");
    // The shifted table is written in one piece before the count grows: in
    // between, the last page is merely not counted yet.
    if (!access.WriteAt(g.pageTablePos + 3LL * page, entries.data(), static_cast<int>(entries.size())))
        return Fail(kErrFile, L"the page table cannot be written");
    if (!SetPageCount(file, drawing, count + 1))
        return 0;
    return save.Commit() ? 1 : Fail(kErrFile, save.LastError().GetString());
}

int CDLL_Rawfile::DeletePage(CFile& file, short page)
{
    ClearError();
    OpenedDrawing drawing;
    if (!OpenDrawing(file, drawing))
        return 0;
    const int count = drawing.header.pageCount;
    if (page < 1 || page > count)
        return Fail(kErrArgument, L"page number outside the drawing");
    const DrawingGeometry& g = drawing.geometry;
    CSaveJournal save(file);
    CDrawingFile access(file);
    CDrawingContainer container(access);
    if (!LoadContainer(drawing, container))
        return 0;
    const std::vector<int> chain = container.SoundChain(container.StartCluster(page));
    const int moved = count - page;
    std::vector<BYTE> entries(3 * static_cast<std::size_t>(moved + 1), 0xFF);
    if (moved > 0 && access.ReadAt(g.pageTablePos + 3LL * (page + 1), entries.data(), 3 * moved) != 3 * moved)
        return Fail(kErrDamaged, L"the page table cannot be read");
    if (!access.WriteAt(g.pageTablePos + 3LL * page, entries.data(), static_cast<int>(entries.size())))
        return Fail(kErrFile, L"the page table cannot be written");
    if (!SetPageCount(file, drawing, count - 1))
        return 0;
    // Released last: until here the old page's clusters were merely unowned.
    if (!chain.empty()) {
        container.ReleaseClusters(chain);
        if (!container.WriteFat())
            return Fail(kErrFile, container.LastError());
    }
    return save.Commit() ? 1 : Fail(kErrFile, save.LastError().GetString());
}
