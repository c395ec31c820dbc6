/*
 * Builds a drawing from pages of other drawings, as a comma-separated directions file lists them.
 * AssembleDrawingFromDirections reads the lines, ReadPageDirections turns them into selections of
 * a source and its pages, and each page then goes through the installed copier to the next page
 * number of the target. Rejected lines and the outcome of each page tried go to the log. The
 * target's header is written last, so a failed page ends the run before the page count is set. The
 * copier is one shared function object, which SetDrawingPageCopier can replace.
 */
#include "files/DrawingAssembly.h"
#include "files/PageCopyPaste.h"

#include "common/DelimitedText.h"
#include "common/FileKind.h"
#include "common/PageSelection.h"
#include "document/LentraxDoc.h"
#include "files/DrawingHeaderRecords.h"
#include "files/FrameFileCommon.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/File.h"
#include "platform/core/files/Path.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

#include <utility>

namespace {

// The drawing-copy services' page copy, with an empty basic drawing number.
BOOL CopyPageOfDrawing(const CString& source, int sourcePage, const CString& target, int targetPage,
                       BOOL downConvert, CPageInfo& info)
{
    // CopyDrawingPage takes the target first, the copier signature the source first; the pairs are
    // swapped here.
    return CPageCopyPaste::CopyDrawingPage(target, targetPage, source, sourcePage, L"", downConvert, &info) != 0
               ? TRUE
               : FALSE;
}

KvDrawingPageCopier& InstalledCopier()
{
    static KvDrawingPageCopier copier = CopyPageOfDrawing;
    return copier;
}

CString LineText(UINT id, int line)
{
    CString text;
    text.Format(FrameText(id), line);
    return text;
}

}  // namespace

void SetDrawingPageCopier(KvDrawingPageCopier copier)
{
    InstalledCopier() = copier ? std::move(copier) : KvDrawingPageCopier(CopyPageOfDrawing);
}

std::vector<int> FindPagesByName(const CString& path, const CString& name)
{
    std::vector<int> pages;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return pages;
    // This reader serves only for the page count; each page record below gets a fresh reader. A
    // page whose record cannot be read is skipped, not reported.
    CDLL_Rawfile raw;
    if (!raw.ZumenHeaderRead(file))
        return pages;
    for (int n = 1; n <= raw.m_ZbnHeader.pageCount; ++n) {
        CPageInfo info;
        CDLL_Rawfile reader;
        if (reader.GetPageInfo(file, static_cast<short>(n), info) && info.m_strPageName.CompareNoCase(name) == 0)
            pages.push_back(n);
    }
    return pages;
}

BOOL IsOldFormatDrawing(const CString& path)
{
    // An open document answers from its own flag, without reading the file. A file whose header
    // cannot be read counts as not old.
    if (CLentraxDoc* doc = FindOpenDrawingDoc(path))
        return doc->m_bOldHeader != 0 ? TRUE : FALSE;
    CDLL_Rawfile raw;
    return raw.ZumenHeaderRead(path) != 0 && HeaderVersionCode(raw.m_ZbnHeader) == 1 ? TRUE : FALSE;
}

int ReadPageDirections(const std::vector<CString>& lines, std::vector<KvPageSelection>& selections, CStringList& log)
{
    int total = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        CStringList fields;
        SplitCsvLine(lines[i], fields);
        // A line needs a source and a page name, though the name may be empty; the third field, a
        // page list, is optional.
        if (fields.GetCount() < 2) {
            log.AddTail(LineText(IDS_ASSEMBLY_INVALID_LINE, number));
            continue;
        }
        POSITION pos = fields.GetHeadPosition();
        CString source = fields.GetNext(pos);
        const CString name = fields.GetNext(pos);
        const CString list = pos != nullptr ? fields.GetNext(pos) : CString();
        source.Trim();
        if (source.IsEmpty() || !PathFileExists(source) || PathIsDirectory(source)) {
            CString text;
            text.Format(FrameText(IDS_ASSEMBLY_NOT_FOUND), number, source.GetString());
            log.AddTail(text);
            continue;
        }
        KvPageSelection selection;
        selection.source = source;
        // The page list wins over the page name. With both empty the selection stays empty and the
        // line is logged as having no page.
        if (!list.IsEmpty()) {
            CPageSet set;
            ParsePageRangeList(list, set);
            for (INT_PTR k = 0; k < set.GetSize(); ++k)
                selection.pages.push_back(set[k]);
        } else if (!name.IsEmpty()) {
            selection.pages = FindPagesByName(source, name);
        }
        if (selection.pages.empty()) {
            log.AddTail(LineText(IDS_ASSEMBLY_NO_PAGE, number));
            continue;
        }
        total += static_cast<int>(selection.pages.size());
        selections.push_back(std::move(selection));
    }
    return total;
}

BOOL AssembleDrawingFromDirections(const CString& path, const CString& directions, CStringList& log)
{
    CFileException error;
    {
        // Opened only to report a file error to the user; the inner block closes the probe before
        // the lines are read.
        CFile probe;
        if (!probe.Open(directions, CFile::modeRead | CFile::shareDenyNone, &error)) {
            ReportFileError(error);
            return FALSE;
        }
    }
    CStringList read;
    ReadTextFileLines(directions, read);
    std::vector<CString> lines;
    for (POSITION pos = read.GetHeadPosition(); pos != nullptr;)
        lines.push_back(read.GetNext(pos));
    std::vector<KvPageSelection> selections;
    const int total = ReadPageDirections(lines, selections, log);
    if (total == 0) {
        AfxMessageBox(FrameText(IDS_ASSEMBLY_NOTHING), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }

    CWaitCursor wait;
    // Read once before the loop, since the target is the same for every page.
    const BOOL targetOld = IsOldFormatDrawing(path);
    // Target pages are numbered on across the selections: pages 3 and 5 of one source and page 2
    // of the next become 1, 2 and 3, and the total written to the header is 3.
    int n = 1;
    int optionData = 0;
    for (const KvPageSelection& selection : selections) {
        const BOOL downConvert = !IsOldFormatDrawing(selection.source) && targetOld ? TRUE : FALSE;
        for (int page : selection.pages) {
            CPageInfo info;
            const KvDrawingPageCopier& copier = InstalledCopier();
            const BOOL copied = copier ? copier(selection.source, page, path, n, downConvert, info) : FALSE;
            CString line;
            line.Format(FrameText(copied ? IDS_ASSEMBLY_OK : IDS_ASSEMBLY_NG), n, selection.source.GetString(), page);
            log.AddTail(line);
            if (!copied) {
                // A drawing with a gap or a half-copied page is not made.
                CString text;
                text.Format(FrameText(IDS_ASSEMBLY_PAGE_FAILED), page, selection.source.GetString());
                AfxMessageBox(text, MB_OK | MB_ICONSTOP);
                return FALSE;
            }
            // The last copied page with a non-zero value decides the option data of the whole
            // drawing.
            if (info.m_bOptionData != 0)
                optionData = info.m_bOptionData;
            ++n;
        }
    }

    CFile file;
    if (!file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone, &error)) {
        ReportFileError(error);
        return FALSE;
    }
    CDLL_Rawfile raw;
    // The header is read from the file after the page copies, so that what they left in it is kept
    // and only the two fields below are replaced.
    if (!raw.ZumenHeaderRead(file))
        return FALSE;
    raw.m_ZbnHeader.pageCount = static_cast<std::int16_t>(total);
    raw.m_ZbnHeader.optionData = optionData;
    const int written = raw.ZumenHeaderWrite(file, 0);
    file.Close();
    return written != 0 ? TRUE : FALSE;
}
