/*
 * Reorders a drawing's pages by rewriting its page table, and moves chosen page-record fields
 * between drawings and comma-separated text. A confirmed order reaches ApplyPageOrder through a
 * frame message; the drawing file is changed first and the sign records follow. Export and import
 * share the field order held in PageInfoFieldText and a bit mask that picks the columns, so a file
 * must be imported with the mask it was exported with. Both use the open document's file when
 * there is one and otherwise open the drawing themselves. The menu handlers start from the current
 * item of the project tree.
 */
#include "files/PageOrderFiles.h"

#include "common/DelimitedText.h"
#include "common/FileKind.h"
#include "common/SystemHelpers.h"
#include "document/BatchPageHost.h"
#include "document/LentraxDoc.h"
#include "files/DocumentBatchEdits.h"
#include "files/DrawingFileServices.h"
#include "files/FrameFileCommon.h"
#include "files/FrameFileHost.h"
#include "files/FramePageCommands.h"
#include "files/ProjectBar.h"
#include "document/DeviceReplacementPageDialog.h"
#include "document/FileInfomation.h"
#include "document/ReplacementPageDialog.h"
#include "outside/sheetkit/TextPrint.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/Exceptions.h"
#include "platform/core/LastError.h"
#include "platform/core/WideCrt.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/win/WinApi.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

// The index is the bit number of the field in KvPageInfoField, so this switch fixes the column
// order of the exchange files. Index 4 gives m_strComment[0] and index 8 gives m_strComment[4]. An
// index outside 0..8 gives null; the callers loop inside that range and use the pointer unchecked.
CString* PageInfoFieldText(CPageInfo& info, int index)
{
    switch (index) {
    case 0:
        return &info.m_strDeviceCode;
    case 1:
        return &info.m_strPageName;
    case 2:
        return &info.m_strDrafter;
    case 3:
        return &info.m_strReviser;
    default:
        return index >= 4 && index < kPageInfoFieldCount ? &info.m_strComment[index - 4] : nullptr;
    }
}

// Low byte first. A character above 0xFFFF, possible where wchar_t has 32 bits, becomes a
// surrogate pair: 0x1F600 less 0x10000 is 0xF600, giving the units 0xD83D and 0xDE00, written as
// 3D D8 00 DE. Where wchar_t has 16 bits, pairs already in the text pass through unit by unit.
void AppendUtf16(std::string& bytes, const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        const auto c = static_cast<std::uint32_t>(text[i]);
        auto unit = [&bytes](std::uint32_t u) {
            bytes += static_cast<char>(u & 0xFF);
            bytes += static_cast<char>((u >> 8) & 0xFF);
        };
        if (c >= 0x10000) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }
}

}  // namespace

// n values that are all below n and do not repeat must cover 0..n-1, so range and repetition are
// enough to test. For n = 3, {2,0,1} passes, {2,0,2} fails on the repeat and {0,1,3} on the range.
// With n = 0 a non-null array passes, so ApplyPageOrder tests the count itself.
bool CPageOrderFiles::IsPermutation(const WORD* positions, int n)
{
    if (positions == nullptr || n < 0)
        return false;
    std::vector<char> seen(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        if (positions[i] >= n || seen[positions[i]])
            return false;
        seen[positions[i]] = 1;
    }
    return true;
}

int CPageOrderFiles::ApplyPageOrder(const CString& path, const WORD* positions)
{
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeReadWrite | CFile::shareExclusive, &error)) {
        ReportFileError(error);
        return 0;
    }
    CDLL_Rawfile raw;
    if (!raw.ZumenHeaderRead(file))
        return 0;
    const int n = raw.m_ZbnHeader.pageCount;
    // A table that is no reordering (a page twice, one missing) would lose
    // pages: it is refused.
    if (n <= 0 || !IsPermutation(positions, n))
        return 0;
    // Each page has a 3-byte entry, the first one 3 bytes past pageTableOffset. Entries are moved
    // whole, so only the table is rewritten and the page data stays where it is.
    const UINT length = static_cast<UINT>(n) * 3;
    std::vector<BYTE> oldTable(length), newTable(length, 0);
    try {
        file.Seek(raw.m_ZbnHeader.pageTableOffset + 3LL, CFile::begin);
        if (file.Read(oldTable.data(), length) != length)
            return 0;
    } catch (CFileException* e) {
        ReportFileError(*e);
        e->Delete();
        return 0;
    }
    // Comes after the table was read in full and before it is written, so a short read or a
    // refusal here leaves the page order untouched.
    if (!ClearFileAuthentication(file, raw, path))
        return 0;
    // With positions {2,0,1} the old first entry lands in slot 2, the second in slot 0 and the
    // third in slot 1: old page 1 becomes page 3, 2 becomes 1 and 3 becomes 2.
    for (int i = 0; i < n; ++i)
        std::memcpy(&newTable[3 * static_cast<size_t>(positions[i])], &oldTable[3 * static_cast<size_t>(i)], 3);
    try {
        file.Seek(raw.m_ZbnHeader.pageTableOffset + 3LL, CFile::begin);
        file.Write(newTable.data(), length);
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        return 0;
    }
    // The sign records follow their pages. Each moved page first parks on a
    // number no page has, so that two pages that trade places stay apart.
    constexpr int kParking = 0xFFFF;
    // When pages 1 and 2 trade places, 1 parks on 65535 and 2 on 65534; the second loop then turns
    // 65535 into 2 and 65534 into 1. Going straight from 1 to 2 and then from 2 to 1 would put
    // both pages' records on page 1.
    for (int i = 0; i < n; ++i)
        if (positions[i] != i)
            FrameFileHost().ReplaceSignPageNumber(path, i + 1, kParking - i);
    for (int i = 0; i < n; ++i)
        if (positions[i] != i)
            FrameFileHost().ReplaceSignPageNumber(path, kParking - i, positions[i] + 1);
    CDrawingFileServices::RefreshProjectDrawing(path);
    return 1;
}

// The message carries no array length: lParam must point to at least as many entries as the
// drawing has pages, because ApplyPageOrder takes the count from the file's header.
LRESULT CPageOrderFiles::OnApplyPageOrder(WPARAM wParam, LPARAM lParam)
{
    if (wParam == 0 || lParam == 0)
        return 0;
    return ApplyPageOrder(CString(reinterpret_cast<const wchar_t*>(wParam)), reinterpret_cast<const WORD*>(lParam));
}

CString CPageOrderFiles::FormatPageInfoLine(int page, const CPageInfo& info, UINT fields)
{
    CString line;
    line.Format(L"%d", page);
    // PageInfoFieldText hands out a writable pointer, hence the cast; the record is only read
    // here.
    CPageInfo& record = const_cast<CPageInfo&>(info);
    for (int i = 0; i < kPageInfoFieldCount; ++i) {
        if ((fields & (1u << i)) == 0)
            continue;
        CString field;
        // Kept: a quote inside a value is doubled, else the file would not
        // read back into the same fields.
        field.Format(L",\"%s\"", DoubleQuoteMarks(*PageInfoFieldText(record, i)).GetString());
        line += field;
    }
    return line;
}

BOOL CPageOrderFiles::AssignPageInfoFields(CPageInfo& info, const std::vector<CString>& record, UINT fields)
{
    BOOL deviceChanged = FALSE;
    // Column 0 is the page number. The column index advances only for chosen fields: with the mask
    // for device and drafter, the record {3, A1, B2} puts A1 in the device code and B2 in the
    // drafter. A record that is too short leaves the remaining fields as they were, and surplus
    // columns are ignored.
    size_t next = 1;
    for (int i = 0; i < kPageInfoFieldCount && next < record.size(); ++i) {
        if ((fields & (1u << i)) == 0)
            continue;
        CString* target = PageInfoFieldText(info, i);
        const CString& value = record[next++];
        // A device code that differs only in case is still stored, but does not count as changed.
        if (i == 0 && target->CompareNoCase(value) != 0)
            deviceChanged = TRUE;
        *target = value;
    }
    return deviceChanged;
}

bool CPageOrderFiles::IsPageInfoKind(int kind) { return kind == 12 || kind == 17 || kind == 23 || kind == 24; }

BOOL CPageOrderFiles::ExportPageInfo(const CString& drawing, const CString& output, UINT fields)
{
    CFile own;
    CFile* file = nullptr;
    // Reads through the handle the document already holds. The records come from the file, not
    // from the pages in memory.
    if (CLentraxDoc* doc = FindOpenDrawingDoc(drawing); doc != nullptr && doc->m_File.IsOpen()) {
        file = &doc->m_File;
    } else {
        if (!OpenFileToRead(own, drawing))
            return FALSE;
        file = &own;
    }
    CDLL_Rawfile raw;
    if (!raw.ZumenHeaderRead(*file))
        return FALSE;
    std::string bytes("\xFF\xFE", 2);
    for (int n = 1; n <= raw.m_ZbnHeader.pageCount; ++n) {
        CPageInfo info;
        CDLL_Rawfile reader;
        // A page whose record cannot be read gets no line, so page numbers in the export may have
        // gaps.
        if (!reader.GetPageInfo(*file, static_cast<short>(n), info))
            continue;
        AppendUtf16(bytes, FormatPageInfoLine(n, info, fields) + L"\r\n");
    }
    // Written beside the target, so a failure leaves no half file.
    if (!KvWriteFileAtomic(KvNativePath(output), bytes.data(), bytes.size())) {
        CFileException error(CFileException::genericException, static_cast<LONG>(GetLastError()), output);
        ReportFileError(error);
        return FALSE;
    }
    return TRUE;
}

int CPageOrderFiles::ImportPageInfo(const CString& drawing, const std::vector<std::vector<CString>>& records,
                                    UINT fields)
{
    CLentraxDoc* doc = FindOpenDrawingDoc(drawing);
    std::unique_ptr<CDrawingWriteScope> scope;
    CFile own;
    CFile* file = nullptr;
    CDLL_Rawfile headerReader;
    if (doc != nullptr) {
        scope = std::make_unique<CDrawingWriteScope>(*doc);
        if (!scope->IsOpen())
            return -1;
        file = &doc->m_File;
    } else {
        if (!OpenDrawingForChange(own, drawing))
            return -1;
        file = &own;
    }
    ZbnHeaderED header;
    std::memset(&header, 0, sizeof(header));
    UINT count = 0;
    CPageInfo scratch;
    // Supplies the page count for the range check below and the header that
    // ClearFileAuthentication needs for a drawing that is not open.
    if (!headerReader.OpenedZbnDataRead(*file, &header, 0, count, &scratch, 0))
        return -1;
    const int pages = headerReader.m_ZbnHeader.pageCount;
    bool asked = false;
    bool deviceChanged = false;
    int written = 0;
    for (const std::vector<CString>& record : records) {
        if (record.empty())
            continue;
        // _wtoi gives 0 for text that is not a number, so a heading line drops out at the range
        // check.
        const int page = _wtoi(record[0]);
        if (page < 1 || page > pages)
            continue;
        CPageInfo info;
        CDLL_Rawfile reader;
        // The stored record is read first, so fields that are not chosen or not supplied are
        // written back unchanged. A page listed twice is written twice and counted twice; the
        // later line wins.
        if (!reader.GetPageInfo(*file, static_cast<short>(page), info))
            continue;
        // Reached only once a line names a readable page, so an import without a usable line asks
        // nothing. A refusal returns before the first record is written.
        if (!asked) {
            // One question before the first change of an authenticated drawing.
            asked = true;
            const BOOL go = doc != nullptr ? ClearDocumentAuthentication(*doc)
                                           : ClearFileAuthentication(*file, headerReader, drawing);
            if (!go)
                return -1;
        }
        const BOOL changed = AssignPageInfoFields(info, record, fields);
        CDLL_Rawfile writer;
        if (!writer.WritePageInfo(*file, static_cast<short>(page), info))
            continue;
        // The tree, the page combo and the cached records show the new record.
        BatchPageHost().UpdatePageInfo(drawing, page, info);
        deviceChanged = deviceChanged || changed;
        ++written;
    }
    if (doc == nullptr) {
        // Closed before the file named by ReplaceExtWithRef is deleted. That happens only when a
        // written record changed a device code.
        own.Close();
        if (deviceChanged) {
            const CString ref = ReplaceExtWithRef(drawing);
            if (PathFileExists(ref))
                DeleteFile(ref);
        }
    } else {
        // The write scope ends before the document refreshes its data and reloads its views.
        scope.reset();
        if (deviceChanged) {
            doc->RefreshDrawingData(0);
            CDocumentBatchEdits::ReloadAllViews(*doc, TRUE);
        }
    }
    return written;
}

CString CPageOrderFiles::CurrentTreeFile()
{
    CProjectBar* bar = FrameProjectBar();
    if (bar == nullptr)
        return CString();
    const CFileInfomation* entry = bar->GetItemEntry(bar->m_wndTree.GetSelectedItem());
    return entry != nullptr ? entry->m_strPath : CString();
}

// ApplyPageOrder opens the file for exclusive use, so a drawing open in a document is ruled out
// here.
BOOL CPageOrderFiles::CanRearrangePages()
{
    CProjectBar* bar = FrameProjectBar();
    if (bar == nullptr || bar->GetSelectedCount() >= 2)
        return FALSE;
    const CString path = CurrentTreeFile();
    return !path.IsEmpty() && CFramePageCommands::IsDrawingFile(path) && FindOpenDrawingDoc(path) == nullptr
               ? TRUE
               : FALSE;
}

void CPageOrderFiles::OnRearrangePages(BOOL byDevice)
{
    if (!CanRearrangePages())
        return;
    const CString path = CurrentTreeFile();
    // The dialog sends 0x82D3 to the frame when the user confirms.
    if (byDevice) {
        CDeviceReplacementPageDialog dialog(path, FrameFileHost().GetMainWindow());
        dialog.DoModal();
    } else {
        CReplacementPageDialog dialog(path, FrameFileHost().GetMainWindow());
        dialog.DoModal();
    }
}

// Unlike rearranging, this also accepts a drawing that is open, and does not look at how many
// items are selected.
void CPageOrderFiles::OnPrintPageList()
{
    const CString path = CurrentTreeFile();
    if (path.IsEmpty() || !CFramePageCommands::IsDrawingFile(path))
        return;
    CTextPrint print;
    print.PageListPrint(path);
}
