/*
 * Writes a template's page into a drawing file and raises the page count in a drawing's header.
 * Both services first ask the host for the file of an open drawing and otherwise open the path
 * exclusively themselves, closing only what they opened. The host is notified only after a
 * successful write.
 */
#include "symbols/TemplatePages.h"

#include "common/FileKind.h"
#include "common/LadderRows.h"
#include "outside/entcore/Entity.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ObList.h"
#include "platform/core/files/File.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinDefs.h"
#include "settings/ProgramSettings.h"

CTemplatePageHost::~CTemplatePageHost() = default;
CFile* CTemplatePageHost::OpenDrawingFile(const CString&, int&) { return nullptr; }
void CTemplatePageHost::DropPageExtraData(const CString&, int) {}
void CTemplatePageHost::PageCreated(const CString&, int, const CPageInfo&) {}
void CTemplatePageHost::PageCountRaised(const CString&, int, int) {}
// Unlike the other defaults this one does real work, adding the lines to the list that is about to
// be written.
void CTemplatePageHost::AddPowerLines(const CPageInfo& info, CObList* entities) { CreateLadderPowerLines(info, entities); }

namespace {

// The list holds bare pointers, so the entities are deleted before RemoveAll drops the nodes.
// GetNext advances pos before the delete.
void FreeTemplateEntities(CObList& list)
{
    POSITION pos = list.GetHeadPosition();
    while (pos)
        delete static_cast<CEntity*>(list.GetNext(pos));
    list.RemoveAll();
}

// A failure is reported here, so callers just return 0.
bool OpenExclusive(CFile& file, const CString& path)
{
    CFileException error;
    if (file.Open(path, CFile::modeReadWrite | CFile::shareExclusive, &error))
        return true;
    ReportFileError(error);
    return false;
}

} // namespace

int CreatePageFromTemplate(const CString& drawingPath, int page, const CString& templatePath,
                           CTemplatePageHost& host)
{
    // This function owns the entities on each path. The reader works on this same list, so power
    // lines added to it later are written with the page.
    CObList entities;
    CDLL_Rawfile rw(&entities);
    CPageInfo info;
    UINT count = 0;
    if (!rw.ReadTemplate(templatePath, info, count)) {
        // A failed read may have left some entities behind.
        FreeTemplateEntities(entities);
        AfxMessageBox(24245, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    info.CurrentTimeSet();
    if (TheProgramSettings().circuit.autopowerline)
        host.AddPowerLines(info, &entities);

    int result = 0;
    int version = 0;
    if (CFile* open = host.OpenDrawingFile(drawingPath, version)) {
        if (version == 9 || version == 10)
            host.DropPageExtraData(drawingPath, page);
        // The page number is narrowed to 16 bits and has to fit a short.
        result = rw.OpenedZbnDataWrite(*open, nullptr, static_cast<short>(page), &info, 0);
    } else {
        CFile file;
        if (OpenExclusive(file, drawingPath)) {
            result = rw.OpenedZbnDataWrite(file, nullptr, static_cast<short>(page), &info, 0);
            file.Close();
        }
    }
    FreeTemplateEntities(entities);
    if (result)
        host.PageCreated(drawingPath, page, info);
    return result;
}

int EnsurePageCount(const CString& drawingPath, int count, CTemplatePageHost& host)
{
    int version = 0;
    CFile own;
    CFile* file = host.OpenDrawingFile(drawingPath, version);
    if (!file) {
        if (!OpenExclusive(own, drawingPath))
            return 0;
        file = &own;
    }
    CDLL_Rawfile rw;
    int result = rw.ZumenHeaderRead(*file);
    // The count is only ever raised: with 5 pages stored, a count of 8 writes 8 and reports 5 and
    // 8, while a count of 3 leaves the header alone and still succeeds. The field has 16 bits, so
    // count must not exceed 32767.
    if (result && rw.m_ZbnHeader.pageCount < count) {
        const int old = rw.m_ZbnHeader.pageCount;
        rw.m_ZbnHeader.pageCount = static_cast<std::int16_t>(count);
        result = rw.ZumenHeaderWrite(*file, 0);
        if (result)
            host.PageCountRaised(drawingPath, old, count);
    }
    // A file lent by the host stays open for its owner.
    if (file == &own)
        own.Close();
    return result;
}
