/*
 * Runs the main window: it routes messages and commands, finds open documents and their views, and
 * looks after the layer table, the status bar's progress, the reference windows and the saved
 * layout. A search for a document starts at the first document template and walks the documents it
 * holds. OnCreate installs the link objects through which documents and controls call back into
 * the frame, then makes the status bar, the hidden boxes, the layer table and the bars. OnClose
 * asks about unsaved pages before it saves the layout, and the destructor writes the layers and
 * takes the links out again.
 */
#include "app/MainFrame.h"
#include "controls/ToolBarEx.h"
#include "circuit/CrossReferenceModel.h"
#include "circuit/PageServices.h"
#include "exchange/CircuitPageComparison.h"
#include "exchange/ComplexSearchDialog.h"

#include "files/DocumentBatchEdits.h"
#include "settings/AppSettingValues.h"
#include "files/DocumentHeaderServices.h"
#include "files/DrawingMaintenance.h"
#include "files/FramePageCommands.h"
#include "files/FramePageServices.h"
#include "files/FrameViewServices.h"
#include "symbols/SymbolBar.h"
#include "files/NewFileCommandHost.h"
#include "files/StartupRestore.h"
#include "view/MapWindow.h"
#include "view/PagePreview.h"
#include "view/ViewInputMessages.h"
#include "view/ViewMessages.h"
#include "commands/CommandMessages.h"

#include "app/ChildFrame.h"
#include "app/FrameLinks.h"
#include "app/KvDropTarget.h"
#include "app/LentraxApp.h"
#include "app/ToastWindow.h"
#include "app/MainFrameBars.h"
#include "app/MainFrameServices.h"
#include "files/ProjectTreeLink.h"
#include "document/FileInfomation.h"
#include "app/ShortcutTable.h"
#include "commands/TestHelpIdDialog.h"
#include "view/SnapModes.h"
#include "app/FrameFileKind.h"
#include "document/DocumentMessages.h"
#include "document/LentraxDoc.h"
#include "document/PageView.h"
#include "outside/entcore/Symbol.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/MDIChildWnd.h"
#include "platform/afx/PreviewWnd.h"
#include "platform/afx/View.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/FileSystem.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/win/Dialog.h"
#include "platform/win/ClientDC.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Help.h"
#include "platform/win/ProgressCtrl.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "common/TaskbarOffsets.h"
#include "settings/LayerIni.h"
#include "settings/LayerTable.h"
#include "settings/SettingsHost.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <cwchar>

namespace {

constexpr UINT IDS_PRODUCT_TITLE = 24335;
constexpr UINT IDS_HELP_FILE_MISSING = 25051;
constexpr UINT IDS_HELP_TOPIC_MISSING = 25052;
constexpr UINT IDS_FRAME_TITLE = 25658;
constexpr UINT IDI_MAINFRAME_ICON = 751;
// The size of the szText buffer in the tool tip request, counted in characters and including the
// closing zero.
constexpr int kToolTipCapacity = 80;
const wchar_t kFrameSection[] = L"FrameLayout";
const wchar_t kBarsLayout[] = L"BarsLayout";
// Shared by SyncViewZoom and SyncViewScroll, which both do nothing while it is FALSE. It belongs
// to the program and not to a frame object, and it starts switched off.
BOOL g_syncScroll = FALSE;

// The frame's drop target: one for the program's one main window.
COleKvDropTarget& FrameDropTarget()
{
    // Made on the first call. OnCreate registers it on the frame's window and OnClose revokes it,
    // so the object itself outlives the window it serves.
    static COleKvDropTarget target;
    return target;
}

// The drawing template: the application's first.
CDocTemplate* DrawingTemplate()
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return nullptr;
    // With no template registered the position is null, and so is the result. Callers take that as
    // "no open documents" and not as an error.
    POSITION pos = app->GetFirstDocTemplatePosition();
    return pos != nullptr ? app->GetNextDocTemplate(pos) : nullptr;
}

// Calls visit for the views of the drawing template's documents, one document after the other.
// Both positions move on before visit runs and so may already stand on the next entry; a visit
// must therefore not close other views or documents. There is no early exit, so a search has to
// note its result in a captured variable.
template <typename Visit>
void ForEachDrawingView(Visit visit)
{
    CDocTemplate* tmpl = DrawingTemplate();
    if (tmpl == nullptr)
        return;
    for (POSITION dp = tmpl->GetFirstDocPosition(); dp != nullptr;) {
        CDocument* doc = tmpl->GetNextDoc(dp);
        for (POSITION vp = doc->GetFirstViewPosition(); vp != nullptr;)
            visit(doc, doc->GetNextView(vp));
    }
}

// The program's end: No forgets a drawing page's references with its
// changes, so the side files written as the drawing closes hold what its
// file holds.
class CFrameCloseQuestions : public CDocumentCloseQuestions {
public:
    // Keeps a reference only, so the questions must not outlive the frame. OnClose makes them as a
    // local object for that reason.
    explicit CFrameCloseQuestions(CMainFrame& frame) : m_frame(frame) {}
    void DiscardPage(const CUnsavedPage& page) override
    {
        // The base deals with the discarded page first, and the references are refreshed from the
        // page as the base leaves it. The other way round they would still be built from the
        // changes being thrown away.
        CDocumentCloseQuestions::DiscardPage(page);
        // The page is known by its path only, so its document is looked up again. If it is no
        // longer open, or is not of kind 1, there are no references to refresh.
        auto* doc = dynamic_cast<CLentraxDoc*>(m_frame.FindOpenDocument(page.path));
        if (doc != nullptr && doc->m_nDocKind == 1)
            CCrossReferenceModel(*doc).RefreshPageReferences(page.page);
    }

private:
    CMainFrame& m_frame;
};

}  // namespace

// Many entries below use a range of a single id, such as 33560 to 33560. A range handler is given
// the command id while a plain command handler is not, so one method like OnDisplaySwitch can
// serve ids that are not neighbours. ON_COMMAND_EX passes the id as well. An update entry has to
// be kept in step with its command entry, or the menu item shows the wrong state.
IMPLEMENT_DYNAMIC(CMainFrame, CShellFrame)

BEGIN_MESSAGE_MAP(CMainFrame, CShellFrame)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_NCLBUTTONDOWN()
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_MESSAGE(FM_GETPRODUCTTITLE, OnProductTitle)
    ON_MESSAGE(FM_GETACTIVEVIEW, OnGetActiveView)
    ON_MESSAGE(FM_GETINPUTSTRIP, OnGetInputStrip)
    ON_MESSAGE(FM_GETLAYERENTRY, OnGetLayerEntry)
    ON_MESSAGE(FM_ISAPPFOREGROUND, OnIsAppForeground)
    ON_MESSAGE(FM_GETPLCTYPE, OnGetPlcType)
    ON_MESSAGE(FM_GETPAGEKIND, OnGetPageKind)
    ON_MESSAGE(FM_GETDISPLAYLAYERS, OnGetDisplayLayers)
    ON_MESSAGE(FM_GETACTIVEDOCPATH, OnGetActiveDocPath)
    ON_MESSAGE(FM_GETDRAWINGHEADER, OnGetDrawingHeader)
    ON_MESSAGE(FM_ISVIEWCAPTURINGKEYS, OnIsViewCapturingKeys)
    ON_MESSAGE(FM_ISNEWESTFORMAT, OnIsNewestFormat)
    ON_MESSAGE(FM_ISFOCUSINTOOLWINDOW, OnIsFocusInToolWindow)
    ON_MESSAGE(FM_ISPAGEPREVIEWOPEN, OnIsPagePreviewOpen)
    ON_MESSAGE(FM_GETOLDFORMATMODE, OnGetOldFormatMode)
    ON_MESSAGE(FM_USEDIALOGFONT, OnUseDialogFont)
    ON_MESSAGE(FM_GETSYMBOLLIBNAME, OnGetSymbolLibName)
    ON_MESSAGE(FM_GETSYMBOLFILTERTEXT, OnGetSymbolFilterText)
    ON_MESSAGE(FM_PAGEMODIFIED, OnPageModified)
    ON_MESSAGE(FM_PAGEACTIVATED, OnPageActivated)
    ON_MESSAGE(FM_LAYERDISPLAYCHANGED, OnLayerDisplayChanged)
    ON_MESSAGE(FM_LAYERLOCKCHANGED, OnLayerLockChanged)
    ON_MESSAGE(FM_LAYERPRINTCHANGED, OnLayerPrintChanged)
    ON_MESSAGE(FM_LAYERTABLECHANGED, OnLayerTableChanged)
    ON_MESSAGE(FM_CHILDACTIVATED, OnChildActivated)
    ON_MESSAGE(FM_VISIBLERECT, OnVisibleRect)
    ON_MESSAGE(FM_MAPWINDOWTITLE, OnMapWindowTitle)
    ON_MESSAGE(FM_COMMANDCHANGED, OnCommandChanged)
    ON_MESSAGE(FM_COMMANDGROUPSTARTED, OnCommandGroupStarted)
    ON_MESSAGE(FM_SETTOOLWINDOWFOCUS, OnSetToolWindowFocus)
    ON_MESSAGE(FM_SETOLDFORMATMODE, OnSetOldFormatMode)
    ON_MESSAGE(FM_REDRAWSYMBOLCELL, OnRedrawSymbolCell)
    ON_MESSAGE(FM_RUNSHORTCUT, OnRunShortcut)
    ON_MESSAGE(FM_RECORDKEY, OnRecordKey)
    ON_COMMAND(ID_RUN_RECORDED_SHORTCUT, OnRunRecordedShortcut)
    ON_MESSAGE(FM_CLOSEPAGEPREVIEW, OnClosePagePreview)
    ON_MESSAGE(FM_CLOSESYMBOLPREVIEW, OnCloseSymbolPreview)
    ON_MESSAGE(FM_SHOWDECIDEBAR, OnShowDecideBar)
    ON_MESSAGE(FM_SETUSERBARTEXT, OnSetUserBarText)
    ON_MESSAGE(FM_CLEARTEXTHISTORY, OnClearTextHistory)
    ON_MESSAGE(FM_CHAR_INPUT_BOX, OnTextInputMessage)
    ON_MESSAGE(FM_CHAR_INPUT_BOX_SHOWN, OnTextInputMessage)
    ON_MESSAGE(FM_GET_INPUT_TEXT, OnTextInputMessage)
    ON_MESSAGE(FM_ADD_TEXT_HISTORY, OnTextInputMessage)
    ON_MESSAGE(FM_CLOSELINKEDDOCS, OnCloseLinkedDocs)
    ON_MESSAGE(FM_CHECKWORKSPACEFILE, OnCheckWorkspaceFile)
    ON_MESSAGE(FM_FORMATCHANGED, OnFormatChanged)
    ON_MESSAGE(FM_SYMBOLLIBCHANGED, OnSymbolLibChanged)
    ON_MESSAGE(FM_RELOADDOCUMENT, OnReloadDocument)
    ON_MESSAGE(FM_REFRESHPROJECTDRAWING, OnRefreshProjectDrawing)
    ON_MESSAGE(FM_ISDRAWINGINPROJECT, OnIsDrawingInProject)
    ON_MESSAGE(FM_SETSEARCHHIT, OnSetSearchHit)
    ON_MESSAGE(FM_SHOWSEARCHHIT, OnShowSearchHit)
    ON_MESSAGE(FM_SHOWPAGEAREA, OnShowPageArea)
    ON_MESSAGE(FM_CENTERVIEWON, OnCenterViewOn)
    ON_MESSAGE(FM_EXPANDCOMMENTS, OnExpandComments)
    ON_MESSAGE(FM_REPLACETEXT, OnReplaceText)
    ON_MESSAGE(FM_CLEANSYMBOLATTRIBUTES, OnCleanSymbolAttributes)
    ON_MESSAGE(FM_WRITEWIRELIST, OnWriteWireList)
    ON_MESSAGE(FM_COMPLEXSEARCH, OnComplexSearch)
    ON_MESSAGE(FM_PRINTPAGES, OnPrintPages)
    ON_MESSAGE(FM_HASPAGETYPEINRANGE, OnHasPageTypeInRange)
    ON_MESSAGE(FM_SETOLDFORMATOPTION, OnSetOldFormatOption)
    ON_MESSAGE(FM_SHOWCOMPARISON, OnShowComparison)
    ON_MESSAGE(FM_CLEARCOMPARISON, OnClearComparison)
    ON_MESSAGE(FM_CLOSECOMPARISON, OnCloseComparison)
    ON_MESSAGE(FM_GETLAYERCOLOR, OnGetLayerColor)
    ON_MESSAGE(FM_MOVEDRAWINGFILE, OnMoveDrawingFile)
    ON_MESSAGE(FM_GETIDENTIFICATION, OnGetIdentification)
    ON_MESSAGE(0x8265, OnAnswerZero)
    ON_MESSAGE(0x8266, OnAnswerZero)
    ON_MESSAGE(0x8269, OnAnswerZero)
    ON_MESSAGE(0x8301, OnAnswerZero)
    ON_MESSAGE(0x8419, OnAnswerZero)
    ON_MESSAGE(FM_NOP, OnAnswerZero)
    ON_MESSAGE(FM_GETACTIVEDRAWINGFILE, OnGetActiveDrawingFile)
    ON_MESSAGE(FM_GETREFERENCELIST, OnGetReferenceList)
    ON_MESSAGE(FM_SETSYMBOLNUMBER, OnSetSymbolNumber)
    ON_MESSAGE(FM_PASTEENTITIES, OnPasteEntities)
    ON_MESSAGE(FM_PASTEENTITIESATPOINT, OnPasteEntitiesAtPoint)
    ON_MESSAGE(FM_RELEASETOOLWINDOW, OnReleaseToolWindow)
    ON_MESSAGE(FM_DELETETOOLWINDOW, OnDeleteToolWindow)
    ON_MESSAGE(FM_SETTOOLWINDOW, OnSetToolWindow)
    ON_MESSAGE(FM_SHOWTERMINALBOXERROR, OnShowTerminalBoxError)
    ON_MESSAGE(FM_GETSYMBOLFILEPATH, OnGetSymbolFilePath)
    ON_MESSAGE(FM_SHOWHELPTOPIC, OnShowHelpTopic)
    ON_MESSAGE(FM_ISAREAINOPTIONMAP, OnIsAreaInOptionMap)
    ON_MESSAGE(FM_RELOADPAGEINFO, OnReloadPageInfo)
    ON_MESSAGE(FM_INVALIDATEACTIVEDOC, OnInvalidateActiveDoc)
    ON_MESSAGE(FM_READVIEWSCALE, OnReadViewScale)
    ON_MESSAGE(FM_GETFORMATFOLDER, OnGetFormatFolder)
    ON_MESSAGE(FM_GETFONTCHARSET, OnGetFontCharset)
    ON_MESSAGE(FM_COPYFORNEWESTFORMAT, OnCopyForNewestFormat)
    // ---- snap toggles, style-bar entries and the text lists ----
    ON_COMMAND_RANGE(32889, 32892, OnToggleDetect)
    ON_COMMAND_RANGE(33257, 33261, OnToggleDetect)
    ON_COMMAND_RANGE(32905, 32905, OnToggleDetect)
    ON_COMMAND_RANGE(32907, 32908, OnToggleDetect)
    ON_COMMAND_RANGE(33708, 33708, OnToggleDetect)
    ON_COMMAND_RANGE(33728, 33728, OnToggleDetect)
    ON_COMMAND_RANGE(32901, 32901, OnToggleDetect)
    ON_COMMAND_RANGE(33288, 33288, OnToggleDetect)
    ON_COMMAND(32895, OnCenterPoint)
    ON_COMMAND(33262, OnCenterPoint)
    ON_COMMAND(32896, OnDivisionPoint)
    ON_COMMAND(33263, OnDivisionPoint)
    ON_UPDATE_COMMAND_UI_RANGE(32889, 32892, OnUpdateSnapCommand)
    ON_UPDATE_COMMAND_UI_RANGE(32895, 32896, OnUpdateSnapCommand)
    ON_UPDATE_COMMAND_UI_RANGE(33257, 33263, OnUpdateSnapCommand)
    ON_UPDATE_COMMAND_UI_RANGE(32905, 32905, OnUpdateSnapCommand)
    ON_UPDATE_COMMAND_UI_RANGE(32907, 32908, OnUpdateSnapCommand)
    ON_UPDATE_COMMAND_UI_RANGE(33708, 33708, OnUpdateSnapCommand)
    ON_UPDATE_COMMAND_UI_RANGE(33728, 33728, OnUpdateSnapCommand)
    ON_UPDATE_COMMAND_UI_RANGE(32901, 32901, OnUpdateSnapCommand)
    ON_UPDATE_COMMAND_UI_RANGE(33288, 33288, OnUpdateSnapCommand)
    ON_COMMAND(32930, OnLayerSelected)
    ON_COMMAND_RANGE(32940, 32942, OnLineAttributeSelected)
    ON_COMMAND(32958, OnTextFontSelected)
    ON_COMMAND_RANGE(32969, 32970, OnTextAttributeSelected)
    ON_COMMAND_RANGE(32972, 32972, OnTextAttributeSelected)
    ON_COMMAND(33146, OnTextFontChanged)
    ON_COMMAND(33147, OnTextSizeChanged)
    ON_COMMAND(33148, OnTextAngleChanged)
    ON_COMMAND(33149, OnTextOriginChanged)
    ON_COMMAND(32966, OnTextInputChanged)
    ON_COMMAND(33374, OnLayerColorChanged)
    ON_COMMAND(33120, OnRefreshDictionaryLists)
    ON_CBN_SELCHANGE(IDC_PHASE_COMBO, OnPhaseSelChange)
    ON_MESSAGE(FM_COPYPAGEDATA, OnCopyPageData)
    ON_MESSAGE(FM_COPYPREVIEWPAGEDATA, OnCopyPreviewPageData)
    ON_MESSAGE(FM_SYMBOLCHANGED, OnSymbolChanged)
    ON_MESSAGE(FM_INVALIDATEFILEVIEWS, OnInvalidateFileViews)
    ON_MESSAGE(FM_SHOWPAGENUMBER, OnShowPageNumber)
    ON_MESSAGE(FM_ENABLEPAGEINPUT, OnEnablePageInput)
    ON_MESSAGE(FM_GOTOPAGE, OnGoToPage)
    ON_MESSAGE(FM_ISLAYERLISTOPEN, OnIsLayerListOpen)
    ON_MESSAGE(FM_GETPAGETITLES, OnGetPageTitles)
    ON_MESSAGE(FM_GETACTIVEDOCKIND, OnGetActiveDocKind)
    ON_MESSAGE(FM_ISACTIVEDOCDRAWING, OnIsActiveDocDrawing)
    ON_MESSAGE(FM_ISPAGELOADED, OnIsPageLoaded)
    ON_MESSAGE(FM_ISDRAWINGAUTHENTICATED, OnIsDrawingAuthenticated)
    ON_MESSAGE(FM_SAVEPAGEOFALLDOCUMENTS, OnSavePageOfAllDocuments)
    ON_MESSAGE(FM_PARTSLIST_FROM_PAGES, OnPartsListFromPages)
    ON_COMMAND(ID_FRAME_INSERT_PAGE, OnInsertTreePage)
    ON_COMMAND(ID_FRAME_APPEND_PAGE, OnAppendTreePage)
    ON_COMMAND(ID_FRAME_DELETE_PAGE, OnDeleteTreePages)
    ON_COMMAND(ID_FRAME_PAGE_PROPERTIES, OnTreePageProperties)
    ON_COMMAND(ID_FRAME_CLEAR_VIEW_MARKS, OnClearViewMarks)
    ON_COMMAND(ID_FRAME_CLOSE_ACTIVE_WINDOW, OnCloseActiveWindow)
    ON_UPDATE_COMMAND_UI(ID_FRAME_INSERT_PAGE, OnUpdateTreePageInsert)
    ON_UPDATE_COMMAND_UI(ID_FRAME_APPEND_PAGE, OnUpdateTreePageInsert)
    ON_COMMAND(57601, OnFileOpenDrawing)
    ON_COMMAND(32793, OnNewProjectCommand)
    ON_COMMAND(32794, OnNewDrawing)
    ON_COMMAND(32795, OnOpenPage)
    ON_COMMAND(32798, OnAddFileToWorkspace)
    ON_COMMAND(33767, OnAddFolderToWorkspace)
    ON_COMMAND(33768, OnRefreshFolder)
    ON_COMMAND(33403, OnDrawingSetting)
    ON_COMMAND(33597, OnFileDrawingProperty)
    ON_COMMAND(33141, OnCreateSymbolFile)
    ON_COMMAND(33142, OnCreateFormatFile)
    ON_COMMAND(33587, OnCreateSignSymbolFile)
    ON_UPDATE_COMMAND_UI(32793, OnUpdateCanCreateFile)
    ON_UPDATE_COMMAND_UI(32794, OnUpdateCanCreateFile)
    ON_UPDATE_COMMAND_UI(32798, OnUpdateOneProjectItem)
    ON_UPDATE_COMMAND_UI(33767, OnUpdateOneProjectItem)
    ON_UPDATE_COMMAND_UI(33768, OnUpdateOneProjectItem)
    ON_UPDATE_COMMAND_UI(33403, OnUpdateOneProjectItem)
    // Restoring deleted pages and the page order.
    ON_COMMAND(33700, OnRestoreDeletedPages)
    ON_UPDATE_COMMAND_UI(33700, OnUpdateRestoreDeletedPages)
    ON_COMMAND(33490, OnRearrangePages)
    ON_COMMAND(33493, OnRearrangePagesByDevice)
    ON_UPDATE_COMMAND_UI(33490, OnUpdateRearrangePages)
    ON_UPDATE_COMMAND_UI(33493, OnUpdateRearrangePages)
    ON_COMMAND(33623, OnPrintPageList)
    ON_UPDATE_COMMAND_UI(33623, OnUpdatePrintPageList)
    ON_MESSAGE(0x82D3, OnApplyPageOrder)
    ON_COMMAND(33782, OnExportPageInfo)
    ON_COMMAND(33781, OnImportPageInfo)
    ON_COMMAND(33620, OnExportSourceDrawings)
    ON_UPDATE_COMMAND_UI(33620, OnUpdateDrawingExport)
    ON_COMMAND(33572, OnExportOuterParts)
    ON_UPDATE_COMMAND_UI(33572, OnUpdateDrawingExport)
    ON_COMMAND(33650, OnExportCoilsAndOuterParts)
    ON_UPDATE_COMMAND_UI(33650, OnUpdateDrawingExport)
    ON_COMMAND(ID_TOOL_MAP_WINDOW, OnToolMapWindow)
    ON_UPDATE_COMMAND_UI(ID_TOOL_MAP_WINDOW, OnUpdateToolMapWindow)
    ON_COMMAND(ID_MAP_WINDOW_CLOSE, OnMapWindowClose)
    ON_COMMAND(ID_MAP_WINDOW_CLOSED, OnMapWindowClosed)
    // Display, windows and bars; text style and settings; automatic
    // numbering; full screen.
    ON_COMMAND(32773, OnToggleProjectBar)
    ON_UPDATE_COMMAND_UI(32773, OnUpdateProjectBar)
    ON_COMMAND(32779, OnToggleSymbolBar)
    ON_UPDATE_COMMAND_UI(32779, OnUpdateSymbolBar)
    ON_COMMAND(33764, OnFixToolBars)
    ON_UPDATE_COMMAND_UI(33764, OnUpdateFixToolBars)
    ON_COMMAND(33357, OnEditUserBar)
    ON_COMMAND(33358, OnChangeUserBar)
    ON_COMMAND(33175, OnSwitchPageControl)
    ON_UPDATE_COMMAND_UI(33175, OnUpdateSwitchPageControl)
    ON_COMMAND(33478, OnFullScreen)
    ON_UPDATE_COMMAND_UI(33478, OnUpdateWithShortcut)
    ON_COMMAND(33005, OnSyncScroll)
    ON_UPDATE_COMMAND_UI(33005, OnUpdateSyncScroll)
    ON_COMMAND(33006, OnCloseAllWindows)
    ON_COMMAND(33007, OnCloseOtherWindows)
    ON_COMMAND(33276, OnAlwaysFront)
    ON_UPDATE_COMMAND_UI(33276, OnUpdateAlwaysFront)
    ON_COMMAND(33698, OnWindowManagement)
    ON_COMMAND(33697, OnNoAction)
    ON_COMMAND(33820, OnNoAction)
    ON_UPDATE_COMMAND_UI(33820, OnUpdateAlwaysEnabled)
    ON_COMMAND(33882, OnNoAction)
    ON_COMMAND(33880, OnNoAction)
    ON_COMMAND(33701, OnNoAction)
    ON_COMMAND_RANGE(33560, 33560, OnDisplaySwitch)
    ON_COMMAND_RANGE(33016, 33016, OnDisplaySwitch)
    ON_COMMAND_RANGE(33079, 33079, OnDisplaySwitch)
    ON_COMMAND_RANGE(33341, 33341, OnDisplaySwitch)
    ON_COMMAND_RANGE(33093, 33093, OnDisplaySwitch)
    ON_COMMAND_RANGE(33324, 33324, OnDisplaySwitch)
    ON_COMMAND_RANGE(33366, 33366, OnDisplaySwitch)
    ON_COMMAND_RANGE(33732, 33732, OnDisplaySwitch)
    ON_COMMAND_RANGE(33314, 33314, OnDisplaySwitch)
    ON_COMMAND_RANGE(33290, 33290, OnDisplaySwitch)
    ON_COMMAND_RANGE(33256, 33256, OnDisplaySwitch)
    ON_UPDATE_COMMAND_UI_RANGE(33560, 33560, OnUpdateDisplaySwitch)
    ON_UPDATE_COMMAND_UI_RANGE(33016, 33016, OnUpdateDisplaySwitch)
    ON_UPDATE_COMMAND_UI_RANGE(33031, 33031, OnUpdateDisplaySwitch)
    ON_UPDATE_COMMAND_UI_RANGE(33079, 33079, OnUpdateDisplaySwitch)
    ON_UPDATE_COMMAND_UI_RANGE(33341, 33341, OnUpdateDisplaySwitch)
    ON_UPDATE_COMMAND_UI_RANGE(33093, 33093, OnUpdateDisplaySwitch)
    ON_UPDATE_COMMAND_UI_RANGE(33324, 33324, OnUpdateDisplaySwitch)
    ON_UPDATE_COMMAND_UI_RANGE(33366, 33366, OnUpdateDisplaySwitch)
    ON_UPDATE_COMMAND_UI_RANGE(33732, 33732, OnUpdateDisplaySwitch)
    ON_UPDATE_COMMAND_UI_RANGE(33314, 33314, OnUpdateDisplaySwitch)
    ON_UPDATE_COMMAND_UI_RANGE(33290, 33290, OnUpdateDisplaySwitch)
    ON_UPDATE_COMMAND_UI_RANGE(33256, 33256, OnUpdateDisplaySwitch)
    ON_COMMAND(32866, OnRedrawAll)
    ON_COMMAND(33031, OnOriginMark)
    ON_COMMAND(33505, OnWarningsOn)
    ON_COMMAND(33771, OnForgetDialogPlaces)
    ON_COMMAND_RANGE(33264, 33266, OnSymbolBarCommand)
    ON_UPDATE_COMMAND_UI(57650, OnUpdateWindowArrange)
    ON_UPDATE_COMMAND_UI(57651, OnUpdateWindowArrange)
    ON_UPDATE_COMMAND_UI(57652, OnUpdateWindowArrange)
    ON_WM_GETMINMAXINFO()
    ON_UPDATE_COMMAND_UI_RANGE(32931, 32932, OnUpdateStyleControl)
    ON_UPDATE_COMMAND_UI_RANGE(32927, 32927, OnUpdateStyleControl)
    ON_UPDATE_COMMAND_UI_RANGE(32923, 32923, OnUpdateStyleControl)
    ON_UPDATE_COMMAND_UI_RANGE(32967, 32968, OnUpdateStyleControl)
    ON_UPDATE_COMMAND_UI_RANGE(32952, 32952, OnUpdateStyleControl)
    ON_UPDATE_COMMAND_UI_RANGE(32971, 32971, OnUpdateStyleControl)
    ON_COMMAND_RANGE(32957, 32957, OnTextStyle)
    ON_COMMAND_RANGE(32979, 32979, OnTextStyle)
    ON_COMMAND_RANGE(32981, 32981, OnTextStyle)
    ON_UPDATE_COMMAND_UI_RANGE(32957, 32957, OnUpdateTextStyle)
    ON_UPDATE_COMMAND_UI_RANGE(32979, 32979, OnUpdateTextStyle)
    ON_UPDATE_COMMAND_UI_RANGE(32981, 32981, OnUpdateTextStyle)
    ON_COMMAND(32926, OnColorSetting)
    ON_UPDATE_COMMAND_UI(32926, OnUpdateNeedsNoSelection)
    ON_COMMAND(32921, OnLayerSetting)
    ON_UPDATE_COMMAND_UI(32921, OnUpdateNeedsNoSelection)
    ON_COMMAND(33097, OnAutoLineCut)
    ON_UPDATE_COMMAND_UI(33097, OnUpdateAutoLineCut)
    ON_COMMAND(33326, OnMarkSize)
    ON_COMMAND(33124, OnCircuitSetting)
    ON_UPDATE_COMMAND_UI(33124, OnUpdateCircuitSetting)
    ON_COMMAND(33169, OnEnvironment)
    ON_COMMAND(33167, OnPointMarkSetting)
    ON_COMMAND(33462, OnTextNumbering)
    ON_COMMAND(33201, OnCountUpSetting)
    ON_COMMAND(33829, OnNumberingSetting)
    ON_UPDATE_COMMAND_UI(33829, OnUpdateWithShortcut)
    ON_UPDATE_COMMAND_UI(33462, OnUpdateTextNumbering)
    ON_COMMAND_RANGE(32900, 32900, OnDrawSetSheet)
    ON_COMMAND_RANGE(33122, 33122, OnDrawSetSheet)
    ON_COMMAND_RANGE(33150, 33150, OnDrawSetSheet)
    ON_COMMAND_RANGE(33143, 33143, OnDrawSetSheet)
    ON_UPDATE_COMMAND_UI_RANGE(32900, 32900, OnUpdateDrawSetSheet)
    ON_UPDATE_COMMAND_UI_RANGE(33122, 33122, OnUpdateDrawSetSheet)
    ON_UPDATE_COMMAND_UI_RANGE(33150, 33150, OnUpdateDrawSetSheet)
    ON_UPDATE_COMMAND_UI_RANGE(33143, 33143, OnUpdateDrawSetSheet)
    ON_COMMAND(33046, OnEditUserInfo)
    ON_COMMAND(33488, OnEditUserClassification)
    ON_UPDATE_COMMAND_UI(33675, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(33674, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI(33602, OnUpdateDrawingsSearch)
    ON_COMMAND_RANGE(33747, 33749, OnNumberingSwitch)
    ON_COMMAND_RANGE(33751, 33751, OnNumberingSwitch)
    ON_COMMAND_RANGE(33756, 33757, OnNumberingSwitch)
    ON_COMMAND_RANGE(33759, 33759, OnNumberingSwitch)
    ON_COMMAND_RANGE(33899, 33899, OnNumberingSwitch)
    ON_UPDATE_COMMAND_UI_RANGE(33747, 33749, OnUpdateNumberingSwitch)
    ON_UPDATE_COMMAND_UI_RANGE(33751, 33751, OnUpdateNumberingSwitch)
    ON_UPDATE_COMMAND_UI_RANGE(33756, 33757, OnUpdateNumberingSwitch)
    ON_UPDATE_COMMAND_UI_RANGE(33759, 33759, OnUpdateNumberingSwitch)
    ON_UPDATE_COMMAND_UI_RANGE(33899, 33899, OnUpdateNumberingSwitch)
    ON_COMMAND(33886, OnKeepZoomRatio)
    ON_UPDATE_COMMAND_UI(33886, OnUpdateKeepZoomRatio)
    ON_COMMAND(33883, OnContactComments)
    ON_UPDATE_COMMAND_UI(33883, OnUpdateContactComments)
    ON_COMMAND_EX(33069, OnBarToggle)
    ON_UPDATE_COMMAND_UI(33069, OnUpdateBarToggle)
    ON_COMMAND_EX(33070, OnBarToggle)
    ON_UPDATE_COMMAND_UI(33070, OnUpdateBarToggle)
    ON_COMMAND_EX(33071, OnBarToggle)
    ON_UPDATE_COMMAND_UI(33071, OnUpdateBarToggle)
    ON_COMMAND_EX(33072, OnBarToggle)
    ON_UPDATE_COMMAND_UI(33072, OnUpdateBarToggle)
    ON_COMMAND_EX(33073, OnBarToggle)
    ON_UPDATE_COMMAND_UI(33073, OnUpdateBarToggle)
    ON_COMMAND_EX(33098, OnBarToggle)
    ON_UPDATE_COMMAND_UI(33098, OnUpdateBarToggle)
    ON_COMMAND_EX(33178, OnBarToggle)
    ON_UPDATE_COMMAND_UI(33178, OnUpdateBarToggle)
    ON_COMMAND_EX(33085, OnBarToggle)
    ON_UPDATE_COMMAND_UI(33085, OnUpdateBarToggle)
    ON_COMMAND_EX(33302, OnBarToggle)
    ON_UPDATE_COMMAND_UI(33302, OnUpdateBarToggle)
    ON_COMMAND_EX(33354, OnBarToggle)
    ON_UPDATE_COMMAND_UI(33354, OnUpdateBarToggle)
    ON_COMMAND_EX(33753, OnBarToggle)
    ON_UPDATE_COMMAND_UI(33753, OnUpdateBarToggle)
    ON_COMMAND_EX(32771, OnBarToggle)
    ON_UPDATE_COMMAND_UI(32771, OnUpdateBarToggle)
    ON_COMMAND_EX(32774, OnBarToggle)
    ON_UPDATE_COMMAND_UI(32774, OnUpdateBarToggle)
    ON_COMMAND_EX(32937, OnBarToggle)
    ON_UPDATE_COMMAND_UI(32937, OnUpdateBarToggle)
    ON_COMMAND_EX(32953, OnBarToggle)
    ON_UPDATE_COMMAND_UI(32953, OnUpdateBarToggle)
    ON_COMMAND_EX(33718, OnBarToggle)
    ON_UPDATE_COMMAND_UI(33718, OnUpdateBarToggle)
    ON_COMMAND(32777, OnProjectBarDocking)
    ON_COMMAND(32778, OnProjectBarHide)
    ON_COMMAND(32775, OnSymbolBarDocking)
    ON_UPDATE_COMMAND_UI(32775, OnUpdateAlwaysEnabled)
    ON_COMMAND(32776, OnSymbolBarHide)
    ON_UPDATE_COMMAND_UI(1008, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI(1009, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI(1011, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI(2467, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI(2468, OnUpdateAlwaysEnabled)
    // Page information (MainFramePageInfoCommands.cpp).
    ON_COMMAND(33735, OnClearAllUndoHistories)
    ON_COMMAND(33496, OnPageInfoDisplaySetting)
    // ---- documents, outside programs, the workspace tree, tool windows and
    // the relays (MainFrameDocumentCommands.cpp, MainFrameToolWindows.cpp) ----
    ON_COMMAND(57600, OnFileNewCreation)
    ON_UPDATE_COMMAND_UI(57600, OnUpdateNotClosing)
    ON_COMMAND(33008, OnSaveAll)
    ON_UPDATE_COMMAND_UI(33008, OnUpdateNotClosing)
    ON_COMMAND(33330, OnOptimizeDrawing)
    ON_COMMAND(33606, OnRemakeReference)
    ON_UPDATE_COMMAND_UI(33606, OnUpdateActiveDrawing)
    ON_COMMAND(33547, OnDeleteImportedContactComments)
    ON_UPDATE_COMMAND_UI(33547, OnUpdateActiveDrawing)
    ON_COMMAND(33423, OnBatchChangeMarkSize)
    ON_UPDATE_COMMAND_UI(33423, OnUpdateActiveDrawing)
    ON_COMMAND(33631, OnOptionAreaState)
    ON_UPDATE_COMMAND_UI(33631, OnUpdateOptionAreaCommand)
    ON_COMMAND(33632, OnImportOptionAreaList)
    ON_UPDATE_COMMAND_UI(33632, OnUpdateOptionAreaCommand)
    ON_COMMAND(33564, OnAdjustBusLineComments)
    ON_UPDATE_COMMAND_UI(33564, OnUpdateAdjustBusLineComments)
    ON_UPDATE_COMMAND_UI(33330, OnUpdateOptimizeDrawing)
    ON_UPDATE_COMMAND_UI(33597, OnUpdateActiveDrawing)
    ON_UPDATE_COMMAND_UI(33048, OnUpdateOneTreeItem)
    ON_COMMAND(33048, OnFileProperties)
    ON_COMMAND(33192, OnFileProperties)
    ON_COMMAND(33772, OnProjectProperties)
    ON_UPDATE_COMMAND_UI(33772, OnUpdateAlwaysEnabled)
    ON_COMMAND_RANGE(33497, 33497, OnSymbolFileDialog)
    ON_COMMAND_RANGE(33474, 33474, OnSymbolFileDialog)
    ON_COMMAND_RANGE(33647, 33647, OnSymbolFileDialog)
    ON_UPDATE_COMMAND_UI_RANGE(33497, 33497, OnUpdateSymbolFileDialog)
    ON_UPDATE_COMMAND_UI_RANGE(33474, 33474, OnUpdateSymbolFileDialog)
    ON_UPDATE_COMMAND_UI_RANGE(33647, 33647, OnUpdateSymbolFileDialog)
    ON_COMMAND(33504, OnExternalDeviceList)
    ON_UPDATE_COMMAND_UI(33504, OnUpdateExternalDeviceList)
    ON_COMMAND(33627, OnDrawingFileList)
    ON_UPDATE_COMMAND_UI(33627, OnUpdateAlwaysEnabled)
    ON_COMMAND(33651, OnNoAction)
    ON_COMMAND(33652, OnNoAction)
    ON_COMMAND(33052, OnNoAction)
    ON_COMMAND(33051, OnNoAction)
    ON_UPDATE_COMMAND_UI_RANGE(33651, 33652, OnUpdateQuietCommand)
    ON_UPDATE_COMMAND_UI_RANGE(33051, 33052, OnUpdateQuietCommand)
    ON_UPDATE_COMMAND_UI(33251, OnUpdateDisabled)
    ON_COMMAND(33589, OnDesignChangeList)
    ON_UPDATE_COMMAND_UI(33589, OnUpdateCreateIODrawings)
    ON_COMMAND(33622, OnRegisterAddressList)
    ON_UPDATE_COMMAND_UI(33622, OnUpdateCreateIODrawings)
    ON_COMMAND(33654, OnFunctionBlockList)
    ON_COMMAND(33050, OnDesignerListing)
    ON_UPDATE_COMMAND_UI(33050, OnUpdateAlwaysEnabled)
    ON_COMMAND(33444, OnImportPlcAddressList)
    ON_UPDATE_COMMAND_UI(33444, OnUpdateImportPlcAddressList)
    ON_UPDATE_COMMAND_UI(33654, OnUpdateCreateIODrawings)
    ON_COMMAND_RANGE(33581, 33586, OnSealCommand)
    ON_UPDATE_COMMAND_UI(33581, OnUpdateActiveDrawing)
    ON_UPDATE_COMMAND_UI(33582, OnUpdateActiveDrawing)
    ON_UPDATE_COMMAND_UI(33583, OnUpdateActiveDrawing)
    ON_UPDATE_COMMAND_UI(33584, OnUpdateActiveDrawing)
    ON_UPDATE_COMMAND_UI(33585, OnUpdateActiveDrawing)
    ON_UPDATE_COMMAND_UI(33586, OnUpdateAlwaysEnabled)
    ON_COMMAND(33516, OnDrawingsSearch)
    ON_UPDATE_COMMAND_UI(33516, OnUpdateDrawingsSearch)
    ON_COMMAND(32796, OnExcludeSelected)
    ON_UPDATE_COMMAND_UI(32796, OnUpdateAlwaysEnabled)
    ON_COMMAND(33556, OnExcludeUnselected)
    ON_UPDATE_COMMAND_UI(33556, OnUpdateExcludeUnselected)
    ON_COMMAND(33799, OnExcludeUnselected)
    ON_COMMAND(33639, OnDeleteAllMarkings)
    ON_COMMAND(33649, OnExtendDataArea)
    ON_UPDATE_COMMAND_UI_RANGE(33639, 33639, OnUpdateClosedDrawingItem)
    ON_UPDATE_COMMAND_UI_RANGE(33649, 33649, OnUpdateClosedDrawingItem)
    ON_COMMAND(33645, OnRegisterSymbol)
    ON_UPDATE_COMMAND_UI(33645, OnUpdateRegisterSymbol)
    ON_COMMAND(33662, OnNoAction)
    ON_COMMAND(33321, OnTreeItemClicked)
    ON_COMMAND(33174, OnViewActivated)
    ON_UPDATE_COMMAND_UI(33172, OnUpdatePageCombo)
    ON_COMMAND_RANGE(33803, 33803, OnRelayCommand)
    ON_COMMAND_RANGE(33500, 33500, OnRelayCommand)
    ON_COMMAND_RANGE(33280, 33280, OnRelayCommand)
    ON_COMMAND_RANGE(33170, 33170, OnRelayCommand)
    ON_COMMAND_RANGE(33171, 33171, OnRelayCommand)
    ON_COMMAND_RANGE(33671, 33672, OnRelayCommand)
    ON_COMMAND_RANGE(33809, 33810, OnRelayCommand)
    ON_COMMAND_RANGE(33369, 33369, OnRelayCommand)
    ON_COMMAND_RANGE(33806, 33806, OnRelayCommand)
    ON_COMMAND(32810, OnNoAction)
    ON_COMMAND(33729, OnNoAction)
    ON_COMMAND(33891, OnNoAction)
    ON_COMMAND(33196, OnCircuitCheck)
    ON_UPDATE_COMMAND_UI(33196, OnUpdateCircuitCheck)
    ON_COMMAND(33384, OnSearchCharacter)
    ON_UPDATE_COMMAND_UI(33384, OnUpdateSearchCharacter)
    ON_COMMAND(33734, OnSearchCharacter)
    ON_UPDATE_COMMAND_UI(33734, OnUpdateSearchCharacter)
    ON_COMMAND(33388, OnWireDeviceSearch)
    ON_UPDATE_COMMAND_UI(33388, OnUpdateActiveDrawing)
    ON_COMMAND(33438, OnCoilReference)
    ON_UPDATE_COMMAND_UI(33438, OnUpdateCoilReference)
    ON_COMMAND(33464, OnConnectorList)
    ON_UPDATE_COMMAND_UI(33464, OnUpdateConnectorList)
    ON_COMMAND(33837, OnCompareByDevice)
    ON_UPDATE_COMMAND_UI(33837, OnUpdateCompareByDevice)
    ON_COMMAND(33784, OnFormatFileFonts)
    ON_COMMAND(33151, OnDrawingInfoDefault)
    ON_UPDATE_COMMAND_UI(33784, OnUpdateAdministrator)
    ON_COMMAND(33363, OnSymbolPreview)
    ON_COMMAND_RANGE(33197, 33197, OnToolWindowClosed)
    ON_COMMAND_RANGE(33322, 33322, OnToolWindowClosed)
    ON_COMMAND_RANGE(33364, 33364, OnToolWindowClosed)
    ON_COMMAND_RANGE(33387, 33387, OnToolWindowClosed)
    ON_COMMAND_RANGE(33391, 33391, OnToolWindowClosed)
    ON_COMMAND_RANGE(33439, 33439, OnToolWindowClosed)
    ON_COMMAND_RANGE(33465, 33465, OnToolWindowClosed)
    ON_COMMAND_RANGE(33744, 33744, OnToolWindowClosed)
    ON_COMMAND_RANGE(33834, 33834, OnToolWindowClosed)
    // ---- page copies, clip files and original drawings (MainFramePageCopy.cpp) ----
    ON_COMMAND(33134, OnCopyTreePages)
    ON_UPDATE_COMMAND_UI(33134, OnUpdateAlwaysEnabled)
    ON_COMMAND(33135, OnPasteTreePagesAbove)
    ON_UPDATE_COMMAND_UI(33135, OnUpdatePasteTreePages)
    ON_COMMAND(33316, OnPasteTreePagesBelow)
    ON_UPDATE_COMMAND_UI(33316, OnUpdatePasteTreePages)
    ON_COMMAND(57604, OnSaveDrawingAs)
    ON_UPDATE_COMMAND_UI(57604, OnUpdateSaveDrawingAs)
    ON_COMMAND(33161, OnSaveAsClipFile)
    ON_UPDATE_COMMAND_UI(33161, OnUpdateSaveAsClipFile)
    ON_MESSAGE(0x8310, OnSetOriginalDrawing)
    ON_MESSAGE(0x8311, OnCancelOriginalDrawing)
    ON_MESSAGE(0x8321, OnWriteChangedLines)
    ON_MESSAGE(0x83FD, OnDeployDeviceModels)
    // ---- batch alterations and searches (MainFrameExchangeCommands.cpp) ----
    ON_COMMAND(33575, OnBatchSymbolNumber)
    ON_UPDATE_COMMAND_UI(33575, OnUpdateBatchSymbolNumber)
    ON_COMMAND(33313, OnBatchFormatFile)
    ON_UPDATE_COMMAND_UI(33313, OnUpdateBatchPageRecords)
    ON_COMMAND(33309, OnBatchSymbolFile)
    ON_UPDATE_COMMAND_UI(33309, OnUpdateBatchPageRecords)
    ON_COMMAND(33312, OnBatchPageInfo)
    ON_UPDATE_COMMAND_UI(33312, OnUpdateBatchPageRecords)
    ON_COMMAND(33659, OnBatchSheetName)
    ON_UPDATE_COMMAND_UI(33659, OnUpdateBatchPageRecords)
    ON_COMMAND(33736, OnBatchProgramNumber)
    ON_COMMAND(33398, OnSwapMainSubComments)
    ON_UPDATE_COMMAND_UI(33398, OnUpdateBatchPageRecords)
    ON_UPDATE_COMMAND_UI(33736, OnUpdateBatchProgramNumber)
    ON_COMMAND(33397, OnBatchDeviceCode)
    ON_UPDATE_COMMAND_UI(33397, OnUpdateBatchPageRecords)
    ON_COMMAND(33601, OnBatchBasicNumber)
    ON_UPDATE_COMMAND_UI(33601, OnUpdateBatchBasicNumber)
    ON_COMMAND(33395, OnBatchCoilName)
    ON_UPDATE_COMMAND_UI(33395, OnUpdateBatchCoilName)
    ON_COMMAND(33327, OnWireNumberList)
    ON_UPDATE_COMMAND_UI(33327, OnUpdateWireNumberList)
    ON_COMMAND(33621, OnExportWireInfo)
    ON_UPDATE_COMMAND_UI(33621, OnUpdateExportWireInfo)
    ON_COMMAND(33328, OnPinAllocation)
    ON_UPDATE_COMMAND_UI(33328, OnUpdatePinAllocation)
    ON_COMMAND(33437, OnCoilSpecSetup)
    ON_UPDATE_COMMAND_UI(33437, OnUpdatePinAllocation)
    ON_COMMAND(33673, OnDeletePinNumbers)
    ON_COMMAND(33616, OnBatchExternalDeviceName)
    ON_UPDATE_COMMAND_UI(33616, OnUpdateBatchCoilName)
    ON_COMMAND(33294, OnEditComment)
    ON_UPDATE_COMMAND_UI(33294, OnUpdateEditComment)
    ON_COMMAND(33831, OnDeleteSoftAddresses)
    ON_COMMAND(33402, OnAllocatePlcAddresses)
    ON_COMMAND(33512, OnBatchCircuitOffset)
    ON_UPDATE_COMMAND_UI(33512, OnUpdateBatchCircuitOffset)
    ON_COMMAND(33185, OnContactDisplaySetting)
    ON_COMMAND(33514, OnBatchLineRowAddresses)
    ON_UPDATE_COMMAND_UI(33514, OnUpdateBatchCircuitOffset)
    ON_COMMAND(33792, OnAllocateFunctionOperands)
    ON_UPDATE_COMMAND_UI(33792, OnUpdatePlcDrawingCommand)
    ON_UPDATE_COMMAND_UI(33402, OnUpdatePlcDrawingCommand)
    ON_UPDATE_COMMAND_UI(33831, OnUpdatePlcDrawingCommand)
    ON_COMMAND(33570, OnAllocateOutputAddressesToSoftCoils)
    ON_UPDATE_COMMAND_UI(33570, OnUpdateOutputAddressesToSoftCoils)
    ON_COMMAND(33307, OnImportIOAllocation)
    ON_UPDATE_COMMAND_UI(33307, OnUpdateImportIOAllocation)
    ON_COMMAND(33571, OnExportIOAllocation)
    ON_UPDATE_COMMAND_UI(33571, OnUpdatePlcDrawingCommand)
    ON_COMMAND(33637, OnExportIODrawings)
    ON_UPDATE_COMMAND_UI(33637, OnUpdatePlcDrawingCommand)
    ON_COMMAND(33638, OnImportIODrawings)
    ON_COMMAND(33625, OnCreateIODrawings)
    ON_UPDATE_COMMAND_UI(33625, OnUpdateCreateIOFromCards)
    ON_UPDATE_COMMAND_UI(33638, OnUpdateImportIODrawings)
    ON_COMMAND(33775, OnComplexSearchDialog)
    ON_UPDATE_COMMAND_UI(33775, OnUpdateAlwaysEnabled)
    ON_COMMAND(33776, OnComplexSearchClosed)
    ON_COMMAND(33548, OnSoftCircuitHistory)
    ON_COMMAND(33658, OnBatchTextSettings)
    ON_COMMAND(33360, OnBatchLayerColors)
    ON_UPDATE_COMMAND_UI(33360, OnUpdateBatchLayerColors)
    ON_UPDATE_COMMAND_UI(33658, OnUpdateBatchTextSettings)
    ON_COMMAND(33603, OnBatchLayerState)
    ON_UPDATE_COMMAND_UI(33603, OnUpdateBatchLayerState)
    ON_COMMAND(33657, OnBatchRemoveLayer)
    ON_UPDATE_COMMAND_UI(33657, OnUpdateBatchRemoveLayer)
    ON_COMMAND(33737, OnBatchUnnecessaryAttributes)
    ON_UPDATE_COMMAND_UI(33737, OnUpdateBatchUnnecessaryAttributes)
    ON_COMMAND(33892, OnBatchBasicDrawingInfo)
    ON_UPDATE_COMMAND_UI(33892, OnUpdateBatchBasicDrawingInfo)
    ON_COMMAND(33661, OnBatchStringReplace)
    ON_COMMAND(33435, OnImportCover)
    ON_UPDATE_COMMAND_UI(33435, OnUpdateImportCover)
    ON_UPDATE_COMMAND_UI(33661, OnUpdateBatchStringReplace)
    ON_COMMAND(33010, OnStringReplacement)
    ON_UPDATE_COMMAND_UI(33010, OnUpdateStringReplacement)
    ON_COMMAND(33157, OnDxfDwgCommand)
    ON_COMMAND(33233, OnDxfDwgCommand)
    ON_COMMAND(33348, OnDxfDwgCommand)
    ON_UPDATE_COMMAND_UI(33157, OnUpdateDisabledCommand)
    ON_UPDATE_COMMAND_UI(33233, OnUpdateDisabledCommand)
    ON_UPDATE_COMMAND_UI(33348, OnUpdateDisabledCommand)
    ON_UPDATE_COMMAND_UI(33548, OnUpdateSoftCircuitHistory)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() : m_rcFrame(0, 0, 0, 0), m_lstLayers(10) {}

CMainFrame::~CMainFrame()
{
    // The table must be saved before it is emptied. SaveLayerTable skips an empty list, so with
    // the two calls swapped the changes would be lost without any message.
    SaveLayerTable();
    DeleteLayers();
    // The tool window, the comparison by device code, the page and symbol
    // previews and the complex search go with the frame; the other tool
    // windows delete themselves when they close.
    KvDeleteComplexSearch();
    // The list holds the addresses of the members, not the windows, so that the loop can clear the
    // members themselves.
    for (CWnd** slot : {&m_pToolWindow, &m_pToolDialogs[kDeviceCompare], &m_pPagePreview, &m_pSymbolPreview}) {
        // The pointer is taken out and the member cleared before the window goes. Destroying a
        // window sends messages, and a handler that looks at the member then finds null and not a
        // window that is half gone.
        CWnd* window = *slot;
        *slot = nullptr;
        if (window == nullptr)
            continue;
        // The window may have been closed already while its object is still there; the object has
        // to be deleted in both cases.
        if (window->GetSafeHwnd() != nullptr)
            window->DestroyWindow();
        delete window;
    }
    // Both links are members of this frame, so a global pointer left on them would dangle once the
    // destructor ends. The comparison leaves a link alone that someone else has installed in the
    // meantime.
    if (&DocumentFrameLink() == &m_documentLink)
        SetDocumentFrameLink(nullptr);
    if (&KvControlServices() == &m_controlServices)
        KvSetControlServices(nullptr);
    // The format list is emptied by the shell frame's destructor.
}

void CMainFrame::DeleteLayers()
{
    // The list owns its layers. Pointers obtained from GetLayerTableAt are invalid after this, so
    // nothing may hold on to one across a reload of the table.
    while (!m_lstLayers.IsEmpty())
        delete m_lstLayers.RemoveHead();
}

COleKvDropTarget& CMainFrame::DropTarget() { return FrameDropTarget(); }

int CMainFrameDocumentLink::CountViews() { return m_frame.CountViews(); }
BOOL CMainFrameDocumentLink::SelectSymbolBarSymbol(int number)
{
    CSymbolBar* bar = KvSymbolBar();
    return bar != nullptr && bar->HasSymbol(number) ? TRUE : FALSE;
}
BOOL CMainFrameDocumentLink::GetSymbolBarSyncFlag() { return CFrameViewServices::GetSymbolBarSyncFlag(); }
void CMainFrameDocumentLink::ResetSymbolBar()
{
    if (CSymbolBar* bar = KvSymbolBar())
        bar->ReloadSymbols();
}
void CMainFrameDocumentLink::SetCurrentSymbolNumber(int number)
{
    // The number is sent and not posted, so the frame has dealt with it when the call returns.
    // Before the window exists the number is dropped.
    if (m_frame.GetSafeHwnd() != nullptr)
        m_frame.SendMessage(FM_SETSYMBOLNUMBER, static_cast<WPARAM>(number));
}
void CMainFrameDocumentLink::ClearCommandOwnerView() { KvFrameToolLink().ClearCommandOwnerView(); }
void CMainFrameDocumentLink::ReleasePage(CDataContainer* page) { KvFrameToolLink().ReleasePage(page); }
void CMainFrameDocumentLink::CloseReferencePopups() { m_frame.CloseReferencePopups(); }
void CMainFrameDocumentLink::DocumentClosing(CDocument* doc) { m_frame.CloseToolWindowsOf(doc); }
BOOL CMainFrameDocumentLink::QueryCloseDocument(CDocument* doc)
{
    // A document of another class has no pages to ask about, and TRUE lets its closing go on.
    auto* drawing = dynamic_cast<CLentraxDoc*>(doc);
    if (drawing == nullptr)
        return TRUE;
    return CPageServices(*drawing).QueryCloseDocument();
}

void CMainFrameDocumentLink::SetProjectTreeImage(const CString& path, int image)
{
    ProjectTreeFrameLink().SetProjectTreeImage(path, image);
}

void CMainFrameDocumentLink::UpdateProjectPageItem(const CString& path, int page, const CPageInfo& info)
{
    ProjectTreeFrameLink().UpdateProjectPageItem(path, page, info);
}

// The leading colons pick the free function. Without them the name would mean this method, which
// would then call itself without end.
BOOL CMainFrameDocumentLink::OptimizeDrawingFile(const CString& path) { return ::OptimizeDrawingFile(path); }

BOOL CMainFrameDocumentLink::HasProjectEntry(const CString& path) { return ProjectTreeFrameLink().HasProjectEntry(path); }

void CMainFrameDocumentLink::SetProjectEntryTime(const CString& path, const CTime& modified)
{
    ProjectTreeFrameLink().SetProjectEntryTime(path, modified);
}

BOOL CMainFrameDocumentLink::WriteBackFormat(const CString& sourcePath, int sourcePage, CDataContainer* page)
{
    // The write-back needs the source drawing to be open still. If it was closed while the format
    // was being edited, the answer is FALSE and nothing is written.
    auto* doc = dynamic_cast<CLentraxDoc*>(m_frame.FindOpenDocument(sourcePath));
    return doc != nullptr && page != nullptr && WriteBackEmbeddedFormat(*doc, sourcePage, *page);
}

CEntity* CMainFrameDocumentLink::WriteBackSymbol(const CString& sourcePath, int sourcePage, CEntity* symbol,
                                                 CDataContainer* page)
{
    auto* doc = dynamic_cast<CLentraxDoc*>(m_frame.FindOpenDocument(sourcePath));
    if (doc == nullptr || symbol == nullptr || page == nullptr)
        return nullptr;
    // The edit window keeps the symbol's address from when it opened; the
    // drawing may have dropped it since, so look it up before touching it.
    CDataContainer* source = doc->GetPageData(sourcePage);
    // Find compares addresses and does not look into the symbol, so it can be asked even about a
    // symbol that has been deleted. The cast below does read the object, which is why this test
    // has to come before it.
    if (source == nullptr || source->m_pList == nullptr || source->m_pList->Find(symbol) == nullptr)
        return nullptr;
    auto* placed = dynamic_cast<CSymbol*>(symbol);
    if (placed == nullptr)
        return nullptr;
    return CDocumentBatchEdits::WriteBackEmbeddedSymbol(*doc, sourcePage, placed, *page, TRUE);
}

int CMainFrameDocumentLink::CompareCircuitLists(CEntityList* entities, CEntityList* originals, CPageInfo& page,
                                                ZbnHeaderED& header)
{
    return ::CompareCircuitLists(entities, originals, page, header);
}

// ---- documents and views ----

CDocument* CMainFrame::FindOpenDocument(const CString& path) const
{
    // The stored path is compared as text without regard to case. "C:\A.DAT" finds "c:\a.dat", but
    // a relative path or a short name of the same file does not.
    CDocTemplate* tmpl = DrawingTemplate();
    if (tmpl == nullptr)
        return nullptr;
    for (POSITION pos = tmpl->GetFirstDocPosition(); pos != nullptr;) {
        CDocument* doc = tmpl->GetNextDoc(pos);
        if (doc->GetPathName().CompareNoCase(path) == 0)
            return doc;
    }
    return nullptr;
}

CView* CMainFrame::GetActiveChildView() const
{
    // With no child window open, or with a child that has no active view, the result is null;
    // callers have to test for it.
    CMDIChildWnd* child = MDIGetActive();
    return child != nullptr ? child->GetActiveView() : nullptr;
}

CDocument* CMainFrame::GetActiveDrawingDoc() const
{
    // The result is typed as a plain document. Callers that need drawing data, such as
    // IsActiveDocOldFormat, cast it and have to expect null from the cast too.
    CView* view = GetActiveChildView();
    return view != nullptr ? view->GetDocument() : nullptr;
}

BOOL CMainFrame::IsDrawingViewWindow(HWND window) const
{
    BOOL found = FALSE;
    ForEachDrawingView([&](CDocument*, CView* view) {
        // The null test matters because a view without a window also reports a null handle, and a
        // null argument would otherwise match it.
        if (view->GetSafeHwnd() == window && window != nullptr)
            found = TRUE;
    });
    return found;
}

int CMainFrame::CountViews() const
{
    int count = 0;
    // Counts views and not documents, so one drawing open in two windows counts as 2.
    // CloseDocumentViewsByKey relies on this to see whether a close had any effect.
    ForEachDrawingView([&](CDocument*, CView*) { ++count; });
    return count;
}

void CMainFrame::InvalidateDocViews(const CString& path, WORD page) const
{
    CDocument* doc = FindOpenDocument(path);
    if (doc == nullptr)
        return;
    for (POSITION pos = doc->GetFirstViewPosition(); pos != nullptr;) {
        CView* view = doc->GetNextView(pos);
        // Page 0 stands for the whole document. With page 3 just the windows showing page 3 are
        // repainted; a view that is no page view reports 0 and is then left out.
        if (page == 0 || ViewPageNo(view) == page)
            view->Invalidate(TRUE);
    }
}

int CMainFrame::ViewPageNo(CView* view)
{
    // The cast also accepts a null view and gives null for it, so 0 means "no view" as well as
    // "not a page view". Real pages therefore have to be numbered from 1.
    const auto* pageView = dynamic_cast<const CPageView*>(view);
    return pageView != nullptr ? pageView->GetViewPageNo() : 0;
}

CDataContainer* CMainFrame::ViewPageData(CView* view)
{
    // Null comes back for no view, a document of another class or page number 0, so GetPageData is
    // not asked for a page that cannot exist.
    auto* doc = view != nullptr ? dynamic_cast<CLentraxDoc*>(view->GetDocument()) : nullptr;
    const int page = ViewPageNo(view);
    return doc != nullptr && page != 0 ? doc->GetPageData(page) : nullptr;
}

CDocument* CMainFrame::FindDocumentByKey(const void* key) const
{
    CDocument* found = nullptr;
    CDocTemplate* tmpl = DrawingTemplate();
    // A null key is refused because it would match the first document whose GetEditSymbol is null.
    // The key is compared as an address and is not read, so it may belong to a symbol that no
    // longer exists.
    if (tmpl == nullptr || key == nullptr)
        return nullptr;
    for (POSITION pos = tmpl->GetFirstDocPosition(); pos != nullptr && found == nullptr;) {
        auto* doc = dynamic_cast<CLentraxDoc*>(tmpl->GetNextDoc(pos));
        if (doc != nullptr && doc->GetEditSymbol() == key)
            found = doc;
    }
    return found;
}

void CMainFrame::CloseDocumentViewsByKey(const void* key)
{
    // The search starts afresh after each close, since closing the views can delete the document
    // and make a kept position or pointer invalid. It also finds further documents opened for the
    // same key.
    while (CDocument* doc = FindDocumentByKey(key)) {
        // The count guards against an endless loop. Say 5 views are open and the user refuses to
        // close the found one: the count is still 5 afterwards, the same document would be found
        // again, and the loop stops.
        const int before = CountViews();
        CloseViewsOf(doc);
        // A window that stayed open leaves the document: stop there.
        if (CountViews() == before)
            break;
    }
}

int CMainFrame::ActiveDocApplyTexts(CObList* list, int a, const CString& text, int b)
{
    // Without an active drawing the answer is 0, which the caller cannot tell from a 0 given by
    // the document link.
    CLentraxDoc* doc = ActiveDrawing();
    return doc != nullptr ? KvFrameDocumentLink().ApplyTexts(doc, list, a, text, b) : 0;
}

int CMainFrame::ActiveDocScanPages(int a, int b)
{
    CLentraxDoc* doc = ActiveDrawing();
    return doc != nullptr ? KvFrameDocumentLink().ScanPages(doc, a, b) : 0;
}

void* CMainFrame::DocReplaceSymbol(const CString& path, int page, void* symbol, int sourcePage, int flag)
{
    // The path has to be that of an open document. A closed drawing is not loaded for the
    // replacement, and the caller gets null.
    CDocument* doc = FindOpenDocument(path);
    return doc != nullptr ? KvFrameDocumentLink().ReplaceSymbol(doc, page, symbol, sourcePage, flag) : nullptr;
}

int CMainFrame::DocReplacePage(const CString& path, int page, int sourcePage)
{
    CDocument* doc = FindOpenDocument(path);
    return doc != nullptr ? KvFrameDocumentLink().ReplacePage(doc, page, sourcePage) : 0;
}

// ---- views kept in step ----

BOOL CMainFrame::IsSyncScroll() { return g_syncScroll; }
void CMainFrame::SetSyncScroll(BOOL on) { g_syncScroll = on ? TRUE : FALSE; }

void CMainFrame::SyncViewZoom()
{
    // The other views take over the world area visible in the active one, so both position and
    // scale follow. Views of other drawings are included, and the active view is left out because
    // it is the source.
    CView* active = GetActiveChildView();
    if (!g_syncScroll || active == nullptr)
        return;
    CDoubleRect rect;
    if (!KvFrameViewLink().GetVisibleWorldRect(active, rect))
        return;
    ForEachDrawingView([&](CDocument*, CView* view) {
        if (view != active)
            KvFrameViewLink().ZoomToWorldRect(view, rect);
    });
}

namespace {

// Carries the target view through the untyped context pointer of ViewScrollDelta, which itself
// knows nothing about views.
struct KvScrollTarget {
    CView* view;
};

// Called back by ViewScrollDelta to turn a world length into pixels at the scale of the view in
// the context. The context must be a KvScrollTarget, as the cast does not check it.
int WorldLengthOfView(double length, void* context)
{
    return KvFrameViewLink().WorldLengthToDevice(static_cast<KvScrollTarget*>(context)->view, length);
}

}  // namespace

void CMainFrame::SyncViewScroll(CView* view)
{
    if (!g_syncScroll || view == nullptr)
        return;
    CDoubleRect from;
    if (!KvFrameViewLink().GetVisibleWorldRect(view, from))
        return;
    // The centres are compared and not the corners, because the views may differ in size and
    // scale. A visible range from 0 to 200 gives a centre of 100.
    const double fromX = (from.x1 + from.x2) / 2.0;
    const double fromY = (from.y1 + from.y2) / 2.0;
    // Unlike the zoom, this leaves the scale of the other views as it is. If the given view is
    // centred on 100 and another one shows 50 to 100, that one's centre is 75, and the gap of 25
    // world units is turned into pixels at its own scale.
    ForEachDrawingView([&](CDocument*, CView* other) {
        CDoubleRect to;
        if (other == view || !KvFrameViewLink().GetVisibleWorldRect(other, to))
            return;
        // The target lives on the stack, which is enough because ViewScrollDelta is done with it
        // before the lambda ends.
        KvScrollTarget target{other};
        // The other view's centre moves onto the given one's.
        const CSize delta = ViewScrollDelta((to.x1 + to.x2) / 2.0, (to.y1 + to.y2) / 2.0, fromX, fromY,
                                            WorldLengthOfView, &target);
        // A view that already has the same centre is not scrolled, which spares it a needless
        // repaint.
        if (delta.cx != 0 || delta.cy != 0)
            KvFrameViewLink().ScrollByPixels(other, delta);
    });
}

// ---- file identification ----

int CMainFrame::ReadFileVersion(const CString& path, ZbnHeaderED* header) const
{
    // An open drawing answers from its header in memory, a closed one from its file. The two can
    // differ while an open document has not been saved.
    if (auto* doc = dynamic_cast<CLentraxDoc*>(FindOpenDocument(path))) {
        // Five characters filled with zeros: the loop copies four at most, so the text is
        // terminated even when the tag uses all four bytes.
        wchar_t tag[5] = {};
        for (int i = 0; i < 4 && doc->m_ZbnHeader.tag[i] != 0; ++i)
            tag[i] = static_cast<wchar_t>(doc->m_ZbnHeader.tag[i]);
        // The header is optional. IsOldFormatFile asks for the version alone and passes none.
        if (header != nullptr)
            std::memcpy(static_cast<void*>(header), &doc->m_ZbnHeader, sizeof(ZbnHeaderED));
        return FileTagToVersion(tag);
    }
    return ReadClosedFileVersion(path, header);
}

BOOL CMainFrame::IsOldFormatFile(const CString& path) const
{
    // For a file of kind 5 that is open, the document's own flag decides. When it is not open, the
    // code falls through to the version test below, as it does for the other kinds.
    if (GetFileKind(path) == 5) {
        if (auto* doc = dynamic_cast<CLentraxDoc*>(FindOpenDocument(path)))
            return doc->m_bOldHeader != 0 ? TRUE : FALSE;
    }
    // The oldest family is the one whose head tag is "#ZMN".
    return ReadFileVersion(path) == 1 ? TRUE : FALSE;
}

BOOL CMainFrame::IsActiveDocOldFormat() const
{
    auto* doc = dynamic_cast<CLentraxDoc*>(GetActiveDrawingDoc());
    return doc != nullptr && doc->m_bOldHeader != 0 ? TRUE : FALSE;
}

BOOL CMainFrame::RefreshOldFormatFlag()
{
    // The flag is a snapshot. It does not follow the active document by itself, so this has to be
    // called again after another window has become active.
    m_bOldFormat = IsActiveDocOldFormat();
    return m_bOldFormat;
}

BOOL CMainFrame::RefreshOldFormatFlagOf(const CString& path)
{
    // Writes to the same flag as RefreshOldFormatFlag, but for a given file. The flag then
    // describes that file until one of the two methods is called again.
    m_bOldFormat = IsOldFormatFile(path);
    return m_bOldFormat;
}

// ---- status-bar progress ----

BOOL CMainFrame::BeginProgress(const CString& text, int steps)
{
    // Shows the text and, for a positive step count, a progress control next to it. FALSE means
    // there is no status bar or the control could not be made; in the second case the text is
    // already showing, so EndProgress is still needed to clear it.
    if (m_wndStatusBar.GetSafeHwnd() == nullptr)
        return FALSE;
    m_wndStatusBar.SetPaneText(0, text, TRUE);
    // Painted at once, because the work that follows usually keeps the program from handling its
    // paint messages.
    m_wndStatusBar.UpdateWindow();
    // With 0 steps just the text is shown, and StepProgress then has no control of its own to
    // move.
    if (steps > 0) {
        int width = 0;
        {
            // The inner block gives the device context back before the control is created. The
            // status bar's own font has to be selected first, since a fresh context measures with
            // the system font and the width would not fit the text shown.
            CClientDC dc(&m_wndStatusBar);
            CFont* font = m_wndStatusBar.GetFont();
            CFont* old = font != nullptr ? dc.SelectObject(font) : nullptr;
            width = dc.GetTextExtent(text).cx;
            if (old != nullptr)
                dc.SelectObject(old);
        }
        CRect pane;
        m_wndStatusBar.GetItemRect(0, &pane);
        // The control starts 5 pixels after the text and is 200 wide. For a text of 120 pixels in
        // a pane from 2 to 22 it covers 125 to 325 across and 3 to 21 down. The pane's rectangle
        // can be used as it is because the control is a child of the status bar.
        CRect rect(width + 5, pane.top + 1, width + 5 + 200, pane.bottom - 1);
        // A control left from an earlier start without an EndProgress is taken down first, so that
        // two bars do not lie on top of each other.
        if (m_pProgress && m_pProgress->GetSafeHwnd() != nullptr)
            m_pProgress->DestroyWindow();
        m_pProgress = std::make_unique<CProgressCtrl>();
        if (!m_pProgress->Create(WS_CHILD | WS_VISIBLE, rect, &m_wndStatusBar, 0)) {
            m_pProgress.reset();
            return FALSE;
        }
        m_pProgress->ShowWindow(SW_SHOW);
        // The range is passed as a short, so the step count has to stay within 32767. With a step
        // of 1, calling StepProgress as often as there are steps fills the bar.
        m_pProgress->SetRange(0, static_cast<short>(steps));
        m_pProgress->SetStep(1);
    }
    m_wndStatusBar.Invalidate(TRUE);
    m_wndStatusBar.UpdateWindow();
    return TRUE;
}

BOOL CMainFrame::BeginProgressRes(UINT textId, int steps)
{
    CString text;
    text.LoadString(textId);
    return BeginProgress(text, steps);
}

int CMainFrame::StepProgress()
{
    // The control returns the position before the step, so the first call gives 0, the same value
    // as when no control exists. The result is no test for whether progress is shown.
    return m_pProgress && m_pProgress->GetSafeHwnd() != nullptr ? m_pProgress->StepIt() : 0;
}

BOOL CMainFrame::EndProgress()
{
    // The text is cleared before the control is looked at, because a start with 0 steps leaves a
    // text and no control. FALSE is the normal answer in that case.
    if (m_wndStatusBar.GetSafeHwnd() != nullptr) {
        m_wndStatusBar.SetPaneText(0, L"", TRUE);
        m_wndStatusBar.UpdateWindow();
    }
    if (!m_pProgress)
        return FALSE;
    const BOOL destroyed = m_pProgress->GetSafeHwnd() != nullptr ? m_pProgress->DestroyWindow() : FALSE;
    m_pProgress.reset();
    return destroyed;
}

// ---- workspaces ----

CFileInfomation* CMainFrame::FindProjectEntry(const CString& path) const
{
    // Without the bars there is no project bar to search, and the result is the same null as for
    // an unknown path.
    return m_pBars != nullptr ? m_pBars->m_wndProjectBar.FindProjectEntry(path) : nullptr;
}

DWORD_PTR CMainFrame::GetSelectedProjectItem() const { return KvFrameProjectLink().GetSelectedItemData(); }

int CMainFrame::SelectProjectTreeItem(const CString& path, int page)
{
    // While the suspend flag is set the request is dropped and not remembered. The caller gets 0
    // in both cases and cannot see the difference.
    if (!m_bSuspendTreeSelect)
        KvFrameProjectLink().SelectTreeItem(path, page);
    return 0;
}

int CMainFrame::UpdateProjectItemCaption(const CString& path, int first, int second)
{
    return KvFrameProjectLink().UpdateItemCaption(path, first, second);
}

void CMainFrame::CloseUnselectedTreeItems()
{
    std::vector<KvProjectTopItem> items;
    KvFrameProjectLink().GetTopLevelItems(items);
    // The index refers to the list taken before the loop, so closing an item's windows must leave
    // the top-level items where they are, or later indexes would point to the wrong item.
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].selected)
            continue;
        // A close that does not go through ends the whole run, for instance when the user cancels.
        // Items further down keep their windows, and those closed before stay closed.
        if (!KvFrameProjectLink().CloseTreeItemWindows(static_cast<int>(i)))
            break;
    }
}

int CMainFrame::ReopenWorkspaces()
{
    // The list always comes back; the restore option governs only the
    // drawing windows.
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return 0;
    int listed = 0;
    // The entries are numbered from 1 without gaps, and the first empty one ends the list. With
    // FILE_1, FILE_2 and FILE_4 stored, two workspaces come back and FILE_4 is not reached.
    for (int i = 1;; ++i) {
        CString key;
        key.Format(L"FILE_%d", i);
        const CString path = app->GetProfileString(L"Project", key, L"");
        if (path.IsEmpty())
            break;
        // Counted before the file is looked for, so the result also includes workspaces that can
        // no longer be found.
        ++listed;
        // A workspace whose file is gone still gets its place in the list through
        // AddMissingWorkspace instead of being skipped.
        if (::GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES)
            KvFrameProjectLink().AddMissingWorkspace(path);
        else
            KvFrameProjectLink().OpenWorkspace(path);
    }
    return listed;
}

// ---- other services ----

BOOL CMainFrame::ShowToast(CWnd* parent, const CString& text, int milliseconds)
{
    // Just a failed start is cleaned up here. After a successful one no pointer is kept, so the
    // toast has to look after its own lifetime.
    auto* toast = new CToastWindow;
    if (!toast->Show(parent, text, milliseconds)) {
        delete toast;
        return FALSE;
    }
    return TRUE;
}

void CMainFrame::SetReferencePopups(CWnd* popup, CWnd* searchWindow)
{
    // The frame takes both windows over and CloseReferencePopups will delete them, so they must
    // come from new. The old pointers are overwritten without being closed; a caller that replaces
    // windows has to deal with those itself.
    m_pRefPopup1 = popup;
    m_pRefPopup2 = searchWindow;
}

BOOL CMainFrame::CloseReferencePopups()
{
    // The first slot goes before the second, and one call closes one window. FALSE says that
    // neither was open.
    CWnd** slot = m_pRefPopup1 != nullptr ? &m_pRefPopup1 : (m_pRefPopup2 != nullptr ? &m_pRefPopup2 : nullptr);
    if (slot == nullptr)
        return FALSE;
    // The slot is cleared before the window is destroyed, so a handler that calls back into this
    // method during the destruction does not find the same window and delete it twice.
    CWnd* window = *slot;
    *slot = nullptr;
    if (window->GetSafeHwnd() != nullptr)
        window->DestroyWindow();
    delete window;
    // Posted and not sent, because this is called in the middle of other handling such as a mouse
    // press or a closing document. The marks go once that has finished.
    PostMessage(WM_COMMAND, MAKEWPARAM(ID_REMOVE_LOCATION_MARKS, 0), 0);
    return TRUE;
}

CString CMainFrame::GetProductTitle()
{
    CString title;
    title.LoadString(IDS_PRODUCT_TITLE);
    return title;
}

void CMainFrame::WinHelp(DWORD_PTR data, UINT command)
{
    // Translates the old help commands into HTML Help calls. The contents, search and index
    // commands open the matching tab, a context command opens a topic, and other commands do
    // nothing more than end the running modes.
    CWaitCursor wait;
    // Menus, drags and mouse captures are ended first in the descendants, then in the frame, then
    // in whichever window still holds the capture. Otherwise the help window would open while one
    // of them still has the mouse.
    SendMessageToDescendants(WM_CANCELMODE, 0, 0, TRUE, TRUE);
    SendMessage(WM_CANCELMODE);
    if (CWnd* capture = CWnd::GetCapture())
        capture->SendMessage(WM_CANCELMODE);
    CWinApp* app = AfxGetApp();
    const CString helpFile = app != nullptr && app->m_pszHelpFilePath != nullptr ? app->m_pszHelpFilePath : L"";
    // Checked up front so that the user is told which path was tried; a failing help call would
    // not say that.
    if (!KvHelpFileExists(helpFile)) {
        CString format;
        format.LoadString(IDS_HELP_FILE_MISSING);
        CString text;
        text.Format(format.GetString(), helpFile.GetString());
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    switch (command) {
    case HELP_CONTEXT: {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        // The search climbs from the window under the mouse, not from the one with the focus. It
        // can be null, and the first step upwards then finds no parent.
        CWnd* window = CWnd::WindowFromPoint(cursor);
        DWORD topic = static_cast<DWORD>(data);
        bool shown = false;
        // Tries the given topic first, then one topic after another for the parent windows until
        // the help file has one. ParentHelpTopic must come to 0 once there is no parent left, as
        // that is what ends the loop. A starting topic of 0 skips the loop and leads straight to
        // the message.
        while (topic != 0) {
            if (::HtmlHelp(GetSafeHwnd(), helpFile, HH_HELP_CONTEXT, topic) != nullptr) {
                shown = true;
                break;
            }
            CWnd* parent = window != nullptr ? window->GetParent() : nullptr;
            // The parent's control id is what the next topic is made from. Without a parent the id
            // is passed as 0 together with a false flag, so the function can tell this from a real
            // id of 0.
            topic = ParentHelpTopic(parent != nullptr ? parent->GetDlgCtrlID() : 0, parent != nullptr);
            window = parent;
        }
        if (!shown)
            AfxMessageBox(IDS_HELP_TOPIC_MISSING, MB_OK | MB_ICONEXCLAMATION);
        break;
    }
    case HELP_CONTENTS:
        ::HtmlHelp(GetSafeHwnd(), helpFile, HH_DISPLAY_TOC, 0);
        break;
    case HELP_HELPONHELP:
        ::HtmlHelp(GetSafeHwnd(), helpFile, HH_DISPLAY_SEARCH, 0);
        break;
    case HELP_FINDER:
        ::HtmlHelp(GetSafeHwnd(), helpFile, HH_DISPLAY_INDEX, 0);
        break;
    default:
        break;
    }
}

// ---- the layer table ----

void CMainFrame::InitDefaultLayerTable() { MakeDefaultLayerTable(m_lstLayers); }

void CMainFrame::LoadLayerTable()
{
    // The table just read is given to the layer file object before anyone can edit it, so the
    // object knows the state that the later Save starts from.
    LoadLayerTableFile(GetLayerIniPath(), m_lstLayers);
    m_layerFile.Known(m_lstLayers);
}

void CMainFrame::SaveLayerTable()
{
    // An empty list is not written, since it would replace a good file with an empty one. This
    // covers a frame that is destroyed before its table was loaded.
    if (!m_lstLayers.IsEmpty())
        m_layerFile.Save(GetLayerIniPath(), m_lstLayers);
}

CLayerTable* CMainFrame::GetLayerTableAt(int index) const
{
    // The index counts from 0. The layer still belongs to the list, and the pointer holds until
    // the table is next emptied or reloaded.
    if (index < 0 || index >= m_lstLayers.GetCount())
        return nullptr;
    POSITION pos = m_lstLayers.FindIndex(index);
    return pos != nullptr ? static_cast<CLayerTable*>(m_lstLayers.GetAt(pos)) : nullptr;
}

void CMainFrame::LoadOrCreateLayerTable()
{
    // The old layers are deleted first; the two ways of filling the list below start from an empty
    // one, and the list would otherwise hold old and new layers together.
    DeleteLayers();
    if (::GetFileAttributes(GetLayerIniPath()) != INVALID_FILE_ATTRIBUTES) {
        LoadLayerTable();
    } else {
        // On a first start the defaults are made and written at once, so the next start finds a
        // file and takes the other branch.
        InitDefaultLayerTable();
        SaveLayerTable();
    }
}

// ---- window and bar layout ----

void CMainFrame::LoadFrameLayout()
{
    CWinApp* app = AfxGetApp();
    // Values that were not saved before come back as 0. On a first start this gives the rectangle
    // 0, 0, 0, 0, and PreCreateWindow treats an empty one as "use the whole work area".
    CRect saved(app->GetProfileInt(kFrameSection, L"Left", 0), app->GetProfileInt(kFrameSection, L"Top", 0),
                app->GetProfileInt(kFrameSection, L"Right", 0), app->GetProfileInt(kFrameSection, L"Bottom", 0));
    m_bMaximized = app->GetProfileInt(kFrameSection, L"Maximized", 0) != 0 ? TRUE : FALSE;
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    // The client height of a maximised window plus its caption gives the height without the task
    // bar. On a screen of 1080 lines with a task bar of 40 and a caption of 23 that is 1017 + 23 =
    // 1040.
    const int screenHeight = ::GetSystemMetrics(SM_CYFULLSCREEN) + ::GetSystemMetrics(SM_CYCAPTION);
    // The saved rectangle is in work-area coordinates: the task bars at the
    // top and at the left edge move it back onto the screen.
    m_rcFrame = FitFrameRect(saved, screenWidth, screenHeight, GetTopTaskbarHeight(), GetLeftTaskbarWidth());
}

void CMainFrame::SaveFrameLayout()
{
    // Without a window there is nothing to measure, and the values saved earlier stay as they are.
    if (GetSafeHwnd() == nullptr)
        return;
    WINDOWPLACEMENT placement{};
    // Windows requires the length to be filled in before the call.
    placement.length = sizeof(placement);
    if (!GetWindowPlacement(&placement))
        return;
    // This is the restored position even while the frame is maximised, so the next start can bring
    // back both the maximised state and the size behind it. It is in work-area coordinates, which
    // LoadFrameLayout allows for.
    m_rcFrame = placement.rcNormalPosition;
    // A minimised frame is not equal to this value either, so it is stored as a normal one and
    // does not start minimised.
    m_bMaximized = placement.showCmd == SW_SHOWMAXIMIZED ? TRUE : FALSE;
    CWinApp* app = AfxGetApp();
    app->WriteProfileInt(kFrameSection, L"Left", m_rcFrame.left);
    app->WriteProfileInt(kFrameSection, L"Top", m_rcFrame.top);
    app->WriteProfileInt(kFrameSection, L"Right", m_rcFrame.right);
    app->WriteProfileInt(kFrameSection, L"Bottom", m_rcFrame.bottom);
    app->WriteProfileInt(kFrameSection, L"Maximized", m_bMaximized);
}

void CMainFrame::SaveBarLayout()
{
    // The window and its bars must still exist for this. OnClose calls it before the frame is
    // destroyed and after full screen has been left.
    SaveFrameLayout();
    KvFrameBarLink().SaveStyleValues();
    SaveSizeBarState(kBarsLayout);
}

void CMainFrame::DockBarBeside(CControlBar* bar, CControlBar* neighbour)
{
    KvDockBarBeside(*this, bar, neighbour);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // LoadFrameLayout has to run before the window is created, since m_rcFrame is used here. When
    // it is empty the frame fills the screen above the task bar, and the maximised flag is not
    // looked at.
    if (m_rcFrame.IsRectEmpty()) {
        cs.x = 0;
        cs.y = 0;
        cs.cx = ::GetSystemMetrics(SM_CXSCREEN);
        cs.cy = ::GetSystemMetrics(SM_CYFULLSCREEN) + ::GetSystemMetrics(SM_CYCAPTION);
    } else {
        cs.x = m_rcFrame.left;
        cs.y = m_rcFrame.top;
        cs.cx = m_rcFrame.Width();
        cs.cy = m_rcFrame.Height();
        if (m_bMaximized)
            cs.style |= WS_MAXIMIZE;
    }
    // Stops the framework from adding the document's name to the title; OnCreate sets the frame's
    // own text.
    cs.style &= ~static_cast<LONG>(FWS_ADDTOTITLE);
    return CShellFrame::PreCreateWindow(cs);
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg)
{
    // The message carries the search window's own handle just for a press on its bare surface. A
    // press on one of its controls has the control's handle, so using the controls does not close
    // the window.
    if (pMsg->message == WM_LBUTTONDOWN && m_pRefPopup2 != nullptr && pMsg->hwnd == m_pRefPopup2->GetSafeHwnd() &&
        !IsDrawingViewWindow(pMsg->hwnd))
        CloseReferencePopups();
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP || pMsg->message == WM_CHAR) {
        // FALSE returned from inside this block lets the key be dispatched normally but skips the
        // base class, where shortcut keys are handled. Without it a letter typed into one of the
        // bar's boxes could start a command.
        if (CSymbolBar* bar = KvSymbolBar(); bar != nullptr && bar->GetSafeHwnd() != nullptr) {
            // Ctrl pressed or let go during a drag switches copy and move.
            if (bar->IsDragging() && pMsg->message != WM_CHAR)
                bar->UpdateDragCursor();
            // Keys typed into the bar's boxes and buttons are theirs.
            if (bar->IsFocusOnButton() || bar->IsFocusOnInputControl())
                return FALSE;
        }
    }
    return CShellFrame::PreTranslateMessage(pMsg);
}

BOOL CMainFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // Other notifications go to the base unchanged. Both the wide and the narrow form of the tool
    // tip request are let through here, and the narrow one is sorted out further down.
    if (header == nullptr || (header->code != TTN_GETDISPINFOW && header->code != TTN_GETDISPINFOA))
        return CShellFrame::OnNotify(wParam, lParam, pResult);
    auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
    UINT command = static_cast<UINT>(header->idFrom);
    // For a tip that belongs to a control, idFrom holds the window handle and not an id, so the
    // command has to be read from that window.
    if ((info->uFlags & TTF_IDISHWND) != 0)
        command = static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom)));
    CString text;
    CString tip;
    auto* app = dynamic_cast<CLentraxApp*>(AfxGetApp());
    CShortcut* shortcut = app != nullptr ? app->FindShortcut(static_cast<int>(command)) : nullptr;
    if (shortcut != nullptr) {
        text.LoadString(command);
        // The string must have a second part after a line break to give a tip. In "Save the
        // drawing\nSave" the break is at 16, so a tip is made. The search starts at 1, so a break
        // in first place does not count.
        if (text.Find(L'\n', 1) < 0)
            return CShellFrame::OnNotify(wParam, lParam, pResult);
        tip = MakeCommandToolTip(text, TRUE, shortcut->m_wKey, shortcut->m_bModifiers);
    } else if (!IsToolTipLeftToBar(command) && command != 0) {
        text.LoadString(command);
        tip = MakeCommandToolTip(text, FALSE, 0, 0);
    }
    if (tip.IsEmpty())
        return CShellFrame::OnNotify(wParam, lParam, pResult);
    info->hinst = AfxGetInstanceHandle();
    // A narrow request has a buffer of single bytes, and copying the wide text into it would spoil
    // it. The base answers this one.
    if (header->code == TTN_GETDISPINFOA)
        return CShellFrame::OnNotify(wParam, lParam, pResult);
    // At most 79 characters are copied. The zero behind them is set by hand because wcsncpy leaves
    // it out when it has to cut the text.
    std::wcsncpy(info->szText, tip.GetString(), kToolTipCapacity - 1);
    info->szText[kToolTipCapacity - 1] = L'\0';
    info->lpszText = info->szText;
    if (pResult != nullptr)
        *pResult = 0;
    return TRUE;
}

BOOL CMainFrame::IsPreviewActive() const
{
    // Looks at the direct children only. FromHandlePermanent finds windows that already have an
    // object and makes no temporary ones, so the cast tests the real class.
    for (HWND child = ::GetWindow(GetSafeHwnd(), GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (dynamic_cast<CPreviewWnd*>(CWnd::FromHandlePermanent(child)) != nullptr)
            return TRUE;
    }
    return FALSE;
}

LRESULT CMainFrame::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    constexpr UINT kIdleMessage = 57345;
    // The id is mapped before either branch uses it, as the text to show can depend on whether a
    // print preview is open.
    const UINT id = MapMessageStringId(static_cast<UINT>(wParam), IsPreviewActive());
    // A message with its own text is shown by the base and then kept in a copy, since the caller's
    // buffer may be gone when the idle prompt is due.
    if (lParam != 0) {
        const LRESULT last = CShellFrame::OnSetMessageString(id, lParam);
        m_strKeptMessage = reinterpret_cast<LPCTSTR>(lParam);
        return last;
    }
    if (id == kIdleMessage && !m_strKeptMessage.IsEmpty()) {
        // The idle prompt gives way to the last message the program set;
        // before the program has set one the bar says "Ready".
        const LRESULT last = m_nIDLastMessage;
        // Both ids are set here because the base class is not called on this path. The return
        // value is the id shown before, as with the base.
        m_nIDLastMessage = id;
        m_nIDTracking = id;
        if (CWnd* bar = GetMessageBar())
            bar->SetWindowText(m_strKeptMessage);
        return last;
    }
    return CShellFrame::OnSetMessageString(id, 0);
}

LRESULT CMainFrame::OnProductTitle(WPARAM wParam, LPARAM)
{
    // The caller passes the address of its buffer in wParam, which works just within this process.
    // Null gets 0 and nothing is written.
    if (wParam == 0)
        return 0;
    const CString title = GetProductTitle();
    // The caller's buffer holds at least 260 characters.
    std::wcsncpy(reinterpret_cast<wchar_t*>(wParam), title.GetString(), 259);
    // The zero goes to the last of the 260 places in case the title was cut. wcsncpy fills the
    // rest of its 259 characters with zeros, so even a short title writes to the whole buffer.
    reinterpret_cast<wchar_t*>(wParam)[259] = L'\0';
    return 1;
}

void CMainFrame::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    // Done before the default handling, since a press on the title bar starts a move that does not
    // return until the button is released.
    CloseReferencePopups();
    (void)nHitTest;
    (void)point;
    Default();
}

// ---- the attribute-text history ----

CString CMainFrame::AttributeHistoryPath()
{
    CString path;
    path = KvProgramFolderPath(L"rsat.txt");
    return path;
}

void CMainFrame::SaveAttributeHistory()
{
    // The method ends by destroying the box, so a second call finds no window and leaves here.
    // Without this test it would write an empty history over the one just saved.
    if (m_wndHistoryCombo.GetSafeHwnd() == nullptr)
        return;
    CStringList entries;
    // The box sorts its entries, so the file receives them in the box's order and not in the order
    // they were entered.
    const int count = m_wndHistoryCombo.GetCount();
    for (int i = 0; i < count; ++i) {
        CString entry;
        m_wndHistoryCombo.GetLBText(i, entry);
        entries.AddTail(entry);
    }
    WriteAttributeHistory(AttributeHistoryPath(), entries);
    m_wndHistoryCombo.DestroyWindow();
}

// ---- creation and closing ----

BOOL CMainFrame::CreateScreenScaleAndNoteFont()
{
    KvMeasureScreenScale(this);
    return TRUE;
}

BOOL CMainFrame::CreateHiddenCombo(CComboBoxAc& combo, UINT id, int right)
{
    // Makes a child box that is hidden at once. The rectangle's height of 200 includes the list
    // that drops down, and the width is right minus 100, so 600 gives 500 pixels.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_SORT;
    if (!combo.Create(style, CRect(100, 100, right, 300), this, id))
        return FALSE;
    combo.ShowWindow(SW_HIDE);
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The base starts the timer and the format-folder watcher.
    if (CShellFrame::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Installed before the status bar, the boxes and the bars are made, so that these can already
    // reach the services while they are being created. If a later step fails, the destructor takes
    // the links out again.
    KvSetControlServices(&m_controlServices);
    SetDocumentFrameLink(&m_documentLink);
    CreateScreenScaleAndNoteFont();

    // One separator gives the bar a single pane with index 0, which the progress methods also
    // write to.
    static const UINT indicators[] = {ID_SEPARATOR};
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(indicators, 1))
        return -1;

    // Returning -1 from here or from the steps below makes Windows give up the creation and
    // destroy the frame.
    if (!CreateHiddenCombo(m_wndPartsCombo, IDC_PARTS_NAME_COMBO, 600))
        return -1;
    m_wndPartsCombo.LimitText(255);
    m_wndPartsCombo.SetMinVisibleItems(15);
    if (!CreateHiddenCombo(m_wndHistoryCombo, IDC_ATTRIBUTE_HISTORY_COMBO, 600))
        return -1;
    m_wndHistoryCombo.LimitText(255);
    m_wndHistoryCombo.SetMinVisibleItems(15);
    CStringList history;
    // When no history can be read the box simply stays empty; the start goes on.
    if (ReadAttributeHistory(AttributeHistoryPath(), history)) {
        for (POSITION pos = history.GetHeadPosition(); pos != nullptr;)
            m_wndHistoryCombo.AddString(history.GetNext(pos));
    }

    // The layer combo's creation brings the layer table with it.
    LoadOrCreateLayerTable();
    // The layer table has to be filled by now, because the layer box is built from it.
    if (CreateBars() == -1)
        return -1;

    // The workspaces are listed in the project bar, which exists only after CreateBars has
    // succeeded.
    ReopenWorkspaces();

    if (!CreateHiddenCombo(m_wndTextEntryCombo, 0, 500))
        return -1;

    CString title;
    title.LoadString(IDS_FRAME_TITLE);
    SetTitle(title);
    SetWindowText(title);

    // Set once the windows that could make the creation fail are there. The timers start after it,
    // so their first tick does not meet a frame that is only half built.
    m_bCreated = TRUE;
    KvFrameBarLink().StartInputTimers();
    m_wndStatusBar.StartInputTimers();
    CSnapModes::Get().InitButtons();
    FrameDropTarget().Register(this);
    if (CWinApp* app = AfxGetApp()) {
        HICON icon = app->LoadIcon(IDI_MAINFRAME_ICON);
        SetIcon(icon, TRUE);
        SetIcon(icon, FALSE);
    }
    return 0;
}

void CMainFrame::OnClose()
{
    // Runs before the questions, so a tool in progress is ended even if the user then decides to
    // keep the program open.
    KvFrameToolLink().CancelTool();
    CWinApp* app = AfxGetApp();
    // Just the application's main window asks about pages and closes the documents. Another frame
    // of this class goes straight on to saving and destroying itself.
    if (app != nullptr && app->m_pMainWnd == this) {
        // Each changed page is asked about; the documents close without
        // asking again further down. A cancelled close leaves the frame as
        // it was, full screen included.
        CFrameCloseQuestions pages(*this);
        // The second question is asked only if the first was not cancelled. FALSE from either one
        // leaves the method before anything has been saved or closed.
        if (!QuerySaveAllPages(pages, NewFileCommandHost().IsQuietClose()) || !app->SaveAllModified())
            return;
    }
    // The layout is saved from the normal frame, not the full-screen one.
    if (m_bFullScreen)
        ToggleFullScreen();
    // These are sent and not posted, so the windows are gone before the layout is saved and the
    // frame is destroyed.
    SendMessage(FM_CLOSEPAGEPREVIEW);
    SendMessage(FM_CLOSESYMBOLPREVIEW);
    SendMessage(WM_COMMAND, MAKEWPARAM(ID_CLOSE_OVERVIEW, 0), 0);
    SaveAttributeHistory();
    if (m_wndPartsCombo.GetSafeHwnd() != nullptr)
        m_wndPartsCombo.DestroyWindow();
    // The selection is dropped while the documents it may refer to are still open.
    KvFrameToolLink().ClearSelection();
    SaveBarLayout();
    KvFrameProjectLink().SaveForNextStart();
    // The drop target is shared, so it is revoked only if it is registered on this frame. This has
    // to happen while the window still exists.
    if (FrameDropTarget().GetWindow() == this)
        FrameDropTarget().Revoke();
    if (app != nullptr && app->m_pMainWnd == this) {
        // The handle is copied because closing the documents can also destroy the frame and delete
        // this object. After that no member may be read, so the test and the destruction use the
        // copy and the method returns at once.
        const HWND self = m_hWnd;
        // FALSE says that this is not the end of the Windows session. The documents were asked
        // about above and close here without further questions.
        app->CloseAllDocuments(FALSE);
        if (::IsWindow(self))
            ::DestroyWindow(self);
        return;
    }
    DestroyWindow();
}
