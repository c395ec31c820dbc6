#include "plc/IOAllocationExport.h"

#include "common/AppShell.h"
#include "controls/OriginalFileDialog.h"
#include "document/LentraxDoc.h"
#include "document/RefManager.h"
#include "document/Reference.h"
#include "files/DocumentPageWalk.h"
#include "outside/export/ExportText.h"
#include "outside/tablegen/CreateIO.h"
#include "common/PathNames.h"
#include "platform/core/system/AppProfile.h"
#include "plc/CircuitchgSoftAddress.h"
#include "document/DataContainer.h"
#include "files/FrameFileCommon.h"
#include "files/FrameFileHost.h"
#include "files/FramePageCommands.h"
#include "files/FrameViewServices.h"
#include "document/BatchPageHost.h"
#include "files/DrawingHeaderRecords.h"
#include "common/DrawingConvert.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/tablegen/IOTablePage.h"
#include "settings/AppSettingValues.h"

namespace {
constexpr UINT IDS_IO_TEXT_FILTER = 28553;
const wchar_t kExportSection[] = L"EXPCSV";
const wchar_t kIOFolderKey[] = L"IO_PATH";
}  // namespace

CIOPointList KvIOPointsFromReferences(const CObList& refManagers)
{
    CIOPointList points;
    for (POSITION pos = refManagers.GetHeadPosition(); pos != nullptr;) {
        auto* manager = static_cast<CRefManager*>(refManagers.GetNext(pos));
        for (POSITION at = manager->m_RefList.GetHeadPosition(); at != nullptr;) {
            auto* ref = static_cast<CReference*>(manager->m_RefList.GetNext(at));
            const CString code(ref->Code);
            if (code != L"*ds" && code != L"*es")
                continue;
            CIOPoint p;
            p.page = manager->m_nPage;
            p.pageKind = manager->m_PageInfo.pageKind;
            p.deviceCode = manager->m_PageInfo.m_strDeviceCode;
            p.code = code;
            p.address = CString(ref->DisplayName);
            p.device = CString(ref->LineDevice);
            p.comment = CString(ref->MainComment);
            p.subComment = CString(ref->SubComment);
            points.push_back(p);
        }
    }
    return points;
}

namespace {

// Writes a table page at page n of the open file. A format is attached for
// the drawings whose pages carry their own.
bool WriteTablePage(CLentraxDoc& doc, CIOTablePage& table, int page, CPageInfo& info)
{
    CDrawingWriteScope scope(doc);
    if (!scope.IsOpen())
        return false;
    ZbnHeaderED header{};
    CObList none;
    UINT count = 0;
    CPageInfo unused;
    if (CDLL_Rawfile(&none).OpenedZbnDataRead(doc.m_File, &header, 0, count, &unused) == 0)
        return false;
    CDLL_Rawfile writer(&table.m_List);
    // The format the page record names (the first table's for every page).
    if (IsExpandedVersionCode(HeaderVersionCode(header)) && !info.m_strFormatName.IsEmpty())
        SetWriterFormatData(writer, info.m_strFormatName);
    return writer.OpenedZbnDataWrite(doc.m_File, &header, static_cast<short>(page), &info, 1) != 0;
}

}  // namespace

int KvOnImportIOAllocation(CLentraxDoc& doc, int activePage)
{
    if (!KvIsDrawingDocument(&doc) || doc.m_ZbnHeader.plcType == 0)
        return 0;
    // Pages not saved yet go to the file first, as the user agrees: the
    // tables are written there.
    if (!KvSaveModifiedPagesIfAgreed(doc))
        return 0;
    const CString path = doc.GetPathName();
    // The tables take the drawing's own first two fonts when it has set them.
    const ZbnHeaderED& header = doc.m_ZbnHeader;
    const bool fonts = header.drawingFontsOn != 0;
    const CString font1 = ZbnText(header.fontName[0]), font2 = ZbnText(header.fontName[1]);
    CCreateIO io(KvIOPointsFromReferences(doc.m_RefManagers), header.plcType, header.plcSubCode, activePage,
                 header.pageCount, fonts ? font1.GetString() : nullptr, fonts ? header.fontCharSet[0] : 0,
                 fonts ? font2.GetString() : nullptr, fonts ? header.fontCharSet[1] : 0);
    CObList result;
    const int made = io.CreateTable(doc.m_File, result, TheAppSettingValues().pathFormat,
                                    TheAppSettingValues().pathPlc, doc.m_ZbnHeader.plcVariant, path,
                                    KvAppShell().GetScreenScale());
    if (made <= 0 || result.IsEmpty()) {
        CCreateIO::FreeResult(result);
        return 0;
    }
    const int mode = io.m_nMode;
    int page = mode == 0 ? activePage : mode == 1 ? activePage + 1 : doc.m_ZbnHeader.pageCount + 1;
    CPageInfo info;
    if (mode == 0) {
        if (CDataContainer* data = doc.GetPageData(activePage))
            info = data->m_PageInfo;
    } else {
        info.pageKind = 7;
        info.m_bGridShow = 0;
    }
    {
        const auto* first = static_cast<CIOTablePage*>(result.GetHead());
        info.m_strPageName = first->m_strPageName;
        info.m_strFormatName = first->m_strFormatName;
        if (first->m_bShowFormat)
            info.m_bFormatHidden = 0;
        info.paperKind = first->m_bLandscape ? 3 : 2;
    }
    int placed = 0;
    bool first = true;
    for (POSITION pos = result.GetHeadPosition(); pos != nullptr; first = false) {
        auto* table = static_cast<CIOTablePage*>(result.GetNext(pos));
        if (first && mode == 0) {
            if (!WriteTablePage(doc, *table, page, info)) {
                ReportPageNotWritten(page);
                break;
            }
            doc.UnloadPage(page);
            if (doc.ReadPage(page))
                doc.AttachPageToViews(page);
        } else {
            // A refused insert (page table full, authentication kept) ends
            // the run: a table page never goes over an existing page.
            if (!CFramePageCommands::InsertPage(path, page))
                break;
            info.m_strPageName = table->m_strPageName;
            if (!WriteTablePage(doc, *table, page, info)) {
                CFramePageCommands::DeletePage(path, page);
                ReportPageNotWritten(page);
                break;
            }
        }
        BatchPageHost().UpdatePageInfo(path, page, info);
        ++placed;
        ++page;
    }
    CCreateIO::FreeResult(result);
    CFramePageCommands::ReloadPageInfoCache(doc);
    CFrameViewServices::RefreshPageCombo(&doc);
    doc.RefreshDrawingData(0);
    return placed;
}

void KvOnExportIOAllocation(CLentraxDoc& doc, int activePage)
{
    if (!KvIsDrawingDocument(&doc))
        return;
    CAppProfile& profile = KvAppShell().GetProfile();
    const CString folder = profile.GetProfileString(kExportSection, kIOFolderKey, L"");
    CString filter;
    filter.LoadString(IDS_IO_TEXT_FILTER);
    COriginalFileDialog dialog(FALSE, L"txt", nullptr, OFN_OVERWRITEPROMPT | OFN_CREATEPROMPT | OFN_HIDEREADONLY,
                               filter);
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    profile.WriteProfileString(kExportSection, kIOFolderKey, GetFolderOfPath(path));
    CCreateIO io(KvIOPointsFromReferences(doc.m_RefManagers), doc.m_ZbnHeader.plcType, doc.m_ZbnHeader.plcSubCode,
                 activePage, doc.m_ZbnHeader.pageCount, nullptr, 0, nullptr, 0);
    io.ExportFile(doc.m_File, path, TheAppSettingValues().pathPlc, doc.m_ZbnHeader.plcVariant, doc.GetPathName());
}

void KvOnExportIODrawings(CLentraxDoc& doc)
{
    if (!KvIsDrawingDocument(&doc))
        return;
    CExportText exporter;
    exporter.ExportExcel(doc.m_File, doc.m_ZbnHeader.pageCount);
}

int KvOnImportIODrawings(CLentraxDoc& doc, int activePage)
{
    if (!KvIsDrawingDocument(&doc))
        return 0;
    CDataContainer* page = doc.GetPageData(activePage);
    if (page == nullptr)
        return 0;
    // The library reads the pattern page from the file: edits not saved yet
    // go there first, as the user agrees.
    if (!KvSaveModifiedPagesIfAgreed(doc))
        return 0;
    const CString path = doc.GetPathName();
    CExportText importer;
    {
        CDrawingWriteScope scope(doc);
        if (!scope.IsOpen())
            return 0;
        // Pages go in as inserts: an authenticated drawing asks first, as an
        // insert from the tree does.
        if (doc.m_ZbnHeader.authenticated && !ClearDocumentAuthentication(doc))
            return 0;
        if (!importer.InportExcel(doc.m_File, path, FrameFileHost().GetSymbolFolder(), page->m_PageInfo, activePage))
            return 0;
    }
    const int last = importer.m_nLastPage;
    // Every page behind the first came in as an insert: the tree, the
    // loaded pages and the count move as for one insert each.
    for (int i = activePage + 1; i <= last; ++i) {
        doc.m_ZbnHeader.pageCount = static_cast<std::int16_t>(doc.m_ZbnHeader.pageCount + 1);
        CFramePageCommands::AddProjectPageItem(path, i);
        CFramePageCommands::ShiftPageNumbers(doc, i, +1);
    }
    // The records the pages took from the sheet (names, device codes) go
    // to the tree and the page lists, the active page's as well.
    for (int i = activePage; i <= last; ++i) {
        CPageInfo info;
        CDLL_Rawfile reader;
        if (doc.m_File.m_hFile != CFile::hFileNull && reader.GetPageInfo(doc.m_File, static_cast<short>(i), info))
            BatchPageHost().UpdatePageInfo(path, i, info);
    }
    CFramePageCommands::ReloadPageInfoCache(doc);
    CFrameViewServices::RefreshPageCombo(&doc);
    // The active page as the file has it now, then every reference again.
    doc.UnloadPage(activePage);
    doc.RefreshDrawingData(0);
    if (doc.ReadPage(activePage))
        doc.AttachPageToViews(activePage);
    doc.SetModifiedFlag(FALSE);
    return 1;
}
