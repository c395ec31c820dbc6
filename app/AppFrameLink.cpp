/*
 * Gives the application one replaceable object to ask about windows, backups and layers, and
 * supplies its default answers. Calls go through KvAppFrameLink, which returns the installed link
 * or else one shared default object. Defaults that need the application object or the main frame
 * check for it on each call and fall back to FALSE, 0 or doing nothing.
 */
#include "app/AppFrameLink.h"

#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "document/LentraxDoc.h"
#include "files/DocumentHeaderServices.h"
#include "files/DrawingBackups.h"
#include "files/FrameFileHost.h"
#include "files/FramePageServices.h"
#include "files/StartupRestore.h"
#include "settings/LayerTable.h"
#include "platform/win/WinApi.h"

#include <vector>

namespace {

// A function-local static is ready at its first use, whatever the order in which other static
// objects are built. The reference lets the setter assign through it.
CAppFrameLink*& InstalledFrameLink()
{
    static CAppFrameLink* link = nullptr;
    return link;
}

// The windows of the last run open through the application, each placed
// and showing the area it showed.
class AppRestoreHost : public CStartupRestoreHost {
public:
    explicit AppRestoreHost(CLentraxApp& app) : m_app(app) {}
    BOOL OpenDrawingAtPage(const CRestoreWindow& w) override
    {
        const CDoubleRect area(w.logicDouble[0], w.logicDouble[1], w.logicDouble[2], w.logicDouble[3]);
        // A window recorded without double coordinates passes null for the area, leaving the
        // application only the rectangle in w.logic. The pointers lead into w and a local, so they
        // hold only during this call.
        return m_app.OpenDrawingAtPage(w.path, w.page, &w.normal, w.showCmd, &w.logic, TRUE,
                                       w.hasDouble ? &area : nullptr);
    }

private:
    CLentraxApp& m_app;
};

}  // namespace

CAppFrameLink::CAppFrameLink() = default;
CAppFrameLink::~CAppFrameLink() = default;

BOOL CAppFrameLink::OpenDrawingAtPage(const CString& path, int page, int showCommand)
{
    CLentraxApp* app = CLentraxApp::Get();
    if (app == nullptr)
        return FALSE;
    return app->OpenDocumentAtPage(path, page) != nullptr;
}

BOOL CAppFrameLink::OpenDrawingOrProject(const CString& path, int page)
{
    // The frame's own open, as File Open uses it: a workspace goes to the
    // project bar, a clip file is asked about, a drawing opens at the page.
    return CFramePageServices::OpenDrawingAtPage(path, page);
}

int CAppFrameLink::RestoreOpenWindows()
{
    CLentraxApp* app = CLentraxApp::Get();
    if (app == nullptr)
        return 0;
    // The application asks only when the option is on and no drawing was
    // named on the command line.
    AppRestoreHost host(*app);
    // Without the leading :: the name would find this method, which takes no arguments, and the
    // call would not compile.
    return ::RestoreOpenWindows(app->AppProfile(), host, TRUE, FALSE);
}

BOOL CAppFrameLink::IsBackupDue()
{
    std::vector<CLentraxDoc*> docs;
    FrameFileHost().GetOpenDocuments(docs);
    for (CLentraxDoc* doc : docs) {
        // A drawing never saved has no path and does not count, which matches the test in
        // BackupDocument. The first document that is due settles the answer.
        if (doc != nullptr && !doc->GetPathName().IsEmpty() && IsModifiedSinceBackup(*doc))
            return TRUE;
    }
    return FALSE;
}

int CAppFrameLink::BackupDocument(CDocument* document, const CString& folder, int generations)
{
    // The cast also turns a null document or one of another type into null, so those answer 0 with
    // nothing written.
    auto* doc = dynamic_cast<CLentraxDoc*>(document);
    if (doc == nullptr || doc->GetPathName().IsEmpty())
        return 0;
    return WriteBackupCopy(*doc, folder, generations);
}
BOOL CAppFrameLink::RefreshProjectEntry(const CString& path, BOOL rereadPages) { return FALSE; }
void CAppFrameLink::LoadCommentDictionary() {}
void CAppFrameLink::SaveCommentDictionary() {}
INT_PTR CAppFrameLink::EditCommentDictionary(CWnd* parent) { return IDCANCEL; }
void CAppFrameLink::TimerHousekeeping(CWnd* frame) {}
void CAppFrameLink::SaveFrameLayout(CWnd* frame)
{
    if (auto* main = dynamic_cast<CMainFrame*>(frame))
        main->SaveBarLayout();
}

// Writes entry only when the layer is found, so values the caller put there survive a false
// answer.
bool CAppFrameLink::GetLayerEntry(int layer, KvLayerAttributes& entry)
{
    CWinApp* app = AfxGetApp();
    auto* main = app != nullptr ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr;
    const CLayerTable* record = main != nullptr ? main->GetLayerTableAt(layer) : nullptr;
    if (record == nullptr)
        return false;
    entry.color = static_cast<int>(record->GetColor());
    entry.pen = record->GetWidth();
    entry.style = record->GetStyle();
    return true;
}

// Looks up the link anew on each call. A reference kept from before a KvSetAppFrameLink still
// leads to the earlier link.
CAppFrameLink& KvAppFrameLink()
{
    static CAppFrameLink defaults;
    CAppFrameLink* link = InstalledFrameLink();
    return link != nullptr ? *link : defaults;
}

// Stores the bare pointer, so an installed link must be replaced or taken out with nullptr before
// it is destroyed.
void KvSetAppFrameLink(CAppFrameLink* link) { InstalledFrameLink() = link; }
