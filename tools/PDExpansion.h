#pragma once
// CPDExpansion: Object Expansion/Reduction. A spanned range picks the
// elements that move whole and the lines, dimensions, arrows, connect lines
// and ORs that cross its border (only their points inside move); the user
// adds or removes elements by clicking, decides, and gives the final
// position with the mouse or as a typed distance. One undo step. Elements
// on locked layers take no part: they could not leave the page, so their
// moved copies would double them.

#include "commands/CommandSteps.h"
#include "commands/PDFunc.h"
#include "platform/core/ObList.h"

#include <vector>

class CPDExpansion : public CPDFunc {
public:
    CPDExpansion() = default;
    ~CPDExpansion() override;

    KV_COMMAND_STEPS_DECLARE
    void ShowInputBar() override;
    void ApplyTypedInput() override;
    int WantsSnap() override { return m_state == 3 ? 1 : 0; }
    CString GetStatusText(CString& text, CDoublePoint* point) override;
    int CanDecide() override { return m_state == 2 ? 1 : 0; }
    int IsDragging() override { return m_state == 3 ? 1 : 0; }
    void OnShiftDown() override;
    void OnShiftUp() override;

    // What the tests look at.
    int State() const { return m_state; }
    const std::vector<CEntity*>& MoveList() const { return m_move; }
    size_t StretchCount() const { return m_stretch.size(); }
    int StretchPart(const CEntity* e) const;
    const CDoublePoint& BasePoint() const { return m_base; }
    int DirectionLock() const { return m_lock; }
    // π/2 stretches horizontally, π vertically.
    double Direction() const;

private:
    struct Stretch {
        CEntity* entity = nullptr;
        CEntity* pen = nullptr;  // a line's move pen
        int part = 0;
        std::vector<CDoublePoint> points;  // an arrow of moving points
    };

    void Collect(const CDoublePoint& corner);
    void CollectStretch(const CDoubleRect& range);
    bool Eligible(const CEntity* e) const;
    void Mark(CEntity* e, int mark);
    void ToggleMoved(CEntity* e);
    void AddStretchAt(CEntity* e, const CDoublePoint& click);
    void PickInRange(const CDoublePoint& click);
    void Decide();
    void StartPreview();
    void Execute(const CDoublePoint& target);
    void ClearLists();
    void ReleaseSlides();
    CEntity* MovePenOf(CEntity* line) const;

    int m_state = 0;
    CDoublePoint m_corner;
    CDoublePoint m_base;
    std::vector<CEntity*> m_move;
    std::vector<Stretch> m_stretch;
    CObList m_slides{10};
    CObList m_preview{10};  // the move list with the lines' move pens
    int m_lock = 0;         // 1 vertical, 2 horizontal
    int m_fixed = 0;        // SHIFT holds the direction
};
