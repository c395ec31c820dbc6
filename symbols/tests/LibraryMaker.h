/*
 * Builds small symbol libraries on disk for tests. MakeLibrary creates the empty file for a tag,
 * then WriteSymbol or WriteSignSymbol adds entries to it by number. Each writer allocates its
 * entities, passes them to CDLL_Rawfile through a list and frees them once the write has returned.
 * The tag given to WriteSymbol must match the one the library was made with, since it selects the
 * header type and write call.
 */
#pragma once
// Symbol and sign-symbol libraries of each tag made by the file libraries
// themselves, for the tests of this directory.

#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/SymbolHeader.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/ObList.h"

#include <cwchar>

namespace symbols_test {

enum class LibraryTag { Stl, S70, Smb, Ssw, Ssg };

// Splits the tags into the two header families: SignSymHeader for these two, SymHeader for the
// rest.
inline bool IsSignTag(LibraryTag tag) { return tag == LibraryTag::Ssw || tag == LibraryTag::Ssg; }

inline bool MakeLibrary(LibraryTag tag, const CString& path)
{
    CDLL_Rawfile rw;
    switch (tag) {
    case LibraryTag::Stl:
        rw.m_nDrawingType = 1;
        return rw.CreateSybmolFile(path) == 1;
    case LibraryTag::S70:
        rw.m_nDrawingType = 7;
        return rw.CreateSybmolFile(path) == 1;
    case LibraryTag::Ssw:
        return rw.CreateSignSybmolFile(path) == 1;
    // Smb and Ssg share this branch; their file header is filled in by hand and differs only in
    // the tag.
    default: {
        SymbolHeader h{};
        // Copies exactly four characters and no terminator; anything after them in the field stays
        // zero from the initialisation.
        std::wcsncpy(h.tag, tag == LibraryTag::Ssg ? L"#SSG" : L"#SMB", 4);
        h.indexOffset = 64;
        // The areas must not overlap: from 30064 to 90064 there are 60000 bytes, two for each of
        // the 30000 clusters.
        h.fatOffset = 30064;
        h.dataOffset = 90064;
        h.capacity = 9999;
        h.clusterCount = 30000;
        h.clusterLength = 2048;
        CDLL_FileRw first;
        return first.SymbolDataCreate(path, &h) == 1;
    }
    }
}

// Call this only after the write, because the writer reads the entities through the same pointers.
inline void FreeEntities(CObList& list)
{
    POSITION pos = list.GetHeadPosition();
    while (pos)
        delete static_cast<CEntity*>(list.GetNext(pos));
    list.RemoveAll();
}

// Writes symbol number with lines entities (a pen and lines, then a circle
// of the given radius) and the name.
inline int WriteSymbol(LibraryTag tag, const CString& path, short number, const wchar_t* name, double radius = 10.0,
                       double originX = 0.0)
{
    CObList list;
    auto* pen = new CMovePen(CDoublePoint(10, 20));
    list.AddTail(pen);
    auto* line = new CLine(CDoublePoint(110, 20));
    // The line refers to the pen for its start, so it runs from (10, 20) to (110, 20). The pen
    // must stay alive as long as the line is in use.
    line->m_pStart = pen;
    list.AddTail(line);
    auto* circle = new CCircle;
    circle->m_ptCenter = CDoublePoint(50, 60);
    circle->m_dRadius = radius;
    list.AddTail(circle);
    CDLL_Rawfile rw(&list);
    SymbolHeader header{};
    int ok = 0;
    if (IsSignTag(tag)) {
        SignSymHeader info{};
        // The number goes into the record and again as a call argument; keep the two equal.
        info.symbolNumber = number;
        info.symbolValues[0] = originX;
        std::wcsncpy(info.signCode, L"SC", 10);
        // At most 30 characters of the name are kept here, against 40 for a plain symbol.
        std::wcsncpy(info.signText, name, 30);
        ok = rw.SignSymDataWrite(path, &header, number, 0, nullptr, nullptr, &info, 0);
    } else {
        SymHeader info{};
        info.symbolNumber = number;
        info.symbolValues[0] = originX;
        std::wcsncpy(info.symbolText, name, 40);
        ok = rw.SymDataWrite(path, &header, number, 0, nullptr, nullptr, &info, 0);
    }
    FreeEntities(list);
    // Passes on the writer's own result, which is 1 on success.
    return ok;
}

// A sign symbol with its code (the name keywords find it by), kind and a
// "*SD" date text.
inline int WriteSignSymbol(const CString& path, short number, const wchar_t* code, BYTE kind)
{
    CObList list;
    auto* date = new CText;
    date->m_Text = CStringEx(L"*SD");
    list.AddTail(date);
    CDLL_Rawfile rw(&list);
    SymbolHeader header{};
    SignSymHeader info{};
    info.symbolNumber = number;
    std::wcsncpy(info.signCode, code, 10);
    // The text is the same for each symbol made here, so tests must tell them apart by number,
    // code or kind.
    std::wcsncpy(info.signText, L"text", 30);
    // The kind is stored in the header's tailByte; the seal library uses 0 for a drawing signature
    // and 1 for design-change seals.
    info.tailByte = kind;
    const int ok = rw.SignSymDataWrite(path, &header, number, 0, nullptr, nullptr, &info, 0);
    FreeEntities(list);
    return ok;
}

} // namespace symbols_test
