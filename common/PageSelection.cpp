/*
 * Turns page selections into page numbers and stamps print dates into a drawing file. Typed lists
 * are split at commas and then at hyphens, while device codes and marking flags are read from the
 * page records through CDLL_Rawfile. StampPrintDate takes its pages from KvPrintSelectionPages,
 * writes each record back and keeps the shell's cached date in step. The functions that fill a
 * CPageSet add to what it already holds.
 */
#include "common/PageSelection.h"

#include "common/AppShell.h"
#include "common/DateText.h"
#include "common/DelimitedText.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileStatus.h"
#include "platform/core/Exceptions.h"

#include "platform/core/WideCrt.h"

#include <cwchar>

CString PageNumberList(const std::vector<int>& pages)
{
    CString text;
    for (int page : pages) {
        CString one;
        one.Format(text.IsEmpty() ? L"%d" : L", %d", page);
        text += one;
    }
    return text;
}

int ParsePageRangeList(const CString& text, CPageSet& pages)
{
    CStringList items;
    SplitTextByChar(text, L',', items);
    for (POSITION pos = items.GetHeadPosition(); pos;) {
        CStringList parts;
        // GetHead and GetTail need at least one piece. A single number is both head and tail, so
        // "5" becomes the range 5 to 5.
        if (SplitTextByChar(items.GetNext(pos), L'-', parts) == 0)
            continue;
        int first = _wtoi(parts.GetHead());
        int last = _wtoi(parts.GetTail());
        if (last < first)
            std::swap(first, last);
        // An item that leaves the range is dropped whole, not clipped: "2990-3005" adds nothing.
        // Text without digits reads as 0 and is dropped here too.
        if (first < 1 || last > 2999)
            continue;
        for (int page = first; page <= last; ++page)
            pages.Add(static_cast<WORD>(page));
    }
    return static_cast<int>(pages.GetSize());
}

int CollectPagesByDeviceCode(const CString& path, const CString& code, CPageSet& pages)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return 0;
    CDLL_Rawfile reader;
    if (reader.ZumenHeaderRead(file)) {
        for (int page = 1; page <= reader.m_ZbnHeader.pageCount; ++page) {
            CPageInfo info;
            if (reader.GetPageInfo(file, static_cast<short>(page), info) &&
                info.m_strDeviceCode.CompareNoCase(code) == 0)
                pages.Add(static_cast<WORD>(page));
        }
    }
    file.Close();
    return static_cast<int>(pages.GetSize());
}

std::vector<int> KvPrintSelectionPages(const CString& selection, int pageCount, const std::function<int(int)>& markOf)
{
    std::vector<int> pages;
    // The two words are matched with exact case; any other spelling is parsed as a page list.
    const bool marking = selection == L"marking";
    if (marking || selection == L"not-marking") {
        for (int page = 1; page <= pageCount; ++page)
            if (const int mark = markOf(page); mark >= 0 && (mark != 0) == marking)
                pages.push_back(page);
        return pages;
    }
    CStringList items;
    SplitTextByChar(selection, L',', items);
    for (POSITION pos = items.GetHeadPosition(); pos;) {
        const CString& item = items.GetNext(pos);
        if (item.IsEmpty())
            continue;
        CStringList parts;
        if (SplitTextByChar(item, L'-', parts) > 2)
            continue;
        const int first = _wtoi(parts.GetHead());
        const int last = _wtoi(parts.GetTail());
        // With 10 pages, "2-4,4,9-12" gives 2, 3, 4, 4: the last item ends beyond page 10 and is
        // left out entirely.
        if (first < 1 || first > last || last > pageCount)
            continue;
        for (int page = first; page <= last; ++page)
            pages.push_back(page);
    }
    return pages;
}

int StampPrintDate(const CString& path, const CString& selection, const CString& name)
{
    // The status is taken before the file is opened for writing, so that it still holds the old
    // times when it is put back at the end.
    CFileStatus status;
    if (!CFile::GetStatus(path, status))
        return 0;
    CFile file;
    if (!file.Open(path, CFile::modeReadWrite | CFile::shareDenyWrite))
        return 0;
    CDLL_Rawfile drawing;
    const int result = drawing.ZumenHeaderRead(file) ? 1 : 0;
    if (result) {
        ZbnHeaderED& header = drawing.m_ZbnHeader;
        // The print's cover format is remembered with the drawing; its name
        // and every other header field stay as they are.
        if (name.GetLength() <= 64 && ZbnText(header.coverFormat).CompareNoCase(name) != 0) {
            // header refers into drawing, so the changed text is what ZumenHeaderWrite stores. A
            // name longer than 64 characters, or one differing only in case, leaves the header
            // unwritten.
            ZbnSetText(header.coverFormat, name);
            drawing.ZumenHeaderWrite(file);
        }
        // Read once, so all pages of one run carry the same date.
        const std::int64_t now = GetCurrentDateTime();
        // The marked pages are those KVPTR prints for "marking": the ones
        // whose marking flag is set (no command sets the record's separate
        // print mark, so stamping by it dated none of the printed pages).
        const auto markOf = [&](int page) {
            CPageInfo info;
            return drawing.GetPageInfo(file, static_cast<short>(page), info) ? (info.m_bMarking != 0 ? 1 : 0) : -1;
        };
        for (int page : KvPrintSelectionPages(selection, header.pageCount, markOf)) {
            // The whole record is read again and written back, so its other fields keep their
            // values. A page that cannot be read is passed over without changing the result.
            CPageInfo info;
            if (!drawing.GetPageInfo(file, static_cast<short>(page), info))
                continue;
            info.m_tmPrint = now;
            // The cache is updated only after a successful write, so it does not run ahead of the
            // file.
            if (drawing.WritePageInfo(file, static_cast<short>(page), info))
                KvAppShell().SetCachedPagePrintDate(path, page, now);
        }
    }
    file.Close();
    // Stamping is no edit of the drawing: its time and attributes stay.
    try {
        CFile::SetStatus(path, status);
    } catch (CFileException* e) {
        // The exception is thrown as a pointer and has to be released by the handler. A failed
        // restore does not change the result.
        e->Delete();
    }
    return result;
}
