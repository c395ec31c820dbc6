/*
 * Collects the address texts of a drawing's input and output pages into sheet rows, and builds
 * pages from such rows. Both directions rest on AddressSlots: the export numbers a page's slots
 * from 1, and the import uses the same number to find the slot again, so their order must agree.
 * The import checks the whole sheet first, then copies the active page's entities once for each
 * sheet page, fills in the values and writes the copy. Entities read into a list belong to the
 * code here and are freed with FreeList. Results reach the caller through the return value and the
 * three public counters.
 */
#include "outside/export/ExportText.h"

#include "outside/entcore/EntityKind.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/Exceptions.h"
#include "platform/core/LibraryText.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/win/FileDialog.h"
#include "platform/win/WinApi.h"
#include "resources/ids/export.h"

#include <memory>

// Declared outside the unnamed namespace on purpose: inside it, the name would mean a different
// function local to this source.
void kv_rc_register_export_Export();

namespace {

// The initializer of the static runs on the first call only, so calling this before each text
// lookup costs next to nothing and no caller depends on another having run first.
void RegisterResources()
{
    static const bool registered = [] {
        kv_rc_register_export_Export();
        return true;
    }();
    (void)registered;
}

CString Text(UINT id)
{
    RegisterResources();
    return KvLibraryText(L"Export", id);
}

// The arguments go on to the formatting unchanged, which is why callers pass strings as
// GetString() pointers rather than as CString objects.
template <typename... Args>
CString Format(UINT id, Args... args)
{
    RegisterResources();
    return KvLibraryFormat(L"Export", id, args...);
}

template <typename... Args>
void Warn(UINT id, Args... args)
{
    AfxMessageBox(Format(id, args...), MB_OK | MB_ICONEXCLAMATION);
}

// Emptying a CObList does not delete what its pointers refer to, so the objects are deleted first.
// The list can be used again afterwards.
void FreeList(CObList& list)
{
    for (POSITION pos = list.GetHeadPosition(); pos;)
        delete list.GetNext(pos);
    list.RemoveAll();
}

// The value of the symbol's first attribute of the code, or null.
CSymAttText* Attribute(CSymbol& symbol, const wchar_t* code)
{
    // The comparison is exact, letter case included. Unlike CSymbol::GetAttText, this walk leaves
    // the used flags alone, so it can be repeated. With several texts of one code, only the first
    // is read or changed.
    for (POSITION pos = symbol.m_AttList.GetHeadPosition(); pos;) {
        auto* att = dynamic_cast<CSymAttText*>(symbol.m_AttList.GetNext(pos));
        if (att != nullptr && att->m_Code == code)
            return att;
    }
    return nullptr;
}

// A missing attribute and an empty one give the same empty string.
CString ValueOf(CSymbol& symbol, const wchar_t* code)
{
    const CSymAttText* att = Attribute(symbol, code);
    return att ? CString(att->m_Value) : CString();
}

// Sets the attribute, adding it when the symbol lacks it and the value is
// not empty.
void SetValue(CSymbol& symbol, const wchar_t* code, const CString& value)
{
    // An attribute that is present is overwritten even with an empty value, which is how the
    // import blanks the pattern's comments. An empty value for a missing attribute leaves the list
    // as it was.
    if (CSymAttText* att = Attribute(symbol, code))
        att->m_Value = value;
    else if (!value.IsEmpty())
        symbol.m_AttList.AddTail(new CSymAttText(code, value));
}

// 3 is an input page, 4 an output page and 5 holds both, as AddressSlots reads them.
bool IsIOKind(int kind) { return kind == 3 || kind == 4 || kind == 5; }

// Reads a page of the open drawing; false (and the list empty) when it
// does not exist or cannot be read.
bool ReadPage(CDLL_Rawfile& raw, CObList& list, CFile& file, int page, CPageInfo& info)
{
    ZbnHeaderED header{};
    UINT count = 0;
    try {
        // The range test comes before the cast: a page above 0x7FFF would change its value as a
        // short and could name another page.
        if (page < 1 || page > 0x7FFF || !raw.IsPageExist(file, static_cast<short>(page)))
            return false;
        // On success the entities stay in the list, and the caller has to free them.
        if (raw.OpenedZbnDataRead(file, &header, static_cast<short>(page), count, &info))
            return true;
    } catch (CException* e) {
        e->Delete();
    }
    // A failed read may have left some entities behind. They are freed here, so callers can return
    // or go on without a clean-up.
    FreeList(list);
    return false;
}

}  // namespace

std::vector<CExportText::Slot> CExportText::AddressSlots(CObList& list, int pageKind)
{
    // The slots point into the list's own symbols and texts, so they are valid only until the list
    // is freed.
    std::vector<Slot> slots;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* e = dynamic_cast<CEntity*>(list.GetNext(pos));
        if (e == nullptr || e->m_nType != ENTITY_SYMBOL)
            continue;
        auto* symbol = static_cast<CSymbol*>(e);
        for (POSITION a = symbol->m_AttList.GetHeadPosition(); a;) {
            auto* att = dynamic_cast<CSymAttText*>(symbol->m_AttList.GetNext(a));
            if (att == nullptr)
                continue;
            // On a symbol with one "*ds" and one "*es", kind 3 gives the first, kind 4 the second,
            // and kind 5 both in their stored order, as two slots that share one symbol.
            const bool input = att->m_Code == L"*ds", output = att->m_Code == L"*es";
            if ((input && (pageKind == 3 || pageKind == 5)) || (output && (pageKind == 4 || pageKind == 5)))
                slots.push_back({symbol, att});
        }
    }
    return slots;
}

int CExportText::ExportExcel(CFile& file, int pageCount)
{
    RegisterResources();
    // The pages are read before the save dialog: a drawing without an I/O
    // page is said before the user is asked for a file name.
    const std::vector<CIOSheetRow> rows = CollectRows(file, pageCount);
    // The test is on pages, not rows: an I/O page without any address still counts, and the sheet
    // then holds just its heading.
    if (m_nPages == 0) {
        Warn(IDS_EXPORT_NO_PAGES);
        return 0;
    }
    const CString filter = Text(IDS_EXPORT_FILTER);
    CFileDialog save(FALSE, L"csv", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.GetString());
    if (save.DoModal() != IDOK) {
        // CollectRows has already counted the pages, but none was written, so a cancelled dialog
        // must not leave that count behind.
        m_nPages = 0;
        return 0;
    }
    const CString path = save.GetPathName();
    const int written = WriteRows(rows, path);
    if (written)
        AfxMessageBox(Format(IDS_EXPORT_WRITTEN, m_nRows, m_nPages, path.GetString()), MB_OK | MB_ICONINFORMATION);
    return written;
}

int CExportText::ExportPages(CFile& file, int pageCount, const wchar_t* path)
{
    RegisterResources();
    const std::vector<CIOSheetRow> rows = CollectRows(file, pageCount);
    if (m_nPages == 0) {
        Warn(IDS_EXPORT_NO_PAGES);
        return 0;
    }
    return WriteRows(rows, path);
}

std::vector<CIOSheetRow> CExportText::CollectRows(CFile& file, int pageCount)
{
    m_nRows = 0;
    m_nPages = 0;
    std::vector<CIOSheetRow> rows;
    for (int page = 1; page <= pageCount && page <= CIOSheet::kMaxPage; ++page) {
        CObList list;
        CDLL_Rawfile raw(&list);
        CPageInfo info;
        // A page that is missing or unreadable is skipped and the loop goes on; the later pages
        // keep their own numbers. ReadPage has already emptied the list.
        if (!ReadPage(raw, list, file, page, info))
            continue;
        if (IsIOKind(info.pageKind)) {
            int number = 0;
            for (const Slot& slot : AddressSlots(list, info.pageKind)) {
                CIOSheetRow row;
                row.page = page;
                row.kind = info.pageKind;
                row.pageName = info.m_strPageName;
                row.deviceCode = info.m_strDeviceCode;
                // The number is the slot's position on its page and starts again at 1 for each
                // page. Slots with an empty address are counted too, otherwise the import would
                // put later values on the wrong points.
                row.number = ++number;
                row.address = slot.address->m_Value;
                // Comments belong to the symbol, so two addresses of one symbol give two rows with
                // the same comment texts.
                row.comment = ValueOf(*slot.symbol, L"*GC");
                row.subComment = ValueOf(*slot.symbol, L"*GS");
                rows.push_back(row);
            }
            ++m_nPages;
        }
        // This must follow the loop over the slots, whose pointers lead into the entities deleted
        // here.
        FreeList(list);
    }
    return rows;
}

int CExportText::WriteRows(const std::vector<CIOSheetRow>& rows, const wchar_t* path)
{
    const std::string bytes = CIOSheet::Encode(rows);
    // The sheet is encoded completely in memory before the file is touched. A null path is
    // reported like a failed write.
    if (path == nullptr || !KvWriteFileAtomic(KvNativePath(path), bytes.data(), bytes.size())) {
        Warn(IDS_EXPORT_WRITE_FAILED, path ? path : L"");
        m_nPages = 0;
        return 0;
    }
    m_nRows = static_cast<int>(rows.size());
    return 1;
}

int CExportText::InportExcel(CFile& file, const wchar_t* drawingPath, const wchar_t* symbolFolder, CPageInfo info,
                             int activePage)
{
    (void)drawingPath;
    (void)symbolFolder;
    RegisterResources();
    m_nLastPage = 0;
    // Asked here so that the user does not choose a file in vain; ImportPages asks again because
    // it can be called without the dialog.
    if (!IsIOKind(info.pageKind)) {
        Warn(IDS_EXPORT_NOT_IO_PAGE);
        return 0;
    }
    const CString filter = Text(IDS_EXPORT_OPEN_FILTER);
    CFileDialog open(TRUE, L"csv", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter.GetString());
    if (open.DoModal() != IDOK)
        return 0;
    const CString path = open.GetPathName();
    const int done = ImportPages(file, path, info, activePage);
    // ImportPages has already reported its own failures. A success may still cover fewer pages
    // than the sheet holds, so the message gives the number written.
    if (done)
        AfxMessageBox(Format(IDS_EXPORT_IMPORTED, m_nPages, path.GetString()), MB_OK | MB_ICONINFORMATION);
    return done;
}

// The line and value are those that Decode left in the sheet. The value is used for two results
// only: the number of cells for kColumns and the repeated point number for kDuplicate.
void CExportText::ReportSheetError(const wchar_t* path, const CIOSheet& sheet, CIOSheet::Result result) const
{
    CString reason;
    switch (result) {
    case CIOSheet::kTooLarge: reason = Text(IDS_EXPORT_TOO_LARGE); break;
    case CIOSheet::kEncoding: reason = Text(IDS_EXPORT_ENCODING); break;
    case CIOSheet::kCutShort: reason = Text(IDS_EXPORT_CUT_SHORT); break;
    case CIOSheet::kHeader: reason = Text(IDS_EXPORT_HEADER); break;
    case CIOSheet::kColumns: reason = Format(IDS_EXPORT_COLUMNS, sheet.m_nValue); break;
    case CIOSheet::kNumber: reason = Text(IDS_EXPORT_NUMBER); break;
    case CIOSheet::kKind: reason = Text(IDS_EXPORT_KIND); break;
    case CIOSheet::kLongText: reason = Text(IDS_EXPORT_LONG_TEXT); break;
    case CIOSheet::kMixedKind: reason = Text(IDS_EXPORT_MIXED_KIND); break;
    case CIOSheet::kDuplicate: reason = Format(IDS_EXPORT_DUPLICATE, sheet.m_nValue); break;
    case CIOSheet::kRead: break;
    }
    Warn(IDS_EXPORT_BAD_LINE, path, sheet.m_nLine, reason.GetString());
}

int CExportText::ImportPages(CFile& file, const wchar_t* path, const CPageInfo& info, int activePage)
{
    m_nLastPage = 0;
    m_nPages = 0;
    RegisterResources();
    if (!IsIOKind(info.pageKind)) {
        Warn(IDS_EXPORT_NOT_IO_PAGE);
        return 0;
    }

    // The whole sheet is read and checked before any page is touched.
    std::string bytes;
    const std::string native = path ? KvNativePath(path) : std::string();
    if (path == nullptr || !KvReadWholeFile(native, bytes)) {
        Warn(IDS_EXPORT_READ_FAILED, path ? path : L"");
        return 0;
    }
    CIOSheet sheet;
    const CIOSheet::Result result = sheet.Decode(bytes);
    if (result != CIOSheet::kRead) {
        ReportSheetError(path, sheet, result);
        return 0;
    }
    // A sheet with a heading and nothing but blank lines decodes without an error, so it has to be
    // refused separately.
    if (sheet.m_rows.empty()) {
        Warn(IDS_EXPORT_NO_ROWS, path);
        return 0;
    }

    // The pattern: the active page as it is in the file.
    CObList pattern;
    // This reader has to live as long as the page loop, because the format data it picked up here
    // is handed to each writer below.
    CDLL_Rawfile patternFile(&pattern);
    CPageInfo stored;
    if (!ReadPage(patternFile, pattern, file, activePage, stored)) {
        Warn(IDS_EXPORT_TEMPLATE_UNREADABLE);
        return 0;
    }
    // Counted with the kind in info, the same one used for the copies later, so this number holds
    // for each copy of the pattern.
    const int slotCount = static_cast<int>(AddressSlots(pattern, info.pageKind).size());
    // Sheet page numbers only group the rows; they do not choose the target. With active page 5, a
    // sheet listing pages 12 and then 3 is written to pages 5 and 6.
    const auto pages = sheet.Pages();
    for (const auto& rows : pages) {
        for (size_t r : rows) {
            const CIOSheetRow& row = sheet.m_rows[r];
            // All rows of all pages pass these two tests before the first write, so a bad row at
            // the end of the sheet leaves the drawing unchanged.
            if (row.kind != info.pageKind) {
                Warn(IDS_EXPORT_BAD_LINE, path, row.line, Text(IDS_EXPORT_OTHER_KIND).GetString());
                FreeList(pattern);
                return 0;
            }
            // With 32 slots on the pattern, row number 32 is the last that fits and 33 is refused.
            // This is what keeps the slot index below in range.
            if (row.number > slotCount) {
                Warn(IDS_EXPORT_BAD_LINE, path, row.line,
                     Format(IDS_EXPORT_TOO_MANY_POINTS, row.number, slotCount).GetString());
                FreeList(pattern);
                return 0;
            }
        }
    }

    int page = activePage;
    for (size_t g = 0; g < pages.size(); ++g, ++page) {
        if (page > CIOSheet::kMaxPage) {
            Warn(IDS_EXPORT_INSERT_FAILED, page, page - 1);
            break;
        }
        // A copy of the pattern with the rows' values; points without a
        // row are emptied.
        CObList list;
        for (POSITION pos = pattern.GetHeadPosition(); pos;) {
            auto* e = dynamic_cast<CEntity*>(pattern.GetNext(pos));
            if (e != nullptr)
                list.AddTail(e->Duplicate());
        }
        // The slots are looked up again on the copy; those of the pattern would change the pattern
        // for the pages that follow.
        const std::vector<Slot> slots = AddressSlots(list, info.pageKind);
        for (const Slot& slot : slots) {
            slot.address->m_Value = L"";
            SetValue(*slot.symbol, L"*GC", CString());
            SetValue(*slot.symbol, L"*GS", CString());
        }
        // Page name and device code come from the first row of the group, and other values in
        // later rows are ignored. A group holds at least one row, so front() is valid.
        const CIOSheetRow& first = sheet.m_rows[pages[g].front()];
        for (size_t r : pages[g]) {
            const CIOSheetRow& row = sheet.m_rows[r];
            // Row numbers start at 1 and the vector at 0, so number 10 fills slots[9]. Decode
            // refuses numbers below 1.
            const Slot& slot = slots[static_cast<size_t>(row.number - 1)];
            slot.address->m_Value = row.address;
            SetValue(*slot.symbol, L"*GC", row.comment);
            SetValue(*slot.symbol, L"*GS", row.subComment);
        }
        // A symbol that carries a packed buffer still has the pattern's texts in it, so it is
        // packed again after the values are set. Symbols without a buffer are left without one.
        for (const Slot& slot : slots)
            if (slot.symbol->m_nAttBufferLen > 0)
                slot.symbol->AttTextPuttingTogether();

        CPageInfo record = info;
        if (!first.pageName.IsEmpty())
            record.m_strPageName = first.pageName;
        // An empty device code is taken over as it is, whereas an empty page name above keeps the
        // name from info.
        record.m_strDeviceCode = first.deviceCode;

        bool written = false, inserted = false;
        try {
            CDLL_Rawfile writer(&list);
            // The first group replaces the active page; only the later ones need a new page.
            if (g > 0 && !writer.InsertPage(file, static_cast<short>(page), 1)) {
                FreeList(list);
                Warn(IDS_EXPORT_INSERT_FAILED, page, page - 1);
                break;
            }
            inserted = g > 0;
            // The header as it is now: an insert has moved the page count.
            ZbnHeaderED header{};
            UINT count = 0;
            CPageInfo unused;
            if (writer.OpenedZbnDataRead(file, &header, 0, count, &unused)) {
                if (patternFile.m_bIncludeFormat)
                    writer.SetWriterFormatData(patternFile.m_pIncludeFormat, patternFile.m_IncludeSymHeader,
                                               patternFile.m_IncludeReference, &patternFile.m_IncludeRefArea);
                written = writer.OpenedZbnDataWrite(file, &header, static_cast<short>(page), &record, 1) != 0;
            }
        } catch (CException* e) {
            // An exception leaves written false, so it takes the same path as a write that reports
            // failure.
            e->Delete();
        }
        FreeList(list);
        if (!written) {
            // The empty page inserted for it goes again: the caller moves
            // its pages only up to the last page written.
            if (inserted) {
                // The removal can throw as well. That is swallowed, so the user still gets the
                // warning and the pattern is still freed after the loop.
                try {
                    CObList none;
                    CDLL_Rawfile(&none).DeletePage(file, static_cast<short>(page));
                } catch (CException* e) {
                    e->Delete();
                }
            }
            Warn(IDS_EXPORT_PAGE_WRITE_FAILED, page);
            break;
        }
        m_nLastPage = page;
        ++m_nPages;
    }
    FreeList(pattern);
    // A run that stopped halfway still counts as done. If the third of three pages fails from
    // active page 5, the result is 1 with m_nPages 2 and m_nLastPage 6.
    return m_nPages > 0 ? 1 : 0;
}
