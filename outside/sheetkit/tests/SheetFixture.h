#pragma once
// Drawings for the sheet library's tests, written through the page-file
// library with the wire-tracing fixture's library and pages.
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Text.h"
#include "outside/linetag/tests/DrawingFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sheet_fixture {

using linetag_fixture::DeleteAll;
using linetag_fixture::Scratch;

inline std::vector<std::wstring> TextsOf(const CObList& page)
{
    std::vector<std::wstring> out;
    for (POSITION pos = page.GetHeadPosition(); pos;) {
        const auto* e = static_cast<const CEntity*>(page.GetNext(pos));
        if (e->m_nType == ENTITY_TEXT)
            out.push_back(static_cast<const CText*>(e)->m_Text.GetString());
    }
    return out;
}

inline bool Holds(const std::vector<std::wstring>& texts, const wchar_t* text)
{
    for (const auto& t : texts)
        if (t == text)
            return true;
    return false;
}

inline CText* AddText(CObList& page, const wchar_t* text, double x, double y, double height = 35.0)
{
    auto* t = new CText;
    t->SetText(text);
    t->SetPoint(CDoublePoint(x, y));
    t->m_dHeight = height;
    page.AddTail(t);
    return t;
}

// A drawing of the given pages (each filled by its function) with the
// wire-tracing library LIB.STL beside it; the file is left open.
template <class... Fill>
CString WriteSheetDrawing(const Scratch& scratch, const char* name, CFile& file, Fill... fills)
{
    linetag_fixture::WriteLibrary(scratch.File("LIB.STL"));
    const CString path = scratch.File(name);
    ZbnHeaderED header{};
    linetag_fixture::CreateDrawing(path, header, file);
    short number = 0;
    for (auto fill : {fills...}) {
        CObList page;
        CPageInfo info = linetag_fixture::Record(L"");
        fill(page, info);
        linetag_fixture::WritePage(file, header, ++number, page, info);
    }
    return path;
}

using FillPage = void (*)(CObList&, CPageInfo&);

// The entities and record of a page of a drawing file.
inline bool ReadPage(const CString& path, short number, CObList& list, CPageInfo& info)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return false;
    CDLL_Rawfile reader(&list);
    ZbnHeaderED header{};
    UINT count = 0;
    return reader.OpenedZbnDataRead(file, &header, number, count, &info) != 0;
}

}  // namespace sheet_fixture
