/*
 * Answers what the common code asks about the running program by passing each question to the
 * application object, the global settings or the active drawing. A folder that is not set falls
 * back to the base class's default. Questions about the active drawing share one helper that
 * accepts only documents of kind 1, so they fail when another kind is active. Page areas are found
 * through the symbol cache, which loads a missing format on demand. The shell holds the
 * application by reference, so the application must outlive it.
 */
#include "app/LentraxAppShell.h"

#include "app/LentraxApp.h"
#include "commands/ScreenScale.h"
#include "platform/core/system/AppProfile.h"
#include "platform/win/Wnd.h"
#include "settings/AppSettingValues.h"
#include "settings/ProgramSettings.h"
#include "symbols/SymbolCacheHooks.h"
#include "app/MainFrame.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/MemPageInfo.h"
#include "files/DocumentHeaderServices.h"
#include "files/SideFiles.h"
#include "formats/PageRefArea.h"
#include "view/LentraxView.h"
#include "view/ViewState.h"

namespace {
// The document of the active drawing view when it is a drawing.
CLentraxDoc* ActiveDrawingDocument()
{
    CLentraxView* view = TheViewState().activeView;
    CLentraxDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
    return doc != nullptr && doc->m_nDocKind == 1 ? doc : nullptr;
}
}  // namespace

CLentraxAppShell::CLentraxAppShell(CLentraxApp& app) : m_app(app) {}

CString CLentraxAppShell::GetProgramFolder() const
{
    return m_app.m_strProgramFolder.IsEmpty() ? CAppShell::GetProgramFolder() : m_app.m_strProgramFolder;
}

CString CLentraxAppShell::GetTemporaryFolder() const
{
    return m_app.m_strWindowsTemp.IsEmpty() ? CAppShell::GetTemporaryFolder() : m_app.m_strWindowsTemp;
}

HWND CLentraxAppShell::GetMainFrameWindow() const
{
    return m_app.m_pMainWnd != nullptr ? m_app.m_pMainWnd->GetSafeHwnd() : nullptr;
}

CAppProfile& CLentraxAppShell::GetProfile() { return m_app.AppProfile(); }

CString CLentraxAppShell::GetPartsClassFolder() const
{
    const CString& folder = TheAppSettingValues().pathPartsClass;
    return folder.IsEmpty() ? CAppShell::GetPartsClassFolder() : folder;
}

bool CLentraxAppShell::FindShortcut(UINT commandId, KvShortcutKey& key) const
{
    const CShortcut* shortcut = m_app.FindShortcut(static_cast<int>(commandId));
    // The caller's key is written only when a shortcut exists; on false it keeps its old contents.
    if (shortcut == nullptr)
        return false;
    key.virtualKey = shortcut->m_wKey;
    key.modifiers = shortcut->m_bModifiers;
    return true;
}

double CLentraxAppShell::GetScreenScale() const
{
    return KvScreenScale();
}

CString CLentraxAppShell::GetSymbolFilePath(const CString& libraryName) const
{
    return m_app.SymbolCache().GetSymbolFilePath(libraryName);
}

bool CLentraxAppShell::FindCachedFormat(const CString& format, KvCachedFormat& entry)
{
    return m_app.SymbolHooks().FindCachedFormatBlocks(format, entry);
}

// The page's own format in a drawing that carries its formats, else the
// cached format of its name (formats/). A drawing being opened is not the
// active one yet, so the page's drawing is asked, not the active view's.
bool CLentraxAppShell::GetPageRefArea(const CPageInfo& page, CRefArea& area, const CObject* drawing) const
{
    // The active drawing stands in only when no drawing was passed. An object that is not a
    // CLentraxDoc leaves doc null, and the active drawing is not tried instead.
    const auto* doc = drawing != nullptr ? dynamic_cast<const CLentraxDoc*>(drawing) : ActiveDrawingDocument();
    CSymbolCache* cache = m_app.FindSymbolCache();
    // KvFindPageRefArea receives this lookup and can call it for a format name. The name is first
    // turned into the path that suits the drawing; without a document, or for a clip file, it is
    // used as it stands.
    const auto formats = [doc, cache](const CString& name) -> const CDataContainer* {
        if (cache == nullptr)
            return nullptr;
        // A clip file's formats are searched in the clip file by name.
        const CString source = doc != nullptr && doc->m_bClipFile == 0
                                   ? cache->GetFormatFilePathForDrawing(name, DrawingPathOf(*doc))
                                   : name;
        KvCacheEntry format = cache->FindCachedFormat(source);
        // LoadFormat reports only success, so after a miss the cache is filled and then searched a
        // second time. A format that does not load gives null.
        if (!format && cache->LoadFormat(source))
            format = cache->FindCachedFormat(source);
        return format.get();
    };
    return KvFindPageRefArea(page, doc, formats, area);
}

bool CLentraxAppShell::LoadFormat(const CString& path) { return m_app.SymbolCache().LoadFormat(path) != 0; }

bool CLentraxAppShell::GetActiveDrawingPlcType(WORD& plcType, WORD& subCode) const
{
    const CLentraxDoc* doc = ActiveDrawingDocument();
    if (doc == nullptr)
        return false;
    plcType = doc->m_ZbnHeader.plcType;
    subCode = doc->m_ZbnHeader.plcSubCode;
    return true;
}

bool CLentraxAppShell::GetActiveDrawingFont(int n, CString& face, BYTE& charSet) const
{
    const CLentraxDoc* doc = ActiveDrawingDocument();
    // Only fonts 2 to 5 can belong to a drawing, and they map to entries 0 to 3: font 2 reads
    // fontName[0], font 5 reads fontName[3]. The range must be checked before the subtraction, or
    // the index would leave the table.
    if (doc == nullptr || n < 2 || n > 5 || (!IsV70Drawing(*doc) && doc->m_ZbnHeader.drawingFontsOn == 0))
        return false;
    face = ZbnText(doc->m_ZbnHeader.fontName[n - 2]);
    charSet = doc->m_ZbnHeader.fontCharSet[n - 2];
    return true;
}

COLORREF CLentraxAppShell::GetBackgroundColor() const
{
    // The colour the view lays its background in, as the user set it.
    return static_cast<COLORREF>(TheProgramSettings().color.background);
}

CObList* CLentraxAppShell::GetPageEntityList(const void* page) const
{
    // The page a view answers with is its page container.
    return page != nullptr ? static_cast<const CDataContainer*>(page)->m_pList : nullptr;
}

void CLentraxAppShell::SetCachedPagePrintDate(const CString& drawingPath, int page, std::int64_t printDate)
{
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    auto* doc = frame != nullptr ? dynamic_cast<CLentraxDoc*>(frame->FindOpenDocument(drawingPath)) : nullptr;
    if (doc == nullptr || page < 1)
        return;
    // Pages count from 1 and the table from 0, so page 3 is row 2. Only a row marked valid is
    // stamped.
    if (POSITION pos = doc->m_PageTable.FindIndex(page - 1)) {
        auto* row = static_cast<CMemPageInfo*>(doc->m_PageTable.GetAt(pos));
        if (row->m_bValid)
            row->m_PageInfo.m_tmPrint = printDate;
    }
    // The page's container holds its own copy of the page information. Stamping the row alone
    // would leave the two with different dates.
    if (CDataContainer* loaded = doc->GetPageData(page))
        loaded->m_PageInfo.m_tmPrint = printDate;
}
