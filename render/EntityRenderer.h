#pragma once
// CEntityRenderer: draws entity lists of a page onto a device context for one
// pass, and converts and invalidates world geometry for the view. Built on
// the stack by the view, page previews, the symbol bar, pattern windows and
// the metafile export; never copied, no virtual members. Every conversion
// between world and device coordinates goes through the members here.

#include "outside/entcore/WofP.h"
#include "platform/core/Point.h"
#include "platform/core/Rect.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"

#include <memory>
#include <vector>

class CArc;
class CArrow;
struct CamSwitchMark;
class CCircle;
class CCircumStr;
class COption;
class CText;
struct KvTextResolution;
struct KvCircuitAddressLabel;
class CString;
class CStringEx;
class CDC;
class CDataContainer;
class CEntity;
class CFlow;
class CLentraxDoc;
class CLine;
class CObList;
class CPageInfo;
class CPaint;
class CPlLine;
class CRefArea;
struct KvCoilReference;
struct KvFunctionBlock;
struct KvReferenceTableDefinition;
struct KvReferenceTableCursor;
struct KvAddressTableRow;
class KvReferenceSheetHost;
class CText;
class CRenderViewSource;
class CSymbol;
struct KvPrintVariants;

// Where a design-change sign stands: its position and its angle in degrees.
struct KvSignPlacement {
    CDoublePoint position;
    double angle = 0.0;
};

// The date text of a sign symbol: the first text entity of the list whose
// text is exactly "*SD"; null when none.
CText* FindSignDateText(const CObList* list);
class CWnd;
class CText;
class CStringEx;
struct SymHeader;

// The record the pattern window builds its renderer from.
struct RendererParams {
    CWnd* pOwner = nullptr;            // the pattern window
    WofP* pWofP = nullptr;
    CDoublePoint point;
    double dPaperWidth = 0.0;
    double dPaperHeight = 0.0;
    CLentraxDoc* pDocument = nullptr;  // the pattern window's document
    CPageInfo* pPageInfo = nullptr;
    CObList* pPatternList = nullptr;   // the pattern's entities
};

// Circuit-address labels of a page: offsets of the label block and the
// number of labels (characters) a label holds.
struct KvAddressLabels {
    double dOffsetX = 0.0;
    double dOffsetY = 0.0;
    int nCount = 0;
};

class CEntityRenderer {
public:
    // From a view: its transform, paper, user origin, page record, layer
    // mask, option areas, document, client rectangle and scroll position.
    explicit CEntityRenderer(CRenderViewSource* view);
    CEntityRenderer(CRenderViewSource* view, CLentraxDoc* document);
    // From raw page data (page previews, the symbol bar): no view, no page
    // record, user origin (0, 0); the mask from layerMask (32 bytes), else
    // from the page data, else every layer.
    CEntityRenderer(CWnd* owner, const CPageInfo* pageData, WofP* wofp, double paperWidth, double paperHeight,
                    CLentraxDoc* document = nullptr, const BYTE* layerMask = nullptr);
    // For a pattern window: pattern mode on.
    explicit CEntityRenderer(const RendererParams& params);
    ~CEntityRenderer();
    CEntityRenderer(const CEntityRenderer&) = delete;
    CEntityRenderer& operator=(const CEntityRenderer&) = delete;

    // ---- Walks ----
    void DrawEntityList(CDC* dc, CObList* list, int color = -1);
    // The page's own list as DrawEntityList draws it; on the screen the
    // page's kept rectangles pass by lines, circles and arcs that lie
    // apart from the painted area without reading them.
    void DrawPageEntityList(CDC* dc, CDataContainer* page);
    void DrawEntityListOffset(CDC* dc, CObList* list, double dx, double dy, int color);
    void DrawEntityListTransformed(CDC* dc, CObList* list, CDoublePoint* offset, double angle,
                                   CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin, int color);
    void DrawEntityRange(CDC* dc, CObList* list, POSITION first, POSITION last, int color = -1);
    void DrawEntityRange(CDC* dc, CObList* list, POSITION first, POSITION last, CDoublePoint* offset, double angle,
                         CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin, int color);
    void DrawLayerEntities(CDC* dc, CObList* list, unsigned layer, int color);
    void DrawEntity(CDC* dc, CEntity* entity, int color = -1);
    // The dispatcher: hands the entity to the drawer of its kind.
    void DrawEntityTransformed(CDC* dc, CEntity* entity, CDoublePoint* offset, double angle,
                               CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin, int color);

    // ---- Drawers of the plain figures ----
    void DrawLine(CDC* dc, CEntity* entity, CDoublePoint* offset, double angle, CDoublePoint* rotationOrigin,
                  double scale, CDoublePoint* scaleOrigin, int color);
    void DrawCircle(CDC* dc, CEntity* entity, CDoublePoint* offset, double angle, CDoublePoint* rotationOrigin,
                    double scale, CDoublePoint* scaleOrigin, int color);
    void DrawArc(CDC* dc, CEntity* entity, CDoublePoint* offset, double angle, CDoublePoint* rotationOrigin,
                 double scale, CDoublePoint* scaleOrigin, int color);
    void DrawPolyline(CDC* dc, CEntity* entity, CDoublePoint* offset, int angle, CDoublePoint* rotationOrigin,
                      double scale, CDoublePoint* scaleOrigin, int color);
    void DrawPaint(CDC* dc, CEntity* entity, CDoublePoint* offset, int angle, CDoublePoint* rotationOrigin,
                   double scale, CDoublePoint* scaleOrigin, int color);
    // ---- Texts, circum strings, option areas ----
    void DrawTextEntity(CDC* dc, CText* text, CDoublePoint* offset, int angle, CDoublePoint* rotationOrigin,
                        double scale, CDoublePoint* scaleOrigin, int color);
    // Device-font output, one call a line; pitch accumulates the line advance.
    void DrawTextLines(CDC* dc, CText* text, CDoublePoint* offset, int angle, CDoublePoint* rotationOrigin,
                       double scale, CDoublePoint* scaleOrigin, int color, const CStringEx& shown, double ownAngle,
                       double& pitch, double placeScale, int escapement);
    // Output character by character: vector glyphs, device font, or single
    // pixels for tiny texts.
    void DrawTextCharacters(CDC* dc, CText* text, CDoublePoint* offset, int angle, CDoublePoint* rotationOrigin,
                            double scale, CDoublePoint* scaleOrigin, int color, const CStringEx& shown,
                            double ownAngle, double& pitch, double placeScale, int escapement, int verticalFace,
                            double verticalShift, int contactComment, int smallText, COLORREF entityColor,
                            double totalAngle, double charSize, double emptyLineFactor);
    // Moves a line's start by the alignment and turns it about the text origin.
    void AlignTextLine(CDC* dc, CText* text, const wchar_t* line, CDoublePoint* start, double scale);
    // The string a text shows; 0 when it is not drawn. A format's sign
    // keyword draws its sign symbol on dc (null: not drawn).
    int ResolveText(CText* text, KvTextResolution& out, CDC* dc = nullptr);
    void DrawCircumText(CDC* dc, CCircumStr* text, CDoublePoint* offset, int angle, CDoublePoint* rotationOrigin,
                        double scale, CDoublePoint* scaleOrigin, int color);
    // Places and draws each character from startAngle (radians) on by step;
    // halfWidthAngle and fullWidthAngle are the half angles of a character.
    void DrawCircumCharacters(CDC* dc, CCircumStr* text, const CDoublePoint& centre, double scale, double startAngle,
                              double step, double halfWidthAngle, double fullWidthAngle, int color);
    void DrawOption(CDC* dc, COption* option, CDoublePoint* offset, int angle, CDoublePoint* rotationOrigin,
                    double scale, CDoublePoint* scaleOrigin, int color);
    // Drops a leading character of code 1.
    static void StripLeadingMarker(CString& text);

    // Assist points and assist lines have no drawing.
    void DrawAssistPoint(CDC*, CEntity*, CDoublePoint*, int, CDoublePoint*, double, CDoublePoint*, int) {}
    void DrawAssistLine(CDC*, CEntity*, CDoublePoint*, int, CDoublePoint*, double, CDoublePoint*, int) {}
    // The two placed end points of a line that starts at prevPen.
    void TransformLineEnds(CDC* dc, CEntity* prevPen, CEntity* line, CDoublePoint* offset, double angle,
                           CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin,
                           CDoublePoint& start, CDoublePoint& end);
    // A world point under the placement (enclosing symbol placement first
    // while a symbol is drawn); degrees as given.
    void PlacePoint(CDoublePoint& p, const CDoublePoint* offset, double degrees, const CDoublePoint* rotationOrigin,
                    double scale, const CDoublePoint* scaleOrigin, BOOL enclosing = TRUE) const;

    // ---- Arrows, flows, connection points, markings, dimensions ----
    void DrawArrow(CDC* dc, CEntity* entity, CDoublePoint* offset, int angle, CDoublePoint* rotationOrigin,
                   double scale, CDoublePoint* scaleOrigin, int color);
    void DrawArrowHead(CDC* dc, const CDoublePoint& point, double direction, double size, int kind,
                       const CDoublePoint* offset, int angle, const CDoublePoint* rotationOrigin, double scale,
                       const CDoublePoint* scaleOrigin, int color);
    void DrawArrowUnderline(CDC* dc, CArrow* arrow, CDoublePoint* offset, int angle, CDoublePoint* rotationOrigin,
                            double scale, CDoublePoint* scaleOrigin, int color);
    void DrawFlow(CDC* dc, CEntity* entity, CDoublePoint* offset, int angle, CDoublePoint* rotationOrigin,
                  double scale, CDoublePoint* scaleOrigin, int color);
    void DrawConnectionPoint(CDC* dc, CEntity* entity, CDoublePoint* offset, int angle,
                             CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin, int color);
    void DrawMarking(CDC* dc, CEntity* entity, CDoublePoint* offset, int angle, CDoublePoint* rotationOrigin,
                     double scale, CDoublePoint* scaleOrigin, int color);
    void DrawMeasurement(CDC* dc, CEntity* entity, CDoublePoint* offset, int angle, CDoublePoint* rotationOrigin,
                         double scale, CDoublePoint* scaleOrigin, int color);
    // A text that is part of another entity (values, comments, labels).
    void DrawPartText(CDC* dc, CText* text, CDoublePoint* offset, int angle, CDoublePoint* rotationOrigin,
                      double scale, CDoublePoint* scaleOrigin, int color);
    // ---- Reference areas ----
    void DrawReferenceArea(CDC* dc, CRefArea* area, int erase);
    void InitLabelText(CText& text, int color, const wchar_t* face, BYTE charSet);
    void DrawReferenceTableFrame(CDC* dc, const KvReferenceTableDefinition* def);
    // Every block of both tables, for a repaint.
    void InvalidateReferenceTable(const KvReferenceTableDefinition* def);
    // The coil table's texts; hideDsWithoutContacts is the document's option.
    // Starts at the cursor when one is given; TRUE when the table is full
    // and coils remain, the cursor then naming the first one left.
    BOOL DrawReferenceTableCoils(CDC* dc, const KvReferenceTableDefinition* def, const KvCoilReference* coils,
                                 int count, BOOL hideDsWithoutContacts, KvReferenceTableCursor* cursor = nullptr);
    // The coil table's texts over as many sheets as the host gives (without
    // a host the table ends when its area is full).
    void DrawReferenceTableContents(CDC* dc, const KvReferenceTableDefinition* def, const KvCoilReference* coils,
                                    int count, BOOL hideDsWithoutContacts, KvReferenceSheetHost* host = nullptr);
    // The address table's rows, block after block from the top.
    void DrawAddressTableTexts(CDC* dc, const KvReferenceTableDefinition* def, const KvAddressTableRow* rows,
                               int count);
    // A format of any other table kind: beside each coil a bar with its a
    // and b contacts (needs the page's circuit grid).
    void DrawReferenceLists(CDC* dc, const KvReferenceTableDefinition* def, const KvCoilReference* coils, int count,
                            BOOL hideDsWithoutContacts);
    void DrawReferenceListBar(CDC* dc, const CDoublePoint& at, const KvReferenceTableDefinition* def, double height,
                              double length, double tick, double labelX);
    void DrawReferenceListBarVertical(CDC* dc, const CDoublePoint& at, const KvReferenceTableDefinition* def,
                                      double height, double length, double tick, double labelOffset);
    // ---- Symbols ----
    void DrawSymbol(CDC* dc, CEntity* entity, CDoublePoint* offset, int angle, CDoublePoint* rotationOrigin,
                    double scale, CDoublePoint* scaleOrigin, int color);
    // Line-connection ticks and marks of a multi-line symbol (the terminal strips).
    void DrawLineConnectionTicks(CDC* dc, const CDoublePoint& placed, double degrees, double scale,
                                 const CamSwitchMark& mark, COLORREF markColor, int lineCount, WORD mask,
                                 const CDoublePoint& scaleOrigin, int color);
    // One "*LC" label per line of a multi-line symbol, appended to its
    // definition for one pass; the first one's place (null when none).
    static POSITION AddLineConnectionLabels(CObList* list, CText* markText, const CamSwitchMark& mark,
                                            const CDoublePoint& base, int count);
    // A symbol's stored angle brought into 0..360, near quarter turns snapped.
    static double NormalizeSymbolAngle(double degrees);
    // The whole degrees a symbol's members are drawn at.
    static int SymbolDrawAngle(double degrees);
    // The operand list of a function-block symbol on a drawing for a PLC of
    // class '#' or '$', placed with the symbol; nothing elsewhere.
    void DrawFunctionOperandLabels(CDC* dc, CSymbol* symbol, const CDoublePoint& offset, int angle,
                                   const CDoublePoint& origin, double scale, int color);
    // The block of the nearest symbol above at (within 2 units of its x)
    // that carries "*cf"; FALSE when there is none.
    static BOOL FindFunctionBlockHead(const CObList* list, const CDoublePoint& at, KvFunctionBlock& block);
    // A sign symbol (design-change mark) of a sign-symbol library at the
    // sign's place, its "*SD" text showing valueText; the sign's angle is
    // normalised and written back. The cached sign symbol is dropped after
    // the pass, so the text set here does not stay in it. Nothing is drawn
    // when the library has no such symbol.
    void DrawSignSymbol(CDC* dc, const CString& libraryPath, const CString& valueText, KvSignPlacement& sign,
                        WORD number, const CDoublePoint& offset, int angle, const CDoublePoint& rotationOrigin,
                        double scale, const CDoublePoint& scaleOrigin, int color);

    // ---- Circuit lines, OR branches, risers ----
    void DrawElecLine(CDC* dc, CEntity* entity, CDoublePoint* offset, int angle, CDoublePoint* rotationOrigin,
                      double scale, CDoublePoint* scaleOrigin, int color);
    void DrawOrBranch(CDC* dc, CEntity* entity, CDoublePoint* offset, int angle, CDoublePoint* rotationOrigin,
                      double scale, CDoublePoint* scaleOrigin, int color);
    void DrawRiser(CDC* dc, CEntity* entity, CDoublePoint* offset, int angle, CDoublePoint* rotationOrigin,
                   double scale, CDoublePoint* scaleOrigin, int color);
    // Mark kinds 1 dot, 2 arrow, 3 bar, 4 slash; orientation 0 vertical, 1 horizontal.
    void DrawWireEndMark(CDC* dc, const CDoublePoint& point, int kind, int size, int orientation, BOOL direction,
                         CDoublePoint* offset, int angle, CDoublePoint* rotationOrigin, double scale,
                         CDoublePoint* scaleOrigin, COLORREF brushColor, int color);

    // ---- Pens, colours, visibility ----
    int ScalePenWidth(CDC* dc, int width);
    int ScaledPenWidth(CDC* dc, int width) { return ScalePenWidth(dc, width); }
    static int GetEraseWidth(const CEntity* entity);
    COLORREF GetEntityColor(CEntity* entity, int color);
    // Selects the entity's pen (width 0: from its pen code) and returns the
    // previous one.
    HGDIOBJ CreateEntityPen(CDC* dc, CEntity* entity, int color, int width = 0);
    void RestorePen(CDC* dc, HGDIOBJ previous);
    BOOL IsLayerVisible(unsigned layer, CEntity* entity = nullptr);
    // 1 without a page record; else the layer's bit of the print mask.
    BOOL IsLayerPrintable(unsigned layer) const;
    // A colour code of the override table (10 background, 11 selected ...).
    static COLORREF ResolveColorCode(int code);
    BOOL IsEntityInView(CDC* dc, CEntity* entity, CDoublePoint* offset, double angle, CDoublePoint* rotationOrigin,
                        double scale, CDoublePoint* scaleOrigin, int mode = 0);
    // The paint box in world units (min x, min y, max x, max y) and in
    // device pixels; FALSE when the device has no clip box to test against.
    BOOL GetPaintWorldBox(CDC* dc, CDoubleRect& box, RECT& device) const;
    // The world box of one line of a text: 1 and four corners (top-left,
    // bottom-left, bottom-right, top-right) when turned, 0 and the top-left
    // and bottom-right corners in 0 and 1 when within a degree of upright.
    int GetTextLineCorners(CDC* dc, CText* text, const CStringEx& line, const CDoublePoint* offset, int degrees,
                           const CDoublePoint* rotationOrigin, double scale, const CDoublePoint* scaleOrigin,
                           double lineOffset, CDoublePoint corners[4], int applyPlacement);
    // ---- Paint pieces: option areas, visibility of texts and paints,
    // buffered background, comparison frames, attribute input order ----
    // 3 inside, 2 partly inside, 0 outside the area (normalised, world).
    int ClassifyInOptionArea(CEntity* entity, const CDoubleRect& area);
    // In an option area the document's option map has not chosen.
    BOOL IsInUnchosenOptionArea(CEntity* entity);
    BOOL IsPaintInView(CPaint* paint, const CDoubleRect& world);
    BOOL IsTextInView(CDC* dc, CText* text, CDoublePoint* offset, double angle, CDoublePoint* rotationOrigin,
                      double scale, CDoublePoint* scaleOrigin, const CDoubleRect& world, const RECT& device);
    // Offset, the enclosing symbol's placement, then the walk's placement.
    void PlaceBySymbol(CDoublePoint& p, const CDoublePoint* offset, int degrees, const CDoublePoint* rotationOrigin,
                       double scale, const CDoublePoint* scaleOrigin) const;
    // Through the view's page bitmap when it keeps one.
    void DrawPageBackgroundBuffered(CDC* dc);
    // One changed circuit block: mode 10 invalidates the frame instead.
    void DrawCompareFrame(CDC* dc, const CDoublePoint& first, const CDoublePoint& second, int mode,
                          double widthExtension, double height);
    // The input-order numbers of a symbol's inputtable attribute texts.
    void DrawAttributeInputOrder(CDC* dc, CObList* list);
    // Circuit-address labels as vector-font texts.
    void DrawCircuitAddressesVector(CDC* dc, const std::vector<KvCircuitAddressLabel>& labels, double size);
    // ---- end of the paint pieces ----
    void DrawSelectionMarks(CDC* dc, CEntity* entity);
    // Triangles at the entity's position marks; mode 10 erases them.
    void DrawPositionMarks(CDC* dc, CEntity* entity, int mode);
    // Grip colour: red ungrouped, blue grouped, green with the second flag.
    static COLORREF GetGripColor(const CEntity* entity);

    // ---- Symbol documents, paper and circuit addresses ----
    // Origin cross (none at x 0.0) and area frame (none at a first x of
    // -1.0); erase invalidates instead of drawing.
    void DrawSymbolOrigin(CDC* dc, const CDoublePoint& origin, int erase);
    void DrawSymbolArea(CDC* dc, const CDoublePoint& a, const CDoublePoint& b, int erase);
    // Origin from the record's first two values, area from the next four.
    void DrawSymbolOriginAndArea(CDC* dc, const SymHeader& record);
    // The grey window, the paper with its frame and shadow, the labels.
    void DrawPageBackground(CDC* dc);
    // Asked for by the grid and origin commands before and after a change;
    // the origin has no mark of its own on the page, so nothing is drawn.
    void DrawOriginMark(CDC*, int, int) {}
    void DrawPaperRect(CDC* dc, const CDoublePoint& a, const CDoublePoint& b, COLORREF penColor,
                       COLORREF brushColor, const RECT* clip, RECT* out);
    void DrawCircuitAddresses(CDC* dc);
    int IsTextBoxInPaintRect(CDC* dc, const CString& text, const CPoint& point);
    void DrawThickLine(CDC* dc, int x1, int y1, int x2, int y2, int width);
    // Device centre and radius, radians; width is not used (the pen is
    // selected).
    void DrawStyledArc(CDC* dc, double cx, double cy, double radius, int width, int lineStyle, double start,
                       double sweep);

    // ---- Conversions ----
    void WorldToDevice(double x, double y, int* out) const;
    void WorldToDevicePoint(const CDoublePoint* world, CPoint& out) const;
    void WorldToDeviceExact(const CDoublePoint* world, CDoublePoint& out) const;
    void DeviceToWorld(int x, int y, double* out) const;
    void WorldRectToDevice(const CDoubleRect* world, CRect& out) const;
    void DeviceRectToWorldCorners(const RECT* device, CDoubleRect& out) const;
    void DeviceRectToWorld(const RECT* device, CDoubleRect& out) const;
    int WorldLengthToDevice(double length) const;
    double WorldLengthToDeviceExact(double length) const;
    double DeviceLengthToWorld(int pixels) const;

    // ---- Clipping and small drawings ----
    int ClipToPaintRect(CPoint& p, CPoint& q) const;
    int ClipDeviceSegment(const CPoint& p, const CPoint& q, RECT& out) const;
    int IsSegmentVisible(const CPoint& p, const CPoint& q) const;
    CEntity* SetPenPosition(CEntity* entity, POSITION* position = nullptr);
    void DrawWorldSegment(CDC* dc, const CDoublePoint& a, const CDoublePoint& b);
    void DrawSegment(CDC* dc, const CDoublePoint* a, const CDoublePoint* b) { DrawWorldSegment(dc, *a, *b); }
    void DrawWorldRectOutline(CDC* dc, const CDoubleRect& rect);
    void DrawWorldRect(CDC* dc, const CDoubleRect* rect) { DrawWorldRectOutline(dc, *rect); }
    void DrawTransformedSegment(CDC* dc, CDoublePoint& a, CDoublePoint& b, const CDoublePoint* offset, int degrees,
                                const CDoublePoint* rotationOrigin, double scale, const CDoublePoint* scaleOrigin,
                                int mode, int width);
    void DrawTransformedArc(CDC* dc, const CDoublePoint& centre, double radius, double start, double sweep,
                            const CDoublePoint* offset, int degrees, const CDoublePoint* rotationOrigin,
                            double scale, const CDoublePoint* scaleOrigin, int mode, int width);

    // The same two under the names the symbol and mark drawers use: points
    // placed on copies, angle in whole degrees, colour 10 erases.
    void DrawPlacedSegment(CDC* dc, const CDoublePoint* a, const CDoublePoint* b, const CDoublePoint* offset,
                           int degrees, const CDoublePoint* rotationOrigin, double scale,
                           const CDoublePoint* scaleOrigin, int color, int width)
    {
        CDoublePoint p = *a, q = *b;
        DrawTransformedSegment(dc, p, q, offset, degrees, rotationOrigin, scale, scaleOrigin, color, width);
    }
    void DrawWorldArc(CDC* dc, const CDoublePoint* centre, double radius, double start, double sweep,
                      const CDoublePoint* offset, int degrees, const CDoublePoint* rotationOrigin, double scale,
                      const CDoublePoint* scaleOrigin, int color, int eraseWidth)
    {
        DrawTransformedArc(dc, *centre, radius, start, sweep, offset, degrees, rotationOrigin, scale, scaleOrigin,
                           color, eraseWidth);
    }

    // ---- Invalidation (no-ops without a view) ----
    void InvalidateWorldLine(const CDoublePoint& a, const CDoublePoint& b, int width);
    void InvalidateWorldLineBand(const CDoublePoint* a, const CDoublePoint* b, int width)
    {
        InvalidateWorldLine(*a, *b, width);
    }
    void InvalidateDeviceLine(CPoint a, CPoint b, int width);
    void InvalidateLineBand(CPoint a, CPoint b, int width) { InvalidateDeviceLine(a, b, width); }
    void InvalidateDeviceSegment(const RECT& first, CPoint second, int width);
    void InvalidateWorldRectOutline(const CDoubleRect& rect, int width);
    void InvalidateWorldRect(const CDoubleRect& rect);
    void InvalidateWorldCircle(const CDoublePoint& centre, double radius, int width);
    void InvalidateEntityOutline(CEntity* entity);
    void InvalidateAssistLine(CEntity* entity);
    void InvalidateCircuitAddressLabels(const KvAddressLabels& labels);

    // ---- State (read and set by callers and drawers) ----
    int m_bFormat = 0;              // drawing a page's format (title block)
    int m_bTextPart = 0;            // texts drawn as parts: no position marks
    int m_bTextPartNoMarks = 0;     // texts drawn as parts: no selection marks
    int m_bMetafile = 0;            // enhanced-metafile output
    int m_bMonochrome = 0;          // every colour black
    int m_bSelectedOnly = 0;        // metafile output of the selection only
    CEntity* m_pPrevPen = nullptr;  // start entity of the next line (kind 0 or 1)
    POSITION m_posPrevPen = nullptr;
    CRenderViewSource* m_pView = nullptr;
    CWnd* m_pOwner = nullptr;
    CRect m_rcPaint;                // client rectangle + scroll position; empty: no clipping
    CRect m_rcClient;               // the view's client rectangle
    WofP* m_pWofP = nullptr;
    CDoublePoint m_ptUserOrigin;
    double m_dPaperWidth = 0.0;
    double m_dPaperHeight = 0.0;
    BYTE m_LayerMask[32] = {};
    CPageInfo* m_pPageInfo = nullptr;
    CSymbol* m_pSymbol = nullptr;   // the symbol being drawn
    double m_dSymAngle = 0.0;       // enclosing placement, radians
    CDoublePoint m_ptSymRotOrigin;
    double m_dSymScale = 1.0;
    CDoublePoint m_ptSymScaleOrigin;
    int m_bSymbolDocument = 0;      // the view shows a symbol document
    int m_bLayerFilter = 0;
    int m_nFilterLayer = 0;
    int m_nTextWork1 = 0;           // per-symbol working values of the text drawer
    int m_nTextWork2 = 0;
    int m_bPattern = 0;
    CObList* m_pPatternList = nullptr;
    CObList* m_pOptionAreas = nullptr;
    int m_bSymbolInOption = 0;
    int m_bMeasureText = 0;         // the dimension drawer hides its value text
    int m_bGridLabel = 0;
    int m_bPrinting = 0;            // no clipping
    // Symbols are drawn from the copies they carry, as in the view of an
    // expanded drawing or an output-only view; set by a print built without
    // its view from that view's answers.
    int m_bOwnSymbolCopies = 0;
    // The drawing is for an output-only view (no risers, review marks or
    // position marks); set by a print built without its view from that
    // view's answer.
    int m_bOutputOnly = 0;
    // A print built without its view: the page list whose symbols cut the
    // connect lines (their connection points made). Not owned.
    CObList* m_pCircuitList = nullptr;
    int m_bPrint2 = 0;              // second print flag
    int m_bNoClip = 0;
    // A batch print's changes (offsets, pen emphasis, white, coil comments);
    // null draws as the main program does. Not owned.
    const KvPrintVariants* m_pPrintVariants = nullptr;
    CLentraxDoc* m_pDocument = nullptr;
    int m_nDocumentKind = 0;        // the view's answer to 32990, 0 without a view
    int m_nPageNumber = 0;
    int m_nPartTexts = 0;           // texts handed over as parts in this pass

private:
    void Init();
    // An output-only view's drawing, asked of the view or given by the print.
    bool IsOutputOnly() const;
    // The entities whose symbols' connection points cut and stop wires.
    CObList* CircuitEntities() const;
    // The document's questions of a wire (the page's, with a view): a
    // connection point within 3.5 of p; the connection point nearest the
    // first end on the row or column at from low to high (the smallest x on
    // a row, the largest y on a column).
    BOOL ConnectionNear(const CDoublePoint& p) const;
    BOOL FindConnectionOnWire(BOOL vertical, double at, double low, double high, double& found) const;
    CObList* CollectWirePieces(BOOL vertical, double at, double from, BOOL fromFlag, double to, BOOL toFlag);
    // The symbols of a page list, gathered once for the length of a drawing:
    // every connect line looks for the symbols on its path, and a page holds
    // many more other entities. A list whose count changed is gathered anew.
    struct KeptSymbols {
        const CObList* list = nullptr;
        INT_PTR count = 0;
        std::shared_ptr<CObList> symbols;   // a CEntityList
    };
    const CObList* SymbolsOf(const CObList* list) const;
    mutable std::vector<KeptSymbols> m_keptSymbols;
    // The transform's two scale factors, worked out for every point before:
    // kept with the six fields they come from (bit for bit).
    struct KeptScale {
        bool valid = false;
        unsigned long long cx = 0, cy = 0;
        double left = 0, right = 0, top = 0, bottom = 0;
        double fx = 0, fy = 0;
    };
    mutable KeptScale m_keptScale;
    void ScaleFactors(const WofP& t, double& fx, double& fy) const;
    // The page-to-device transform of a screen walk as plain values: the
    // view's placement holds while the walk lasts, so a point reads no
    // transform fields and asks the view no preview question. Set and
    // cleared by the walk (DeviceFrame); off, every point converts as ever.
    struct KeptDevice {
        bool on = false;
        double originX = 0, originY = 0, paperHeight = 0;
        double left = 0, bottom = 0, fx = 0, fy = 0;
        double dx = 0, dy = 0, sx = 0, sy = 0, centreX = 0, centreY = 0;
        int shiftX = 0, shiftY = 0, centreXi = 0, centreYi = 0;
    };
    KeptDevice m_device;
public:
    // Keeps the transform as plain values while it lives (a screen walk's
    // length); nested frames leave the outer one in place.
    class DeviceFrame {
    public:
        explicit DeviceFrame(CEntityRenderer& renderer, bool keep);
        ~DeviceFrame();
        DeviceFrame(const DeviceFrame&) = delete;
        DeviceFrame& operator=(const DeviceFrame&) = delete;
    private:
        CEntityRenderer* m_pRenderer = nullptr;
    };
private:
    void DrawWirePieces(CDC* dc, CEntity* e, CObList* pieces, CDoublePoint* offset, int angle,
                        CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin, int color);
    int ResolveCodeText(CText* text, KvTextResolution& out);
    COLORREF ChooseEntityColor(CEntity* e, int color);
    // The print variants' offsets: world units before the mapping, device
    // pixels after it.
    void PrintAreaOffset(double& u, double& v) const;
    CPoint PrintPaperOffset() const;
    double PixelsPerWorldUnit() const;
    // Fills the text red when it is the search windows' current hit.
    // A text about to be drawn line by line: its origin placed (without the
    // enclosing symbol's placement) and its angle the drawn one; the placed
    // origin.
    CDoublePoint PlaceTextForLines(CText* text, const CDoublePoint* offset, int angle, const CDoublePoint* rotationOrigin,
                           double scale, const CDoublePoint* scaleOrigin, double ownAngle) const;
    // Where a line of a text starts: the placed origin, shifted across by
    // xShift, moved by the line pitch and the comment shift, then aligned.
    CDoublePoint AlignedLineStart(CDC* dc, CText* text, const CStringEx& line, const CDoublePoint& placedOrigin,
                                  double xShift, double pitch, double placeScale);
    // A text's box as device corners, under the placement.
    void TextBoxOnDevice(CDC* dc, const CText& text, const CDoublePoint* offset, double degrees,
                         const CDoublePoint* rotationOrigin, double scale, const CDoublePoint* scaleOrigin,
                         POINT out[4]) const;
    void HighlightSearchHit(CDC* dc, CText* text, const KvTextResolution& res, const CStringEx& shown,
                            CDoublePoint* offset, int angle, CDoublePoint* rotationOrigin, double scale,
                            CDoublePoint* scaleOrigin);
    void TakeMask(const BYTE* mask);
    void PlaceByEnclosing(CDoublePoint& p) const;
    BOOL BeginFigure(CDC* dc, CEntity* entity, int color);
    // Like BeginFigure, for a text or a circle text, whose changed-selection marks a
    // part of a larger text leaves out; an empty text draws nothing more.
    BOOL BeginText(CDC* dc, CEntity* text, bool empty, int color);
    void EndFigure(CDC* dc, CEntity* entity);
    // Circles and arcs: an auxiliary one of a format stays hidden unless the
    // setting shows it, then BeginFigure; a negative radius turns positive.
    BOOL BeginRoundFigure(CDC* dc, CEntity* entity, WORD aux, double& radius, int color);
    // Circles and arcs end with their position marks (when shown) and then
    // EndFigure's selection marks.
    void EndRoundFigure(CDC* dc, CEntity* entity, int color);
    void DrawFlowOutline(CDC* dc, CFlow* flow, const CDoublePoint* outline, int count, int degrees,
                         const CDoublePoint* rotationOrigin, int color);
    BOOL DrawLineAutoCut(CDC* dc, CLine* line, const CDoublePoint& start, const CDoublePoint& end, int color);
    // The device points of a circle's arc, chords as fine as its radius in
    // pixels asks; FALSE without any chord.
    BOOL ArcDevicePoints(const CDoublePoint& centre, double r, double start, double sweep, double pixelRadius,
                         std::vector<POINT>& device);
    // Device points joined in the entity's pen, on a transparent background.
    void PolylineInEntityPen(CDC* dc, CEntity* entity, const std::vector<POINT>& device, int color);
    void DrawCirclePoints(CDC* dc, CEntity* entity, const double* first, const double* points, int count,
                          const CDoublePoint* offset, double angle, const CDoublePoint* rotationOrigin,
                          double scale, const CDoublePoint* scaleOrigin, BOOL enclosing, BOOL polylineTo,
                          int color);
    void DrawListEntry(CDC* dc, CEntity* entity, POSITION pos, CDoublePoint* offset, double angle,
                       CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin, int color);
};

// The clip box of the paint in progress, stored by the view once a paint
// while its region is simple or complex; the visibility test uses it then.
struct KvPaintClip {
    RECT rect{};
    BOOL valid = FALSE;
};
KvPaintClip& KvPaintClipBox();

// The tiny-segment merging of the line drawer is shared by every renderer;
// a page whose entities go away clears it.
void KvResetMinusculeMerge();

// The stretch state an OR branch segment (1-based) is drawn in.
int KvOrStretchState(int points, int selector, int segment);
// Wire i's offset index from a number of offset digits.
int KvWireOffsetIndex(DWORD digits, int wire);
