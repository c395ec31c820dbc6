/*
 * Writes a text list with one tab-separated row per page of a drawing: the page number and four
 * values from its page record. The command asks for the file name, builds the whole text and only
 * then writes it. A page's record comes from memory when the page is loaded, otherwise from the
 * drawing file.
 */
#include "exchange/PageInfoSourceDrawings.h"

#include "common/AppShell.h"
#include "common/LoadText.h"
#include "common/PathNames.h"
#include "controls/OriginalFileDialog.h"
#include "document/BatchPageHost.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "exchange/TextExportFiles.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/WinApp.h"
#include "platform/core/system/AppProfile.h"
#include "platform/win/WinApi.h"

namespace {
constexpr UINT IDS_SOURCE_LIST_FILTER = 25328;
constexpr UINT IDS_SOURCE_LIST_OK = 24889;
constexpr UINT IDS_SOURCE_LIST_PROGRESS = 24629;
constexpr UINT IDS_SOURCE_LIST_CREATED = 24973;
const wchar_t* const kSourceListSection = L"EXPCSV";
const wchar_t* const kSourceListKey = L"SDNAME";

}  // namespace

CString KvSourceDrawingLine(int page, const CPageInfo* info)
{
    CString line;
    // A page without a record still gets its row: page 7 becomes "7", four tabs and CR LF, the
    // same five columns as the other rows.
    if (info == nullptr) {
        line.Format(L"%d\t\t\t\t\r\n", page);
        return line;
    }
    // Kept: a tab or line break inside a value is written as a blank, else
    // that page's line would spill into more columns or lines than the five
    // and the list would no longer read as one row a page.
    line.Format(L"%d\t%s\t%s\t%s\t%s\r\n", page, KvTabField(info->m_strDeviceCode).GetString(),
                KvTabField(info->m_strPageName).GetString(), KvTabField(info->m_strSourceDrawing).GetString(),
                KvTabField(info->m_strBasicDrawingNo).GetString());
    return line;
}

// Steps the progress once a page, so the caller begins it with the same page count and ends it
// afterwards.
CString KvSourceDrawingList(CLentraxDoc& doc)
{
    CString text;
    const int pages = doc.m_ZbnHeader.pageCount;
    for (int n = 1; n <= pages; ++n) {
        BatchPageHost().StepProgress();
        // A loaded page's record carries its edits not saved yet.
        if (CDataContainer* data = doc.GetPageData(n); data != nullptr && data->m_nPageNo == n) {
            text += KvSourceDrawingLine(n, &data->m_PageInfo);
            continue;
        }
        // Record and reader are created anew for each page, so no values carry over from an
        // earlier one. The file is asked only while it is open; a closed file or a failed read
        // gives the row with empty fields.
        CPageInfo info;
        CDLL_Rawfile reader;
        const bool read = doc.m_File.IsOpen() && reader.GetPageInfo(doc.m_File, static_cast<short>(n), info) != 0;
        text += KvSourceDrawingLine(n, read ? &info : nullptr);
    }
    return text;
}

BOOL KvOnExportSourceDrawings(CLentraxDoc& doc)
{
    // Another document kind, a cancelled dialog and a failed write all return FALSE, so the caller
    // cannot tell them apart.
    if (doc.m_nDocKind != 1)
        return FALSE;
    CAppProfile& profile = KvAppShell().GetProfile();
    const CString folder = profile.GetProfileString(kSourceListSection, kSourceListKey, L"");
    COriginalFileDialog dialog(FALSE, L"txt", L"", OFN_CREATEPROMPT | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                               KvLoadText(IDS_SOURCE_LIST_FILTER));
    dialog.m_strCaption = KvLoadText(IDS_SOURCE_LIST_OK);
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    const CString path = dialog.GetPathName();
    // The folder is stored before the list is built and written, so it is remembered even when the
    // write fails.
    profile.WriteProfileString(kSourceListSection, kSourceListKey, GetFolderOfPath(path));
    BatchPageHost().BeginProgress(KvLoadText(IDS_SOURCE_LIST_PROGRESS), doc.m_ZbnHeader.pageCount);
    const CString text = KvSourceDrawingList(doc);
    BatchPageHost().EndProgress();
    if (!KvWriteUnicodeExport(path, text))
        return FALSE;
    CString message;
    message.Format(KvLoadText(IDS_SOURCE_LIST_CREATED), path.GetString());
    AfxMessageBox(message, MB_OK);
    return TRUE;
}
