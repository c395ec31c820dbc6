#pragma once
// CRubberBand: the exclusive-or preview of a command in progress, owned by
// the command that holds it (CPDFunc::m_pRubberBand). The view creates,
// tracks, erases and deletes it; a shape mode (0..72) chooses the figure.
//
// Every drawing is made with an exclusive-or pen, so drawing the same
// picture a second time removes it without a repaint. The drawers of the
// straight shapes are in RubberBandLines.cpp, the curved ones in
// RubberBandCurves.cpp; the dimension, entity, circuit, moved and marked
// previews in the RubberBand*.cpp files named below.

#include "platform/core/ObList.h"
#include "platform/core/Point.h"
#include "platform/core/Rect.h"
#include "uitools/DoubleLine.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"

class CDC;
class CMeasurement;
class CEntityRenderer;
class CView;
class CEntity;
class CText;
class CElecLine;
class COR;
class CPageInfo;

constexpr int kRubberBandPointCapacity = 256;

class CRubberBand {
public:
    // General: shape mode, first point in client pixels, first world point
    // (may be null), view (may be null).
    CRubberBand(int mode, CPoint client, const CDoublePoint* world, CView* view);
    // Moved entities (mode 46): view, entity list, base point (may be null).
    CRubberBand(int mode, CView* view, CObList* entities, const CDoublePoint* base);
    // Connect line (mode 47); the working copy passes to the band.
    CRubberBand(CElecLine* line, CView* view);
    // OR branch (mode 48); the working copy passes to the band.
    CRubberBand(COR* branch, CView* view, int stage);
    // Cell range (mode 64) over a page record's circuit grid.
    CRubberBand(CPageInfo* page, CPoint client, const CDoublePoint* world, CView* view);
    ~CRubberBand();
    CRubberBand(const CRubberBand&) = delete;
    CRubberBand& operator=(const CRubberBand&) = delete;

    void Draw(CDC* dc, CPoint client);
    void Track(CDC* dc, CPoint client, const CDoublePoint& world);
    void Erase(CDC* dc);
    void SetMode(int mode);
    BOOL IsAtLastPoint(CPoint client) const;
    // Clips a client segment to m_rcClip in place; TRUE when some is left.
    BOOL IsSegmentVisible(CPoint& p1, CPoint& p2) const;
    void PrepareDimensionEdit();
    // After a zoom, scroll or view change: the fixed points' client
    // positions from their world points (the moving point follows the pointer).
    void RecomputeClientPoints();
    // The shapes a command may ask the view for by number; the others come
    // only through SetMode or their own constructors.
    static BOOL IsModeCreatableByView(int mode);

    int m_nArrowEdit = 0;
    int m_nArrowVertex = 0;
    int m_nArrowStyle = 0;
    CEntity* m_pWorkEntity = nullptr;
    CDoublePoint m_ptDimRef;
    int m_nDimSide = 1;
    int m_bDimInvalid = 0;
    double m_dDimAngle = 0.0;
    int m_bVisible = 0;
    CPoint m_ptClient[kRubberBandPointCapacity];
    int m_bSuspended = 0;
    CDoublePoint m_ptWorld[kRubberBandPointCapacity];
    int m_nCount = 1;
    double m_dLineAngle = 0.0;
    double m_dRefRadius[3] = {0.0, 0.0, 0.0};
    CDoublePoint m_ptRefCenter[3];
    CDoubleLine m_refLine[3];
    double m_dCircleRadius = 0.0;
    double m_dCircleRadius2 = 0.0;
    double m_dArcStart = 0.0;
    double m_dArcSweep = 0.0;
    int m_bPieLines = 0;
    CDoubleRect m_rcExtent;
    double m_dScale = 1.0;
    double m_dRotation = 0.0;
    int m_bBaseLine = 0;
    int m_bRotate = 0;
    int m_bMirror = 0;
    int m_bSlide = 0;
    int m_bHidden = 0;
    CObList* m_pSlidePoints = nullptr;
    double m_dSlideAngle = 0.0;
    double m_dSlideDirection = 0.0;
    int m_bFromReference = 0;
    int m_bFromPastePoint = 0;
    int m_bRadiusLine = 0;
    int m_bSwapArcPoints = 0;
    int m_bArcReverse = 0;
    CText* m_pText = nullptr;
    int m_bClose = 0;
    CElecLine* m_pElecLine = nullptr;
    COR* m_pOR = nullptr;
    int m_nORStage = 0;
    int m_nOROrientation = -1;
    int m_nORSavedPitch = 0;
    int m_bORReversed = 0;
    CObList* m_pEntities = nullptr;
    int m_nLineEnd = 0;
    CDoublePoint* m_pMarkPoints = nullptr;
    int m_nMarkCount = 0;
    int m_bFlat = 0;
    CDoublePoint m_ptLevel;
    int m_nLayout = 0;
    CRect m_rcFixed;
    CDoublePoint m_ptFoot;
    CRect m_rcClip;
    int m_bAlong = 0;
    int m_bAcross = 0;
    int m_bNoPitch = 0;
    double m_dOffset = 0.0;
    int m_bShift = 0;
    int m_nGrip = 0;
    CPageInfo* m_pPageInfo = nullptr;
    int m_bAutoAxis = 0;
    int m_bAxisFixed = 0;
    int m_bAxisHeld = 0;
    int m_bOrtho = 0;
    int m_bSquare = 0;
    CDoubleRect m_rcResize;
    int m_nCorner = 0;
    double m_dStartRotation = 0.0;
    CDoublePoint m_ptMirrorCorner[4];
    int m_nMode = 0;
    CView* m_pView = nullptr;

    // The corner radius of the rounded polyline (mode 10) in world units:
    // the command's radius times the page scale factor; 25 until set.
    static void SetFilletRadius(double radius);
    static double GetFilletRadius();

    // Named drawers the commands' previews share.
    void DrawInfiniteLine(CDC* dc, CPoint client);
    void DrawProjectedSegment(CDC* dc, CPoint client);
    void DrawEllipse(CDC* dc, const CDoublePoint& centre, const CDoublePoint& p1, const CDoublePoint& p2,
                     double rotation);
    static double AngleOfPointer(const CDoublePoint& p, const CDoublePoint& q);
    void DrawSpline(CDC* dc, CPoint client);

private:
    void ClipFromView();
    void DrawShape(CDC* dc, CPoint s, CPoint c);
    BOOL DrawLineShape(CDC* dc, CPoint s, CPoint c);
    BOOL DrawCurveShape(CDC* dc, CPoint s, CPoint c);
    // Dimension previews (RubberBandDimensions.cpp): 37, 50 to 53, 69, 71, 72.
    BOOL DrawDimensionShape(CDC* dc, CPoint client);
    void DrawSeriesDimension(CDC* dc, const CDoublePoint& pointer);
    void DrawBandDimension(CDC* dc, CMeasurement* m);
    void DrawRadiusLine(CDC* dc, const CDoublePoint& pointer);
    void DrawBandDimensions(CDC* dc, CObList* list);
    // Previews of temporary entities (RubberBandEntities.cpp): 44, 45, 64, 66, 67, 70;
    // it also hands 47 and 48 to the circuit drawers.
    BOOL DrawEntityShape(CDC* dc, CPoint s, CPoint c);
    void DrawFlowOutline(CDC* dc, const CDoublePoint& from, const CDoublePoint& to);
    void DrawTextAtPointer(CDC* dc, const CDoublePoint& pointer);
    void DrawGridRowRange(CDC* dc);
    void DrawNewConnectLine(CDC* dc);
    void DrawNewLeader(CDC* dc);
    void DrawMovedLeaders(CDC* dc);
    // Circuit entities changed in place (RubberBandCircuit.cpp): 47, 48.
    void DrawCircuitShape(CDC* dc);
    void DrawMovingConnectLine(CDC* dc, const CDoublePoint& pointer);
    void DrawOrBranch(CDC* dc, const CDoublePoint& pointer);
    BOOL PlaceNewOrBranch(const CDoublePoint& pointer);
    void SetOrEndShape(const CDoublePoint& pointer);
    // Whether a circuit line lies at the point (the view's answer).
    BOOL IsConnectionAt(const CDoublePoint& world) const;
    // The moved selection (RubberBandMoved.cpp, mode 46).
    void DrawMovedEntities(CDC* dc, CPoint client);
    void DrawTransformedRect(CDC* dc, const CDoublePoint& offset, const CDoublePoint& centre, double scale,
                             double rotation);
    void DrawMirroredEntities(CDC* dc, const CDoublePoint& base, const CDoublePoint& pointer, bool outline);
    void DrawWorldSegment(CDC* dc, const CDoublePoint& a, const CDoublePoint& b);
    // Dimensions over the marked points (RubberBandMarked.cpp, modes 42, 43).
    void DrawMarkedDimensions(CDC* dc, CPoint client);
    void DrawPolyline(CDC* dc, CPoint client);
    void DrawFilletPolyline(CDC* dc, CPoint client);
    void DrawRectangles(CDC* dc, CPoint s, CPoint c);
    void DrawMark(CDC* dc, CPoint c);
    void DrawFullCircle(CDC* dc, CPoint centre, int radius, int clipRadius);
    void DrawArcPolyline(CDC* dc, double cx, double cy, double r, double start, double sweep);
    void DrawThreePointArc(CDC* dc, CPoint s, CPoint c);
    void DrawCentreArc(CDC* dc, CPoint s, CPoint c);
    void DrawPolygon(CDC* dc, CPoint s, CPoint c);
    void DrawTouchingCircle(CDC* dc, CPoint client);
    void DrawCircleOutline(CDC* dc, const CDoublePoint& centre, double radius);
    // Straight client segments, clipped to m_rcClip or not.
    void Segment(CDC* dc, CPoint a, CPoint b);
    static void SegmentUnclipped(CDC* dc, CPoint a, CPoint b);
    // A fixed point's client pixels (kept as the pointer gave them) in the
    // dc's logical pixels, where s, c and the world points are drawn.
    CPoint FixedClient(CDC* dc, int index) const;
    // World and client points through the view's transform.
    CPoint ToClient(const CDoublePoint& world) const;
    CDoublePoint ToWorld(CPoint client) const;
    int LengthToClient(double world) const;

    CEntityRenderer* m_pRenderer = nullptr;  // only while Draw runs
};
