#pragma once
// CCoilContactLists: the coil table of every loaded page (the page
// container's m_RefTables): one row per coil of the page with the list of
// its contacts on all pages, each a short position text and its kind.
// Rebuilt from the cross-reference model when a page changes; the views of
// a page whose table changed are asked to repaint the lists (33153).
// Stateless; made over a document on the stack.

#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <vector>

class CContactor;
class CDataContainer;
class CLentraxDoc;
class CRefManager;
class CRefTable;
class CReference;
struct CPageInfo;
class CDoublePoint;

// The command a page's views repaint their coil lists on.
constexpr UINT ID_VIEW_REPAINT_COIL_LISTS = 33153;

class CCoilContactLists {
public:
    explicit CCoilContactLists(CLentraxDoc& doc) : m_doc(doc) {}

    // The container's table built anew; with compare the views are asked
    // to repaint when it differs from the old one.
    void UpdateCoilReferences(CDataContainer* container, BOOL compare);
    // Every loaded page, compared.
    void UpdateAllCoilReferences();
    // Every loaded page's table after page n changed.
    void RefreshCoilContactLists(int page);
    // One container's table after page n changed; the views are asked to
    // repaint.
    void RefreshPageCoilTableForPage(CDataContainer* container, int page);

    // Adds the contacts of entry e (on the page of contactRecord) to the
    // row, in page and position order.
    void AddContactorsForReference(const CDataContainer* container, const CRefManager& contactRecord, CRefTable& row,
                                   const CReference& e) const;
    // Puts c into the row's contact list by the container page's layout.
    static void InsertContactorSorted(const CPageInfo& info, CRefTable& row, CContactor* c);
    static BOOL CoilTablesDiffer(const CObList& a, const CObList& b);
    static BOOL ContactorListsDiffer(const CObList& a, const CObList& b);
    // Deletes the rows of a table with their contacts.
    static void DeleteTable(CObList& table);

    // The page numbers whose views were asked to repaint, in order.
    const std::vector<int>& PostedPages() const { return m_Posted; }

private:
    // The rows of the page's coils, without contacts.
    void BuildRows(const CRefManager* record, CObList& table) const;
    CString ContactKey(const CReference& coil, const CRefManager& record) const;
    CString ContactPositionText(const CRefManager& record, const CDoublePoint& point) const;
    void PostPageUpdate(const CDataContainer* container);

    CLentraxDoc& m_doc;
    std::vector<int> m_Posted;
};
