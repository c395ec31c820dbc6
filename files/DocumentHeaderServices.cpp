/*
 * Answers questions about an open drawing's header, pages and formats, and changes its page
 * records, device codes and formats. Reads of a record prefer the page in memory to the file.
 * Writes of a record or format reopen the document's file for writing and then return it to shared
 * reading, except in clip files, whose pages are saved through the document. A batch change first
 * renames references to the old device codes, then handles format and record page by page, and
 * last rebuilds the name tables. Soft address mode and backup time lie in the drawing's file
 * state, set by one call and read by another.
 */
#include "files/DocumentHeaderServices.h"
#include "common/PageTableLimit.h"
#include "files/DocumentPageWalk.h"

#include "common/AttributeCodes.h"
#include "common/DelimitedText.h"
#include "common/LayerColors.h"
#include "common/PageReadingOrder.h"
#include "common/PlcAddressText.h"
#include "document/DocumentCaches.h"
#include "document/DocumentFrameLink.h"
#include "document/DrawingSideData.h"
#include "document/LentraxDoc.h"
#include "document/MemPageInfo.h"
#include "document/PageTitle.h"
#include "document/PageView.h"
#include "document/RefManager.h"
#include "files/DrawingFileState.h"
#include "files/FrameFileCommon.h"
#include "files/FrameFileHost.h"
#include "files/SideFiles.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/PcTable.h"
#include "outside/streamer/SymHeaderImage.h"
#include "platform/afx/View.h"
#include "platform/core/WideCrt.h"
#include "settings/ProgramSettings.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

namespace {

constexpr UINT IDS_PRETREATING = 24971;

// Names are compared and used as map keys in this form, so a name broken over two lines equals the
// same name on one line.
CString WithoutLineFeeds(CString text)
{
    text.Remove(L'\r');
    text.Remove(L'\n');
    return text;
}

void DeleteEntityObjects(CObList& list)
{
    while (!list.IsEmpty())
        delete static_cast<CEntity*>(list.RemoveHead());
}

// The drawing opened for writing for the length of a change, and shared
// read-only again afterwards, as the document keeps it.
class CWritableDrawing {
public:
    explicit CWritableDrawing(CLentraxDoc& doc) : m_doc(doc), m_path(DrawingPathOf(doc))
    {
        // The document has a single file object, so its reading handle must be closed before the
        // same object can be opened for writing.
        if (m_doc.m_File.m_hFile != CFile::hFileNull)
            m_doc.m_File.Close();
        CFileException error;
        m_open = m_doc.m_File.Open(m_path, CFile::modeReadWrite | CFile::shareDenyWrite, &error) != FALSE;
    }
    ~CWritableDrawing()
    {
        if (m_doc.m_File.m_hFile != CFile::hFileNull)
            m_doc.m_File.Close();
        // Reopening for reading also runs when the opening for writing failed, so the document is
        // not left without its file after a refused change. The path was copied at construction
        // and does not depend on the closed file.
        CFileException error;
        m_doc.m_File.Open(m_path, CFile::modeRead | CFile::shareDenyNone, &error);
    }
    CWritableDrawing(const CWritableDrawing&) = delete;
    CWritableDrawing& operator=(const CWritableDrawing&) = delete;
    bool IsOpen() const { return m_open; }

private:
    CLentraxDoc& m_doc;
    CString m_path;
    bool m_open = false;
};

BOOL ReadRecordOf(CLentraxDoc& doc, int page, CPageInfo& info)
{
    // The loaded page comes first because its record may hold changes that the file does not have
    // yet.
    if (CDataContainer* c = doc.GetPageData(page)) {
        info = c->m_PageInfo;
        return TRUE;
    }
    if (doc.m_File.m_hFile == CFile::hFileNull)
        return FALSE;
    CDLL_Rawfile reader;
    return reader.GetPageInfo(doc.m_File, static_cast<short>(page), info) ? TRUE : FALSE;
}

bool IsSoftCoilNameCode(const CString& code)
{
    return code == L"*cs" || code == L"*ds" || code == L"*es";
}

// The first device attribute of the symbol (name and code) and its "*fw"
// address.
void SymbolDeviceTexts(CSymbol* symbol, CString& name, CString& code, CString& address)
{
    for (POSITION pos = symbol->m_AttList.GetHeadPosition(); pos;) {
        auto* text = static_cast<CSymAttText*>(symbol->m_AttList.GetNext(pos));
        if (text == nullptr)
            continue;
        if (IsDeviceAttributeCode(text->m_Code)) {
            // The test is on the name, so a device attribute with an empty value does not block a
            // later one that is filled. For the address the last "*fw" counts. The three strings
            // must be empty on entry, since an attribute that is not found leaves its string as it
            // was.
            if (name.IsEmpty()) {
                name = text->m_Value;
                code = text->m_Code;
            }
        } else if (std::wcscmp(static_cast<const wchar_t*>(text->m_Code), L"*fw") == 0) {
            address = text->m_Value;
        }
    }
}

template <typename F>
void ForEachSymbolText(CDataContainer* c, F f)
{
    // A null page is accepted, so a caller can pass the result of a failed visit without a check
    // of its own.
    if (c == nullptr || c->m_pList == nullptr)
        return;
    for (POSITION pos = c->m_pList->GetHeadPosition(); pos;) {
        CEntity* e = c->m_pList->GetNext(pos);
        if (e == nullptr || e->m_nType != ENTITY_SYMBOL)
            continue;
        CObList& texts = static_cast<CSymbol*>(e)->m_AttList;
        for (POSITION t = texts.GetHeadPosition(); t;)
            if (auto* text = static_cast<CSymAttText*>(texts.GetNext(t)))
                f(*text);
    }
}

// The page in memory for a visit: the loaded one, else read for it and
// unloaded when the visit ends.
class CVisitedPage {
public:
    CVisitedPage(CLentraxDoc& doc, int page) : m_doc(doc), m_page(page)
    {
        m_container = doc.GetPageData(page);
        if (m_container == nullptr && doc.ReadPage(page)) {
            m_container = doc.GetPageData(page);
            m_loadedHere = m_container != nullptr;
        }
    }
    ~CVisitedPage()
    {
        // A page that was loaded before the visit stays loaded, as views may be showing it. For a
        // page read here, the pointer from Get ends with the visit.
        if (m_loadedHere)
            m_doc.UnloadPage(m_page);
    }
    CVisitedPage(const CVisitedPage&) = delete;
    CVisitedPage& operator=(const CVisitedPage&) = delete;
    CDataContainer* Get() const { return m_container; }

private:
    CLentraxDoc& m_doc;
    int m_page;
    CDataContainer* m_container = nullptr;
    bool m_loadedHere = false;
};

// Writes a page's record. A clip file keeps stored symbols and formats
// behind its pages that a page written in place would run over: its page is
// saved through the document, which rebuilds the file beside itself.
BOOL WritePageRecord(CLentraxDoc& doc, int page, const CPageInfo& record)
{
    if (doc.m_bClipFile) {
        CVisitedPage visit(doc, page);
        CDataContainer* c = visit.Get();
        if (c == nullptr)
            return FALSE;
        // The save writes what the loaded page holds, so the new record is put there first. After
        // a failed save the old one goes back, and the page in memory does not claim values that
        // were not saved.
        const CPageInfo before = c->m_PageInfo;
        c->m_PageInfo = record;
        if (doc.SavePage(page, FALSE))
            return TRUE;
        c->m_PageInfo = before;
        return FALSE;
    }
    CWritableDrawing writable(doc);
    CDLL_Rawfile writer;
    CPageInfo copy = record;
    // The file is written only when it could be opened for writing; in either case the destructor
    // of writable returns the document to reading.
    return writable.IsOpen() && writer.WritePageInfo(doc.m_File, static_cast<short>(page), copy) ? TRUE : FALSE;
}

}  // namespace

int FindNextPage(const CLentraxDoc& doc, int page, BOOL backward)
{
    // The constness is dropped because DocumentHasPage takes a changeable document.
    auto& file = const_cast<CLentraxDoc&>(doc);
    const int rows = static_cast<int>(doc.m_PageTable.GetCount());
    // No page table read yet: the file says which pages it holds.
    const int count = rows == 0 && doc.m_nDocKind == 1 ? std::min<int>(doc.m_ZbnHeader.pageCount, 0x7FFF) : rows;
    // A row whose record could not be read may still be a page of the file
    // (cut or damaged): it is walked to, so that going there tells the user.
    auto inUse = [&](int p) {
        if (p <= rows) {
            const auto* slot = static_cast<const CMemPageInfo*>(doc.m_PageTable.GetAt(doc.m_PageTable.FindIndex(p - 1)));
            if (slot != nullptr && slot->m_bValid)
                return true;
        }
        return doc.m_nDocKind == 1 && DocumentHasPage(file, p) != FALSE;
    };
    if (!backward) {
        // The start is brought into range, so an odd page number still works: with 5 pages, going
        // forward from -2 begins at page 1 and going backward from 9 begins at page 5. The given
        // page itself is not returned for a number in range.
        for (int p = std::max(page + 1, 1); p <= count; ++p)
            if (inUse(p))
                return p;
    } else {
        for (int p = std::min(page - 1, count); p >= 1; --p)
            if (inUse(p))
                return p;
    }
    return -1;
}

int GetMaxPageCount(const CLentraxDoc& doc) { return HeaderMaxPageCount(doc.m_ZbnHeader); }

BOOL IsPlcClassAddressing(const CLentraxDoc& doc)
{
    const int type = CPcTable::GetType(doc.m_ZbnHeader.plcType);
    const WORD sub = doc.m_ZbnHeader.plcSubCode;
    return (type == 3 && sub < 5) || (type == 4 && sub == 0) ? TRUE : FALSE;
}

CString GetHeaderFontName(const CLentraxDoc& doc, int slot, BYTE& charSet)
{
    const auto& v40 = TheProgramSettings().v40;
    if (slot == 1) {
        charSet = v40.infomationFontCharset;
        return v40.infomationFont;
    }
    // Slots 2 to 5 are the drawing's own comment fonts 0 to 3, kept in its header. Slot 1 and any
    // number outside the range are answered from the program settings, so they do not vary with
    // the drawing.
    if (slot >= 2 && slot <= 5) {
        charSet = doc.m_ZbnHeader.commentFontCharSet[slot - 2];
        return ZbnText(doc.m_ZbnHeader.commentFontFace[slot - 2]);
    }
    charSet = v40.standardFontCharset;
    return v40.standardFont;
}

BOOL FindHeaderFont(const CLentraxDoc* doc, int slot, CString& face, BYTE& charSet)
{
    if (doc == nullptr)
        return FALSE;
    // The character set goes to a local first, so the caller's face and charSet are unchanged when
    // the slot has no font name.
    BYTE set = 0;
    const CString name = GetHeaderFontName(*doc, slot, set);
    if (name.IsEmpty())
        return FALSE;
    face = name;
    charSet = set;
    return TRUE;
}

BOOL IsPlcDeviceAddressText(const CLentraxDoc& doc, int pageKind, const CString& text, const CString& code)
{
    if (code == L"*LS" || pageKind < 1 || pageKind > 6 || text.GetLength() <= 1)
        return FALSE;
    const int type = CPcTable::GetType(doc.m_ZbnHeader.plcType);
    if (type != 3 && type != 4)
        return FALSE;
    const wchar_t first = text[0];
    // wcschr also finds the terminating zero of the letter list, so a zero character has to be
    // excluded separately.
    const bool oneLetter = std::wcschr(L"DHNRSU", first) != nullptr && first != 0
                           && IsValidNumberOfKind(text.Mid(1), 3, TRUE);
    const bool twoLetters = (text.Left(2) == L"ES" || text.Left(2) == L"EN") && text.GetLength() > 2
                            && IsValidNumberOfKind(text.Mid(2), 3, TRUE);
    if (!oneLetter && !twoLetters)
        return FALSE;
    // The dash must not follow a single letter directly: for D1-2 the rest is 1-2 with the dash at
    // index 1, which passes, while D-1 has it at index 0 and fails. This test comes on top of the
    // number check above.
    return WithoutLineFeeds(text.Mid(1)).Find(L'-') > 0 ? TRUE : FALSE;
}

int DetectDrawingType(CLentraxDoc& doc, const CString& path)
{
    CDLL_Rawfile reader;
    reader.SetDrawingType(path);
    doc.m_nDrawingType = reader.m_nDrawingType;
    return doc.m_nDrawingType;
}

BOOL HasCircuitPages(const CLentraxDoc& doc)
{
    for (POSITION pos = doc.m_RefManagers.GetHeadPosition(); pos;) {
        const auto* m = static_cast<const CRefManager*>(doc.m_RefManagers.GetNext(pos));
        if (m != nullptr && m->m_PageInfo.pageKind < 7)
            return TRUE;
    }
    return FALSE;
}

BOOL IsV70Drawing(const CLentraxDoc& doc) { return doc.m_nVersion == 5 || doc.m_nVersion == 6; }
BOOL IsVXDrawing(const CLentraxDoc& doc) { return doc.m_nVersion == 9; }

// The caller owns the returned map and deletes it. Null is returned when no reference has both a
// name and an address, so there is no empty map to handle.
CMapStringToString* BuildDeviceAddressMap(const CLentraxDoc& doc)
{
    CMapStringToString* map = nullptr;
    for (POSITION pos = doc.m_RefManagers.GetHeadPosition(); pos;) {
        const auto* m = static_cast<const CRefManager*>(doc.m_RefManagers.GetNext(pos));
        if (m == nullptr)
            continue;
        for (POSITION r = m->m_RefList.GetHeadPosition(); r;) {
            const auto* ref = static_cast<const CReference*>(m->m_RefList.GetNext(r));
            if (ref == nullptr || ref->Name.IsEmpty() || ref->Address.IsEmpty())
                continue;
            if (map == nullptr)
                map = new CMapStringToString(10);
            // The key joins page code and name: code A1 and name K5 give A1K5. When two references
            // share a key, the later address replaces the earlier one.
            map->SetAt(WithoutLineFeeds(m->m_PageInfo.m_strDeviceCode) + WithoutLineFeeds(ref->Name), ref->Address);
        }
    }
    return map;
}

void AddPageTitle(CLentraxDoc& doc, const CString& text)
{
    for (POSITION pos = doc.m_PageTitles.GetHeadPosition(); pos;) {
        const auto* t = static_cast<const CPageTitle*>(doc.m_PageTitles.GetNext(pos));
        // The comparison is exact and case-sensitive, so Motor and MOTOR are kept as two titles.
        if (t != nullptr && t->m_strTitle == text)
            return;
    }
    doc.m_PageTitles.AddTail(new CPageTitle(text));
}

WORD FormatPaperKind(const SymHeader& symHeader)
{
    BYTE block[CSymHeaderImage::kSize] = {};
    CSymHeaderImage::Write(symHeader, block);
    // The paper kind is taken from the finished header image, low byte first: bytes 9 and 1 give 9
    // + 256 = 265.
    return static_cast<WORD>(block[138] | (block[139] << 8));
}

CDataContainer* AddExtraPageData(CLentraxDoc& doc, int page, CEntityList* list, const SymHeader& symHeader,
                                 const reference& ref, const CRefArea& area)
{
    // A page has at most one entry here. When one exists the call returns null and the list stays
    // with the caller, so a replacement has to call RemoveExtraPageData first.
    if (doc.FindExtraPageData(page) != nullptr)
        return nullptr;
    auto* c = new CDataContainer;
    c->m_nPageNo = page;
    // The container takes the list itself, not a copy, so the caller must not delete it after a
    // successful call.
    c->m_pList = list != nullptr ? list : new CEntityList(10);
    c->m_nRecordCount = static_cast<int>(c->m_pList->GetCount());
    c->m_SymHeader = symHeader;
    c->m_Reference = ref;
    c->m_RefArea = area;
    c->m_PageInfo.paperKind = FormatPaperKind(symHeader);
    doc.m_ExtraPageData.AddTail(c);
    return c;
}

BOOL RemoveExtraPageData(CLentraxDoc& doc, int page)
{
    for (POSITION pos = doc.m_ExtraPageData.GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the position of the entry is kept for its removal.
        const POSITION at = pos;
        auto* c = static_cast<CDataContainer*>(doc.m_ExtraPageData.GetNext(pos));
        if (c != nullptr && c->m_nPageNo == page) {
            doc.m_ExtraPageData.RemoveAt(at);
            delete c;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL WriteBackEmbeddedFormat(CLentraxDoc& doc, int page, const CDataContainer& edited)
{
    CDataContainer* target = doc.FindExtraPageData(page);
    if (target == nullptr)
        return FALSE;
    target->Copy(edited);
    // The number is set again after the copy because the entries are looked up by it, and the
    // edited container may carry another one.
    target->m_nPageNo = page;
    RepaintPageViews(doc, page);
    // The format changed only in memory, so the loaded page is marked as modified.
    if (CDataContainer* loaded = doc.GetPageData(page))
        loaded->SetModified(TRUE);
    return TRUE;
}

void SendPageInfosToFrame(CLentraxDoc& doc, const CWordArray& pages)
{
    if (doc.m_nDocKind != 1)
        return;
    const CString path = DrawingPathOf(doc);
    for (INT_PTR i = 0; i < pages.GetSize(); ++i) {
        CPageInfo info;
        if (ReadRecordOf(doc, pages[i], info))
            DocumentFrameLink().UpdatePageInfo(path, pages[i], info);
    }
}

void CopyMaskedPageInfo(CPageInfo& target, const CPageInfo& source, DWORD mask)
{
    // Bits above the lower 24 are dropped. A field whose bit is not set keeps the target's value,
    // so one source record can be applied to many pages without levelling their other data.
    mask &= 0xFFFFFFu;
    if (mask & kPageInfoSymbolLibrary)
        target.m_strSymbolLibrary = source.m_strSymbolLibrary;
    if (mask & kPageInfoFormat) {
        target.m_strFormatName = source.m_strFormatName;
        // Taking over a format also makes it visible, even if the target had its former format
        // hidden.
        target.m_bFormatHidden = 0;
    }
    if (mask & kPageInfoName)
        target.m_strPageName = source.m_strPageName;
    if (mask & kPageInfoDrafter)
        target.m_strDrafter = source.m_strDrafter;
    if (mask & kPageInfoReviser)
        target.m_strReviser = source.m_strReviser;
    for (int i = 0; i < 5; ++i)
        if (mask & (kPageInfoComment1 << i))
            target.m_strComment[i] = source.m_strComment[i];
    if (mask & kPageInfoDeviceCode)
        target.m_strDeviceCode = source.m_strDeviceCode;
    if (mask & kPageInfoBasicNumber)
        target.m_strBasicDrawingNo = source.m_strBasicDrawingNo;
    if (mask & kPageInfoCreated)
        target.m_tmCreate = source.m_tmCreate;
    if (mask & kPageInfoProgramNumber)
        target.m_nProgramNo = source.m_nProgramNo;
    if (mask & kPageInfoModified)
        target.m_tmUpdate = source.m_tmUpdate;
    if (mask & kPageInfoChangingNumber)
        target.m_nChangingNo = source.m_nChangingNo;
    if (mask & kPageInfoBasicInfo)
        target.m_strBasicDrawingInfo = source.m_strBasicDrawingInfo;
    // The numbering settings share one bit and go over together, so a page cannot end up with the
    // start of one scheme and the step of another.
    if (mask & kPageInfoCircuitNumbering) {
        target.m_dAddrSize = source.m_dAddrSize;
        target.m_bAddrItalic = source.m_bAddrItalic;
        for (int axis = 0; axis < 2; ++axis) {
            target.labelShown[axis] = source.labelShown[axis];
            target.m_bAddrShown[axis] = source.m_bAddrShown[axis];
            target.labelNumeric[axis] = source.labelNumeric[axis];
            target.labelStep[axis] = source.labelStep[axis];
            target.m_nAddrOffsetX[axis] = source.m_nAddrOffsetX[axis];
            target.m_nAddrOffsetY[axis] = source.m_nAddrOffsetY[axis];
            target.m_bAddrZeros[axis] = source.m_bAddrZeros[axis];
        }
        for (int i = 0; i < 3; ++i)
            target.labelStart[i] = source.labelStart[i];
        target.m_nAddrMethod = source.m_nAddrMethod;
        target.m_nAddrStart = source.m_nAddrStart;
        target.m_nAddrRightStart = source.m_nAddrRightStart;
        target.m_nAddrStep = source.m_nAddrStep;
    }
}

// FALSE when the format or the page cannot be read, so the caller leaves the
// page record as it is: with TRUE its record would name a format the page
// does not carry.
BOOL ReplacePageFormat(CLentraxDoc& doc, int page, const CString& formatPath, const CString& formatName)
{
    const CString named = formatName.IsEmpty() ? formatPath : formatName;
    CObList format;
    CDLL_Rawfile formatReader(&format);
    SymbolHeader file{};
    SymHeader info{};
    reference ref{};
    CRefArea area;
    UINT formatCount = 0;
    // The format is read in full before the drawing is touched, so an unreadable format file costs
    // nothing but the entities read so far, which are freed.
    if (!formatReader.FmtDataRead(formatPath, &file, formatCount, &info, &ref, &area)) {
        DeleteEntityObjects(format);
        return FALSE;
    }
    BOOL written = FALSE;
    if (doc.m_bClipFile) {
        // Pages of clip files carry no format of their own: the record names it.
        CPageInfo record;
        written = ReadRecordOf(doc, page, record);
        if (written) {
            record.m_strFormatName = named;
            written = WritePageRecord(doc, page, record);
        }
    } else {
        // The block ends before the views are updated, so by then the document has its file back
        // for reading.
        CWritableDrawing writable(doc);
        CObList entities;
        CDLL_Rawfile pageIo(&entities);
        CPageInfo record;
        UINT count = 0;
        // Reading and writing work on a copy of the header. The document takes it over only after
        // a successful write, so a failure leaves its header as it was.
        ZbnHeaderED header = doc.m_ZbnHeader;
        if (writable.IsOpen() && pageIo.OpenedZbnDataRead(doc.m_File, &header, static_cast<short>(page), count, &record)) {
            pageIo.IncludeFormatDataFree();
            BYTE symBlock[CSymHeaderImage::kSize] = {};
            BYTE refBlock[CSymHeaderImage::kReferenceSize] = {};
            CSymHeaderImage::Write(info, symBlock);
            CSymHeaderImage::WriteReference(ref, refBlock);
            // The format list, both blocks and the area are handed over by address, so they must
            // stay alive until the write below.
            pageIo.SetWriterFormatData(&format, symBlock, refBlock, &area);
            record.m_strFormatName = named;
            written = pageIo.OpenedZbnDataWrite(doc.m_File, &header, static_cast<short>(page), &record, 1) ? TRUE
                                                                                                          : FALSE;
            if (written)
                doc.m_ZbnHeader = header;
        }
        DeleteEntityObjects(entities);
    }
    if (!written) {
        DeleteEntityObjects(format);
        return FALSE;
    }
    // A page on screen takes the format's entities over into a new list, which leaves format
    // empty; otherwise they are freed here, as nobody else holds them.
    if (doc.FindPageView(page) != nullptr) {
        auto* list = new CEntityList(10);
        while (!format.IsEmpty())
            list->AddTail(static_cast<CEntity*>(format.RemoveHead()));
        RemoveExtraPageData(doc, page);
        CDataContainer* c = AddExtraPageData(doc, page, list, info, ref, area);
        // The removal above deleted the container these views may have been using, so they get the
        // new one before the repaint.
        for (POSITION pos = doc.GetFirstViewPosition(); pos;) {
            auto* v = dynamic_cast<CPageView*>(doc.GetNextView(pos));
            if (v != nullptr && v->GetViewPageNo() == page)
                v->SetViewFormatData(c);
        }
        RepaintPageViews(doc, page);
    } else {
        DeleteEntityObjects(format);
        RemoveExtraPageData(doc, page);
    }
    return TRUE;
}

int RenameDeviceCodeReferences(CLentraxDoc& doc, const CWordArray& pages, const CString& newDeviceCode)
{
    // The work takes two passes, because a contact can stand on a page before its coil. The first
    // collects the full coil names of the given pages, the second goes through the whole drawing
    // and changes the contacts that refer to them.
    CMapStringToString renamed;
    for (INT_PTR i = 0; i < pages.GetSize(); ++i) {
        CVisitedPage visit(doc, pages[i]);
        CDataContainer* c = visit.Get();
        if (c == nullptr)
            continue;
        // The old code is read from the page record, so this must run before the new code is
        // written there; BatchSetPageInfo calls it ahead of its page loop for that reason.
        const CString oldCode = c->m_PageInfo.m_strDeviceCode;
        ForEachSymbolText(c, [&](CSymAttText& text) {
            if (IsCommentTableCoilCode(text.m_Code) && IsDeviceNameAttribute(text.m_Code)) {
                const CString name = WithoutLineFeeds(text.m_Value);
                // With old code A, new code B and coil K1 the entry is AK1 to BK1. A contact
                // reading AK1 becomes BK1, while one that reads just K1 has no entry and stays.
                renamed.SetAt(oldCode + name, newDeviceCode + name);
            }
        });
    }
    if (renamed.IsEmpty())
        return 0;
    int saved = 0;
    const int count = doc.m_ZbnHeader.pageCount;
    for (int page = 1; page <= count; ++page) {
        CVisitedPage visit(doc, page);
        bool changed = false;
        ForEachSymbolText(visit.Get(), [&](CSymAttText& text) {
            CString target;
            if (IsContactAddressCode(text.m_Code) && renamed.Lookup(WithoutLineFeeds(text.m_Value), target)) {
                // The new text is built from a name without line breaks, so a contact whose value
                // was broken over lines comes out on one line.
                text.m_Value = target;
                changed = true;
            }
        });
        // The result counts pages that were changed and saved, not texts; a page without a hit is
        // not written at all.
        if (changed && doc.SavePage(page, 1))
            ++saved;
    }
    return saved;
}

void ReloadPageFormats(CLentraxDoc& doc, const CWordArray& pages)
{
    if (doc.m_nDocKind != 1)
        return;
    for (INT_PTR i = 0; i < pages.GetSize(); ++i) {
        // Pages without a view are passed over, as there is no window to hand a format to.
        if (doc.FindPageView(pages[i]) == nullptr)
            continue;
        // A format no window has shown yet is read into the cache first.
        const CDataContainer* c = doc.GetPageData(pages[i]);
        const CString name = c != nullptr ? c->m_PageInfo.m_strFormatName : CString();
        if (!name.IsEmpty() && DocumentCaches().FindCachedFormat(name) == nullptr)
            DocumentCaches().LoadFormat(name);
        doc.AttachPageToViews(pages[i]);
    }
}

BOOL BatchSetPageInfo(CLentraxDoc& doc, const CWordArray& pages, const CPageInfo& source, DWORD mask, BOOL rename,
                      const CString& formatFile)
{
    if (doc.m_nDocKind != 1)
        return FALSE;
    mask &= 0xFFFFFFu;
    if ((mask & kPageInfoDeviceCode) && rename)
        RenameDeviceCodeReferences(doc, pages, source.m_strDeviceCode);
    BOOL all = TRUE;
    for (INT_PTR i = 0; i < pages.GetSize(); ++i) {
        const int page = pages[i];
        // The format goes before the record, and a failure skips the rest of this page, including
        // its other masked fields. The remaining pages are still worked on and the result becomes
        // FALSE.
        if ((mask & kPageInfoFormat) &&
            !ReplacePageFormat(doc, page, formatFile.IsEmpty() ? source.m_strFormatName : formatFile,
                               source.m_strFormatName)) {
            all = FALSE;
            continue;
        }
        CPageInfo record;
        if (!ReadRecordOf(doc, page, record))
            continue;
        CopyMaskedPageInfo(record, source, mask);
        if (!WritePageRecord(doc, page, record)) {
            all = FALSE;
            continue;
        }
        // The record also lives in the reference manager and in the loaded page. Both follow only
        // after the write, so they do not get ahead of the file.
        if (POSITION at = doc.FindRefManagerPos(page))
            static_cast<CRefManager*>(doc.m_RefManagers.GetAt(at))->m_PageInfo = record;
        if (CDataContainer* loaded = doc.GetPageData(page))
            loaded->m_PageInfo = record;
    }
    if (mask & kPageInfoDeviceCode) {
        // The entries of the name map depend on the device codes, so the old map is discarded and
        // an empty one put in its place before the tables are rebuilt. The coil references come
        // last because they draw on those tables.
        doc.DeleteRefNameMap();
        doc.m_pRefNameMap = new CMapStringToOb(10);
        CDrawingSideData& side = DrawingSideData();
        side.BuildManagedTables(doc, DrawingPathOf(doc), 0);
        side.UpdateAllCoilReferences(doc);
    }
    doc.NoteFileWritten();
    return all;
}

BOOL ApplyCircuitNumbering(CLentraxDoc& doc, const WORD* pages, const CPageInfo& source)
{
    // An authenticated drawing is changed only when the user gives up its
    // stamp; kept, nothing is written and nothing failed.
    bool asked = false, allowed = true;
    // The question is asked once for the whole list, and only when there is a drawing and at least
    // one page to change.
    if (doc.m_nDocKind == 1 && pages != nullptr && *pages != 0 && !ConfirmDrawingChange(doc, asked, allowed))
        return TRUE;
    CWordArray list;
    // The page list ends with a zero: 3, 5, 0 means pages 3 and 5. A null pointer counts as an
    // empty list.
    for (const WORD* p = pages; p != nullptr && *p != 0; ++p)
        list.Add(*p);
    const BOOL all = BatchSetPageInfo(doc, list, source, kPageInfoCircuitNumbering, FALSE);
    doc.UpdateAllViews(nullptr);
    return all;
}

BOOL DetectSoftAddressMode(CLentraxDoc& doc)
{
    BOOL result = FALSE;
    if (doc.m_File.m_hFile != CFile::hFileNull) {
        // The count runs on over page ends, so five undecided coils spread over several pages also
        // settle the matter.
        int counted = 0;
        bool decided = false;
        const int count = doc.m_ZbnHeader.pageCount;
        CFrameFileHost& host = FrameFileHost();
        host.BeginProgress(FrameText(IDS_PRETREATING), count);
        for (int page = 1; page <= count && !decided; ++page) {
            host.StepProgress();
            CObList entities;
            CDLL_Rawfile reader(&entities);
            CPageInfo info;
            if (!reader.GetPageInfo(doc.m_File, static_cast<short>(page), info))
                continue;
            // The record is read by itself first, which spares reading the entities of pages whose
            // kind does not matter here.
            if (info.pageKind != 1 && info.pageKind != 3 && info.pageKind != 4 && info.pageKind != 5)
                continue;
            UINT n = 0;
            ZbnHeaderED header = doc.m_ZbnHeader;
            if (!reader.OpenedZbnDataRead(doc.m_File, &header, static_cast<short>(page), n, &info)) {
                DeleteEntityObjects(entities);
                continue;
            }
            // The decision can fall on an early coil, so the order matters; sorting makes it
            // follow the page's direction instead of the order in the file.
            SortEntitiesByPageDirection(&entities, &info, FALSE);
            for (POSITION pos = entities.GetHeadPosition(); pos && !decided;) {
                auto* e = static_cast<CEntity*>(entities.GetNext(pos));
                if (e == nullptr || e->m_nType != ENTITY_SYMBOL)
                    continue;
                CString name, code, address;
                SymbolDeviceTexts(static_cast<CSymbol*>(e), name, code, address);
                if (!IsSoftCoilNameCode(code) || (name.IsEmpty() && address.IsEmpty()))
                    continue;
                // One coil with both name and address decides for TRUE. Coils with just one of the
                // two are counted, and the fifth ends the search with FALSE: four such coils
                // followed by a complete one give TRUE, five followed by a complete one give
                // FALSE.
                if (!name.IsEmpty() && !address.IsEmpty()) {
                    result = TRUE;
                    decided = true;
                } else if (++counted >= 5) {
                    decided = true;
                }
            }
            // The loops end through decided and not through a jump, so the entities are freed and
            // the progress display is closed on an early decision too.
            DeleteEntityObjects(entities);
        }
        host.EndProgress();
    }
    // The result is stored even when the file was not open, so an earlier TRUE does not outlive a
    // detection that could not look.
    DrawingFileState(doc).m_bSoftAddressMode = result;
    return result;
}

BOOL GetSoftAddressMode(const CLentraxDoc& doc)
{
    const CDrawingFileState* state = FindDrawingFileState(doc);
    // FALSE can mean either that detection said so or that it has not run for this drawing.
    return state != nullptr ? state->m_bSoftAddressMode : FALSE;
}

BOOL IsModifiedSinceBackup(CLentraxDoc& doc)
{
    CFileStatus status;
    BOOL have = FALSE;
    if (doc.m_nDocKind == 1 && doc.m_File.m_hFile != CFile::hFileNull) {
        try {
            // Pending writes are pushed out so that the file time covers them. A failed flush is
            // tolerated, and the status is read all the same.
            doc.m_File.Flush();
        } catch (CFileException* e) {
            e->Delete();
        }
        have = doc.m_File.GetStatus(status);
    } else {
        have = CFile::GetStatus(doc.GetPathName(), status);
    }
    if (!have)
        return FALSE;
    const CDrawingFileState* state = FindDrawingFileState(doc);
    const CTime backup = state != nullptr ? state->m_BackupTime : CTime();
    // Any difference counts, not just a later time, so a file replaced by an older one is reported
    // as modified too. Without a stored backup time the comparison is with a default CTime.
    return status.m_mtime != backup ? TRUE : FALSE;
}

void SetBackupTime(CLentraxDoc& doc, const CTime& fileTime) { DrawingFileState(doc).m_BackupTime = fileTime; }

void ApplyLayerValuesToLoadedPages(CLentraxDoc& doc, const int table[256])
{
    for (POSITION pos = doc.m_LoadedPages.GetHeadPosition(); pos;) {
        auto* c = static_cast<CDataContainer*>(doc.m_LoadedPages.GetNext(pos));
        // Only pages where ApplyIndexedValues reports a change are repainted; pages that are not
        // loaded are not touched here.
        if (c != nullptr && c->m_pList != nullptr && ApplyIndexedValues(*c->m_pList, table) > 0)
            RepaintPageViews(doc, c->m_nPageNo);
    }
}

BOOL DocumentHasPage(CLentraxDoc& doc, int n)
{
    // The cheap sources are asked first: memory, then the page table, and the file last. A table
    // row that is not valid does not settle the question, so it falls through to the file.
    if (doc.GetPageData(n) != nullptr)
        return TRUE;
    if (doc.m_nDocKind != 1)
        return TRUE;  // library and format pages are read by number
    if (n < 1)
        return FALSE;
    if (n <= doc.m_PageTable.GetCount()) {
        POSITION pos = doc.m_PageTable.FindIndex(n - 1);
        const auto* slot = pos != nullptr ? static_cast<const CMemPageInfo*>(doc.m_PageTable.GetAt(pos)) : nullptr;
        if (slot != nullptr && slot->m_bValid)
            return TRUE;
    }
    // The reader takes the number as a short, where 32768 would turn into a negative page, so
    // larger numbers are refused before the cast.
    if (!doc.m_File.IsOpen() || n > 0x7FFF)
        return FALSE;
    CDLL_Rawfile reader;
    return reader.IsPageExist(doc.m_File, static_cast<short>(n)) ? TRUE : FALSE;
}

