#pragma once
// CLentraxDoc: the document of one open file (drawing, format, symbol or
// sign-symbol library, or an edit-back document). Pages are loaded into
// memory on demand, one CDataContainer each; beside them the document keeps
// the comment table, the PLC enabled-symbol table and the cross-reference
// records of its pages.

#include "document/DataContainer.h"
#include "document/RefManager.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/afx/Document.h"
#include "platform/core/MapStringToOb.h"
#include "platform/core/ObList.h"
#include "platform/core/String.h"

#include <map>

class CEntity;
class CReference;
class CUndo;

class CLentraxDoc : public CDocument {
    DECLARE_DYNCREATE(CLentraxDoc)
public:
    CLentraxDoc();
    ~CLentraxDoc() override;
    CLentraxDoc(const CLentraxDoc&) = delete;
    CLentraxDoc& operator=(const CLentraxDoc&) = delete;

    // ---- page cache ----
    // The fixed page when set; the format's page in a format document;
    // else the loaded page of that number, NULL when it is not loaded.
    CDataContainer* GetPageData(int page);
    // Takes a page into the loaded-page list (owned). A page of that number
    // already loaded stays, with its edits and history; the new one is then
    // deleted and the loaded one returned.
    CDataContainer* AddLoadedPage(CDataContainer* page);
    // Deletes the page's container (with its history).
    void UnloadPage(int page);

    // ---- undo ----
    // The page's pending step, created when absent; NULL when the page is
    // not loaded.
    CUndo* GetPendingUndo(int page);
    // Appends the page's pending step to its history.
    void CommitUndo(int page);
    // Records an entity that replaced another as one step; a line also
    // records a copy of the entity before it (its start comes back on undo).
    void RecordReplacedEntity(int page, CEntity* added, CEntity* removed);
    // Deletes every record of the page's history.
    void ClearUndoHistory(int page);
    void ClearAllUndoHistories();

    // ---- comment table ----
    void LoadCommentTable(const CString& drawingPath);
    void DeleteCommentTable();
    BOOL LookupCommentTable(const CString& key, CString* text, CString* second) const;

    // ---- PLC enabled-symbol table ----
    void BuildPlcSymbolTable();
    BOOL AddTimerCounterPrefix(CEntity* symbol, CString& address, const CString& second) const;

    // ---- cross-reference upkeep ----
    void DeleteRefNameMap();
    POSITION FindRefManagerPos(int page) const;
    void RemovePageReferences(int page);
    // The name's first coil entry, else its last "*es" entry, else NULL.
    CReference* FindCoilReference(const CString& name) const;

    // ---- page services ----
    CString FormatClassificationPage(int classification, int page) const;
    CPageInfo* GetRefPageInfo(int page) const;

    // ---- members ----
    WORD* m_pPlcSymbolTable = nullptr;
    int m_nPlcSymbolCount = 0;
    CMapStringToOb* m_pRefNameMap = nullptr;    // device name -> CMapIndex
    CMapStringToOb* m_pCommentTable = nullptr;  // key -> CExpComment
    CMapStringToOb* m_pRefMap3 = nullptr;
    int m_bClipFile = 0;
    CObList m_PageTable;          // CMemPageInfo, owned
    int m_nDocKind = 0;           // 0 none, 1 drawing, 3 format, 4 symbols, 5 sign symbols, 6/7 edit-back
    int m_bOldHeader = 0;
    int m_nVersion = 0;
    CObList m_LoadedPages;        // CDataContainer, owned
    ZbnHeaderED m_ZbnHeader;
    CObList m_PageTitles;         // CPageTitle, owned
    CObList m_RefManagers;        // CRefManager, owned
    CObList m_CoilRefs;           // CCoilRef, owned
    int m_bFixedPage = 0;
    CDataContainer* m_pFixedPage = nullptr;

private:
    // The records the comment table's keys lead to, each once (owned).
    CObList m_CommentRecords;
    // One pending step per page: a step never crosses into another page.
    std::map<int, CUndo*> m_PendingUndo;   // by page, owned
};
