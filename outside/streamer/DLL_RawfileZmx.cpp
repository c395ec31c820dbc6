// Expanded drawings: symbols given their own definitions, and a drawing
// rewritten as a "#VX0" drawing that carries its formats and symbols.
#include "outside/streamer/DLL_Rawfile.h"

#include "fileformats/kvfile/DrawingFile.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Symbol.h"
#include "outside/streamer/OpenedDrawing.h"
#include "outside/streamer/SymHeaderImage.h"
#include "outside/streamer/ZbnHeaderTables.h"
#include "platform/core/files/File.h"
#include "platform/core/files/Path.h"

#include <initializer_list>
#include <memory>

namespace {

// folder\name, with the extension given (an empty one keeps the name's own,
// and a name without one takes "STL").
CString LibraryPath(const wchar_t* folder, const CString& name, const wchar_t* extension)
{
    // The name is cut at its last dot and put together again. For folder "lib", name "sub\A.STW"
    // and no extension, the slash is at 3 and the dot at 5, so ext is "STW", base is "sub\A" and
    // the result is "lib\sub\A.STW".
    CString base = name;
    const int slash = std::max(base.ReverseFind(L'\\'), base.ReverseFind(L'/'));
    const int dot = base.ReverseFind(L'.');
    CString ext = extension ? CString(extension) : CString();
    // A dot counts only behind the last separator: in "v1.2\A" the dot belongs to the folder, so
    // the name is left whole and takes the default extension. With neither character present both
    // searches give -1 and the test fails too.
    if (dot > slash) {
        if (ext.IsEmpty())
            ext = base.Mid(dot + 1);
        base = base.Left(dot);
    }
    // A name that ends in a bare dot also arrives here with an empty extension: "A." becomes
    // "A.STL".
    if (ext.IsEmpty())
        ext = L"STL";
    // An extension may be given with or without its dot; the dot is dropped here because the join
    // below puts one in.
    if (ext[0] == L'.')
        ext = ext.Mid(1);
    CString path;
    if (folder && *folder) {
        path = folder;
        if (path.Right(1) != L"\\" && path.Right(1) != L"/")
            path += L"\\";
    }
    path += base + L"." + ext;
    return path;
}

// The library file of a name that may lack its extension: the path as
// LibraryPath makes it when that file exists, else the first of the other
// library extensions that exists beside it (a clip conversion's work folder
// holds "<name>.SMW" and "<name>.FMW").
CString FoundLibraryPath(const wchar_t* folder, const CString& name, const wchar_t* extension,
                         std::initializer_list<const wchar_t*> others)
{
    // The preferred path wins whenever it exists, so the order of the others matters only when it
    // is missing.
    const CString path = LibraryPath(folder, name, extension);
    if (PathFileExists(path))
        return path;
    for (const wchar_t* other : others) {
        const CString candidate = LibraryPath(folder, name, other);
        if (PathFileExists(candidate))
            return candidate;
    }
    // Nothing was found, so the preferred path is returned although no such file exists; the
    // caller learns of it when its read fails.
    return path;
}

}  // namespace

// Reads each symbol's definition from its library into a list that the symbol then owns. Returns
// how many symbols were given one, so 0 is a success, or -1 at the first symbol that fails.
// Symbols handled before that failure keep their new definitions.
int CDLL_Rawfile::SymbolDataSet(CObList* list, const wchar_t* symbolFolder, const wchar_t* extension,
                                CPageInfo& info, int flag)
{
    if (!list)
        return -1;
    int given = 0;
    POSITION pos = list->GetHeadPosition();
    while (pos) {
        CEntity* e = static_cast<CEntity*>(list->GetNext(pos));
        if (e->m_nType != ENTITY_SYMBOL)
            continue;
        auto* symbol = static_cast<CSymbol*>(e);
        // With flag 0 a symbol that already carries a definition keeps it; any other value reads
        // it again from the library.
        if (symbol->m_bOwn && symbol->m_pOwnList && flag == 0)
            continue;
        // A library named by the page takes precedence over the one the symbol names, for the
        // whole list.
        const CString& name = !info.m_strSymbolLibrary.IsEmpty() ? info.m_strSymbolLibrary : symbol->m_strLibName;
        if (name.IsEmpty())
            return -1;
        auto own = std::make_unique<CEntityList>();
        CDLL_Rawfile reader(own.get());
        SymbolHeader header{};
        SymHeader symbolInfo{};
        UINT count = 0;
        // A given extension is used as it is, with no search for other files. Without one, the
        // name's own extension or "STL" is tried first, then the listed ones in order.
        const CString library = extension && *extension ? LibraryPath(symbolFolder, name, extension)
                                                        : FoundLibraryPath(symbolFolder, name, nullptr, {L"SMW", L"STW", L"SMB"});
        if (!reader.SymDataRead(library, &header, static_cast<short>(symbol->m_nSymNo),
                                count, &symbolInfo)) {
            // The reader may have added entities before it failed; they are deleted before the
            // unique_ptr drops the list that holds them.
            DeleteEntities(*own);
            return -1;
        }
        // The old definition goes only after the new one has been read in full, so a failed read
        // leaves the symbol as it was. Releasing also clears the own flag, which is why m_bOwn is
        // set after it.
        symbol->ReleaseOwnList();
        symbol->m_pOwnList = own.release();
        symbol->m_bOwn = 1;
        symbol->m_ptOwnBase = CDoublePoint(symbolInfo.symbolValues[0], symbolInfo.symbolValues[1]);
        CSymHeaderImage::Write(symbolInfo, symbol->m_OwnHeader);
        ++given;
    }
    return given;
}

// Builds the expanded drawing page by page in a temporary file beside the source and replaces the
// source only when every existing page has been written. Until then a failure leaves the source
// file in place, and this object's header and type are not changed.
int CDLL_Rawfile::DrawingToZmx(const wchar_t* path, const wchar_t* symbolFolder, const wchar_t* formatFolder)
{
    ClearError();
    if (!path || !*path)
        return Fail(kErrArgument, L"no path");
    CFile source;
    if (!source.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return Fail(kErrFile, L"the drawing cannot be opened");
    CDLL_Rawfile reader;
    ZbnHeaderED header{};
    UINT count = 0;
    if (!reader.OpenedZbnDataRead(source, &header, 0, count, nullptr))
        return Fail(reader.GetLastErrorCode(), reader.GetLastErrorString());

    // The source's header with the expanded drawing's tag and container.
    ZbnHeaderED target = header;
    ZbnHeaderED fresh{};
    ZbnHeaderInitVX(&fresh);
    std::copy(std::begin(fresh.tag), std::end(fresh.tag), std::begin(target.tag));
    KvTakeHeaderTables(target, fresh);
    // The new file starts with no pages. The source's count stays in header, which sets the range
    // of the page loop below.
    target.pageCount = 0;
    ZbnHeaderInitVXParams(&target);

    const CString temp = CDrawingFile::TempPathBeside(path) + L".zmx";
    CDLL_Rawfile creator;
    creator.m_nDrawingType = kDrawingTypeVX0;
    if (!creator.ZbnDataCreate(temp, &target))
        return Fail(creator.GetLastErrorCode(), creator.GetLastErrorString());
    // Every failure from here on has a temporary file to remove. Callers close out first where it
    // is open, since it is held exclusively.
    auto failWith = [&](int code, const CString& why) {
        CDrawingFile::Remove(temp);
        return Fail(code, why);
    };
    CFile out;
    if (!out.Open(temp, CFile::modeReadWrite | CFile::shareExclusive))
        return failWith(kErrFile, L"the expanded drawing cannot be opened");
    const int highest = header.pageCount;
    for (short page = 1; page <= highest; ++page) {
        CDLL_Rawfile probe;
        // Page numbers without a start cluster are passed over; the others are written under the
        // number they had.
        if (!probe.IsPageExist(source, page))
            continue;
        CObList entities;
        CDLL_Rawfile pageReader(&entities);
        CPageInfo record;
        UINT n = 0;
        if (!pageReader.OpenedZbnDataRead(source, nullptr, page, n, &record)) {
            out.Close();
            return failWith(pageReader.GetLastErrorCode(), pageReader.GetLastErrorString());
        }
        CDLL_Rawfile writer(&entities);
        writer.m_nDrawingType = kDrawingTypeVX0;
        // Flag 1 reads even symbols that already had a definition. A page without symbols gives 0,
        // which passes.
        int ok = SymbolDataSet(&entities, symbolFolder, nullptr, record, 1) >= 0;
        CString why = L"a symbol of the page cannot be read from its library";
        if (ok && pageReader.m_bIncludeFormat) {
            // A page that carries its format already keeps it.
            writer.SetWriterFormatData(pageReader.m_pIncludeFormat, pageReader.m_IncludeSymHeader,
                                       pageReader.m_IncludeReference, &pageReader.m_IncludeRefArea);
        } else if (ok && !record.m_strFormatName.IsEmpty()) {
            CObList format;
            CDLL_Rawfile formatReader(&format);
            SymbolHeader fh{};
            SymHeader fi{};
            reference ref{};
            CRefArea area;
            UINT fn = 0;
            CString formatPath = LibraryPath(formatFolder, record.m_strFormatName, nullptr);
            // A format name without any dot is looked up as "FTL" first and then under the other
            // format extensions; a name with a dot keeps the path made above.
            if (record.m_strFormatName.ReverseFind(L'.') < 0)
                formatPath = FoundLibraryPath(formatFolder, record.m_strFormatName, L"FTL", {L"FMW", L"FTW", L"FMT"});
            ok = formatReader.FmtDataRead(formatPath, &fh, fn, &fi, &ref, &area);
            if (ok) {
                BYTE image[CSymHeaderImage::kSize];
                BYTE refImage[CSymHeaderImage::kReferenceSize];
                CSymHeaderImage::Write(fi, image);
                CSymHeaderImage::WriteReference(ref, refImage);
                writer.SetWriterFormatData(&format, image, refImage, &area);
            } else {
                why = L"the page's format cannot be read: " + formatReader.GetLastErrorString();
            }
            DeleteEntities(format);
        }
        if (ok && !writer.OpenedZbnDataWrite(out, &target, page, &record, 0)) {
            why = writer.GetLastErrorString();
            ok = 0;
        }
        DeleteEntities(entities);
        if (!ok) {
            out.Close();
            // A symbol or format failure comes before the writer has written anything, so the
            // writer may hold no error code; kErrDamaged stands in then.
            return failWith(writer.GetLastErrorCode() ? writer.GetLastErrorCode() : kErrDamaged, why);
        }
    }
    out.Close();
    // The source is the very file about to be replaced, so its handle is closed first.
    source.Close();
    if (!CDrawingFile::ReplaceWith(temp, path))
        return failWith(kErrFile, L"the expanded drawing cannot be put in place");
    m_ZbnHeader = target;
    m_bHeaderSet = true;
    m_nDrawingType = kDrawingTypeVX0;
    return 1;
}
