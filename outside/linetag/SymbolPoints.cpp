/*
 * Works out where a placed symbol's connection points lie on the page. Points takes the definition
 * from the symbol's own list or, through Library, from a symbol file whose path LibraryPath finds.
 * Both the definitions and the paths are kept in maps, so later symbols with the same library and
 * number cause no further file access.
 */
#include "outside/linetag/SymbolPoints.h"

#include "fileformats/kvfile/SymHeader.h"
#include "fileformats/kvfile/SymbolHeader.h"
#include "outside/entcore/ContPoint.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Symbol.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "platform/core/files/File.h"

#include <cmath>

namespace {

constexpr double kSamePoint = 0.01;

// The tolerance applies to x and y separately, and the earlier point is the one that stays.
void AddPoint(std::vector<CDoublePoint>& points, const CDoublePoint& p)
{
    for (const CDoublePoint& q : points)
        if (std::fabs(q.x - p.x) <= kSamePoint && std::fabs(q.y - p.y) <= kSamePoint)
            return;
    points.push_back(p);
}

void CollectDefinitionPoints(const CObList& list, std::vector<CDoublePoint>& out)
{
    POSITION pos = list.GetHeadPosition();
    while (pos) {
        const auto* e = static_cast<const CEntity*>(list.GetNext(pos));
        if (e->m_nType == ENTITY_CONTPOINT)
            out.push_back(static_cast<const CContPoint*>(e)->m_Point);
    }
}

void DeleteList(CObList& list)
{
    POSITION pos = list.GetHeadPosition();
    while (pos)
        delete list.GetNext(pos);
    list.RemoveAll();
}

// Extensions tried, in order, for a library name without one.
std::vector<const wchar_t*> Extensions(int drawingType)
{
    switch (drawingType) {
    case kDrawingTypeZMN:
        return {L"SMB", L"STL"};
    case kDrawingTypePDN:
    case kDrawingTypeV50:
        return {L"STL", L"SMB"};
    default:
        return {L"STW", L"SMW", L"STL"};
    }
}

}  // namespace

CSymbolPoints::CSymbolPoints(const wchar_t* folder, int drawingType)
    : m_folder(folder ? folder : L""), m_drawingType(drawingType)
{
    if (!m_folder.IsEmpty() && m_folder.Right(1) != L"\\" && m_folder.Right(1) != L"/")
        m_folder += L"\\";
}

CString CSymbolPoints::LibraryPath(const CString& library) const
{
    // A dot counts as an extension only after the last separator, so "a.b\LIB" still gets one
    // added. With neither present both searches give -1 and the name counts as having none.
    const int slash = std::max(library.ReverseFind(L'\\'), library.ReverseFind(L'/'));
    if (library.ReverseFind(L'.') > slash)
        return m_folder + library;
    CString first;
    for (const wchar_t* ext : Extensions(m_drawingType)) {
        const CString path = m_folder + library + L"." + ext;
        if (first.IsEmpty())
            first = path;
        CFileStatus status;
        if (CFile::GetStatus(path, status))
            return path;
    }
    // With no candidate on disk the first one is returned, so the caller still has a path to try.
    return first;
}

const CSymbolPoints::Definition& CSymbolPoints::Library(const CString& library, WORD number)
{
    const auto key = std::make_pair(library, number);
    auto found = m_cache.find(key);
    if (found != m_cache.end())
        return found->second;
    // The entry is made before reading, so a failed read is remembered with read false and not
    // tried again. The reference stays valid because std::map does not move its elements.
    Definition& d = m_cache[key];
    auto path = m_paths.find(library);
    if (path == m_paths.end())
        path = m_paths.emplace(library, LibraryPath(library)).first;
    CObList list;
    CDLL_Rawfile reader(&list);
    SymbolHeader header{};
    SymHeader info{};
    UINT count = 0;
    if (reader.SymDataRead(path->second, &header, static_cast<short>(number), count, &info)) {
        d.read = true;
        d.origin = CDoublePoint(info.symbolValues[0], info.symbolValues[1]);
        CollectDefinitionPoints(list, d.points);
    }
    // The points were copied out by value, so the entities can go.
    DeleteList(list);
    return d;
}

std::vector<CDoublePoint> CSymbolPoints::Points(const CSymbol& symbol, const CString& library)
{
    std::vector<CDoublePoint> definition;
    CDoublePoint origin;
    if (symbol.m_bOwn && symbol.m_pOwnList) {
        CollectDefinitionPoints(*symbol.m_pOwnList, definition);
        origin = symbol.m_ptOwnBase;
    } else {
        const CString& name = library.IsEmpty() ? symbol.m_strLibName : library;
        // Without a name or with number 0 there is no library symbol to look up.
        if (name.IsEmpty() || symbol.m_nSymNo == 0)
            return {};
        const Definition& d = Library(name, symbol.m_nSymNo);
        if (!d.read)
            return {};
        definition = d.points;
        origin = d.origin;
    }
    std::vector<CDoublePoint> points;
    const CDoublePoint base = symbol.m_ptOrigin;
    for (CDoublePoint p : definition) {
        p = CDoublePoint(p.x + base.x - origin.x, p.y + base.y - origin.y);
        p.Rotate(symbol.m_dAngle * 0.017453292, base);
        // The factor 0.017453292 above turns degrees into radians. With origin (10,10), base
        // (100,50), angle 0 and scale 0.2, the point (20,10) moves to (110,50) and is then scaled
        // by 2 to (120,50).
        p.Scaling(base, symbol.m_dScale * 10.0);
        // Compared after scaling, so the tolerance holds in page coordinates.
        AddPoint(points, p);
    }
    return points;
}
