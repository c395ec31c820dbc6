#pragma once
// What the document asks of the main frame and the application while it
// saves pages: project-tree upkeep, the write-back of edit-back documents,
// the symbol bar, the project list and the optimiser of drawing
// files. The frame registers its link when it is created; without one (a
// batch run, a test) the questions answer "nothing there" and no write-back
// is possible.

#include "common/HookInterface.h"
#include "platform/core/String.h"
#include "platform/core/Time.h"
#include "outside/entcore/Entity.h"
#include "platform/core/Types.h"

class CDataContainer;
class CEntity;
struct CPageInfo;
struct ZbnHeaderED;
class CDocument;

// Sent by the frame to its tool windows when a document closes (lParam the
// document); a window bound to that document answers nonzero and the frame
// then destroys it.
constexpr unsigned WM_KV_DOCUMENT_CLOSING = 0x0400 + 0x5C3;

class CDocumentFrameLink : public CHookInterface {
public:
    // The drawing's item in the project tree takes the image (and selected image).
    virtual void SetProjectTreeImage(const CString& path, int image);
    // A page record changed in a way the frame shows (marker flags).
    virtual void UpdatePageInfo(const CString& path, int page, const CPageInfo& info);
    // The page's item in the project tree is refreshed from the record.
    virtual void UpdateProjectPageItem(const CString& path, int page, const CPageInfo& info);
    // Optimises the drawing file in place; FALSE when it was not done.
    virtual BOOL OptimizeDrawingFile(const CString& path);
    // Writes an edited format back into the source drawing's page.
    virtual BOOL WriteBackFormat(const CString& sourcePath, int sourcePage, CDataContainer* page);
    // Writes an edited symbol back; the new symbol entity, NULL on failure.
    virtual CEntity* WriteBackSymbol(const CString& sourcePath, int sourcePage, CEntity* symbol,
                                     CDataContainer* page);
    // Compares a circuit page's entities with its original-drawing copies
    // when no view of it keeps a comparison: nonzero when they differ.
    // The lists are only read. Without a frame: 0 (no difference known).
    virtual int CompareCircuitLists(CEntityList* entities, CEntityList* originals, CPageInfo& page,
                                    ZbnHeaderED& header);
    // The symbol bar: select a symbol (FALSE when the library has none of
    // that number), its synchronise flag, a reset.
    virtual BOOL SelectSymbolBarSymbol(int number);
    virtual BOOL GetSymbolBarSyncFlag();
    virtual void ResetSymbolBar();
    // The program's current symbol number.
    virtual void SetCurrentSymbolNumber(int number);
    // The number of views open in the whole program.
    virtual int CountViews();
    // Clears the command manager's owner view.
    virtual void ClearCommandOwnerView();
    // A loaded page is about to be deleted: no command may keep its
    // selection or its page pointer into it.
    virtual void ReleasePage(CDataContainer* page);
    // Closes the frame's reference popups.
    virtual void CloseReferencePopups();
    // The document is closing: the frame's tool windows bound to it go.
    virtual void DocumentClosing(CDocument* doc);
    // Before the whole document closes: the save question of each of its
    // changed pages. FALSE keeps it open (Cancel, a failed save). Without a
    // frame nothing is asked: TRUE.
    virtual BOOL QueryCloseDocument(CDocument* doc);
    // The project list's entry of a drawing: whether there is one, and its
    // record of the file's last modification time.
    virtual BOOL HasProjectEntry(const CString& path);
    virtual void SetProjectEntryTime(const CString& path, const CTime& modified);
};

// The link in force (never null: a default one answers without a frame).
// The caller keeps ownership of the link it installs; nullptr restores the
// default.
CDocumentFrameLink& DocumentFrameLink();
void SetDocumentFrameLink(CDocumentFrameLink* link);

// Set by the frame while it closes views that must not save: page writes
// then do nothing and report success.
void SetPageWriteSuppressed(BOOL on);
BOOL IsPageWriteSuppressed();
