#pragma once
// CEntitySearch: the hit tests of a page. A command or the view builds one on
// the stack for one event, asks which entities lie near a point or inside a
// box, which group or chain was picked, where to snap a point, and drops it.
//
// The search reads the page's list and never changes it. Lists it returns
// are new and belong to the caller, who empties and deletes them but never
// the entities in them (they are the page's, or the symbol cache's).
// Distances and near points of the last visibility test are left in the
// entities themselves (m_dHitDist, m_ptNear) and are valid until the next
// search; a plain CollectInRect may take an entity that lies wholly inside
// its box by the page's kept rectangle without measuring it.
//
// Snapping (SnapPoints.cpp) and the chasing of connected figures
// (PointChase.cpp) are members of the same class.

#include "outside/entcore/Entity.h"
#include "platform/core/PtrArray.h"
#include "platform/core/PtrList.h"
#include "platform/core/TypedPtrArray.h"
#include "uitools/DoubleLine.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"

#include <vector>

class CArc;
class CDataContainer;
class CPageBounds;
class CSearchRuns;
class CDC;
class CSymbol;
struct WofP;

using CDoublePointArray = CTypedPtrArray<CPtrArray, CDoublePoint*>;

// Stages of SnapPoint (bits of its flag word).
constexpr int SNAP_CROSS = 0x1;
constexpr int SNAP_EDGE = 0x2;
constexpr int SNAP_CENTER = 0x4;
constexpr int SNAP_ONLINE = 0x8;
constexpr int SNAP_MIDDLE = 0x10;

// What SnapPoint found (m_nSnapKind after a success).
constexpr int SNAPKIND_EDGE = 1;
constexpr int SNAPKIND_WORKLINE_EDGE = 2;
constexpr int SNAPKIND_CROSS = 3;
constexpr int SNAPKIND_WORKLINE_CROSS = 4;
constexpr int SNAPKIND_WORKLINE_ENTITY_CROSS = 5;
constexpr int SNAPKIND_NEAR = 6;
constexpr int SNAPKIND_CENTER = 7;
constexpr int SNAPKIND_MIDDLE = 8;
constexpr int SNAPKIND_FIXED = 9;
constexpr int SNAPKIND_SYMBOL_ORIGIN = 10;

class CEntitySearch {
public:
    // The transform, when given, becomes the entity model's current one and
    // stays so after the search. second and option are kept for callers
    // that pass them; every caller passes null and 0.
    CEntitySearch(CDataContainer* page, const WofP* wofp = nullptr, CDC* dc = nullptr,
                  CDataContainer* second = nullptr, int option = 0);
    ~CEntitySearch();
    CEntitySearch(const CEntitySearch&) = delete;
    CEntitySearch& operator=(const CEntitySearch&) = delete;

    // ---- Picking ----
    // The entities the box reaches (or encloses), in page order; null when
    // none, or when a mouse button or Escape went down once something was
    // found. unused is not read.
    CEntityList* CollectInRect(CDoubleRect& box, unsigned filter, int enclosedOnly, int unused, int seeMode,
                               int skipGrouped, int scTextsOnly, int msMnSymbolsOnly, int intoSymbols,
                               int groupLock);
    // The same search into the caller's array (emptied first), for callers
    // that only walk the hits; the number found. The array is left empty
    // when a mouse button or Escape went down once something was found.
    size_t GatherInRect(std::vector<CEntity*>& hits, CDoubleRect& box, unsigned filter, int enclosedOnly,
                        int seeMode, int skipGrouped, int scTextsOnly, int msMnSymbolsOnly, int intoSymbols,
                        int groupLock);
    // The candidate nearest to the box centre; on a tie a construction
    // entity yields to a later real one.
    CEntity* FindNearest(CDoubleRect& box, unsigned filter, int seeMode, int skipGrouped, int scTextsOnly,
                         int msMnSymbolsOnly);
    // The picked entity's whole group, or its chain of connected figures
    // (ChaseConnected); null when nothing was hit or the group is locked.
    CEntityList* FindGroupAt(CDoubleRect& box, unsigned filter);
    // The caller's list reordered: its ungrouped entities first, then every
    // group it touches, whole and once. Null for a null or empty list.
    CEntityList* ExpandGroups(CEntityList* list);
    // The same order for hits in an array, in a new list; null when empty.
    CEntityList* ExpandGroups(const std::vector<CEntity*>& hits);
    // Every selectable entity (Select All); locked groups are left out.
    CEntityList* CollectAll();
    // Ungrouped symbols placed exactly at the point.
    CEntityList* FindSymbolsAt(CDoublePoint& point);
    // The circuit line or OR branch with an end nearest the box centre; the
    // end's column goes to endIndex (left alone when nothing is found).
    CEntity* FindCircuitEnd(CDoubleRect& box, int* endIndex);
    // The closed boundary around the point (a list of new CDoublePoint the
    // caller deletes), null when there is none.
    CPtrList* GetClosedArea(CDoublePoint& point);

    // ---- Snapping (SnapPoints.cpp) ----
    // Moves point onto the nearest characteristic point in the box; nonzero
    // on success, with m_nSnapKind telling which. A failed snap leaves point
    // as the caller gave it.
    int SnapPoint(CDoubleRect& box, CDoublePoint& point, int flags, unsigned filter);
    // Appends the distinct end points in the box to points (new points the
    // caller owns); the array's size, 0 when there was nothing to search.
    int CollectEndPoints(CDoubleRect& box, CDoublePointArray& points, int unused1, unsigned filter,
                         int unused2);
    // Every crossing of the segment with the page (new points in a new
    // list, repeats kept); null when there is none.
    CPtrList* CollectCrossPoints(CDoubleLine& segment, CEntity* passOver, unsigned filter, int horizontalOnly);
    // Every crossing of the entity with the rest of the page, each point
    // once; null when there is none.
    CPtrList* CollectEntityCrossPoints(CEntity* entity, unsigned filter);

    // ---- Chasing (PointChase.cpp) ----
    // The entity alone, or with automatic chasing on, the chain of figures
    // connected end to end with it (it first).
    CEntityList* ChaseConnected(CEntity* entity);

    // Answers of an area search's short tests of entities across the box's
    // border (from their points, without building the shape) that the
    // shape contradicted (checked builds only, which test both).
    static unsigned long long ShortTestMisses();

    // ---- Helpers ----
    // The position of the first member of the entity's group; null when the
    // entity is not in the page list or no first member precedes it.
    POSITION FindGroupStart(CEntity* entity) const;
    // Layers 0..255 shown at construction; never from 256 up.
    int IsLayerShown(int layer) const;
    // Locked in the page now.
    int IsLayerLocked(int layer) const;
    // 1 when a member of the group starting at start lies on a locked layer:
    // at once with stopAtFirst, else at the last member with end set to the
    // position after it.
    int GroupHasLockedMember(POSITION start, POSITION& end, int stopAtFirst) const;
    // 1 when a member of the entity's group lies on a locked layer.
    int IsGroupLocked(CEntity* entity) const;
    // The nearest to ref of the circle's points at 0, step, 2 step ...
    // degrees; the first of equals.
    static void GetNearestCirclePoint(const CDoublePoint& ref, const CDoublePoint& centre, double radius, int step,
                                      CDoublePoint& out);
    static void GetArcMidPoint(const CArc& arc, CDoublePoint& out);
    // Empties and deletes a list of new CDoublePoint.
    static void DeletePointList(CPtrList* list);

    // ---- Fields ----
    int m_nWorkLineCount = 0;      // 0..4, set by the caller before snapping
    CDoubleLine m_WorkLines[4];
    int m_nSnapKind = 0;           // kind of the last successful snap
    int m_bFixedPoint = 0;         // the caller gave a fixed snap point
    CDoublePoint m_ptFixed;
    int m_bLockedHit = 0;          // something hit was refused for its locked layer
    int m_bIgnoreLocks = 0;        // locked layers count as unlocked
    CDataContainer* m_pPage = nullptr;
    CEntityList* m_pList = nullptr;
    DWORD m_dwShownLayers[8] = {};
    CDC* m_pDC = nullptr;
    CDataContainer* m_pSecondPage = nullptr;
    CEntityList* m_pSecondList = nullptr;
    int m_nOption = 0;
    CEntityList m_ResultEntities;  // what the snaps reported, not owned

private:
    // While one lives, CollectInRect leaves the distances and near points
    // in every entity it takes (nearest picks and snaps read them); else an
    // entity wholly inside the box by its kept rectangle is taken without
    // its shape being built.
    class CHitDistances {
    public:
        explicit CHitDistances(CEntitySearch& search) : m_search(search), m_bWas(search.m_bNeedHitDistances)
        {
            search.m_bNeedHitDistances = true;
        }
        ~CHitDistances() { m_search.m_bNeedHitDistances = m_bWas; }
        CHitDistances(const CHitDistances&) = delete;
        CHitDistances& operator=(const CHitDistances&) = delete;

    private:
        CEntitySearch& m_search;
        bool m_bWas;
    };
    bool m_bNeedHitDistances = false;

    // GatherInRect over the page's kept rectangles (no locked-group walk).
    // Its runs (CSearchRuns) pass by or take whole runs of rectangles.
    void GatherKept(std::vector<CEntity*>& hits, const CPageBounds& kept, const CSearchRuns& runs, CDoubleRect& box,
                    const CDoubleRect& normal, const CDoublePoint& centre, unsigned filter, int enclosedOnly,
                    int seeMode, int skipGrouped, int scTextsOnly, int msMnSymbolsOnly, int intoSymbols,
                    bool hideAssist);
    // The symbol as a candidate of CollectInRect; nonzero to take it.
    int SymbolInRect(CSymbol* symbol, const CDoubleRect& box, const CDoublePoint& centre, int enclosedOnly,
                     int intoSymbols, int msMnSymbolsOnly);
    // The entity before e in the page list (a line's start).
    CEntity* PrevEntity(CEntity* e) const;
    // Appends e (a line after the entity before it) to the result entities.
    void AddResultEntity(CEntity* e);

    // Snap stages (SnapPoints.cpp).
    int FindNearestEdgePoint(CEntityList* candidates, const CDoublePoint& c, CDoublePoint& point, double& dist,
                             int& kind, int intoSymbols);
    int FindNearestIntersection(CEntityList* candidates, const CDoublePoint& c, CDoublePoint& point,
                                double& dist, int& kind, const CDoubleRect& box, int intoSymbols,
                                CEntityList& reported);
    CEntity* CrossWithFollowing(CEntity* x, CEntityList* list, POSITION pos, const CDoublePoint& c,
                                CDoublePoint& point, double& dist, int& found, const CDoubleRect* box,
                                CEntity* workPen, int intoSymbols, int& hits);
    int FindNearestSymbolOrigin(CEntityList* candidates, const CDoublePoint& c, CDoublePoint& point,
                                double& dist);
    int CrossWorkLines(const CDoublePoint& c, CDoublePoint& point, double& dist);
    CEntity* FindNearestCandidate(CEntityList* candidates, int ghostOnly);
};
