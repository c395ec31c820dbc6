/*
 * Reads an old-family drawing page by page and writes it again in the new family's form, together
 * with the symbol libraries its pages name. ConvertDrawing drives the work: the header first, then
 * for each page the entities are read, given their fonts, searched for library names and written
 * out. MakeLibrary then copies the symbols of each library collected on the way. Results go to
 * temporary files that are renamed at the end, libraries before the drawing. Entities read into a
 * CObList belong to this code, so every way out of a page or symbol has to delete them.
 */
#include "outside/convert/Convert.h"

#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/SymHeader.h"
#include "fileformats/kvfile/SymbolHeader.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/ZbnHeaderTables.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/File.h"
#include "platform/win/Wnd.h"
#include "platform/win/WinApi.h"
#include "resources/ids/convert.h"

#include <algorithm>
#include <vector>

namespace {

// Texts of the system's own string table.
constexpr UINT kReadFailed = 24371;    // "Loading of a file failed."
constexpr UINT kWriteFailed = 24452;   // "The writing to a file failed."

// The list holds plain pointers, so RemoveAll alone would leak the entities. GetNext moves pos on
// before the delete, so the walk does not depend on the entity just freed.
void DeleteEntities(CObList& list)
{
    POSITION pos = list.GetHeadPosition();
    while (pos)
        delete list.GetNext(pos);
    list.RemoveAll();
}

// Old pages' texts carry no face: they take the drawing font their font
// number names in the header (the first when the number is none of the four).
void SetFont(CText& text, const ZbnHeaderED& header)
{
    const int k = text.m_nOldFontKind >= 0 && text.m_nOldFontKind < 4 ? text.m_nOldFontKind : 0;
    // A header slot without a face leaves the text as it was read, character set included, so face
    // and set change together or not at all.
    const CString face = ZbnText(header.fontName[k]);
    if (face.IsEmpty())
        return;
    text.m_FontName = face;
    text.m_nCharSet = header.fontCharSet[k];
}

// Must run between reading and writing a page. Measurements, arrows and flows hold their text as a
// member, so the font goes to that inner CText and not to the entity itself.
void SetFonts(CObList& list, const ZbnHeaderED& header)
{
    POSITION pos = list.GetHeadPosition();
    while (pos) {
        auto* e = static_cast<CEntity*>(list.GetNext(pos));
        switch (e->m_nType) {
        case ENTITY_TEXT:
            SetFont(*static_cast<CText*>(e), header);
            break;
        case ENTITY_MEASUREMENT:
            SetFont(static_cast<CMeasurement*>(e)->m_Text, header);
            break;
        case ENTITY_ARROW:
            SetFont(static_cast<CArrow*>(e)->m_Text, header);
            break;
        case ENTITY_FLOW:
            SetFont(static_cast<CFlow*>(e)->m_Text, header);
            break;
        // This entity has its own face and character set fields and no font number is consulted:
        // it takes the header's first font.
        case ENTITY_CIRCUMSTR: {
            auto* c = static_cast<CCircumStr*>(e);
            const CString face = ZbnText(header.fontName[0]);
            if (!face.IsEmpty()) {
                c->m_FontName = face;
                c->m_nCharSet = header.fontCharSet[0];
            }
            break;
        }
        default:
            break;
        }
    }
}

// A library name without the old family's extension.
CString LibraryBase(const CString& name)
{
    // The later of the two separators bounds the search, so a dot in a folder name is not taken
    // for an extension. "LIB.SMB" gives "LIB", while "LIB.V2" stays whole because only SMB is cut
    // off.
    const int slash = std::max(name.ReverseFind(L'\\'), name.ReverseFind(L'/'));
    const int dot = name.ReverseFind(L'.');
    if (dot > slash && name.Mid(dot + 1).CompareNoCase(L"SMB") == 0)
        return name.Left(dot);
    return name;
}

bool Exists(const CString& path)
{
    CFileStatus status;
    return CFile::GetStatus(path, status) != FALSE;
}

}  // namespace

// The old page block has no room for the page's symbol library: its
// symbols name it. The new page record names it (the first symbol's), and
// every library named is noted for conversion.
void CConvert::NameLibraries(CObList& entities, CPageInfo& record, std::vector<Library>& libraries)
{
    // Names are compared without regard to case, so "LIB" and "lib" become one entry under the
    // spelling met first. Without this the same library would be made twice for the same target.
    auto note = [&](const CString& name) {
        if (name.IsEmpty())
            return;
        const bool known = std::any_of(libraries.begin(), libraries.end(),
                                       [&](const Library& l) { return l.name.CompareNoCase(name) == 0; });
        if (!known)
            libraries.push_back({name, CString(), CString()});
    };
    // A name already in the record wins over the symbols' names. It is noted even if no symbol on
    // the page uses it.
    record.m_strSymbolLibrary = LibraryBase(record.m_strSymbolLibrary);
    note(record.m_strSymbolLibrary);
    POSITION pos = entities.GetHeadPosition();
    while (pos) {
        auto* e = static_cast<CEntity*>(entities.GetNext(pos));
        if (e->m_nType != ENTITY_SYMBOL)
            continue;
        auto* symbol = static_cast<CSymbol*>(e);
        // The symbol itself is changed too, so the page is written with the bare name and matches
        // the record and the library list.
        symbol->m_strLibName = LibraryBase(symbol->m_strLibName);
        if (record.m_strSymbolLibrary.IsEmpty())
            record.m_strSymbolLibrary = symbol->m_strLibName;
        note(symbol->m_strLibName);
    }
}

CConvert::CConvert(CWnd* window) : m_pWnd(window) {}

// Only a dot behind the last separator starts an extension: "C:\a.b\W" becomes "C:\a.b\W.PDN", and
// "W.ZMN" becomes "W.PDN". A null path counts as empty and gives ".PDN".
CString CConvert::ChangeExtensionToPdn(const wchar_t* path)
{
    CString p(path ? path : L"");
    const int slash = std::max(p.ReverseFind(L'\\'), p.ReverseFind(L'/'));
    const int dot = p.ReverseFind(L'.');
    if (dot > slash)
        p = p.Left(dot);
    return p + L".PDN";
}

// Without a window, or with one that has no handle yet, the message goes through AfxMessageBox
// instead of being lost.
void CConvert::ShowMessage(const CString& text, UINT type) const
{
    if (m_pWnd && m_pWnd->GetSafeHwnd())
        m_pWnd->MessageBox(text, nullptr, type);
    else
        AfxMessageBox(text, type);
}

// Returns 0 so that callers can end with "return Fail(...)". The diagnostic is kept in m_error
// even when quiet suppresses the message; the user sees the path and the system's text, not the
// diagnostic.
int CConvert::Fail(UINT message, const wchar_t* why, int quiet)
{
    m_error = why;
    if (!quiet) {
        CString text;
        text.LoadString(message);
        ShowMessage(m_path + L"\n\n" + text, MB_OK | MB_ICONEXCLAMATION);
    }
    return 0;
}

// Copies every symbol of folder\name.SMB into a new STL beside the place
// it goes to. Nothing to do (true, no temp) when the STL is there already
// or there is no SMB.
bool CConvert::MakeLibrary(const CString& folder, Library& library)
{
    const CString base = folder + LibraryBase(library.name);
    const CString source = base + L".SMB";
    library.target = base + L".STL";
    // Leaving before temp is set is what marks the library as not made: ConvertDrawing passes over
    // entries with an empty temp and does not list them.
    if (Exists(library.target) || !Exists(source))
        return true;
    CFile in;
    if (!in.Open(source, CFile::modeRead | CFile::shareDenyWrite)) {
        m_error = L"the symbol library cannot be opened: " + source;
        return false;
    }
    CDLL_Rawfile probe;
    if (probe.SymbolHeaderRead(in) != 1) {
        m_error = L"the file is no symbol library: " + source;
        return false;
    }
    // Stored in the entry before anything is created, so that the caller's clean-up finds the file
    // even when one of the steps below fails half way.
    library.temp = CDrawingFile::TempPathBeside(library.target);
    CDLL_Rawfile creator;
    creator.m_nDrawingType = kDrawingTypePDN;
    // The capacity type comes from the old header, because symbols are written below under the
    // same numbers they had.
    if (!creator.CreateSybmolFile(library.temp, CDLL_Rawfile::CapacityType(probe.m_SymbolHeader))) {
        m_error = L"the symbol library cannot be created: " + creator.GetLastErrorString();
        return false;
    }
    CFile out;
    if (!out.Open(library.temp, CFile::modeReadWrite | CFile::shareExclusive)) {
        m_error = L"the symbol library cannot be opened for writing";
        return false;
    }
    // The index tells the symbols there (first byte 0) from the free numbers,
    // so that a symbol that cannot be read fails rather than goes missing.
    const int capacity = std::clamp<int>(probe.m_SymbolHeader.capacity, 0, 9999);
    std::vector<BYTE> index(static_cast<size_t>(capacity) * 3);
    // Set only by a full read: a short read and an exception from Seek or Read both leave it false
    // and end in the same error.
    bool indexRead = false;
    try {
        in.Seek(probe.m_SymbolHeader.indexOffset, CFile::begin);
        indexRead = in.Read(index.data(), static_cast<UINT>(index.size())) == index.size();
    } catch (CException* e) {
        e->Delete();
    }
    if (!indexRead) {
        m_error = L"the symbol library's index cannot be read: " + source;
        return false;
    }
    for (int n = 1; n <= capacity; ++n) {
        // Numbers start at 1 and entries at 0, so symbol 7 has its first byte at offset 18.
        if (index[static_cast<size_t>(n - 1) * 3] != 0)
            continue;
        CObList list;
        CDLL_Rawfile reader(&list);
        SymbolHeader header{};
        SymHeader info{};
        UINT count = 0;
        // The reader fills the list, and may have added entities before it fails, so the failure
        // path empties the list as well.
        if (!reader.OpenedSymDataRead(in, &header, static_cast<short>(n), count, &info)) {
            DeleteEntities(list);
            m_error.Format(L"symbol %d of %s cannot be read: %s", n, static_cast<const wchar_t*>(source),
                           static_cast<const wchar_t*>(reader.GetLastErrorString()));
            return false;
        }
        CDLL_Rawfile writer(&list);
        const int ok = writer.OpenedSymDataWrite(out, nullptr, static_cast<short>(n), 0, nullptr, nullptr, &info, 0);
        // The entities are freed before the result is looked at, so success and failure share one
        // clean-up. The diagnostic lives in the writer and is still there.
        DeleteEntities(list);
        if (!ok) {
            m_error = L"a symbol cannot be written: " + writer.GetLastErrorString();
            return false;
        }
    }
    return true;
}

int CConvert::ConvertDrawing(const wchar_t* path, const wchar_t* symbolFolder, int quiet)
{
    // One object can convert several drawings, so the results of the previous call are cleared
    // before the first possible failure.
    m_skipped.clear();
    m_libraries.clear();
    m_error.Empty();
    m_path = path ? path : L"";
    if (m_path.IsEmpty())
        return Fail(kReadFailed, L"no path", quiet);
    const CString target = ChangeExtensionToPdn(m_path);
    // The target would be the source itself, and the final rename would replace the original. The
    // test goes by name alone, before the file is opened.
    if (target.CompareNoCase(m_path) == 0)
        return Fail(kReadFailed, L"the drawing already has the new extension", quiet);

    CFile source;
    if (!source.Open(m_path, CFile::modeRead | CFile::shareDenyWrite))
        return Fail(kReadFailed, L"the drawing cannot be opened", quiet);
    CDLL_Rawfile headerReader;
    ZbnHeaderED header{};
    UINT none = 0;
    // Page 0 asks for the header only, so no entity list or page record is needed.
    if (!headerReader.OpenedZbnDataRead(source, &header, 0, none, nullptr))
        return Fail(kReadFailed, headerReader.GetLastErrorString(), quiet);
    // The family is taken from what was read, not from the extension: a new-family file named ZMN
    // gets this far and is refused here.
    if (headerReader.m_nDrawingType != kDrawingTypeZMN)
        return Fail(kReadFailed, L"the drawing is not an old \"#ZMN\" drawing", quiet);

    // The old header with the new family's tag, version and container.
    ZbnHeaderED converted = header;
    ZbnHeaderED fresh{};
    CDLL_Rawfile::ZbnHeaderInitPDN(&fresh);
    std::copy(std::begin(fresh.tag), std::end(fresh.tag), std::begin(converted.tag));
    converted.majorVersion = fresh.majorVersion;
    converted.minorVersion = fresh.minorVersion;
    KvTakeHeaderTables(converted, fresh);
    // The new file starts without pages. The loop below runs on the old header's count, so it is
    // not affected by this zero.
    converted.pageCount = 0;

    const CString temp = CDrawingFile::TempPathBeside(target);
    std::vector<Library> libraries;
    // The list is captured by reference, so libraries and temp names added later are covered too.
    // An entry with an empty temp has no file to remove.
    auto cleanUp = [&]() {
        CDrawingFile::Remove(temp);
        for (const Library& l : libraries)
            if (!l.temp.IsEmpty())
                CDrawingFile::Remove(l.temp);
    };
    CDLL_Rawfile creator;
    creator.m_nDrawingType = kDrawingTypePDN;
    if (!creator.ZbnDataCreate(temp, &converted)) {
        cleanUp();
        return Fail(kWriteFailed, creator.GetLastErrorString(), quiet);
    }
    CFile out;
    if (!out.Open(temp, CFile::modeReadWrite | CFile::shareExclusive)) {
        cleanUp();
        return Fail(kWriteFailed, L"the new drawing cannot be opened", quiet);
    }
    // Counts the pages that exist, readable or not, for comparison with m_skipped after the loop.
    int pages = 0;
    for (int page = 1; page <= header.pageCount; ++page) {
        CDLL_Rawfile probe;
        // A number without a page is passed over and does not count as skipped.
        if (!probe.IsPageExist(source, static_cast<short>(page)))
            continue;
        ++pages;
        CObList entities;
        CDLL_Rawfile reader(&entities);
        CPageInfo record;
        UINT count = 0;
        if (!reader.OpenedZbnDataRead(source, nullptr, static_cast<short>(page), count, &record)) {
            // A damaged page is left out rather than the whole drawing lost.
            m_skipped.push_back(page);
            DeleteEntities(entities);
            continue;
        }
        SetFonts(entities, header);
        record.m_nV70Carry = 0;
        NameLibraries(entities, record, libraries);
        CDLL_Rawfile writer(&entities);
        writer.m_nDrawingType = kDrawingTypePDN;
        // The page keeps its old number, so a page left out leaves a gap and the later ones are
        // not renumbered.
        const int written = writer.OpenedZbnDataWrite(out, &converted, static_cast<short>(page), &record, 0);
        const CString why = writer.GetLastErrorString();
        DeleteEntities(entities);
        if (!written) {
            // The file is open for exclusive use, and Windows does not delete a file held that
            // way, so it is closed before the clean-up.
            out.Close();
            cleanUp();
            return Fail(kWriteFailed, why, quiet);
        }
    }
    // Both files are closed before the renames below, which need the temporary file free.
    out.Close();
    source.Close();
    // With two pages, one skipped is still a success and two skipped are a failure. A drawing that
    // has no pages at all passes and gives an empty new drawing.
    if (pages > 0 && static_cast<int>(m_skipped.size()) == pages) {
        cleanUp();
        return Fail(kReadFailed, L"no page of the drawing can be read", quiet);
    }

    CString folder(symbolFolder ? symbolFolder : L"");
    if (!folder.IsEmpty() && folder.Right(1) != L"\\" && folder.Right(1) != L"/")
        folder += L"\\";
    // Without a folder the libraries are not looked for and their temps stay empty, but the
    // drawing is still converted.
    if (!folder.IsEmpty()) {
        for (Library& l : libraries) {
            if (!MakeLibrary(folder, l)) {
                // Copied because Fail assigns to m_error, and the text passed to it should not be
                // m_error's own buffer.
                const CString why = m_error;
                cleanUp();
                return Fail(kWriteFailed, why, quiet);
            }
        }
    }
    // Libraries first: a drawing in place always finds its symbols.
    for (Library& l : libraries) {
        if (l.temp.IsEmpty())
            continue;
        if (!CDrawingFile::ReplaceWith(l.temp, l.target)) {
            cleanUp();
            return Fail(kWriteFailed, L"a symbol library cannot be put in place", quiet);
        }
        // The temporary file has become the target, so the entry is emptied to keep a later
        // clean-up from looking for it.
        l.temp.Empty();
        m_libraries.push_back(l.target);
    }
    if (!CDrawingFile::ReplaceWith(temp, target)) {
        cleanUp();
        return Fail(kWriteFailed, L"the new drawing cannot be put in place", quiet);
    }
    if (!m_skipped.empty() && !quiet) {
        CString list;
        for (int p : m_skipped) {
            CString n;
            // The first number stands alone and the others bring their comma: pages 2 and 5 give
            // "2, 5".
            n.Format(list.IsEmpty() ? L"%d" : L", %d", p);
            list += n;
        }
        CString pattern;
        pattern.LoadString(IDS_CONVERT_PAGES_SKIPPED);
        CString text;
        text.Format(pattern, static_cast<const wchar_t*>(list));
        ShowMessage(m_path + L"\n\n" + text, MB_OK | MB_ICONINFORMATION);
    }
    return 1;
}
