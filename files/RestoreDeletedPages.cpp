#include "files/RestoreDeletedPages.h"

#include "common/FileKind.h"
#include "common/SystemHelpers.h"
#include "common/TaskbarOffsets.h"
#include "document/FileInfomation.h"
#include "document/LentraxDoc.h"
#include "document/RevivePageDialog.h"
#include "files/DrawingFileServices.h"
#include "files/DrawingMaintenance.h"
#include "files/FrameFileCommon.h"
#include "files/FrameFileHost.h"
#include "files/FramePageCommands.h"
#include "files/FrameViewServices.h"
#include "files/ProjectBar.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

#include <cstring>
#include <vector>

namespace {

// The page table as it is now: count, capacity and capacity x 3 bytes.
bool ReadRestoreTable(CFile& file, const ZbnHeaderED& header, std::vector<BYTE>& table)
{
    table.assign(static_cast<size_t>(std::max<int>(header.pageCapacity, 0)) * 3, 0);
    try {
        file.Seek(header.pageTableOffset, CFile::begin);
        return file.Read(table.data(), static_cast<UINT>(table.size())) == table.size();
    } catch (CFileException* e) {
        ReportFileError(*e);
        e->Delete();
        return false;
    }
}

// The new entries and then the header's count; on a failure the entries
// go back as they were, so the table never holds half a change.
bool WriteRestoredEntries(CFile& file, CDLL_Rawfile& raw, int count, const std::vector<BYTE>& oldEntries,
                          const std::vector<BYTE>& newEntries)
{
    const LONGLONG at = raw.m_ZbnHeader.pageTableOffset + 3LL * (count + 1);
    try {
        file.Seek(at, CFile::begin);
        file.Write(newEntries.data(), static_cast<UINT>(newEntries.size()));
        raw.m_ZbnHeader.pageCount = static_cast<std::int16_t>(count + static_cast<int>(newEntries.size() / 3));
        if (raw.ZumenHeaderWrite(file, 0))
            return true;
    } catch (CFileException* e) {
        ReportFileError(*e);
        e->Delete();
    }
    try {
        file.Seek(at, CFile::begin);
        file.Write(oldEntries.data(), static_cast<UINT>(oldEntries.size()));
    } catch (CFileException* e) {
        e->Delete();
    }
    raw.m_ZbnHeader.pageCount = static_cast<std::int16_t>(count);
    return false;
}

}  // namespace

CString CRestoreDeletedPages::SafetyCopyPath(const CString& path)
{
    const int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    const int dot = path.ReverseFind(L'.');
    const CString folder = slash >= 0 ? path.Left(slash) : CString();
    const CString base = path.Mid(slash + 1, (dot > slash ? dot : path.GetLength()) - slash - 1);
    const CString ext = dot > slash ? path.Mid(dot + 1) : CString();
    CString copy;
    copy.Format(L"%s\\%s.%s", folder.GetString(), base.GetString(), ext.CompareNoCase(L"ZMW") == 0 ? L"ZM_" : L"PD_");
    return copy;
}

int CRestoreDeletedPages::RestoreDeletedPages(const CString& path, const Picker& picker)
{
    const CString safety = SafetyCopyPath(path);
    CLentraxDoc* doc = FindOpenDrawingDoc(path);
    int count = 0;
    std::vector<BYTE> table;
    // The open document keeps its file: the copies are taken while it is open.
    if (doc != nullptr && doc->m_File.IsOpen()) {
        count = doc->m_ZbnHeader.pageCount;
        if (!ReadRestoreTable(doc->m_File, doc->m_ZbnHeader, table))
            return -1;
    } else {
        CFile file;
        if (!OpenDrawingForChange(file, path))
            return -1;
        CDLL_Rawfile raw;
        ZbnHeaderED header;
        std::memset(&header, 0, sizeof(header));
        UINT records = 0;
        CPageInfo info;
        if (!raw.OpenedZbnDataRead(file, &header, 0, records, &info, 0))
            return -1;
        count = raw.m_ZbnHeader.pageCount;
        if (!ReadRestoreTable(file, raw.m_ZbnHeader, table))
            return -1;
    }
    const int dot = path.ReverseFind(L'.');
    const CString extension = dot >= 0 ? path.Mid(dot + 1) : CString();
    CString temp = KvTempPath();
    temp.TrimRight(L'\\');
    const CString working = MakeNumberedFileName(temp, L"~REV", extension);
    if (!CopyFile(path, working, FALSE)) {
        ShowLastErrorMessage();
        return -1;
    }

    CWordArray clusters;
    int found = 0;
    {
        CWaitCursor wait;
        found = RecoverDeletedPages(working, safety, clusters);
    }
    if (found <= 0) {
        DeleteFile(working);
        if (found == 0)
            AfxMessageBox(FrameText(IDS_RESTORE_NONE_FOUND), MB_OK | MB_ICONINFORMATION);
        return -1;
    }
    CWordArray chosen;
    if (!picker(working, count + 1, count + found, chosen)) {
        DeleteFile(working);
        return -1;
    }
    const int k = static_cast<int>(chosen.GetSize());
    // More pages than the table holds would be written past it: said, and
    // nothing is written.
    if (count + k + 1 > static_cast<int>(table.size() / 3)) {
        DeleteFile(working);
        AfxMessageBox(FrameText(IDS_FRAME_PAGE_LIMIT), MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    std::vector<BYTE> oldEntries(table.begin() + 3 * (count + 1), table.begin() + 3 * (count + 1 + k));
    std::vector<BYTE> newEntries(static_cast<size_t>(k) * 3);
    for (int j = 0; j < k; ++j) {
        const int row = chosen[j] - (count + 1);
        if (row < 0 || row >= clusters.GetSize()) {
            DeleteFile(working);
            return -1;
        }
        newEntries[3 * j] = 0;
        newEntries[3 * j + 1] = static_cast<BYTE>(clusters[row] & 0xFF);
        newEntries[3 * j + 2] = static_cast<BYTE>(clusters[row] >> 8);
    }

    bool written = false;
    if (doc != nullptr) {
        CDrawingWriteScope scope(*doc);
        CDLL_Rawfile raw;
        ZbnHeaderED header;
        std::memset(&header, 0, sizeof(header));
        UINT records = 0;
        CPageInfo info;
        written = scope.IsOpen() && raw.OpenedZbnDataRead(doc->m_File, &header, 0, records, &info, 0)
                  && WriteRestoredEntries(doc->m_File, raw, count, oldEntries, newEntries);
    } else {
        CFile file;
        if (OpenDrawingForChange(file, path)) {
            CDLL_Rawfile raw;
            ZbnHeaderED header;
            std::memset(&header, 0, sizeof(header));
            UINT records = 0;
            CPageInfo info;
            written = raw.OpenedZbnDataRead(file, &header, 0, records, &info, 0)
                      && WriteRestoredEntries(file, raw, count, oldEntries, newEntries);
        }
    }
    if (!written) {
        DeleteFile(working);
        AfxMessageBox(FrameText(IDS_RESTORE_NOT_WRITTEN), MB_OK | MB_ICONSTOP);
        return -1;
    }

    CDrawingFileServices::RefreshProjectDrawing(path);
    // The restored pages are shown: their items come into view.
    if (CProjectBar* bar = FrameProjectBar()) {
        for (int page = count + 1; page <= count + k; ++page)
            if (HTREEITEM item = bar->FindPageItem(bar->GetRootTreeItem(), path, page))
                bar->m_wndTree.EnsureVisible(item);
    }
    if (doc != nullptr) {
        const char16_t separator = doc->m_ZbnHeader.deviceSeparator;
        CDLL_Rawfile raw;
        UINT records = 0;
        CPageInfo info;
        if (raw.OpenedZbnDataRead(doc->m_File, &doc->m_ZbnHeader, 0, records, &info, 0))
            doc->m_ZbnHeader.deviceSeparator = separator;
        CFramePageCommands::ReloadPageInfoCache(*doc);
        CFrameViewServices::RefreshPageCombo(doc);
    }
    DeleteFile(working);
    CString done;
    done.Format(FrameText(IDS_RESTORE_DONE), k);
    AfxMessageBox(done, MB_OK | MB_ICONINFORMATION);
    return k;
}

void CRestoreDeletedPages::OnRestoreDeletedPages()
{
    CProjectBar* bar = FrameProjectBar();
    if (bar == nullptr)
        return;
    const CFileInfomation* entry = bar->GetItemEntry(bar->m_wndTree.GetFirstSelectedItem());
    if (entry == nullptr)
        return;
    RestoreDeletedPages(entry->m_strPath, [](const CString& working, int first, int last, CWordArray& chosen) {
        CRevivePageDialog dialog(FrameFileHost().GetMainWindow());
        dialog.m_strPath = working;
        dialog.m_nFirstPage = first;
        dialog.m_nLastPage = last;
        if (dialog.DoModal() != IDOK)
            return FALSE;
        chosen.Copy(dialog.m_Result);
        return TRUE;
    });
}
