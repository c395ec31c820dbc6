#pragma once
// CPageBounds: the rectangles of a page's entities, in list order, in one
// array, so that a search or a paint passes by whatever lies apart from its
// box without reading the entities themselves.
//
// The page (CDataContainer) keeps one and For() makes it again whenever the
// list is another one or was changed (its serial and change count), or any
// entity may have changed shape since (CEntity::GetChangeStamp: assignment,
// Processing, property dialogs, the current text font, every edit, undo and
// redo step of a page). While a page collects an edit step (m_bStepOpen)
// nothing is kept: a command writes members directly until it commits. A
// line's rectangle runs from the entity before it, never from its own start
// pointer, which only a paint sets. Builds with checks compare every kept rectangle with
// the entity at each use and count a stale one (StaleCount).

#include "outside/entcore/Entity.h"
#include "uitools/DoubleRect.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CDataContainer;

class CPageBounds {
public:
    // The rectangles of the page's list as it is now; null without a list.
    // Null too while an edit step is open. A holder keeps what it got whole while the page makes new ones.
    static std::shared_ptr<const CPageBounds> For(CDataContainer& page);
    // The rectangles the page keeps when they still hold, without making
    // them: null when For() would have to.
    static std::shared_ptr<const CPageBounds> Kept(CDataContainer& page);

    // Normalised rectangles; an entity without a cheap one gets one that
    // meets every box.
    std::vector<CDoubleRect> rects;
    std::vector<CEntity*> entities;
    // What a search asks of every entity before its shape, read when the
    // rectangles were made, side by side so that a hit reads one record.
    struct Facts {
        // CEntity::FilterBits of the kind.
        unsigned bits = 0;
        WORD kind = 0;
        WORD layer = 0;
        WORD group = 0;
        // An assist figure (IsImaginary), which searches may pass by.
        unsigned char imaginary = 0;
        // The entity's shape is never empty, so a rectangle inside a box
        // means the shape is wholly inside it.
        unsigned char whole = 0;
        // The shape is always empty (a move pen): no search sees it.
        unsigned char unseen = 0;
        // A shape a search may test from the rectangle or the entity's
        // points without building it (kShape...).
        unsigned char shape = 0;
    };
    // The shape is the outline of the kept rectangle, from its lower left
    // corner round by the lower right, with the rectangle as its area (a
    // level text, a frame text).
    static constexpr unsigned char kShapeBox = 1;
    // An open run of straight pieces through the entity's points (a plain
    // polyline).
    static constexpr unsigned char kShapePolyline = 2;
    // A plain circle's outline, of a radius above 0.
    static constexpr unsigned char kShapeCircle = 3;
    std::vector<Facts> facts;
    // Each entity's place in the list.
    std::vector<POSITION> positions;
    // A paint may pass the entity by its rectangle alone: a circle or arc
    // of one radius, or a line drawn from the pen entity just before it.
    std::vector<unsigned char> paintByRect;

    // Whether the rectangle stays apart from the normalised box (with the
    // visibility test's slack).
    static constexpr double kSlack = 1e-6;
    static bool Misses(const CDoubleRect& r, const CDoubleRect& box)
    {
        return r.x1 > box.x2 + kSlack || r.x2 < box.x1 - kSlack || r.y1 > box.y2 + kSlack || r.y2 < box.y1 - kSlack;
    }
    // The box with the slack added: r misses box when it lies wholly
    // outside Widened(box).
    static CDoubleRect Widened(const CDoubleRect& box)
    {
        CDoubleRect w;
        w.x1 = box.x1 - kSlack;
        w.y1 = box.y1 - kSlack;
        w.x2 = box.x2 + kSlack;
        w.y2 = box.y2 + kSlack;
        return w;
    }
    static bool Inside(const CDoubleRect& r, const CDoubleRect& box)
    {
        return r.x1 >= box.x1 && r.x2 <= box.x2 && r.y1 >= box.y1 && r.y2 <= box.y2;
    }

    // The screen walk's own tests, from how the renderer draws (a text's
    // view box, what a polyline's or connect line's pen may ink), which the
    // page does not know. Screen() has the renderer fill them the first time
    // it is asked, and they live as long as the rectangles above, so any
    // change that makes those again makes these again. Builds with checks
    // fill them again at every ask and count a difference as stale.
    struct ScreenRects {
        // 0: the drawer decides; else the renderer's way of passing it by.
        std::vector<unsigned char> how;
        std::vector<CDoubleRect> rects;
    };
    using ScreenFill = std::function<void(const CPageBounds&, ScreenRects&)>;
    const ScreenRects& Screen(const ScreenFill& fill) const;

    // Kept rectangles found not to match their entity (checked builds only).
    static unsigned long long StaleCount();

private:
    void Build(const CEntityList& list);
    bool Holds(const CEntityList& list) const;
    bool MatchesEntities() const;

    const CEntityList* m_pList = nullptr;
    unsigned long long m_nSerial = 0;
    unsigned long long m_nChanges = 0;
    unsigned long long m_nStamp = 0;
    mutable std::once_flag m_screenOnce;
    mutable ScreenRects m_screen;
};
