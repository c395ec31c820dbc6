#pragma once
// CFormatRenderer: draws a format's entities onto the printer device context
// for one print. The device stays in its default mapping mode: the renderer
// maps world points to device pixels itself through the owner's print
// transform and draws with the plain device calls. Every pen, brush, font
// and mode a routine changes is given back before it returns.

#include "platform/core/ObList.h"
#include "platform/core/Point.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"

#include <utility>
#include <vector>

class CArc;
class CCircle;
class CCircumStr;
class CDC;
class CDataContainer;
class CEntity;
class CFormatPrt;
class CLine;
class CPageInfo;
class CPaint;
class CPen;
class CPlLine;
class CRefArea;
class CSymbol;
class CText;
struct SymHeader;
struct reference;

// A device coordinate from a computed one: truncated toward zero, held far
// outside any device when the value (from a damaged file) is huge or NaN.
int FormoutDeviceInt(double v);

// Where a routine draws an entity: the offset added to every world point
// first, a whole-degree turn about its centre, a scale about its centre, and
// the colour mode (-1 the entity's own colours, 0 the top level, 10 draws
// little but marks; see ResolveColor).
struct FormatPlacement {
    CDoublePoint offset;
    int angle = 0;
    CDoublePoint rotateCentre;
    double scale = 1.0;
    CDoublePoint scaleCentre;
    int colorMode = 0;
};

class CFormatRenderer {
public:
    CFormatRenderer(CFormatPrt* owner, CDataContainer* container, const SymHeader* formatHeader, int hx, int hy,
                    int vx, int vy);
    CFormatRenderer(const CFormatRenderer&) = delete;
    CFormatRenderer& operator=(const CFormatRenderer&) = delete;

    // ---- Walk and dispatch ----
    // A whole list with the identity placement; an empty list draws nothing.
    void DrawEntityList(CDC* pDC, CObList* list, int colorMode);
    void DrawEntities(CDC* pDC, CObList* list, const FormatPlacement& place);
    void DrawEntity(CDC* pDC, CEntity* entity, const FormatPlacement& place);

    // ---- Mapping, colours, pens, small shapes ----
    CPoint WorldToDevice(const CDoublePoint& world) const;
    CDoublePoint DeviceToWorld(int px, int py) const;
    COLORREF ResolveColor(const CEntity* entity, int colorMode) const;
    // Width 0 is the entity's own (pen number + 1, at most 10).
    CPen* SelectEntityPen(CDC* pDC, CEntity* entity, int colorMode, int width);
    void DrawMarks(CDC* pDC, CEntity* entity);
    void DrawWorldLine(CDC* pDC, const CDoublePoint& a, const CDoublePoint& b);
    void DrawWorldRect(CDC* pDC, const CDoubleRect& rect);

    // ---- Lines, curves and filled areas ----
    void DrawLine(CDC* pDC, CLine* line, const FormatPlacement& place);
    void DrawCircle(CDC* pDC, CCircle* circle, const FormatPlacement& place);
    // An oval circle (whole sweep) or an oval arc.
    void DrawOval(CDC* pDC, CEntity* entity, const FormatPlacement& place);
    void DrawArc(CDC* pDC, CArc* arc, const FormatPlacement& place);
    void DrawPolyline(CDC* pDC, CPlLine* line, const FormatPlacement& place);
    void DrawPaint(CDC* pDC, CPaint* paint, const FormatPlacement& place);

    // ---- Texts ----
    void DrawText(CDC* pDC, CText* text, const FormatPlacement& place);
    void DrawCircumText(CDC* pDC, CCircumStr* text, const FormatPlacement& place);
    // First angle and step (radians) of a text on a circle drawn turned by
    // `angle` whole degrees.
    std::pair<double, double> GetCircumTextAngles(const CCircumStr* text, int angle) const;
    // Device font height of a text size at scale s (at least 1 pixel).
    int FontHeight(double size, double s) const;

    // ---- Dimensions ----
    void DrawDimension(CDC* pDC, CEntity* entity, const FormatPlacement& place);
    // The end marks at the two ends of a dimension line (already placed);
    // measured is the line's length before the placement's scale.
    void DrawDimensionMarks(CDC* pDC, CEntity* entity, const CDoublePoint ends[2], double measured);
    // The deviations over the value text; nothing when both are empty.
    void DrawTolerance(CDC* pDC, CEntity* entity, const FormatPlacement& place);

    // ---- Arrows, end marks and callouts ----
    // An end mark at tip (unplaced world point) opening toward direction
    // (radians): 1 open, 2 closed, 3 filled head, 4 hollow, 5 filled dot,
    // 6 oblique stroke; other kinds draw nothing.
    void DrawEndMark(CDC* pDC, const CDoublePoint& tip, double direction, double size, int kind,
                     const FormatPlacement& place);
    void DrawArrow(CDC* pDC, CEntity* entity, const FormatPlacement& place);
    void DrawFlow(CDC* pDC, CEntity* entity, const FormatPlacement& place);
    // The outline of a callout from its tail point and opposite corner;
    // empty when the two share an x or a y, or for a shape other than 0 and 1.
    static std::vector<CDoublePoint> MakeCalloutOutline(const CDoublePoint& tail, const CDoublePoint& corner,
                                                        double tailRatio, double cornerRatio, int shape);

    // ---- Symbols ----
    void DrawSymbol(CDC* pDC, CSymbol* symbol, const FormatPlacement& place);

    // ---- Reference tables and the reference area ----
    // The tables' frames from the 136-byte reference block image.
    void DrawReferenceTable(CDC* pDC, const BYTE* block);
    void DrawReferenceFrame(CDC* pDC, const reference& block);
    void DrawReferenceArea(CDC* pDC, CRefArea& area);

    // The visible layers (display AND print sets of the page record).
    const DWORD* VisibleLayers() const { return m_VisibleLayers; }
    CEntity* PenPositionEntity() const { return m_pPenPos; }
    // The paper code the offsets follow (the page record's, else -1).
    int PaperCode() const;

    // The placement of the symbol whose content is being drawn (null
    // outside one); set and cleared by the symbol routine.
    CSymbol* m_pSymbol = nullptr;
    double m_dSymbolAngle = 0.0;  // radians
    CDoublePoint m_ptSymbolRotate;
    double m_dSymbolScale = 1.0;
    CDoublePoint m_ptSymbolScale;
    // Symbols drawn inside the one being drawn; bounds a library whose
    // symbol places itself.
    int m_nSymbolDepth = 0;

private:
    // p + offset, then (inside a symbol, when `enclosing`) the symbol's turn
    // and scale, then the given turn and scale; in world units.
    CDoublePoint PlacePoint(const CDoublePoint& p, const FormatPlacement& place, bool enclosing) const;
    // The marks before drawing: highlighted entities in colour mode -1.
    void MarksBefore(CDC* pDC, CEntity* entity, const FormatPlacement& place);
    // The marks after drawing: selected or highlighted entities.
    void MarksAfter(CDC* pDC, CEntity* entity);
    // Draws a line of device points with the entity's pen.
    void DrawDevicePolyline(CDC* pDC, CEntity* entity, const FormatPlacement& place, const CDoublePoint& first,
                            const double* further, int count);

    CFormatPrt* m_pOwner;
    CEntity* m_pPenPos = nullptr;
    CFormatPrt* m_pTransform;
    double m_dOriginX = 0.0;
    double m_dOriginY = 0.0;
    double m_dPaperWidth = 0.0;
    double m_dPaperHeight = 0.0;
    DWORD m_VisibleLayers[8] = {};
    CPageInfo* m_pPageInfo = nullptr;
    int m_nOffsetHX = 0;
    int m_nOffsetHY = 0;
    int m_nOffsetVX = 0;
    int m_nOffsetVY = 0;
};
