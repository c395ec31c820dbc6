/*
 * Reads a library's layout file into heading and range-list records. The library name is resolved
 * to a path, the path to its DPL neighbour, and that file is parsed line by line, with the last
 * section tag seen deciding what a "name$$numbers" line becomes. The new records are appended to
 * the caller's lists, which then hold the only pointers to them.
 */
#include "common/SymDispLayout.h"

#include "common/AppShell.h"
#include "common/MarkText.h"
#include "common/PathNames.h"
#include "common/SystemHelpers.h"
#include "platform/core/WideCrt.h"
#include "platform/core/files/StdioFile.h"
#include "uitools/StringEx.h"

#include <cwchar>

CSymDispAreaManager::~CSymDispAreaManager()
{
    while (!m_AreaList.IsEmpty())
        delete static_cast<CSymDispArea*>(m_AreaList.RemoveHead());
}

POSITION CSymDispAreaManager::AddRange(int start, int end)
{
    // Both ends are cut to 16 bits, so 65537 would be stored as 1.
    return m_AreaList.AddTail(new CSymDispArea(static_cast<WORD>(start), static_cast<WORD>(end)));
}

CString SymbolLayoutFilePath(const CString& library)
{
    CString path;
    path.Format(L"%s\\%s.%s", static_cast<const wchar_t*>(GetFolderOfPath(library)),
                static_cast<const wchar_t*>(GetFileBaseName(library)), L"DPL");
    return path;
}

int ReadSymbolLayoutFile(const CString& libraryName, CObList& heads, CObList& areas)
{
    return ReadSymbolLayoutFileAt(SymbolLayoutFilePath(KvAppShell().GetSymbolFilePath(libraryName)), heads, areas);
}

int ReadSymbolLayoutFileAt(const CString& path, CObList& heads, CObList& areas)
{
    CStdioFile file;
    if (!OpenTextFileToRead(file, path))
        return 0;

    // Lines before the first section tag are ignored, because they have no record type yet.
    enum { None, Head, Area } section = None;
    CString read;
    while (file.ReadString(read)) {
        CStringEx line(read);
        line.RemoveTailCR();
        const int mark = line.Find(L"$$");
        if (mark >= 0 && section != None) {
            // A name ends at a NUL: the writer writes it no further. What is
            // left may end in the first "$" of "$$", which a written line
            // would read as its separator.
            CString name = line.Left(mark);
            if (const int nul = name.Find(L'\0'); nul >= 0) {
                name = name.Left(nul);
                // For example, "AB$", a NUL and "CD" before the mark give "AB$" after the cut,
                // then "AB".
                if (name.Right(1) == L"$")
                    name = name.Left(name.GetLength() - 1);
            }
            const CString rest = line.Mid(mark + 2);
            if (section == Head) {
                // Parsing stops at the first character that is not part of a number, and text
                // without a leading number gives 0.
                heads.AddTail(new CSymDispHead(static_cast<WORD>(wcstol(rest, nullptr, 10)), name));
            } else if (wcstol(rest, nullptr, 10) > 0) {
                auto* manager = new CSymDispAreaManager(name);
                int start = 0;
                // With "5,,9" the items are "5", an empty one and "9". Moving start past the comma
                // also ends the loop, since after the last item it is the length plus 1.
                while (start <= rest.GetLength()) {
                    int comma = rest.Find(L',', start);
                    if (comma < 0)
                        comma = rest.GetLength();
                    CString item = rest.Mid(start, comma - start);
                    // An empty item (a trailing or doubled comma) names no
                    // symbol; reading it as 0 would offer a symbol 0.
                    if (!item.IsEmpty())
                        AddSymbolAreaRange(*manager, item);
                    start = comma + 1;
                }
                areas.AddTail(manager);
            }
        }
        if (line.CompareNoCase(L"<HEAD>") == 0)
            section = Head;
        else if (line.CompareNoCase(L"<AREA>") == 0)
            section = Area;
    }
    return 1;
}
