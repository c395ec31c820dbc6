#pragma once
// CPDSelect: the select command. It is the main program's current command
// and, as interrupt type 1, runs over drawing commands. It keeps the
// selection of its page, shows grips, offers the edit modes of a grip and
// hands each point of a running edit mode to that mode's work; it fills the
// frame's attribute bar from the selection and applies the bar's changes to
// it.
//
// The works of the edit modes (transforms, slide, joins, shape and
// dimension edits) are virtual members answering "nothing done" here; the
// edit modes themselves fill them in.

#include "commands/CommandSteps.h"
#include "commands/PDFunc.h"
#include "commands/SelectEditModes.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/OR.h"

class CObList;
class CSlide;
class CMeasurement;

// What a pick of the selection tells about its kinds.
struct SelectionSummary {
    int noRotate = 0;
    int noMirror = 0;
    int partsLayout = 0;
    int symbol = 0;
    int groupedSymbol = 0;
    int auxiliaryLine = 0;
    int auxiliaryData = 0;
    int connect = 0;
    int text = 0;
    int plainText = 0;
    int optionArea = 0;
    int marking = 0;
    int dimensionCount = 0;
    int mixedDirection = 0;
    int leaderCount = 0;
    // Of one direction: two dimensions or more, all along one direction.
    int OneDirection() const { return dimensionCount >= 2 && mixedDirection == 0; }
};

// Program-wide values the select command writes and the view side reads.
struct SelectSharedState {
    CDoublePoint pasteReference;   // base of Copy, Cut and Paste
    CDoublePoint patternBase;      // base point of Register As Pattern File
    int optionArea = 0;            // the selection holds an option area
    int notOnlyLines = 0;          // ... something other than lines, circles, arcs
};
SelectSharedState& TheSelectSharedState();

class CPDSelect : public CPDFunc {
public:
    // interruptType: -1 as the current command, 1 as an interrupt command.
    explicit CPDSelect(int interruptType = -1);
    ~CPDSelect() override;

    // --- protocol ---
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;
    int Cancel() override;
    void SetCursor(CPoint* pos) override;
    void OnKeyDown(UINT key, UINT flags) override;
    int WantsSnap() override;
    int HasInput() override;
    int GetInterruptType() override { return m_interruptType; }
    int GetCursorShape() override;
    int OnHover(CPoint* point, CDC* dc) override;
    int OnMiddleButtonUp(UINT flags, int x, int y, CDoublePoint* point) override;
    int HasSelection() override;
    int SelectionBlocksPattern() override { return m_summary.marking; }
    int ApplyEntityAttributes(int pen, int penByLayer, int lineType, int lineTypeByLayer, int color,
                              int colorByLayer, int layer) override;
    int IsDragging() override { return m_bEditDragging; }
    int ApplyTextFont(const wchar_t* fontName, int charSet) override;
    int ApplyTextAttributes(WORD flags, double size, double angle, short hOrigin, short vOrigin, int slant,
                            int bold, int underline) override;
    int ApplyTextChange(WORD flags, const wchar_t* fontName, BYTE charSet, double size, double widthRatio,
                        double intervalRatio, double lineFeed, int proportional, int lineFeedPitch) override;
    void SyncAttributeBar() override;
    int GetPickAperture() override;
    void SetEditMode(int mode) override;
    void ConnectSelection() override;
    void ChangeConnectPattern(int index) override;
    int SetEndPointState(int startState, int endState, int startShape, int endShape) override;
    int CanSetEndPointState() override { return m_summary.connect; }
    int SelectAll() override;
    void OnShiftDown() override;
    void OnShiftUp() override;
    int GetEditMode() override { return m_nMode; }
    int SelectionBlocksCrossCopy() override;
    void OnArrowUp() override;
    void OnArrowDown() override;
    void OnAltDown() override {}
    void OnAltUp() override {}
    int EscapeCancels() override;
    int SetModalState(int on) override;
    int GetSnapFilter() override;
    int SelectEntity(CEntity* entity) override;
    int SelectionHasTable() override { return m_summary.text; }

    // --- selection and grips ---
    // The selected entity whose grip is nearest the client point (earlier
    // selected wins a tie), its grip code and position; null when none.
    CEntity* FindGrip(CPoint point, CDC* dc, int& gripCode, CDoublePoint& gripPos);
    int GetGripContext(int gripCode);
    void SelectCommandSummary();
    // depth guards a symbol definition that holds itself.
    int ContainsRestrictedEntities(CObList* list, int depth = 0);
    int GetJoinableLines();
    CEntity* GetWorkingEntity(int n) const;

    const SelectionSummary& Summary() const { return m_summary; }
    int GetRow() const { return m_nRow; }
    int GetColumn() const { return m_nColumn; }
    int GetStep() const { return m_nStep; }
    CEntity* GetGripEntity() const { return m_pGripEntity; }
    const CDoublePoint& GetBasePoint() const { return m_ptBase; }
    CObList& WorkingList() { return m_workList; }

    // The point moved onto the horizontal or vertical through the preview's
    // base point when the preview asks for orthogonal drags.
    CDoublePoint ConstrainOrtho(const CDoublePoint& point) const;

public:
    // --- edit modes: entry, preview, transforms, slide, prompts and typed input ---
    void Start() override;
    CString GetName(CString& name) override;
    KV_COMMAND_INPUT_BAR_DECLARE
    CString GetStatusText(CString& text, CDoublePoint* point) override;
    // The mode's prompt text; empty outside an edit mode.
    CString GetEditModePrompt() const;
    // Auto Count-up of the selected symbols (view command 33198).
    void AutoCountup();
    // The slide record of an entity, null when none.
    CSlide* FindSlide(const CEntity* entity) const;
    CObList* GetSlideList() const { return m_pSlideList; }
    int GetCountupValue() const { return m_nCountupValue; }
    int GetCountupStep() const { return m_nCountupStep; }
    int IsSingleText() const { return m_bSingleText; }

protected:
    // Enters the mode at column of the current row for the grip entity.
    virtual void EnterEditMode(int column);
    virtual void SetupEditPreview();
    virtual void CycleEditMode(int backwards);
    // angleStep in degrees, added once per copy.
    virtual void CopySelection(const CDoublePoint& offset, int copies, double angleStep, int mirror,
                               const CDoubleLine* axis);
    virtual void TransformSelection(const CDoublePoint& point, int mirror, const CDoubleLine* axis);
    virtual void ReleaseSlideData();
    virtual void RefreshMagnificationBar();
    // The work of a shape or dimension mode for a point; value carries the
    // mode's extra argument (CTRL, a distance). Nonzero when it succeeded.
    virtual int RunEditWork(int mode, const CDoublePoint& point, double value, int ctrl);
    // Dimension edits (PDSelectDimension.cpp): the work of the dimension
    // modes, -1 for any other mode; the one dimension of the working list;
    // the edited list written as one undo step and selected.
    int RunDimensionEdit(int mode, const CDoublePoint& point);
    CMeasurement* SingleWorkingDimension();
    void WriteDimensionEdit(CObList* list, const CDoublePoint& point, int noDraw);

    // Slide: the neighbours of one selected line or dimension, the lines
    // at the ends of the recorded arcs; the whole list with its progress
    // window (0 when the user cancelled); the applied slide.
    void CollectLineSlides(CEntity* line);
    void CollectDimensionSlides(CEntity* dimension);
    void CollectArcLineSlides();
    int BuildSlideList();
    void SlideSelection(const CDoublePoint& point);

    // Shape edits (PDSelectShapes.cpp): the work of a line, circle, arc,
    // connect line, OR, leader, option area or frame mode; -1 for a mode
    // that is none of these.
    int RunShapeEditWork(int mode, const CDoublePoint& point, int ctrl);
    int EditLineSegment(int mode, const CDoublePoint& point);
    int EditCircleRadius(int mode, const CDoublePoint& point, int ctrl);
    int ArcIzeSelection(const CDoublePoint& point);
    int EditArcShape(int mode, const CDoublePoint& point);
    int EditConnectLineEnd(const CDoublePoint& point);
    int EditOrVertex(const CDoublePoint& point);
    int EditLeaderPoint(const CDoublePoint& clicked);
    int AlignLeaders(const CDoublePoint& point);
    int ResizeOptionArea(const CDoublePoint& point);
    int ResizeFrame(int mode, const CDoublePoint& point);
    POSITION ReplaceSelectionByWorkingList(LPARAM removal, int noDraw);
    void FinishShapeWrite(POSITION first, const CDoublePoint& base);

public:
    // Corner joins of the two joinable lines (PDSelectJoins.cpp): view
    // commands 33189, 33187 and 33188; each answers 1.
    int JoinLines();
    int JoinLinesWithArc();
    int JoinLinesWithCut();

protected:
    int RunCornerJoin(int kind);

public:
    // The context menu of a grip (PDSelectContextMenu.cpp); 0 when no grip
    // is hit, an edit mode runs or the menu cannot be loaded.
    int OnContextMenu(UINT flags, int x, int y, CDoublePoint* point) override;

protected:

    // Reference points of the grip entity at entry; 0 when an option area
    // was gripped elsewhere than at a corner.
    int TakeReferencePoints(CEntity* grip);
    // The selection's bounding rectangle, in world units.
    CDoubleRect SelectionBounds() const;
    // The band's rotation (less its start) in radians, snapped to the axes.
    double BandAngle() const;
    // Selects what was added from first on and returns the first entity
    // that is not a move pen; drawEach draws each one.
    CEntity* SelectAddedEntities(POSITION first, int drawEach);
    void RebuildWorkingList();

    CEntity* m_pSingleText = nullptr;
    CDoublePoint m_ptReference[2];
    double m_dSegmentAngle = 0.0;
    CDoublePoint m_ptCentre;
    double m_dRadius = 0.0;
    CDoublePoint m_ptFixedEnd;
    CDoublePoint m_ptMiddle;
    CDoublePoint m_ptMovingEnd;
    int m_bEndsSwapped = 0;
    CDoublePoint m_ptMovingCorner;
    CDoubleRect m_rcEdit;
    int m_nHandle = 0;
    int m_nConnectLineEnd = 0;
    int m_nOrVertex = 0;
    CDoublePoint m_ptBounding[4];
    int m_nCountupValue = 0;
    CObList* m_pSlideList = nullptr;

    // Leaves the running edit mode: drops the preview, empties the working
    // list, clears the dragging flag.
    void EndEditMode();
    void EmptyWorkingList();

    int m_interruptType;
    CObList m_workList;
    int m_bEditDragging = 0;
    int m_nStep = 0;
    CDoublePoint m_stepPoints[3];
    CEntity* m_pGripEntity = nullptr;
    int m_nGripCode = 0;
    CDoublePoint m_ptBase;
    int m_nMode = -1;
    int m_nRow = 0;
    int m_nColumn = 0;
    int m_bSingleText = 0;
    int m_bSyncing = 0;
    CElecLine m_connectLineCopy;
    COR m_orCopy;
    int m_nCountupStep = 1;
    int m_bBarVisible = 0;
    SelectionSummary m_summary;
    CEntity* m_pJoin[4] = {nullptr, nullptr, nullptr, nullptr};
    // The angle of the line or dimension being edited (radians); turns the
    // cross-hair in the modes that edit along it.
    double m_dEditAngle = 0.0;
    // The picked mirror axis of the point being handled.
    int m_bAxisPicked = 0;
    CDoubleLine m_mirrorAxis;

private:
    // Shift pressed (down) or let go while an edit drags: the leader length
    // change keeps a shift flag of its own, the ortho modes the band's ortho
    // flag; the band is drawn again with it.
    void SetEditShift(bool down);
    void PickWithoutEditMode(const CDoublePoint& point, CDC* dc);
    void EditModePoint(const CDoublePoint& point);
    void AddHits(CObList* hits, int how);
    void FinishSelectionChange(int connectBefore);
    int IsDefinitionRestricted(CEntity* symbol, int depth);
    // Re-adds the selection with changes: duplicates what is not locked,
    // removes the originals, adds the copies and hands each unlocked copy
    // to change; 0 when nothing could be re-added.
    template <class Change>
    int ReAddSelection(Change change, int refreshOptionAreas);
    int AddCopiesOfWorkingList(POSITION& first);
    CEntity* ReplaceWithDuplicate(CEntity* entity, CEntity* duplicate);
    void EndAfterConnect();
};
