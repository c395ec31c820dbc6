#pragma once
// CPDFunc: what every interactive command of the drawing view is. It holds
// the input points, a second point buffer, the selection list, the rubber
// band, the owner view and page, and answers each of its 66 operations with
// a neutral default, so a command overrides only what it needs.
//
// A command never edits the page itself: it sends its owner view the
// view's private messages (CommandMessages.h) and the main frame its
// prompt and bar messages. The view is held as a CView*, never as the
// drawing view's own class, so this layer does not link the view.

#include "platform/core/ObList.h"
#include "platform/core/Point.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoubleLine.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"

class CDC;
class CView;
class CWnd;
class CEntity;
class CText;
class CDataContainer;
class CRubberBand;
struct WofP;

// Values of CPDFunc::m_inputMode.
enum CoordinateInputMode { CoordinateAbsolute = 0, CoordinateRelative = 1, CoordinatePolar = 2 };

constexpr int kCommandPointCapacity = 256;

// Shows the cursor of the program's resources by its number.
void KvShowCommandCursor(UINT id);

class CPDFunc {
public:
    CPDFunc();
    virtual ~CPDFunc();
    CPDFunc(const CPDFunc&) = delete;
    CPDFunc& operator=(const CPDFunc&) = delete;

    // --- the 66 operations, in their fixed order ---
    virtual void Start();                                                    // 0
    virtual CString GetName(CString& name);                                  // 1
    virtual void OnPoint(CDoublePoint* point, CDC* dc, int decide);          // 2
    virtual int Back();                                                      // 3
    virtual int Cancel();                                                    // 4
    virtual void SetCursor(CPoint* pos);                                     // 5
    virtual void AddToSelection(CEntity* entity);                            // 6
    virtual void SetupMagnificationBar(CWnd* bar, const wchar_t* text);      // 7
    virtual void SetupScaleBar(CWnd* bar, const wchar_t* before, const wchar_t* after); // 8
    virtual void SetupAngleBar(CWnd* bar, const wchar_t* text);              // 9
    virtual void SetupSizeBar(CWnd* bar, const wchar_t* text);               // 10
    virtual void ShowInputBar();                                             // 11
    virtual void ToggleInputMode();                                          // 12
    virtual void ApplyTypedInput();                                          // 13
    virtual void OnKeyDown(UINT key, UINT flags);                            // 14
    virtual int WantsSnap();                                                 // 15
    virtual int HasInput();                                                  // 16
    virtual int GetInterruptType();                                          // 17
    virtual CString GetStatusText(CString& text, CDoublePoint* point);      // 18
    virtual int CanDecide();                                                 // 19
    virtual int GetCursorShape();                                            // 20
    virtual int OnHover(CPoint* point, CDC* dc);                             // 21
    virtual int OnContextMenu(UINT flags, int x, int y, CDoublePoint* point); // 22
    virtual int OnMiddleButtonUp(UINT flags, int x, int y, CDoublePoint* point); // 23
    virtual int HasSelection();                                              // 24
    virtual int SelectionBlocksPattern();                                    // 25
    virtual void Activate();                                                 // 26
    // pen, its by-layer flag, line type, its flag, colour, its flag, layer;
    // -1 leaves a value alone.
    virtual int ApplyEntityAttributes(int pen, int penByLayer, int lineType, int lineTypeByLayer,
                                      int color, int colorByLayer, int layer); // 27
    virtual int IsDragging();                                                // 28
    virtual int ApplyTextFont(const wchar_t* fontName, int charSet);         // 29
    virtual void OnTextSettingsChanged();                                    // 30
    virtual int ApplyTextAttributes(WORD flags, double size, double angle, short hOrigin,
                                    short vOrigin, int slant, int bold, int underline); // 31
    virtual int ApplyTextChange(WORD flags, const wchar_t* fontName, BYTE charSet, double size,
                                double widthRatio, double intervalRatio, double lineFeed,
                                int proportional, int lineFeedPitch);        // 32
    virtual void SyncAttributeBar();                                         // 33
    virtual void OnCloseLine();                                              // 34
    virtual int GetPickAperture();                                           // 35
    virtual void SetEditMode(int mode);                                      // 36
    virtual void OnCircuitLineOption(int value);                             // 37
    virtual int ShowsSnapMessage();                                          // 38
    virtual void ConnectSelection();                                         // 39
    virtual void ChangeConnectPattern(int index);                            // 40
    virtual void OnInputBarValue(int value);                                 // 41
    virtual int SetEndPointState(int startState, int endState, int startShape, int endShape); // 42
    virtual int CanSetEndPointState();                                       // 43
    virtual CText* GetPastedText();                                          // 44
    virtual int OnDoubleClick();                                             // 45
    virtual int SelectAll();                                                 // 46
    virtual void OnShiftDown();                                              // 47
    virtual void OnShiftUp();                                                // 48
    virtual void OnCtrlDown();                                               // 49
    virtual void OnCtrlUp();                                                 // 50
    virtual int GetEditMode();                                               // 51
    virtual int SelectionBlocksCrossCopy();                                  // 52
    virtual void OnArrowUp();                                                // 53
    virtual void OnArrowDown();                                              // 54
    virtual void OnAltDown();                                                // 55
    virtual void OnAltUp();                                                  // 56
    virtual int EscapeCancels();                                             // 57
    virtual int SetModalState(int on);                                       // 58
    virtual int GetSnapFilter();                                             // 59
    virtual int CancelOnUndo();                                              // 60
    virtual int Undo();                                                      // 61
    virtual int Redo();                                                      // 62
    virtual int SelectEntity(CEntity* entity);                               // 63
    virtual int SelectionHasTable();                                         // 64
    virtual int SnapToVirtualIntersection(CDoublePoint* reference, double angle, CDoublePoint* point); // 65

    // The string id of the command's name, which GetName loads; 0 for none.
    virtual UINT NameId() const { return 0; }

    // --- shared routines ---
    void SetView(CView* view) { m_pView = view; }
    void SetDataContainer(CDataContainer* page) { m_pDataContainer = page; }
    CView* GetView() const { return m_pView; }
    CDataContainer* GetDataContainer() const { return m_pDataContainer; }

    CObList* GetSelectionList() const { return m_pSelection; }
    // Takes the list over.
    void AddSelectionList(CObList* list);
    int GetSelectionCount() const;
    CEntity* GetSelectedAt(int index) const;
    CEntity* GetSingleSelected() const;
    // Unselects and repaints; answers how many were selected.
    int ClearSelection();

    // The view's window-of-page transform (view message 32874), the context
    // of the page's entity search; null without a view.
    const WofP* GetSearchContext() const;
    int IsLayerLocked(int layer) const;
    static CString FormatPrompt(CString& out, const wchar_t* name, const wchar_t* step);
    // Sends "[ name ] step" to the main frame's status line.
    void ShowPrompt(UINT nameId, UINT stepId);
    void AddUserOrigin(CDoublePoint* point) const;
    void LoadScaleText();
    void SaveCurrentAttributes();
    void RestoreCurrentAttributes();
    // The frame inserted a value into its size (which 0) or angle (1) list
    // at index: a saved position at or after it moves up by one.
    static void ShiftSavedComboIndex(int which, int index);
    // The saved size (0) or angle (1) list position.
    static int GetSavedComboIndex(int which);
    int PickLineAngle(int searchFlag, double& angle);
    int PickNearestLine(int searchFlag, CDoubleLine& line);
    int SnapToAxisCrossing(CDoublePoint* point, CDoublePoint* farEnd);
    int SnapToExtensionLines(CDoublePoint* p1, CDoublePoint* p2, CDoublePoint* level, int fixed,
                             double margin, int horizontal);
    void AssignLineNumber(CEntity* movePen, CEntity* line);

    // " X:%.2f Y:%.2f" of a point against the user origin; empty when
    // CONFIG/SPDAXIS is off.
    CString FormatPointStatus(const CDoublePoint& point) const;
    // Ten times the page's drawing scale, as the view keeps it.
    double GetUnitFactor() const;
    // The main frame's numeric-input bar (message 32873), null when none.
    CWnd* GetInputBar() const;
    // Whether the bar can be seen: the window that holds it (the status
    // bar) is shown. The bar itself is hidden between steps, so its own
    // visibility says only whether a step shows it now.
    static BOOL CanShowInputBar(CWnd* bar);
    // Appends a point to m_points; refuses (0) at the buffer's end.
    int PushPoint(const CDoublePoint& point);

    CRubberBand* m_pRubberBand;
    int m_bModal;
    int m_savedCursorShape;
    CDoublePoint m_points[kCommandPointCapacity];
    int m_nPoints;
    CDoublePoint m_points2[kCommandPointCapacity];
    int m_nPoints2;
    int m_inputMode;
    CDataContainer* m_pDataContainer;
    CDoubleRect m_pickRect;
    CObList* m_pSelection;
    CView* m_pSelectionView;
    CView* m_pView;
    // Symbols, point lists and entities travel here as well as numbers, so
    // they are wide enough for a pointer.
    INT_PTR m_startValue;
    INT_PTR m_startValue2;
    double m_magnification;
    double m_radius;
    double m_radius2;
    double m_startAngle;
    double m_sweepAngle;
    double m_tiltAngle;
    CString m_scaleBefore;
    CString m_scaleAfter;

protected:
    // The reference point of relative and polar typed input (the first
    // input point).
    virtual CDoublePoint GetTypedReference() const;
    // The point the numeric-input bar's first two values give in the
    // current input mode; 0 without a bar.
    int ReadTypedPoint(CDoublePoint* out) const;
    // Tab in the bar for a command that takes typed points: OnPoint with
    // the typed point, no device context, decide 0.
    void ApplyTypedPoint();
    // Nearest entity of the page inside m_pickRect whose kind passes mask,
    // found by the page's entity search in the view's transform.
    CEntity* FindNearestInPickRect(unsigned mask, int searchFlag) const;
    LRESULT SendToView(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;
    LRESULT SendToFrame(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;

private:
    // The world rectangle around the selected entities.
    CDoubleRect SelectionExtent() const;
};

// Status texts of the view's status field; two decimals.
CString FormatRelativeStatus(double dx, double dy);
CString FormatAngleLengthStatus(double angle, double length);
CString FormatLengthStatus(double length);
CString FormatWidthHeightStatus(double width, double height);
CString FormatHeightStatus(double height);
CString FormatRadiusStatus(double radius);
CString FormatRadiusStartAngleStatus(double radius, double angle);
CString FormatCentralAngleStatus(double angle);
CString FormatAngleStatus(double angle);
CString FormatDistanceStatus(double distance, const wchar_t* prefix);
CString FormatRelativeStepStatus(double dx, double dy, int steps);

// Lays out the numeric-input bar for one input step (0..16; others change
// nothing).
void LayoutInputBar(CWnd* bar, int layout);

// The angle (0..2pi) of the ellipse parameter for a geometric angle.
double EllipseParamAngle(double angle, double r1, double r2);

// Radians per degree and back, as the commands and the renderer use them.
constexpr double kDegToRad = 0.017453292;
constexpr double kRadToDeg = 57.29577951;
