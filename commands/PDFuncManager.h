#pragma once
// CPDFuncManager: the one command manager through which every drawing view
// reaches the interactive commands. It owns the current command (the select
// command unless a drawing command was chosen), an interrupt command that
// runs over it for a while (zoom, origin, paste, marks ...), and at most one
// interrupt command suspended under a stacked one.
//
// Forwarders act on the interrupt command when one runs, else on the
// current command, and answer a fixed value when there is neither.
//
// Commands of later layers (drawing tools, paste, marks, symbol commands)
// join through the factory tables (RegisterDrawTool,
// RegisterInterruptTool); a pair nobody registered creates no command.

#include "commands/PDFunc.h"

class CDC;
class CView;
class CEntity;
class CText;
class CDataContainer;
class CRubberBand;

// Creates the drawing command of a (type, kind) pair, null when it has none.
using DrawToolFactory = CPDFunc* (*)(int type, int kind);
// Creates an interrupt command of a type and sets what only its own class
// holds (mark kind, text mode, start values); the manager does the rest.
using InterruptToolFactory = CPDFunc* (*)(int type, INT_PTR value1, INT_PTR value2, INT_PTR value3);

constexpr int kCommandTypeCount = 13;
constexpr int kInterruptTypeCount = 26;

class CPDFuncManager {
public:
    // --- forwarders without an answer ---
    static void OnPoint(CDoublePoint* point, CDC* dc, int decide);
    static void SetCursor(CPoint* pos);
    static void ToggleInputMode();
    static void ApplyTypedInput();
    static void OnKeyDown(UINT key, UINT flags);
    static void SyncAttributeBar();
    // The select command's name for it elsewhere.
    static void DeleteSelection() { SyncAttributeBar(); }
    static void Start();
    static void SetEditMode(int mode);
    static void ShowInputBar();
    static void ConnectSelection();
    static void ChangeConnectPattern(int index);
    // The select menu's parts-list popup: positions 16-23 renamed from
    // parts.ini (DATA_BASE_ITEM, NAME16..NAME23); nothing for null.
    static void FillPartsListMenu(HMENU popup);
    static void OnInputBarValue(int value);
    static void OnCtrlDown();
    static void OnCtrlUp();
    static void OnShiftDown();
    static void OnShiftUp();
    static void OnArrowUp();
    static void OnArrowDown();
    static void OnAltDown();
    static void OnAltUp();

    // --- forwarders answering 0 without a command ---
    static int WantsSnap();
    static int HasInput();
    static int CanDecide();
    static int GetCursorShape();
    static int OnHover(CPoint* point, CDC* dc);
    static int OnContextMenu(UINT flags, int x, int y, CDoublePoint* point);
    static int OnMiddleButtonUp(UINT flags, int x, int y, CDoublePoint* point);
    static int HasSelection();
    static int SelectionBlocksPattern();
    static int SelectionHasTable();
    static int ApplyEntityAttributes(int pen, int penByLayer, int lineType, int lineTypeByLayer, int color,
                                     int colorByLayer, int layer);
    static int IsDragging();
    static int ApplyTextFont(const wchar_t* fontName, int charSet);
    static int ApplyTextAttributes(WORD flags, double size, double angle, short hOrigin, short vOrigin,
                                   int slant, int bold, int underline);
    static int ApplyTextChange(WORD flags, const wchar_t* fontName, BYTE charSet, double size,
                               double widthRatio, double intervalRatio, double lineFeed, int proportional,
                               int lineFeedPitch);
    static int SetEndPointState(int startState, int endState, int startShape, int endShape);
    static int CanSetEndPointState();
    static int OnDoubleClick();
    static int SelectAll();
    static int SelectEntity(CEntity* entity);
    static int SelectionBlocksCrossCopy();
    static int EscapeCancels();
    static int SetModalState(int on);
    static int GetSnapFilter();
    static int Undo();
    static int Redo();

    // --- forwarders with other answers without a command ---
    static CString GetStatusText(CString& text, CDoublePoint* point); // empty
    static int GetPickAperture();                                   // CONFIG/SAPS
    static int ShowsSnapMessage();                                  // 1
    static int CancelOnUndo();                                      // 1
    static int GetEditMode();                                       // -1

    // --- the same target rule ---
    static int ClearSelection();
    static CObList* GetSelectionList();
    static void AddSelectionList(CObList* list);
    static void RestoreCurrentAttributes();
    static void SetView(CView* view);
    static void SetDataContainer(CDataContainer* page);
    static void SetPickRect(const CDoubleRect& rect);
    static INT_PTR GetToolSymbol();
    static CRubberBand* GetRubberBand();

    // --- exceptions to the rule ---
    static void OnTextSettingsChanged(); // current command only
    static void OnCloseLine();           // current command only
    static CText* GetPastedText();       // interrupt command only
    static int GetInterruptType();       // interrupt command only, -1 without
    static int GetPointCount();          // current command's m_nPoints
    static int IsInterruptActive();
    static CPDFunc* GetActiveTool();
    static int GetFuncType();
    static int GetFuncKind();

    // --- manager operations ---
    static int Back();
    static int Cancel();
    // Cancel that leaves the view's marked elements alone.
    static int CancelQuiet();
    static int IsQuietCancel();
    // The values are a symbol or symbol number, a point list or model
    // entity, a count (pointers fit).
    static void StartInterruptTool(CView* view, CDataContainer* page, int type, INT_PTR value1 = 0,
                                   INT_PTR value2 = 0, INT_PTR value3 = 0, double magnification = 1.0);
    static void EndInterruptTool();
    static void ResumeSuspendedInterrupt();
    static void RefreshView();
    static void CreateDrawTool(int type, int kind);
    // Both do nothing and answer 0 in the main program (see
    // SetCommandSelection); the selection itself serves the batch program.
    static int SetFuncType(CView* view, CDataContainer* page, int type);
    static int SetFuncKind(CView* view, CDataContainer* page, int kind);

    // The batch print program's view binds the Commands menu; the main
    // program leaves it off.
    static void SetCommandSelection(BOOL enabled);
    // The kind a Commands-menu command selects within its type (the
    // dimension group maps its unknown ids, 33715 and 33716 to kind 0, as
    // every group does); -1 for a type that does not exist.
    static int KindOfCommand(int type, UINT commandId);

    static void RegisterDrawTool(int type, DrawToolFactory factory);
    static void RegisterInterruptTool(int type, InterruptToolFactory factory);

    // The suspended interrupt command (null when none); for tests and the
    // view's state checks.
    static CPDFunc* GetSuspendedTool();
    static CPDFunc* GetCurrentTool();
    static int GetKindOfType(int type);
    // Deletes every command and starts afresh with the select command
    // (program exit, tests).
    static void Reset();
    // Installs the document's tool links (ToolLink.h) on this manager: the
    // dragging query and the page hand-over.
    static void InstallDocumentLinks();
};
