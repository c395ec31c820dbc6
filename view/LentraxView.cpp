// The view's object and life: construction, initial update, activation,
// update hints, key pre-translation, destruction, and what the document
// and the renderer ask of it.

#include "view/LentraxView.h"

#include "commands/CommandHost.h"
#include "commands/PDFunc.h"
#include "commands/PDFuncManager.h"
#include "commands/RubberBand.h"
#include "common/AppShell.h"
#include "common/MeasureGripEdit.h"
#include "common/NumberText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "document/LentraxDoc.h"
#include "document/RefManager.h"
#include "outside/entcore/Entity.h"
#include "platform/afx/AfxRes.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/WinApp.h"
#include "platform/core/files/GlobalMemory.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/ClientDC.h"
#include "platform/win/WinApi.h"
#include "render/EntityRenderer.h"
#include "settings/ProgramSettings.h"
#include "view/FollowMouseWnd.h"
#include "view/ViewBandMessages.h"
#include "view/ViewChangeMessages.h"
#include "view/ViewHost.h"
#include "commands/CommandMessages.h"
#include "view/ViewScreenCommands.h"
#include "view/ViewMessages.h"
#include "view/ViewInputMessages.h"
#include "view/ViewState.h"
#include "view/ViewQueryMessages.h"
#include "view/ViewClipboard.h"
#include "view/ViewSettingsCommands.h"
#include "view/ViewServiceMessages.h"
// command groups, imports, create table, format print
#include "view/ViewCommandGroups.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CLentraxView, CScrollView)

BEGIN_MESSAGE_MAP(CLentraxView, CScrollView)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
ON_MESSAGE(VM_DOCUMENT_KIND, OnDocumentKind)
ON_MESSAGE(VM_SCALE_TEXT, OnPageScaleText)
ON_MESSAGE(VM_ZOOM_RECT, OnZoomToCorners)
ON_COMMAND(ID_VIEW_FIT_WHOLE_PAGE, OnFitWholePage)
// entity changes, undo, redo and save, parts-list codes
ON_MESSAGE(VM_ADD_ENTITIES, OnAddEntities)
ON_MESSAGE(VM_CHANGE_COMMENT_TEXT, OnChangeCommentText)
ON_MESSAGE(VM_DRAW_FROM, OnDrawEntityRange)
ON_MESSAGE(VM_REPAINT_ENTITY, OnPaintEntityInViews)
ON_MESSAGE(VM_ADD_ENTITY, OnAddEntity)
ON_MESSAGE(VM_REMOVE_ENTITY, OnRemoveEntity)
ON_MESSAGE(VM_DELETE_SELECTION, OnDeleteSelection)
ON_MESSAGE(VM_PREV_ENTITY, OnPrevEntity)
ON_MESSAGE(VM_EXPLODE_SYMBOL, OnExplodeSymbol)
ON_MESSAGE(VM_FORGET_PENDING_ADDITION, OnForgetPendingAddition)
ON_MESSAGE(VM_RECONNECT_SYMBOLS, OnReconnectSymbols)
ON_MESSAGE(VM_INVALIDATE_ASSIST_LINE, OnInvalidateAssistLine)
ON_MESSAGE(VM_DELETE_SELECTED_SYMBOLS, OnDeleteSelectedSymbols)
ON_MESSAGE(VM_DRAW_RANGE_IN_VIEWS, OnDrawRangeInViews)
ON_MESSAGE(VM_PAINT_LIST_IN_VIEWS, OnPaintListInViews)
ON_MESSAGE(VM_CENTRE_ON_POINT, OnCentreOnPoint)
ON_COMMAND(ID_VIEW_COMMIT_UNDO, OnCommitUndo)
ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND_RANGE(33838, 33862, OnAppendPartsAttribute)
// raw input, keys and launchers (LentraxViewInput.cpp, LentraxViewKeys.cpp)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_MBUTTONUP()
ON_WM_SETCURSOR()
ON_WM_KEYDOWN()
ON_WM_SYSKEYDOWN()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_COMMAND(ID_VIEW_POINT_AT_CURSOR, OnPointAtCursor)
ON_COMMAND(ID_VIEW_HIDE_TEXT_INPUT, OnHideTextInputBox)
ON_COMMAND(ID_VIEW_DECIDE, OnDecide)
ON_UPDATE_COMMAND_UI(ID_VIEW_DECIDE, OnUpdateDecide)
ON_COMMAND(ID_VIEW_DATA_SELECTION, OnDataSelection)
ON_UPDATE_COMMAND_UI(ID_VIEW_DATA_SELECTION, OnUpdateDataSelection)
ON_COMMAND_EX(32822, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32822, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32823, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32823, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32904, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32904, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32824, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32824, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32825, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32825, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32832, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32832, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32836, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32836, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32880, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32880, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32838, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32838, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32841, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32841, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32842, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32842, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32827, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32827, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32828, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32828, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32830, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32830, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32826, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32826, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32831, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32831, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32888, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32888, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32833, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32833, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32834, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32834, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32835, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32835, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32839, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32839, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32911, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32911, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32912, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32912, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32913, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32913, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33059, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33059, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33060, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33060, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33061, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33061, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33338, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33338, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33339, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33339, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33063, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33063, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33232, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33232, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32843, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32843, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32846, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32846, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32849, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32849, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32879, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32879, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33228, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33228, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33230, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33230, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33643, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33643, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33715, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33715, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33716, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33716, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32881, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32881, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32897, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32897, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32898, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32898, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32882, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32882, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33080, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33080, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33082, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33082, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33336, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33336, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33083, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33083, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33129, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33129, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32883, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32883, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33114, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33114, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33371, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33371, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33372, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33372, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33373, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33373, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33116, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33116, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33335, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33335, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33352, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33352, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33353, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33353, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33393, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33393, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33593, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33593, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33596, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33596, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33607, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33607, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33619, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33619, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33628, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33628, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33664, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33664, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33885, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33885, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33056, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33056, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33057, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33057, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33090, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33090, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33091, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33091, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33903, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33903, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33904, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33904, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33580, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33580, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(33576, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(33576, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32799, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32799, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32800, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32800, OnUpdateLaunchDrawCommand)
ON_COMMAND_EX(32815, OnLaunchDrawCommand) ON_UPDATE_COMMAND_UI(32815, OnUpdateLaunchDrawCommand)
ON_COMMAND_RANGE(33066, 33066, OnLaunchInterrupt) ON_UPDATE_COMMAND_UI(33066, OnUpdateLaunchInterrupt)
ON_COMMAND_RANGE(33067, 33067, OnLaunchInterrupt) ON_UPDATE_COMMAND_UI(33067, OnUpdateLaunchInterrupt)
ON_COMMAND_RANGE(33068, 33068, OnLaunchInterrupt) ON_UPDATE_COMMAND_UI(33068, OnUpdateLaunchInterrupt)
ON_COMMAND_RANGE(33590, 33590, OnLaunchInterrupt) ON_UPDATE_COMMAND_UI(33590, OnUpdateLaunchInterrupt)
ON_COMMAND_RANGE(33159, 33159, OnLaunchInterrupt) ON_UPDATE_COMMAND_UI(33159, OnUpdateLaunchInterrupt)
ON_COMMAND(ID_VIEW_CTRL_DOWN, OnCtrlPressed)
ON_COMMAND(ID_VIEW_CTRL_UP, OnCtrlReleased)
ON_COMMAND(ID_VIEW_SHIFT_DOWN, OnShiftPressed)
ON_COMMAND(ID_VIEW_SHIFT_UP, OnShiftReleased)
ON_COMMAND(ID_VIEW_ALT_DOWN, OnAltPressed)
ON_COMMAND(ID_VIEW_ALT_UP, OnAltReleased)
ON_COMMAND(ID_VIEW_ESCAPE, OnEscapeKey)
ON_COMMAND(ID_VIEW_REACTIVATE_SAME, OnReprojectRubberBand)
ON_COMMAND(ID_VIEW_ZOOM_FOLLOWUP, OnTrackAtCursor)
ON_COMMAND(ID_VIEW_ERASE_CURSOR_TIP, OnEraseCursorTipCommand)
ON_COMMAND(ID_VIEW_SYMBOL_NUMBER_INPUT, OnSymbolNumberInput)
// end of the input block
// queries, circuit grid, connections (LentraxViewQueries.cpp)
ON_MESSAGE(VM_QUERY_WOFP, OnQueryWofP)
ON_MESSAGE(VM_QUERY_GRID_ORIGIN, OnQueryGridOrigin)
ON_MESSAGE(VM_QUERY_GRID_SHOWN, OnQueryGridShown)
ON_MESSAGE(VM_QUERY_DOUBLE_CLICK, OnQueryDoubleClick)
ON_MESSAGE(VM_QUERY_PAGE, OnQueryPage)
ON_MESSAGE(VM_QUERY_DOCUMENT, OnQueryDocument)
ON_MESSAGE(VM_QUERY_DOCUMENT_PATH, OnQueryDocumentPath)
ON_MESSAGE(VM_QUERY_PAGE_NUMBER, OnQueryPageNumber)
ON_MESSAGE(VM_QUERY_CIRCUIT_LAYOUT, OnQueryCircuitLayout)
ON_MESSAGE(VM_HAS_CIRCUIT_GRID, OnQueryHasCircuitGrid)
ON_MESSAGE(VM_CIRCUIT_SNAP_ALLOWED, OnQueryCircuitSnap)
ON_MESSAGE(VM_POWER_LINE_ACROSS, OnPowerLineAcross)
ON_MESSAGE(VM_POWER_LINE_ALONG, OnPowerLineAlong)
ON_MESSAGE(VM_CIRCUIT_ARROW, OnCircuitArrow)
ON_MESSAGE(VM_CONNECTION_POINT_AT, OnConnectionPointAt)
ON_MESSAGE(VM_BUNDLE_SPACING_AT, OnBundleSpacingAt)
ON_MESSAGE(VM_ON_CONNECTION, OnConnectionAt)
ON_MESSAGE(VM_COLLECT_CONNECTIONS, OnCollectConnections)
ON_MESSAGE(VM_COLLECT_HORZ_IN_LIST, OnCollectHorzInList)
ON_MESSAGE(VM_COLLECT_VERT, OnCollectVert)
ON_MESSAGE(VM_QUERY_LIBRARY_SYMBOL, OnQueryLibrarySymbol)
ON_MESSAGE(VM_IS_DEVICE_ATTRIBUTE, OnIsDeviceAttribute)
ON_MESSAGE(VM_COIL_COMMENT, OnCoilComment)
ON_MESSAGE(VM_COIL_LOCATION, OnCoilLocation)
// end of the queries block
// pointer feedback, band, prompt, flash and zoom messages
ON_MESSAGE(VM_BAND_CREATE, OnBandCreate)
ON_MESSAGE(VM_BAND_DROP, OnBandDrop)
ON_MESSAGE(VM_BAND_ERASE, OnBandErase)
ON_MESSAGE(VM_BAND_REDRAW, OnBandRedraw)
ON_MESSAGE(VM_BAND_MOVED, OnBandMoved)
ON_MESSAGE(VM_FLASH_ENTITY, OnFlashEntity)
ON_MESSAGE(VM_FLASH_ENTITY_LIST, OnFlashEntityList)
ON_MESSAGE(VM_POINT_MARKER, OnPointMarker)
ON_MESSAGE(VM_INVALIDATE_CROSS_LINES, OnInvalidateCrossLines)
ON_MESSAGE(VM_WARNING_TEXT, OnPromptFirst)
ON_MESSAGE(VM_INFO_TEXT, OnPromptSecond)
ON_MESSAGE(VM_SHOW_TEXT_INPUT, OnShowTextInputBox)
ON_MESSAGE(VM_READ_TEXT_INPUT, OnReadTextInputBox)
ON_MESSAGE(VM_GET_TEXT_INPUT, OnGetTextInputBox)
ON_MESSAGE(VM_ZOOM_POINT, OnZoomInAtPoint)
ON_MESSAGE(VM_ZOOM_OUT_AT_POINT, OnZoomOutAtPoint)
ON_MESSAGE(VM_COMMAND_GROUP_MENU, OnCommandGroupPopup)
ON_MESSAGE(VM_CIRCUIT_GROUP_MENU, OnCircuitGroupPopup)
// end of the pointer feedback block
// clipboard, selection and page-wide deletion (LentraxViewClipboard.cpp)
ON_COMMAND(ID_VIEW_EDIT_COPY, OnEditCopy)
ON_UPDATE_COMMAND_UI(ID_VIEW_EDIT_COPY, OnUpdateEditCopy)
ON_COMMAND(ID_VIEW_EDIT_CUT, OnEditCut)
ON_UPDATE_COMMAND_UI(ID_VIEW_EDIT_CUT, OnUpdateEditCopy)
ON_COMMAND(ID_VIEW_EDIT_PASTE, OnEditPaste)
ON_UPDATE_COMMAND_UI(ID_VIEW_EDIT_PASTE, OnUpdateEditPaste)
ON_COMMAND(ID_VIEW_PASTE_ABSOLUTE, OnEditPasteAbsolute)
ON_UPDATE_COMMAND_UI(ID_VIEW_PASTE_ABSOLUTE, OnUpdateEditPasteAbsolute)
ON_COMMAND(ID_VIEW_PASTE_TEXT, OnEditPasteText)
ON_UPDATE_COMMAND_UI(ID_VIEW_PASTE_TEXT, OnUpdateEditPasteText)
ON_COMMAND(ID_VIEW_EDIT_DELETE, OnEditDelete)
ON_UPDATE_COMMAND_UI(ID_VIEW_EDIT_DELETE, OnUpdateEditCopy)
ON_COMMAND(ID_VIEW_SELECT_ALL_DATA, OnEditSelectAll)
ON_UPDATE_COMMAND_UI(ID_VIEW_SELECT_ALL_DATA, OnUpdateEditSelectAll)
ON_COMMAND(ID_VIEW_DELETE_ALL_DATA, OnDeleteAllData)
ON_COMMAND(ID_VIEW_DELETE_ALL_AUXILIARY, OnDeleteAllAuxiliary)
ON_COMMAND(ID_VIEW_CANCEL_ALL_GROUPS, OnCancelAllGroups)
ON_UPDATE_COMMAND_UI(ID_VIEW_CANCEL_ALL_GROUPS, OnUpdateCancelAllGroups)
ON_COMMAND(ID_VIEW_DELETE_OVERLAPPING, OnDeleteOverlapping)
// end of the clipboard block
// symbol hit tests, entity edits, groups, cables and context-menu commands
ON_COMMAND(32920, OnEntityProperty)
ON_UPDATE_COMMAND_UI(32920, OnUpdateEntityProperty)
ON_COMMAND(33538, OnBatchTextSettings)
ON_UPDATE_COMMAND_UI(33538, OnAlwaysEnabled)
ON_COMMAND(33617, OnExternalDeviceName)
ON_UPDATE_COMMAND_UI(33617, OnAlwaysEnabled)
ON_COMMAND(32998, OnSymbolInformationEdit)
ON_UPDATE_COMMAND_UI(32998, OnAlwaysEnabled)
ON_COMMAND(33221, OnConnectEnd)
ON_UPDATE_COMMAND_UI(33221, OnUpdateConnectEnd)
ON_COMMAND(33281, OnStartPointState)
ON_UPDATE_COMMAND_UI(33281, OnUpdateStartPointState)
ON_COMMAND(33282, OnEndPointState)
ON_UPDATE_COMMAND_UI(33282, OnUpdateEndPointState)
ON_UPDATE_COMMAND_UI(33285, OnUpdateEndPointShape)
ON_UPDATE_COMMAND_UI(33286, OnUpdateEndPointShape)
ON_COMMAND(33484, OnCornerPointChange)
ON_UPDATE_COMMAND_UI(33484, OnAlwaysEnabled)
ON_COMMAND(33144, OnEntityOrderNothing)
ON_UPDATE_COMMAND_UI(33144, OnAlwaysEnabled)
ON_COMMAND(33145, OnEntityOrderNothing)
ON_UPDATE_COMMAND_UI(33145, OnAlwaysEnabled)
ON_COMMAND(32986, OnGroupize)
ON_UPDATE_COMMAND_UI(32986, OnUpdateGroupize)
ON_COMMAND(32987, OnGroupCancel)
ON_UPDATE_COMMAND_UI(32987, OnUpdateGroupCancel)
ON_COMMAND(33293, OnDecomposeSymbols)
ON_UPDATE_COMMAND_UI(33293, OnUpdateDecomposeSymbols)
ON_COMMAND(33662, OnCableize)
ON_UPDATE_COMMAND_UI(33662, OnUpdateCableize)
ON_COMMAND(33663, OnCableCancel)
ON_UPDATE_COMMAND_UI(33663, OnUpdateCableCancel)
ON_COMMAND(33665, OnCableLength)
ON_UPDATE_COMMAND_UI(33665, OnUpdateCableLength)
ON_COMMAND(32886, OnClearDoubleClick)
ON_COMMAND(33666, OnEditCableText)
ON_UPDATE_COMMAND_UI(33666, OnUpdateEditCableText)
ON_COMMAND(33669, OnRiseHeightChange)
ON_UPDATE_COMMAND_UI(33669, OnUpdateRiseHeightChange)
ON_COMMAND(33694, OnDeleteAuxiliarySelection)
ON_UPDATE_COMMAND_UI(33694, OnUpdateDeleteAuxiliarySelection)
ON_COMMAND(33712, OnContextCancel)
ON_UPDATE_COMMAND_UI(33712, OnUpdateContextCancel)
ON_COMMAND(33743, OnEntityOrderNothing)
ON_UPDATE_COMMAND_UI(33743, OnAlwaysEnabled)
ON_COMMAND(33785, OnFromToSetting)
ON_UPDATE_COMMAND_UI(33785, OnAlwaysEnabled)
ON_COMMAND(33807, OnEditSymbol)
ON_UPDATE_COMMAND_UI(33807, OnUpdateEditSymbol)
ON_COMMAND(33814, OnWriteEmbeddedSymbol)
ON_UPDATE_COMMAND_UI(33814, OnAlwaysEnabled)
ON_COMMAND(33815, OnWriteEmbeddedFormat)
ON_UPDATE_COMMAND_UI(33815, OnAlwaysEnabled)
ON_COMMAND_RANGE(33871, 33876, OnStartMarkCommand)
ON_UPDATE_COMMAND_UI(33887, OnUpdateCreateTable)
ON_MESSAGE(WM_MOUSEHOVER, OnMouseHoverTip)
ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeaveView)
// end of the hit tests and edit commands block
// OLE objects, templates, patterns, metafile and page settings
ON_COMMAND(ID_VIEW_INSERT_OBJECT, OnInsertObject)
ON_UPDATE_COMMAND_UI(ID_VIEW_INSERT_OBJECT, OnUpdateInsertObject)
ON_COMMAND(ID_VIEW_DELETE_OBJECT, OnDeleteObject)
ON_UPDATE_COMMAND_UI(ID_VIEW_DELETE_OBJECT, OnUpdateObjectSelected)
ON_COMMAND(ID_VIEW_OBJECT_TO_FRONT, OnMoveObjectToFront)
ON_UPDATE_COMMAND_UI(ID_VIEW_OBJECT_TO_FRONT, OnUpdateObjectSelected)
ON_COMMAND(ID_VIEW_OBJECT_TO_BACK, OnMoveObjectToBack)
ON_UPDATE_COMMAND_UI(ID_VIEW_OBJECT_TO_BACK, OnUpdateObjectSelected)
ON_COMMAND(ID_VIEW_OBJECT_FRAME, OnObjectFrame)
ON_UPDATE_COMMAND_UI(ID_VIEW_OBJECT_FRAME, OnUpdateObjectFrame)
ON_COMMAND(ID_VIEW_SAVE_AS_TEMPLATE, OnSaveAsTemplate)
ON_UPDATE_COMMAND_UI(ID_VIEW_SAVE_AS_TEMPLATE, OnUpdateSaveAsTemplate)
ON_COMMAND(ID_VIEW_INITIALIZE_BY_TEMPLATE, OnInitializeByTemplate)
ON_UPDATE_COMMAND_UI(ID_VIEW_INITIALIZE_BY_TEMPLATE, OnUpdateInitializeByTemplate)
ON_COMMAND(ID_VIEW_REGISTER_PATTERN, OnRegisterPattern)
ON_UPDATE_COMMAND_UI(ID_VIEW_REGISTER_PATTERN, OnUpdateRegisterPattern)
ON_COMMAND(ID_VIEW_PASTE_PATTERN, OnPastePattern)
ON_UPDATE_COMMAND_UI(ID_VIEW_PASTE_PATTERN, OnUpdatePastePattern)
ON_COMMAND(ID_VIEW_CREATE_METAFILE, OnCreateMetafile)
ON_UPDATE_COMMAND_UI(ID_VIEW_CREATE_METAFILE, OnUpdateCreateMetafile)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateFileSaveSuppressed)
ON_COMMAND(ID_VIEW_OPEN_FORMAT_FILE, OnOpenFormatFile)
ON_UPDATE_COMMAND_UI(ID_VIEW_OPEN_FORMAT_FILE, OnUpdateOpenFormatFile)
ON_COMMAND(ID_VIEW_PAGE_PROPERTY, OnPageProperty)
ON_COMMAND(ID_VIEW_REFERENCE_AREA_SETTING, OnReferenceAreaSetting)
ON_UPDATE_COMMAND_UI(ID_VIEW_REFERENCE_AREA_SETTING, OnUpdateReferenceAreaSetting)
ON_COMMAND(ID_VIEW_REFERENCE_TABLE_SETTING, OnReferenceTableSetting)
ON_UPDATE_COMMAND_UI(ID_VIEW_REFERENCE_TABLE_SETTING, OnUpdateReferenceTableSetting)
// end of the OLE items and page settings block
// circuit lines, symbols, capacity, page, text and cross-reference services; further commands
ON_MESSAGE(VM_INSERT_ROWS, OnInsertCircuitLines)
ON_MESSAGE(VM_DELETE_ROWS, OnDeleteCircuitLines)
ON_MESSAGE(VM_SYMBOL_EXISTS, OnSymbolExists)
ON_MESSAGE(VM_SYMBOL_ALLOWED_FOR_PLC, OnSymbolAllowedForPlc)
ON_MESSAGE(VM_REMOVE_SYMBOLS_AT, OnRemoveSymbolsAt)
ON_MESSAGE(VM_SYMBOL_TEXTS_AT, OnSymbolTextsAt)
ON_MESSAGE(VM_RENEW_SELECTED_SYMBOLS, OnRenewSelectedSymbols)
ON_MESSAGE(VM_AUTO_CAPACITY, OnAutoCapacity)
ON_MESSAGE(VM_CAPACITY_BAND, OnCapacityBand)
ON_MESSAGE(VM_GO_TO_SEARCH_HIT, OnGoToSearchHit)
ON_MESSAGE(VM_RECORD_REPLACEMENT, OnRecordReplacement)
ON_MESSAGE(VM_RENAME_COILS, OnRenameCoils)
ON_MESSAGE(VM_REPLACE_LIST_TEXTS, OnReplaceListTexts)
ON_MESSAGE(VM_SET_PAGES_OFFSET, OnSetPagesOffset)
ON_MESSAGE(VM_SET_PAGES_GRID, OnSetPagesGrid)
ON_MESSAGE(VM_EMBED_FORMAT, OnEmbedFormat)
ON_MESSAGE(VM_CROSSHAIR, OnCrosshairMessage)
ON_MESSAGE(VM_LINE_NUMBER_POINT, OnLineNumberPoint)
ON_MESSAGE(VM_ALT_KEY_LINE, OnAltKeyLine)
ON_MESSAGE(VM_ALWAYS_YES_1, OnAlwaysYes)
ON_MESSAGE(VM_ALWAYS_YES_2, OnAlwaysYes)
ON_MESSAGE(VM_HELD_EDIT_ENTITY, OnHeldEditEntity)
ON_MESSAGE(VM_DRAWING_HEADER, OnDrawingHeader)
ON_MESSAGE(VM_INVALIDATE_FEEDBACK_ENTITY, OnInvalidateFeedbackEntity)
ON_MESSAGE(VM_EXPANDED_FORMAT, OnExpandedFormat)
ON_MESSAGE(VM_INVALIDATE_WORLD_RECT, OnInvalidateWorldRect)
ON_MESSAGE(VM_HOT_POINT_LOCK, OnHotPointLock)
ON_MESSAGE(VM_SET_REF_TEXT_PAGE, OnSetRefTextPage)
ON_MESSAGE(VM_EXPAND_PAGE_TITLE_KEYWORDS, OnExpandPageTitleKeywords)
ON_MESSAGE(VM_EXPAND_AND_MASK, OnExpandAndMask)
ON_MESSAGE(VM_MASK_LIST_TEXTS, OnMaskListTexts)
ON_MESSAGE(VM_MASK_TEXT, OnMaskText)
ON_MESSAGE(VM_SET_REF_TEXT_POINT, OnSetRefTextPoint)
ON_MESSAGE(VM_FROM_REFERENCE_TEXT, OnFromReferenceText)
ON_MESSAGE(VM_TO_REFERENCE_TEXT, OnToReferenceText)
ON_MESSAGE(VM_DEVICE_REFERENCES, OnDeviceReferences)
ON_MESSAGE(VM_REF_MANAGER, OnRefManager)
ON_MESSAGE(VM_COIL_REFERENCE, OnCoilReference)
ON_MESSAGE(VM_COIL_SECOND_COMMENT, OnCoilSecondComment)
ON_MESSAGE(VM_OPTION_AREA_LISTED, OnOptionAreaListed)
ON_MESSAGE(VM_REF_PAGE_RECORD, OnRefPageRecord)
ON_COMMAND(ID_VIEW_ZOOM_IN_AT_CURSOR, OnZoomInAtCursor)
ON_COMMAND(ID_VIEW_ZOOM_OUT_AT_CURSOR, OnZoomOutAtCursor)
ON_COMMAND(ID_VIEW_ZOOM_OUT_STEP, OnZoomOutStep)
ON_COMMAND(ID_VIEW_STANDARD_SCREEN, OnStandardScreen)
ON_COMMAND_RANGE(ID_VIEW_DIVIDE_GRID_1, ID_VIEW_DIVIDE_GRID_4, OnDivideCircuitGrid)
ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_DIVIDE_GRID_1, ID_VIEW_DIVIDE_GRID_4, OnUpdateDivideCircuitGrid)
ON_COMMAND_RANGE(ID_VIEW_CONNECT_PATTERN_FIRST, ID_VIEW_CONNECT_PATTERN_LAST, OnConnectPattern)
ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_CONNECT_PATTERN_FIRST, ID_VIEW_CONNECT_PATTERN_LAST, OnUpdateConnectPattern)
ON_COMMAND(ID_VIEW_CANCEL_COMMAND, OnCancelCommand)
ON_COMMAND(ID_VIEW_CANCEL_WITH_INPUT, OnCancelWithInput)
ON_COMMAND(ID_VIEW_ARROW_UP, OnArrowUpCommand)
ON_COMMAND(ID_VIEW_ARROW_DOWN, OnArrowDownCommand)
ON_COMMAND(ID_VIEW_SYMBOL_ARRANGEMENT, OnSymbolArrangement)
ON_COMMAND(ID_VIEW_FINISH_SYMBOL_NUMBER, OnFinishSymbolNumber)
ON_COMMAND(ID_VIEW_STEP_LINE_CURSOR, OnStepLineCursor)
ON_COMMAND(ID_VIEW_ATTRIBUTE_ORDER, OnAttributeOrder)
ON_COMMAND(ID_VIEW_AFTER_SHORTCUT, OnAfterShortcut)
ON_COMMAND(ID_VIEW_V40_CYCLE_WARNING, OnV40CycleWarning)
ON_COMMAND(ID_VIEW_CLEAR_MARKS, OnRefreshMarks)
ON_COMMAND(ID_VIEW_REFRESH_MARKS, OnRefreshMarksRelay)
ON_COMMAND(ID_VIEW_PUMP_PAINTS, OnPumpPaints)
ON_COMMAND(ID_VIEW_RESET_HOVER, OnResetHover)
ON_COMMAND(ID_VIEW_DROP_HIGHLIGHT, OnDropHeldEntity)
ON_COMMAND(ID_VIEW_ERASE_FEEDBACK, OnEraseFeedbackCommand)
// Escape of an object edited in place; two commands the container enables
// and leaves without action.
ON_COMMAND(32768, OnCancelEditCntr)
ON_COMMAND(32769, OnNoAction)
ON_COMMAND(57856, OnNoAction)
ON_COMMAND(33380, OnNoAction)
ON_COMMAND(33608, OnNoAction)
ON_COMMAND(33723, OnNoAction)
ON_COMMAND(ID_VIEW_ZOOM_CHANGED, OnNoAction)
ON_COMMAND(ID_VIEW_REFRESH_OPTION_AREAS, OnRefreshOptionAreas)
ON_COMMAND(ID_VIEW_SAVE_AND_CLOSE, OnSaveAndClose)
ON_COMMAND(ID_VIEW_FOLLOWUP_CROSS, OnFollowUpCross)
ON_COMMAND(ID_VIEW_ERASE_FOLLOWUP_CROSS, OnEraseFollowUpCross)
ON_COMMAND(ID_VIEW_VERTICAL_PAGE, OnVerticalPage)
ON_COMMAND(ID_VIEW_SEARCH_REFERENCE, OnSearchReference)
ON_UPDATE_COMMAND_UI(ID_VIEW_SEARCH_REFERENCE, OnUpdateSearchReference)
ON_COMMAND(ID_VIEW_REBUILD_OPTION_LIST, OnRebuildOptionList)
ON_COMMAND(ID_VIEW_MARK_EDITED_SYMBOL, OnMarkEditedSymbol)
// end of the services block
// screen commands, grid, origin, page jumps, origin messages, edit modes (LentraxViewScreen.cpp,
// LentraxViewOriginMessages.cpp, LentraxViewEditModes.cpp)
ON_COMMAND(ID_VIEW_RANGE_MAGNIFY, OnRangeMagnify)
ON_UPDATE_COMMAND_UI(ID_VIEW_RANGE_MAGNIFY, OnUpdateRangeMagnify)
ON_COMMAND(ID_VIEW_ZOOM_COMMAND, OnPointZoom)
ON_UPDATE_COMMAND_UI(ID_VIEW_ZOOM_COMMAND, OnUpdatePointZoom)
ON_COMMAND(ID_VIEW_SCROLL_MODE, OnScrollMode)
ON_UPDATE_COMMAND_UI(ID_VIEW_SCROLL_MODE, OnUpdateScrollMode)
ON_COMMAND(ID_VIEW_PREVIOUS_SCREEN, OnPreviousScreen)
ON_UPDATE_COMMAND_UI(ID_VIEW_PREVIOUS_SCREEN, OnUpdatePreviousScreen)
ON_COMMAND(ID_VIEW_PAGE_GENERAL, OnPageGeneralView)
ON_COMMAND(ID_VIEW_FIGURES_GENERAL, OnFiguresGeneralView)
ON_COMMAND(ID_VIEW_SCREEN_REDRAW, OnRedraw)
ON_COMMAND(ID_VIEW_GRID_DISPLAY, OnGridDisplay)
ON_UPDATE_COMMAND_UI(ID_VIEW_GRID_DISPLAY, OnUpdateGridDisplay)
ON_COMMAND(ID_VIEW_GRID_SETTING, OnGridSetting)
ON_UPDATE_COMMAND_UI(ID_VIEW_GRID_SETTING, OnUpdateGridSetting)
ON_COMMAND(ID_VIEW_ORIGIN_CENTER, OnOriginCenter)
ON_UPDATE_COMMAND_UI(ID_VIEW_ORIGIN_CENTER, OnUpdateOriginCenter)
ON_COMMAND(ID_VIEW_ORIGIN_LOWER_LEFT, OnOriginLowerLeft)
ON_UPDATE_COMMAND_UI(ID_VIEW_ORIGIN_LOWER_LEFT, OnUpdateOriginLowerLeft)
ON_COMMAND(ID_VIEW_ORIGIN_OPTIONAL, OnOriginOptional)
ON_UPDATE_COMMAND_UI(ID_VIEW_ORIGIN_OPTIONAL, OnUpdateOriginOptional)
ON_COMMAND(ID_VIEW_TOP_PAGE, OnTopPage)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOP_PAGE, OnUpdateTopPage)
ON_COMMAND(ID_VIEW_PREVIOUS_PAGE, OnPreviousPage)
ON_UPDATE_COMMAND_UI(ID_VIEW_PREVIOUS_PAGE, OnUpdateTopPage)
ON_COMMAND(ID_VIEW_NEXT_PAGE, OnNextPage)
ON_UPDATE_COMMAND_UI(ID_VIEW_NEXT_PAGE, OnUpdateNextPage)
ON_COMMAND(ID_VIEW_LAST_PAGE, OnLastPage)
ON_UPDATE_COMMAND_UI(ID_VIEW_LAST_PAGE, OnUpdateNextPage)
ON_COMMAND(ID_VIEW_RECT_DISPLAY, OnRectDisplay)
ON_UPDATE_COMMAND_UI(ID_VIEW_RECT_DISPLAY, OnUpdateRectDisplay)
ON_COMMAND(ID_VIEW_FORMAT_ASSIST, OnFormatAssist)
ON_UPDATE_COMMAND_UI(ID_VIEW_FORMAT_ASSIST, OnUpdateFormatAssist)
ON_WM_CREATE()
ON_WM_KEYUP()
ON_WM_MOUSEWHEEL()
ON_WM_TIMER()
ON_MESSAGE(VM_SET_ORIGIN, OnSetGridOrigin)
ON_MESSAGE(VM_SET_SYMBOL_ORIGIN, OnSetSymbolOrigin)
ON_MESSAGE(VM_SET_SYMBOL_FRAME, OnSetSymbolFrame)
ON_MESSAGE(VM_SET_FORMAT_FRAME, OnSetFormatFrame)
ON_MESSAGE(VM_GO_TO_PAGE, OnGoToPageMessage)
ON_MESSAGE(VM_EXPAND_TITLE_KEYWORDS, OnExpandTitleKeywords)
ON_MESSAGE(VM_PREVIEW_JOIN, OnPreviewJoin)
ON_MESSAGE(VM_PREVIEW_CORNER_ARC, OnPreviewCornerArc)
ON_MESSAGE(VM_PREVIEW_CORNER_CUT, OnPreviewCornerCut)
ON_COMMAND_EX(33033, OnSelectEditMode)
ON_COMMAND_EX(33034, OnSelectEditMode)
ON_COMMAND_EX(33035, OnSelectEditMode)
ON_COMMAND_EX(33036, OnSelectEditMode)
ON_COMMAND_EX(33269, OnSelectEditMode)
ON_COMMAND_EX(33270, OnSelectEditMode)
ON_COMMAND_EX(33037, OnSelectEditMode)
ON_COMMAND_EX(33038, OnSelectEditMode)
ON_COMMAND_EX(33039, OnSelectEditMode)
ON_COMMAND_EX(33040, OnSelectEditMode)
ON_COMMAND_EX(33041, OnSelectEditMode)
ON_COMMAND_EX(33042, OnSelectEditMode)
ON_COMMAND_EX(33043, OnSelectEditMode)
ON_COMMAND_EX(33044, OnSelectEditMode)
ON_COMMAND_EX(33045, OnSelectEditMode)
ON_COMMAND_EX(33166, OnSelectEditMode)
ON_COMMAND_EX(33274, OnSelectEditMode)
ON_COMMAND_EX(33292, OnSelectEditMode)
ON_COMMAND_EX(33295, OnSelectEditMode)
ON_COMMAND_EX(33297, OnSelectEditMode)
ON_COMMAND_EX(33296, OnSelectEditMode)
ON_COMMAND_EX(33319, OnSelectEditMode)
ON_COMMAND_EX(33635, OnSelectEditMode)
ON_COMMAND_EX(33699, OnSelectEditMode)
ON_COMMAND_EX(33709, OnSelectEditMode)
ON_COMMAND_EX(33720, OnSelectEditMode)
ON_COMMAND_EX(33721, OnSelectEditMode)
ON_COMMAND_EX(33763, OnSelectEditMode)
ON_COMMAND_EX(33766, OnSelectEditMode)
ON_COMMAND_EX(33877, OnSelectEditMode)
ON_UPDATE_COMMAND_UI(33274, OnUpdateSlideMode)
ON_COMMAND(ID_VIEW_NEXT_PAGE_KEY, OnNextPageKey)
ON_COMMAND(ID_VIEW_PREVIOUS_PAGE_KEY, OnPreviousPageKey)
ON_COMMAND(ID_VIEW_PAGE_DOWN, OnPageDownKey)
ON_COMMAND(ID_VIEW_PAGE_UP, OnPageUpKey)
ON_COMMAND(ID_VIEW_ENTER_GRID_POINT, OnEnterHeldPoint)
ON_COMMAND(ID_VIEW_END_SELECT_INTERRUPT, OnEndSelectInterrupt)
ON_COMMAND(ID_VIEW_DELETE_AT_HELD_POINT, OnDeleteAtHeldPoint)
ON_COMMAND(ID_VIEW_PICK_UP_SYMBOL, OnPickUpSymbol)
ON_COMMAND(ID_VIEW_JUMP_TO_LISTED_REFERENCE, OnJumpToListedReference)
ON_COMMAND(ID_VIEW_REFRESH_FORMAT_LABELS, OnRefreshFormatLabels)
ON_COMMAND(ID_VIEW_REBUILD_CAPTION, OnRebuildCaption)
ON_COMMAND(ID_VIEW_DELETE_CONNECTION_POINTS, OnDeleteConnectionPoints)
ON_COMMAND(ID_VIEW_COPY_FORMAT_OLE, OnCopyFormatOleItems)
ON_COMMAND(ID_VIEW_CONNECT_CLIPBOARD_SYMBOLS, OnConnectClipboardSymbols)
ON_MESSAGE(VM_EDIT_SYMBOL_ATTRIBUTES, OnEditSymbolAttributes)
ON_COMMAND(ID_VIEW_CONTEXT_OR_BACK, OnContextOrBack)
ON_COMMAND_EX(ID_VIEW_JOIN_LINES, OnJoinCommand)
ON_COMMAND_EX(ID_VIEW_JOIN_CORNER_ARC, OnJoinCommand)
ON_COMMAND_EX(ID_VIEW_JOIN_CORNER_CUT, OnJoinCommand)
ON_COMMAND(ID_VIEW_AUTO_COUNTUP, OnAutoCountup)
ON_COMMAND(ID_VIEW_DIVISION_POINTS, OnInsertDivisionPoints)
// end of the screen commands block
// command groups, imports, create table, format print (LentraxViewCommandGroups.cpp)
ON_COMMAND_EX(ID_VIEW_GROUP_BOX, OnCommandGroupButton) ON_UPDATE_COMMAND_UI(ID_VIEW_GROUP_BOX, OnUpdateCommandGroupButton)
ON_COMMAND_EX(ID_VIEW_GROUP_DIMENSION, OnCommandGroupButton) ON_UPDATE_COMMAND_UI(ID_VIEW_GROUP_DIMENSION, OnUpdateCommandGroupButton)
ON_COMMAND_EX(ID_VIEW_GROUP_NOTES, OnCommandGroupButton) ON_UPDATE_COMMAND_UI(ID_VIEW_GROUP_NOTES, OnUpdateCommandGroupButton)
ON_COMMAND_EX(ID_VIEW_GROUP_DELETE, OnCommandGroupButton) ON_UPDATE_COMMAND_UI(ID_VIEW_GROUP_DELETE, OnUpdateCommandGroupButton)
ON_COMMAND_EX(ID_VIEW_GROUP_EDIT, OnCommandGroupButton) ON_UPDATE_COMMAND_UI(ID_VIEW_GROUP_EDIT, OnUpdateCommandGroupButton)
ON_COMMAND_EX(ID_VIEW_GROUP_AUXILIARY, OnCommandGroupButton) ON_UPDATE_COMMAND_UI(ID_VIEW_GROUP_AUXILIARY, OnUpdateCommandGroupButton)
ON_COMMAND_EX(ID_VIEW_GROUP_FUNCTION, OnCommandGroupButton) ON_UPDATE_COMMAND_UI(ID_VIEW_GROUP_FUNCTION, OnUpdateCommandGroupButton)
ON_COMMAND_EX(ID_VIEW_GROUP_HATCHING, OnCommandGroupButton) ON_UPDATE_COMMAND_UI(ID_VIEW_GROUP_HATCHING, OnUpdateCommandGroupButton)
ON_COMMAND_EX(ID_VIEW_GROUP_ELECTRIC, OnCommandGroupButton) ON_UPDATE_COMMAND_UI(ID_VIEW_GROUP_ELECTRIC, OnUpdateCommandGroupButton)
ON_COMMAND(ID_VIEW_MARKING, OnMarking)
ON_UPDATE_COMMAND_UI(ID_VIEW_MARKING, OnUpdateMarking)
ON_COMMAND_EX(ID_VIEW_ATTRIBUTE_EXTRACTION, OnStartMarkInterrupt)
ON_COMMAND_EX(ID_VIEW_ATTRIBUTE_INJECTION, OnStartMarkInterrupt)
ON_COMMAND_EX(ID_VIEW_MARK_DOT, OnStartMarkInterrupt)
ON_COMMAND_EX(ID_VIEW_MARK_SLASH, OnStartMarkInterrupt)
ON_COMMAND(ID_VIEW_INSERT_PARAMETRIC, OnInsertParametric)
ON_UPDATE_COMMAND_UI(ID_VIEW_INSERT_PARAMETRIC, OnUpdateInsertParametric)
ON_COMMAND(ID_VIEW_NAME_PLATE_LIST, OnCreateNamePlateList)
ON_UPDATE_COMMAND_UI(ID_VIEW_NAME_PLATE_LIST, OnUpdateCreateNamePlateList)
ON_COMMAND(ID_VIEW_IMPORT_TERMINALS, OnImportTerminals)
ON_UPDATE_COMMAND_UI(ID_VIEW_IMPORT_TERMINALS, OnUpdateImportTerminals)
ON_COMMAND(ID_VIEW_EXPORT_TEXT_STRINGS, OnExportTextStrings)
ON_COMMAND(ID_VIEW_RATED_CAPACITY, OnRegisterRatedCapacity)
ON_UPDATE_COMMAND_UI(ID_VIEW_RATED_CAPACITY, OnUpdateRegisterRatedCapacity)
ON_COMMAND(ID_VIEW_PARTS_LAYOUT, OnPartsLayout)
ON_COMMAND(ID_VIEW_CREATE_TABLE, OnCreateTable)
ON_COMMAND(ID_VIEW_PRINT_FORMAT, OnPrintFormat)
// end of the command groups block
END_MESSAGE_MAP()

namespace {

// Identifies the timer among those of this window; OnInitialUpdate passes it to SetTimer, and the
// timer handler receives the same number with each tick.
constexpr UINT_PTR kViewTimerId = 12;
// In milliseconds, so the timer asks for about ten ticks a second. Windows merges ticks that pile
// up while the thread is busy, so they can't serve to measure time.
constexpr UINT kViewTimerPeriod = 100;

} // namespace

// The object is built before it has a window, so only work that needs no window handle belongs
// here. What needs a handle or a page waits for OnInitialUpdate.
CLentraxView::CLentraxView() : m_snapPreviewEntities(10)
{
    // Creates the C++ object alone. Its window is made in OnInitialUpdate, once this view has a
    // handle to act as the parent, and the destructor deletes the object.
    m_pFollowWnd = new CFollowMouseWnd;
    InstallPaintHooks();
}

// Frees what the view owns, then removes its address from the command functions and the shared
// view state. Both outlive the view and hold plain pointers, so one left behind would be used
// after this memory is gone.
CLentraxView::~CLentraxView()
{
    // Called, not sent: the window is gone by now.
    OnHideTextInputBox();
    // The follow window belongs to the view alone. The pointer is cleared at once, so later steps
    // of the teardown can't reach the deleted object.
    delete m_pFollowWnd;
    m_pFollowWnd = nullptr;
    // Hands the bitmap to the spare slot rather than freeing it, so a view opened next can take it
    // over.
    DeleteBackBitmap();
    // Set only when OnInitialUpdate found no page to show; otherwise it is null and the delete
    // does nothing. In that case m_pPage points at the same object, so m_pPage must not be read
    // after this line.
    delete m_pEmptyPage;
    // No command keeps this view once it is gone.
    for (CPDFunc* f : {CPDFuncManager::GetCurrentTool(), CPDFuncManager::GetActiveTool(),
                       CPDFuncManager::GetSuspendedTool()}) {
        // Another view may already own the current, active or suspended function, so a function is
        // released only if it still points here. One or more of the three slots may be empty.
        if (f != nullptr && f->m_pView == this)
            f->SetView(nullptr);
    }
    // The shared pointers are cleared only if they still name this view. Where a second view was
    // activated before this one closed, they already name that view and must stay.
    KvViewState& state = TheViewState();
    if (state.activeView == this)
        state.activeView = nullptr;
    // Kept apart from activeView: this one is filled from the frame's answer during activation and
    // emptied on deactivation, so the two can name different views and each needs its own test.
    if (state.recordedActiveView == this)
        state.recordedActiveView = nullptr;
}

// Gives null both for a view without a document and for a document of another class, so callers
// have to test the result before using it.
CLentraxDoc* CLentraxView::GetDocument() const
{
    // The cast of a null m_pDocument is well defined and yields null, which is why no separate
    // test comes first.
    return dynamic_cast<CLentraxDoc*>(m_pDocument);
}

// Returns 0 when there is no document of the expected class. A comparison such as kind == 1
// therefore also proves that the document exists.
int CLentraxView::GetDocKind() const
{
    const CLentraxDoc* doc = GetDocument();
    return doc != nullptr ? doc->m_nDocKind : 0;
}

// Lets code that holds only the window handle ask for the kind by message. Neither parameter is
// used.
LRESULT CLentraxView::OnDocumentKind(WPARAM, LPARAM)
{
    return GetDocKind();
}

// ---- initial update ----

namespace {

// The back bitmap of the last view closed, for the next view made at the same
// screen size: a new one (twice the screen's width, a full screen high) is
// made and its pages faulted in, about a twentieth of opening a drawing. Its
// pixels are left as they are, as a bitmap made without bits has no defined
// ones; the background is drawn into it whole before it is shown.
struct KeptBackBitmap {
    // A null handle means the slot is empty. A filled slot owns its bitmap until a view takes it
    // or a newer one replaces it.
    HBITMAP bitmap = nullptr;
    // Width and height are in pixels and are the bitmap's real size, which CreateBackBitmap
    // compares with the size it needs.
    LONG width = 0;
    LONG height = 0;
};

// One slot serves the whole program, built on first use. The struct has no destructor that frees
// the handle, so a bitmap still kept at exit goes with the process.
KeptBackBitmap& SpareBackBitmap()
{
    static KeptBackBitmap spare;
    return spare;
}

} // namespace

// Fills two members: the bitmap itself, taken from the spare slot or newly made, and a memory
// block holding its header and colour table. OnInitialUpdate calls it only while m_hBackBitmap is
// null; a second call without that test would lose both handles.
void CLentraxView::CreateBackBitmap()
{
    int cx = 0;
    int cy = 0;
    // Both sizes start at 0 and are filled in by the host. They describe the screen, not the view,
    // so resizing the window does not make the bitmap too small.
    ViewHost().GetScreenSize(cx, cy);
    CClientDC dc(this);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    // On a 1920 by 1080 screen this asks for a bitmap 3840 wide and 1080 high. DeleteBackBitmap
    // stores the same doubled width, so the comparison below is made like with like.
    header.biWidth = 2 * cx;
    header.biHeight = cy;
    header.biPlanes = 1;
    // With no initial bits, CreateDIBitmap makes a bitmap that matches the device, so this 4 does
    // not set its pixel depth. It matters for the info block, where 4 bits give the 16 colours
    // that the table has room for.
    header.biBitCount = 4;
    header.biCompression = BI_RGB;
    KeptBackBitmap& spare = SpareBackBitmap();
    // Both dimensions must match exactly; a larger spare is not accepted. After a change of screen
    // size the test fails, a new bitmap is made, and the old one stays in the slot until the next
    // view closes.
    if (spare.bitmap != nullptr && spare.width == header.biWidth && spare.height == header.biHeight) {
        // Ownership moves from the slot to the view.
        m_hBackBitmap = spare.bitmap;
        // Emptying the slot keeps two open views from holding the same handle, which would let
        // them paint over each other and delete it twice.
        spare = KeptBackBitmap{};
    } else {
        // No initialisation flag and no bits are passed, so the contents are undefined until
        // something is drawn. The result may be null, and the code below allows for that.
        m_hBackBitmap = CreateDIBitmap(dc.GetSafeHdc(), &header, 0, nullptr, nullptr, DIB_RGB_COLORS);
    }
    // Header and 16 colour entries.
    constexpr SIZE_T kInfoBytes = sizeof(BITMAPINFOHEADER) + 16 * sizeof(RGBQUAD);
    // The block takes 40 bytes for the header and 16 times 4 for the colours, 104 in all. Being
    // moveable, it is reached through GlobalLock and the member keeps the handle, not an address.
    m_hBackBitmapInfo = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kInfoBytes);
    // The bitmap made above stays with the view even when this allocation fails, so a bitmap
    // without an info block is a possible state.
    if (m_hBackBitmapInfo == nullptr)
        return;
    // The lock can fail. The handle is then still kept, with its zeroed contents, and
    // DeleteBackBitmap frees it later.
    auto* info = static_cast<BITMAPINFO*>(GlobalLock(m_hBackBitmapInfo));
    if (info != nullptr) {
        // GetDIBits reads the size and depth from this header to know what is being asked for, so
        // it has to be in place before the call.
        std::memcpy(&info->bmiHeader, &header, sizeof header);
        // Passing a null pointer for the bits asks GDI to fill in the info block without copying
        // pixels. Without a bitmap the block holds the plain header and zeroed colours.
        if (m_hBackBitmap != nullptr)
            GetDIBits(dc.GetSafeHdc(), m_hBackBitmap, 0, static_cast<UINT>(cy), nullptr, info, DIB_RGB_COLORS);
        // Balances the GlobalLock above. The address in info must not be used past this point,
        // since the block may move.
        GlobalUnlock(m_hBackBitmapInfo);
    }
}

// Gives up both handles and clears the members, so calling it again does nothing. The bitmap moves
// to the spare slot; the info block is small and is simply freed. If views A and B close in that
// order, A's bitmap is deleted when B's takes the slot.
void CLentraxView::DeleteBackBitmap()
{
    if (m_hBackBitmap != nullptr) {
        // Kept for the next view; the one kept before goes.
        BITMAP info{};
        KeptBackBitmap& spare = SpareBackBitmap();
        // For a bitmap, GetObject returns the number of bytes written, so equality with the
        // struct's size means success. A bitmap whose size can't be read could not be matched
        // later, so it is deleted instead of kept.
        if (GetObject(m_hBackBitmap, sizeof info, &info) == sizeof info) {
            // The slot holds one bitmap, so the earlier one has to be deleted before its handle is
            // overwritten, or it would leak.
            if (spare.bitmap != nullptr)
                DeleteObject(spare.bitmap);
            // The slot owns the handle from here on. The view's member is cleared below so the
            // handle has a single owner.
            spare = KeptBackBitmap{m_hBackBitmap, info.bmWidth, info.bmHeight};
        } else {
            DeleteObject(m_hBackBitmap);
        }
        m_hBackBitmap = nullptr;
    }
    if (m_hBackBitmapInfo != nullptr) {
        // The block is not locked at this point, as CreateBackBitmap unlocks it before returning;
        // GlobalFree expects an unlocked block.
        GlobalFree(m_hBackBitmapInfo);
        m_hBackBitmapInfo = nullptr;
    }
}

// Runs once the window and document are joined. The order matters: the frame is sized first, then
// the page is loaded and its grid, zoom and mark are applied, then the back bitmap is made, and a
// frame held back is shown at the very end.
void CLentraxView::OnInitialUpdate()
{
    // The base class answers with a call to OnUpdate, which sets the scroll size and may shrink
    // the frame. The placement below has to follow it, or that shrink would undo the placed size.
    CView::OnInitialUpdate();
    // Typing in the view never opens the input method.
    ImmAssociateContext(GetSafeHwnd(), nullptr);
    // With nothing selected, IsSelected answers FALSE for whatever object it is asked about.
    m_pSelection = nullptr;

    CLentraxDoc* doc = GetDocument();
    // Read once and used throughout: 1 takes its grid from the page information and enters the
    // project tree, 6 is exempt from filling the client area, and other values read the symbol
    // header.
    const int kind = GetDocKind();
    CViewHost& host = ViewHost();
    // A frame shown at its placed size is shown last, once its view holds the
    // page: a child window (scroll bar, follow tip) shown on a window already
    // on the screen makes the toolkit ask the display where the pointer is.
    CFrameWnd* showLast = nullptr;
    // Used only together with showLast. It is replaced by the host's own command when the frame is
    // held back.
    int showLastCommand = SW_SHOWNORMAL;
    if (CFrameWnd* frame = GetParentFrame()) {
        RECT placement{};
        int show = SW_SHOWNORMAL;
        // For a frame inside a main window this is the client area that surrounds the child
        // frames. It can be null, so it is tested before its size is taken.
        CWnd* mdiClient = frame->GetParent();
        // The host's rectangle counts only if it has an area; an empty one falls through to the
        // setting that fills the client area.
        if (host.GetNextViewPlacement(placement, show) && !IsRectEmpty(&placement)) {
            // Edges are turned into a size: left 100 and right 900 give a width of 800. The
            // stacking order is left as it is.
            frame->SetWindowPos(nullptr, placement.left, placement.top, placement.right - placement.left,
                                placement.bottom - placement.top, SWP_NOZORDER);
            // Showing maximized, minimized or restored changes the client the
            // page is laid out in: that one is shown first, as before.
            const bool plain =
                show == SW_SHOWNORMAL || show == SW_SHOW || show == SW_SHOWNA || show == SW_SHOWNOACTIVATE;
            // Holding back makes sense only for a frame that isn't on the screen yet. One that is
            // already visible takes the show command straight away.
            if (plain && !frame->IsWindowVisible()) {
                showLast = frame;
                showLastCommand = show;
            } else {
                // Reached by maximized, minimized and other special commands, and by frames
                // already visible. The new client size is then in force before the page is laid
                // out.
                frame->ShowWindow(show);
            }
        } else if (TheProgramSettings().window.maxsize != 0 && kind != 6 && mdiClient != nullptr) {
            // Fills the area around the child frames. A child's position counts from its parent's
            // client corner, so 0, 0 with the client's width and height covers it exactly.
            CRect client;
            mdiClient->GetClientRect(&client);
            frame->SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER);
        }
    }

    // The page number has to be set before SwitchToCurrentPage, which takes no argument. Without a
    // document it stays 0 and the branch for a missing page follows.
    m_nPage = doc != nullptr ? doc->m_nFirstPage : 0;
    // The tests run left to right, so no switch is tried without a document. m_pPage is tested as
    // well because the lines below read through it unchecked.
    if (doc != nullptr && SwitchToCurrentPage() && m_pPage != nullptr) {
        if (kind == 1) {
            const CPageInfo& info = m_pPage->m_PageInfo;
            TakePageGrid(info);
            // Both conditions are needed: page kind 3 with direction 1 sets the flag, page kind 7
            // with direction 1 does not. Where they fail, the flag keeps the value it had.
            if (info.pageKind <= 6 && info.m_nDirection == 1)
                m_bVerticalPage = 1;
            KvPostViewFrameCommand(ID_FRAME_REFRESH_PAGE_BAR);
        } else {
            // Kinds other than 1 keep their grid in the symbol header. It is copied field by field
            // into the members that GetViewGridState later hands out, so both kinds are read the
            // same way afterwards.
            const SymHeader& grid = m_pPage->m_SymHeader;
            m_bGrid = grid.gridDisplay;
            m_dGridPitchX = grid.pitchX;
            m_dGridPitchY = grid.pitchY;
            m_dGridOriginOffset = grid.binding;
            m_nGridOriginMode = grid.originMode;
            m_gridOrigin = CDoublePoint(grid.originPoint[0], grid.originPoint[1]);
        }
        // Copied by value, because the host's rectangle is cleared below while the view is still
        // being set up.
        const CDoubleRect pending = host.GetPendingWindowRect();
        if (!pending.IsRectEmpty()) {
            // The zoom needs the page in place, so it comes after the switch. Clearing the request
            // right afterwards keeps it from being applied to the next view that opens.
            ZoomToWorldRect(&pending, FALSE, FALSE);
            host.ClearPendingWindowRect();
        }
        // The object exists since the constructor, but its window may not. Testing the handle
        // keeps a second initial update from creating the window twice.
        if (m_pFollowWnd != nullptr && m_pFollowWnd->GetSafeHwnd() == nullptr) {
            // Made as a child of zero size, so it takes no room until it is used, and Windows
            // destroys it together with the view's window.
            m_pFollowWnd->Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 0xFFFF);
            m_pFollowWnd->ShowWindow(SW_HIDE);
        }
        CDoublePoint jump;
        // The host returns 0 when no jump is waiting; another value is the kind of mark, and the
        // point arrives through jump. As with the rectangle above, the request is used once and
        // cleared.
        if (int jumpKind = host.GetJumpTarget(jump)) {
            ShowLocationMark(jump, jumpKind);
            host.ClearJumpTarget();
        }
        // Given its start value before the timer runs, so the first tick finds it set.
        // OnActivateView sets it to the same value on every change of activation.
        m_nTipCountdown = 1;
        // Started only on this path, where there is a page. A view that is waiting to close does
        // not start it here.
        SetTimer(kViewTimerId, kViewTimerPeriod);
    } else {
        // No page to show: an empty one stands in and the first paint closes
        // the window.
        if (m_pEmptyPage == nullptr)
            m_pEmptyPage = new CDataContainer;
        // Gives the rest of the code a page to point at instead of null. m_pEmptyPage remains the
        // owner; m_pPage merely refers to it.
        m_pPage = m_pEmptyPage;
        // OnActivateView tests this flag too, so the empty page is not announced to the frame as
        // the active one.
        m_bCloseRequest = 1;
    }
    // Kind 1 already implies a document, since GetDocKind returns 0 without one. This runs even if
    // the page could not be shown.
    if (kind == 1 && doc != nullptr)
        host.AddDrawingToProjectTree(doc->GetPathName());
    // Posted rather than sent, so its handler runs from the message loop after this method has
    // finished and the view is complete.
    PostMessage(WM_COMMAND, ID_VIEW_V40_CYCLE_WARNING, 0);
    // Last: its device makes the view's backing, which would be made at the
    // frame's first size and copied at the placed one, or before the page's
    // scroll bars narrow the client.
    if (m_hBackBitmap == nullptr)
        CreateBackBitmap();
    // The handle is tested again because a good deal has run since the frame was chosen. Showing
    // it now puts a finished page on the screen at once.
    if (showLast != nullptr && showLast->GetSafeHwnd() != nullptr)
        showLast->ShowWindow(showLastCommand);
}

// ---- activation ----

void CLentraxView::ApplyPageScale()
{
    // Publishes the page's scale to the places that calculate with it: the entities, the shared
    // view state, the command state and the dimension measurement. They hold one value for the
    // whole program, so OnActivateView calls this again for the view that takes over. Without a
    // page the former values stay.
    if (m_pPage == nullptr)
        return;
    const CString& text = m_pPage->m_PageInfo.m_strScale;
    const double scale = ParseScaleValue(text);
    CEntity::SetCurrentScale(scale);
    // Ten times the parsed scale: a value of 0.5 gives 5.0 and 0.1 gives 1.0. CEntity receives the
    // plain scale, while the shared fields below get this tenfold one.
    m_dScale10 = scale * 10.0;
    KvViewState& state = TheViewState();
    state.currentScale10 = m_dScale10;
    state.currentScaleText = text;
    TheCommandViewState().unitFactor = m_dScale10;
    // Dimension values are measured against the page shown.
    SetMeasureScaleFactor(m_dScale10);
}

void CLentraxView::ActivateCommandState()
{
    // Decides what becomes of a running command when this view becomes active. The same page again
    // keeps the command, a paste or copy being dragged moves to the new page, and other commands
    // are cancelled. OnActivateView has already made sure that m_pPage is set.
    KvViewState& state = TheViewState();
    const int kind = GetDocKind();
    // Compares with the page recorded at the previous activation, so the caller must store the new
    // page only after this method returns. The paths are compared without regard to case, as
    // Windows file names are.
    const bool samePage = m_pPage != nullptr && m_nPage == state.lastActivatedPage &&
                          m_pPage->m_strPath.CompareNoCase(state.lastActivatedPath) == 0;
    if (samePage) {
        // Sent, not posted, so OnReprojectRubberBand has finished before the commands are bound to
        // this view below.
        SendMessage(WM_COMMAND, ID_VIEW_REACTIVATE_SAME, 0);
    } else if ((CPDFuncManager::GetFuncType() == 0 || CPDFuncManager::GetInterruptType() == 1) &&
               CPDFuncManager::IsDragging() && CPDFuncManager::GetEditMode() == 1) {
        // A paste or copy in progress carries over at this page's size,
        // unless a library page refuses cross copies.
        if (kind != 1 && CPDFuncManager::SelectionBlocksCrossCopy()) {
            // Reached for kinds other than 1 when the selection holds something that may not be
            // copied across. The drag ends here instead of moving to this view.
            CPDFuncManager::Cancel();
        } else if (CRubberBand* band = CPDFuncManager::GetRubberBand()) {
            // From here the band belongs to this view, so its further drawing and conversion use
            // this view's mapping and not the one the drag began in.
            band->m_pView = this;
            const double pageScale = ParseScaleValue(m_pPage->m_PageInfo.m_strScale);
            // Target scale over source scale: a drag that began at 0.5 and enters a page of 0.1
            // gets 0.1 / 0.5 = 0.2. An unset source scale of 0 gives 1.0, which leaves the size
            // alone and avoids dividing by zero.
            band->m_dScale = state.sourceScale != 0.0 ? pageScale / state.sourceScale : 1.0;
        }
    } else {
        // Covers a different page with no drag to carry over. The old command ends first, so the
        // selection below starts from a clean state.
        CPDFuncManager::CancelQuiet();
        if (CEntity* edited = LiveEditedSymbol()) {
            // The selection command is sent, so it is already running when the edited symbol is
            // given to it. In the other order, starting the command would come after the
            // selection.
            SendMessage(WM_COMMAND, ID_VIEW_DATA_SELECTION, 0);
            CPDFuncManager::SelectEntity(edited);
        } else if (HWND frame = KvViewFrameWindow()) {
            ::SendMessage(frame, WM_COMMAND, ID_FRAME_CHECK_DOCUMENTS, 0);
        }
    }
    // Common to all three outcomes, and last, so that it acts on whichever command is left after
    // the choice above.
    BindCommandsToView();
}

// Takes over the shared state on activation and gives part of it back on deactivation. The three
// conditions for taking over are that this is the view being activated, that it has a page, and
// that it isn't waiting to close. If they fail during an activation, only the countdown is reset
// and the base class is told.
void CLentraxView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    m_nTipCountdown = 1;
    KvViewState& state = TheViewState();
    CViewHost& host = ViewHost();
    CLentraxDoc* doc = GetDocument();
    if (bActivate && pActivateView == this && m_pPage != nullptr && !m_bCloseRequest) {
        const int kind = GetDocKind();
        // These are static members shared by every entity, so they still hold the previous view's
        // paper height and origin until they are overwritten here.
        CEntity::m_Height = m_paperHeight;
        CEntity::m_offset = m_userOrigin;

        // Only an answer of exactly 1 counts as true; other page kinds give FALSE.
        const BOOL kind1 = KvSendToViewFrame(FM_ACTIVE_PAGE_KIND) == 1 ? TRUE : FALSE;
        // The PLC question is asked only if the symbol bar call returned false. Either one
        // answering true leads to a single refresh of the project.
        if (host.SetSymbolBarFile(m_pPage->m_PageInfo.m_strSymbolLibrary) ||
            host.IsPlcBarStateChanged(KvSendToViewFrame(FM_ACTIVE_PLC_TYPE) != 0 ? TRUE : FALSE, kind1))
            KvSendToViewFrame(WM_COMMAND, ID_FRAME_REFRESH_PROJECT);
        state.crossPointSwitch[0] = state.crossPointSwitch[1] = kind1;

        // Has to come before the next two assignments: it compares this page with the one recorded
        // last time, and recording first would make every activation look like a return to the
        // same page.
        ActivateCommandState();

        state.lastActivatedPath = m_pPage->m_strPath;
        state.lastActivatedPage = m_nPage;
        // Remembers the page in the document, where OnInitialUpdate reads it, so a further view of
        // the same document opens on the page last active.
        if (doc != nullptr)
            doc->m_nFirstPage = m_nPage;
        state.activeView = this;
        // A page shown before its document became the active one could not
        // tell its format file's extension yet.
        if (m_pFormat == nullptr && kind == 1 && !m_pPage->m_PageInfo.m_strFormatName.IsEmpty()) {
            // Tried again at each activation while the format is missing and the page names one.
            // The repaint follows only if the load succeeded, as otherwise nothing has changed on
            // the screen.
            LoadPageFormat();
            if (m_pFormat != nullptr)
                Invalidate(TRUE);
        }

        ApplyPageScale();
        CEntity::SetWofP(m_wofp);
        // Passes the page's address, not a copy, so the frame depends on the page staying alive.
        // It is sent after the scale and mapping are in place, so whatever it sets off already
        // finds this page's values.
        KvSendToViewFrame(FM_ACTIVE_PAGE, reinterpret_cast<WPARAM>(m_pPage), static_cast<LPARAM>(m_nPage));

        // Holds back the costly part when the view is activated again without having been left.
        // Deactivation empties the path and sets the page to 0, so coming back from another view
        // passes this test even on the same page.
        if (m_pPage->m_strPath != m_strActivePath || m_nPage != m_nActivePage) {
            m_strActivePath = m_pPage->m_strPath;
            m_nActivePage = m_nPage;
            // The frame returns the address of a window object inside the message result, hence
            // the cast. It may be null.
            state.recordedActiveView = reinterpret_cast<CWnd*>(KvSendToViewFrame(FM_GET_ACTIVE_VIEW));
            // The flag and the time in milliseconds are set together, so whoever reads them can
            // tell how long ago the page became active. GetTickCount wraps to 0 after about 49.7
            // days; an unsigned difference still comes out right.
            state.clickGuardArmed = TRUE;
            state.clickGuardTick = GetTickCount();
            // The tree is left alone while the program is opening at a given page or while the
            // frame reports the tree as suspended.
            if (!host.IsOpeningAtPage() && KvSendToViewFrame(FM_PROJECT_TREE_SUSPENDED) == 0)
                host.SelectProjectTreePage(m_pPage->m_strPath, m_nPage);
            host.ShowCommandBars(kind);
            KvPostViewFrameCommand(ID_FRAME_REFRESH_PAGE_BAR);
            ReportVisibleArea();
        }
        // The path tells the host which document is now active, so windows belonging to it can be
        // told from foreign ones.
        if (doc != nullptr)
            host.CloseForeignReferenceWindows(doc->GetPathName());
        m_bMoveSeen = 1;
    } else if (!bActivate) {
        // Forgetting the page here is what makes the next activation refresh the tree, the bars
        // and the visible area again.
        m_strActivePath.Empty();
        m_nActivePage = 0;
        // activeView is deliberately not touched here; it goes on naming this view until another
        // is activated or this one is destroyed.
        state.recordedActiveView = nullptr;
        if (auto* bar = reinterpret_cast<CWnd*>(KvSendToViewFrame(FM_NUMERIC_INPUT_BAR))) {
            // The pointer came through a message, so the window behind it is checked first. A bar
            // that isn't showing is left as it is, with its fields unchanged.
            if (bar->GetSafeHwnd() != nullptr && bar->IsWindowVisible()) {
                KvCommandHost().ShowInput(bar, 0);
                KvCommandHost().ResetFields(bar, 0);
            }
        }
    }
    // Called on every path, including activations that took nothing over, so the framework's own
    // handling does not depend on the state of the page.
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

// Ignores the sender and the hint, so a change reported by the document repaints nothing by
// itself. Repaints come through the invalidate methods further down.
void CLentraxView::OnUpdate(CView*, LPARAM, CObject*)
{
    // MM_TEXT makes one unit one pixel, so the scroll range starts at 1000 by 1000 pixels whatever
    // the page's size.
    SetScrollSizes(MM_TEXT, CSize(1000, 1000));
    // TRUE permits shrinking only: a frame larger than the scroll size is reduced, a smaller one
    // is not enlarged.
    ResizeParentToFit(TRUE);
}

// Sees the keys before they are dispatched, so Escape and Alt reach their handlers even if the
// message is meant for a child window of this view. Alt held down repeats its key message, so the
// handler for Alt pressed can run several times before the one for its release.
BOOL CLentraxView::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE)
        SendMessage(WM_COMMAND, ID_VIEW_ESCAPE, 0);
    else if (pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == VK_MENU)
        SendMessage(WM_COMMAND, ID_VIEW_ALT_DOWN, 0);
    else if (pMsg->message == WM_SYSKEYUP && pMsg->wParam == VK_MENU)
        SendMessage(WM_COMMAND, ID_VIEW_ALT_UP, 0);
    // The key is not swallowed above. The base class decides whether it goes on, so Escape may
    // also arrive at the ordinary key handler afterwards.
    return CWnd::PreTranslateMessage(pMsg);
}

// Compares addresses, not contents. The test for null is needed because m_pSelection is itself
// null when nothing is selected, and a null object would otherwise count as selected.
BOOL CLentraxView::IsSelected(const CObject* pObject) const
{
    return pObject != nullptr && pObject == m_pSelection ? TRUE : FALSE;
}

// DoPreparePrinting shows the print dialog and makes the printer's device context. It returns
// FALSE if the user cancels, which ends the printing.
BOOL CLentraxView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

// ---- what the document asks ----

void CLentraxView::SetViewPageNo(int newNumber)
{
    // Changes the number alone. The page held in m_pPage and the picture on the screen stay as
    // they were.
    m_nPage = newNumber;
}

// Gives the world rectangle that an entity's pixels can reach, with x1 <= x2 and y1 <= y2. The
// entity must not be null; both callers test for that first.
CDoubleRect CLentraxView::ShownArea(CEntity* entity)
{
    CDoubleRect area = entity->GetArea();
    area.NormalizeRect();
    if (entity->m_nType == ENTITY_TEXT) {
        // The face's cell reaches past the text's em box (descent below,
        // leading above), and a slightly turned line's end past its box.
        const double reach = 0.5 * static_cast<CText*>(entity)->m_dHeight;
        // With a text height of 4 the reach is 2, so a box from 10 to 30 becomes 8 to 32. The
        // amount is in world units and so grows with the zoom, unlike the pixel margin added
        // later.
        area.InflateRect(reach, reach);
    }
    return area;
}

// The area is worked out during the call and no pointer is kept, so an entity about to be deleted
// has to be passed while it still exists. The mode matters only for a symbol being erased, with
// the value 10; other modes just repaint the area.
void CLentraxView::DrawViewEntity(CEntity* entity, int mode)
{
    // The page's paint draws it: the area is repainted, all that the entity
    // put on the screen, its grips and a text's glyphs included. Drawn over
    // in the background colour instead, a leaving entity would cut gaps into
    // every entity it crosses.
    if (entity == nullptr || GetSafeHwnd() == nullptr)
        return;
    // A grip square reaches 5 pixels past its point.
    InvalidateViewArea(ShownArea(entity), kGripReach + 1);
    // An erased symbol takes along the gaps it cut in the wires through its
    // connection points.
    if (mode == 10 && entity->m_nType == ENTITY_SYMBOL)
        InvalidateRenderConnectCrosses(&static_cast<CSymbol*>(entity)->m_ConnectList);
}

// Repaints one rectangle that encloses the whole list, rather than one for each entity. Areas 0,0
// to 10,10 and 50,20 to 60,30 lead to a single repaint of 0,0 to 60,30, including the empty space
// between them.
void CLentraxView::InvalidateViewEntities(const CEntityList& entities)
{
    if (GetSafeHwnd() == nullptr || entities.IsEmpty())
        return;
    CDoubleRect all;
    // The first area is copied, not merged. Merging with the initial rectangle would pull that
    // rectangle's own corners into the result.
    bool first = true;
    for (POSITION pos = entities.GetHeadPosition(); pos;) {
        // GetNext moves the position on before the entity is examined, so skipping a null entry
        // can't stall the loop.
        CEntity* e = entities.GetNext(pos);
        if (e == nullptr)
            continue;
        const CDoubleRect r = ShownArea(e);
        if (first) {
            all = r;
            first = false;
            continue;
        }
        // Taking the smallest and largest edges is correct only for rectangles whose corners are
        // in order, which ShownArea guarantees.
        all.x1 = std::min(all.x1, r.x1);
        all.y1 = std::min(all.y1, r.y1);
        all.x2 = std::max(all.x2, r.x2);
        all.y2 = std::max(all.y2, r.y2);
    }
    // A list holding nothing but null entries leaves the flag set, and no repaint is asked for.
    if (!first)
        InvalidateViewArea(all, kGripReach + 1);
}

// Paints before returning, whereas the invalidate methods leave it to the message loop.
// UpdateWindow covers whatever else was waiting to be repainted too, not just this area.
void CLentraxView::RedrawViewArea(const CDoubleRect& area)
{
    InvalidateViewArea(area);
    if (GetSafeHwnd() != nullptr)
        UpdateWindow();
}

void CLentraxView::InvalidateViewArea(const CDoubleRect& area)
{
    // Two pixels allow for rounding and for lines drawn slightly outside their exact position.
    // Callers that must also cover grip squares pass a larger margin themselves.
    InvalidateViewArea(area, 2);
}

// The step that the area repaints above end in. The world rectangle is converted to device pixels,
// shifted by the scroll position, put in order, widened by the margin and marked for repainting.
void CLentraxView::InvalidateViewArea(const CDoubleRect& area, int margin)
{
    // A mapping extent of 0 means the view has no usable scale yet, so a world position has no
    // place in the window.
    if (GetSafeHwnd() == nullptr || m_wofp.cx == 0 || m_wofp.cy == 0)
        return;
    CRect r = ScrolledRectToClient(WorldRectToDevice(area));
    // Must come before the inflation: a mapping that turns an axis round can leave the top below
    // the bottom, and widening such a rectangle would shrink it.
    r.NormalizeRect();
    // Applied in pixels after the conversion, so it is the same at every zoom. With a margin of 2,
    // the span 100 to 180 becomes 98 to 182.
    r.InflateRect(margin, margin);
    // TRUE asks for the background to be erased as well, so pixels of an entity that has moved or
    // gone do not remain.
    InvalidateRect(&r, TRUE);
}

LRESULT CLentraxView::SendViewMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Waits for the handler and returns its result, so pointers to the caller's local variables
    // may be passed in the parameters.
    return SendMessage(message, wParam, lParam);
}

BOOL CLentraxView::PostViewMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Returns before the message is handled, so whatever the parameters point to must outlive the
    // call. FALSE means the message could not be queued.
    return PostMessage(message, wParam, lParam);
}

void CLentraxView::PaintViewNow()
{
    // Does nothing when no part of the window is waiting to be repainted; it forces a pending
    // paint but does not request one.
    if (GetSafeHwnd() != nullptr)
        UpdateWindow();
}

// Copies the values as they stand, whichever kind of page they were loaded from. There is no
// failing case, so the result is TRUE.
BOOL CLentraxView::GetViewGridState(KvViewGridState& state) const
{
    state.gridShow = m_bGrid;
    state.pitchX = m_dGridPitchX;
    state.pitchY = m_dGridPitchY;
    state.binding = m_dGridOriginOffset;
    state.originMode = m_nGridOriginMode;
    state.originX = m_gridOrigin.x;
    state.originY = m_gridOrigin.y;
    return TRUE;
}

CPageInfo* CLentraxView::GetRenderPageRecord() const
{
    return m_pPage != nullptr ? &m_pPage->m_PageInfo : nullptr;
}

void CLentraxView::InvalidateRenderRgn(CRgn* region, BOOL erase)
{
    // By the Windows rules, a null region marks the whole client area. The coordinates are client
    // pixels and no margin is added.
    if (GetSafeHwnd() != nullptr)
        InvalidateRgn(region, erase);
}

void CLentraxView::InvalidateRenderRect(const RECT* rect, BOOL erase)
{
    // A null rectangle likewise stands for the whole client area. Unlike InvalidateViewArea, this
    // takes client pixels, so the caller has to convert from world units and allow for any margin.
    if (GetSafeHwnd() != nullptr)
        InvalidateRect(rect, erase);
}
