/*
 * Keeps the table of coils and their contacts on the loaded pages in step with the cross-reference
 * model. A full update builds rows from the page's record, looks up each coil's key in the
 * document's name map and adds the contacts found there. A refresh for one changed page keeps the
 * contacts of other pages and rescans that page's record alone. Both paths add contacts through
 * AddContactorsForReference and InsertContactorSorted, so the order within a row follows the same
 * rule. Rows and contacts are heap objects held by plain pointer lists, which DeleteTable
 * releases.
 */
#include "circuit/CoilContactLists.h"

#include "circuit/CrossReferenceModel.h"
#include "circuit/ReferenceQueries.h"
#include "common/CircleCuts.h"
#include "common/PlcAddressText.h"
#include "document/Contactor.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/MapIndex.h"
#include "document/RefManager.h"
#include "document/RefTable.h"
#include "document/Reference.h"
#include "document/SymbolDefinitions.h"
#include "files/DocumentHeaderServices.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Entity.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/core/MapStringToOb.h"
#include "platform/win/WaitCursor.h"
#include "symbols/SymbolAttributes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Upper limit on the connection points examined in one symbol definition; points after the 64th
// are ignored.
constexpr int kMaxConnectionPoints = 64;

// Rounds to one decimal, halves away from zero: 12.25 becomes 122.5, then 123, then 12.3.
double RoundTo1(double v) { return std::round(v * 10.0) / 10.0; }

// Forms 1 and 2 carry two contacts, 3 and 4 carry three; 0 tells the caller that the form itself
// adds no contacts.
int PoleCount(int form) { return form == 1 || form == 2 ? 2 : (form == 3 || form == 4 ? 3 : 0); }

// Uses the same numbers as the attribute codes below: 0 for an a-contact, 1 for a b-contact. An
// unknown form also gives 0, so test PoleCount first.
int PoleKind(int form) { return form == 2 || form == 4 ? 1 : 0; }

// Moves the row pointers without copying the rows, leaving the source empty, so that a row has one
// owning list at a time.
void TakeTable(CObList& from, CObList& to)
{
    while (!from.IsEmpty())
        to.AddTail(from.RemoveHead());
}

}  // namespace

void CCoilContactLists::DeleteTable(CObList& table)
{
    while (!table.IsEmpty()) {
        auto* row = static_cast<CRefTable*>(table.RemoveHead());
        // The contacts go first: the list holds bare pointers, and once the row is gone nothing
        // else leads to them.
        while (!row->m_ContactList.IsEmpty())
            delete static_cast<CContactor*>(row->m_ContactList.RemoveHead());
        delete row;
    }
}

void CCoilContactLists::BuildRows(const CRefManager* record, CObList& table) const
{
    // A page without a record gives no rows, which is why callers may dereference the record while
    // walking rows built from it.
    if (record == nullptr)
        return;
    for (POSITION pos = record->m_RefList.GetHeadPosition(); pos;) {
        const auto* entry = static_cast<const CReference*>(record->m_RefList.GetNext(pos));
        if (!IsCoilAttribute(entry->Code, 0))
            continue;
        auto* row = new CRefTable;
        // The row gets its own copy of the entry, so it does not depend on the record's list
        // staying unchanged, and CoilTablesDiffer can compare old values with new ones.
        row->m_pReference = new CReference(*entry);
        // A device name without a comma is prefixed with the page's device code: code "A1" and
        // name "K3" give "A1K3". Contacts get the prefix in RefreshPageCoilTableForPage, where
        // names are matched against the row.
        if (CString(entry->Name).Find(L',') < 0 && IsDeviceNameAttribute(entry->Code))
            row->m_pReference->Name = record->m_PageInfo.m_strDeviceCode + CString(entry->Name);
        table.AddTail(row);
    }
}

CString CCoilContactLists::ContactKey(const CReference& coil, const CRefManager& record) const
{
    CString key = CString(coil.Name);
    // The row's name is the map key unless PLC class addressing is on, soft address mode is off
    // and the display name, freed of its line-feed mark, is a valid PLC address.
    if (!IsPlcClassAddressing(m_doc) || GetSoftAddressMode(m_doc))
        return key;
    CStringEx shown = coil.DisplayName;
    shown.RemoveLfMark();
    if (!IsValidPlcAddress(shown))
        return key;
    // The key is built from the display name here. With CPU index 0 and the shown address "X10"
    // the result is "P1-X10"; a device name attribute takes the page's device code as prefix
    // instead.
    if (IsDeviceNameAttribute(coil.Code))
        key = record.m_PageInfo.m_strDeviceCode + CString(coil.DisplayName);
    else
        key.Format(L"P%d-%s", record.m_PageInfo.m_nCpuIndex + 1, static_cast<const wchar_t*>(shown));
    return key;
}

CString CCoilContactLists::ContactPositionText(const CRefManager& record, const CDoublePoint& point) const
{
    return KvMakePositionText(record.m_PageInfo, record.m_nPage, point, ZbnText(m_doc.m_ZbnHeader.referenceDisplay),
                              KvPositionForm::Compact, FALSE, nullptr, nullptr, nullptr, &m_doc);
}

void CCoilContactLists::PostPageUpdate(const CDataContainer* container)
{
    // The page number is recorded as well as sent, so PostedPages may name a page more than once.
    m_Posted.push_back(container->m_nPageNo);
    m_doc.SendCommandToPageViews(container->m_nPageNo, ID_VIEW_REPAINT_COIL_LISTS, TRUE);
}

void CCoilContactLists::UpdateCoilReferences(CDataContainer* container, BOOL compare)
{
    if (container == nullptr)
        return;
    // Marks which page the table was built for, before the rows are replaced.
    container->m_nRefTablePage = container->m_nPageNo;
    CObList old;
    // The old rows are set aside rather than deleted at once, because the comparison at the end
    // needs them; without compare they are released right away.
    TakeTable(container->m_RefTables, old);
    if (!compare)
        DeleteTable(old);

    CCrossReferenceModel model(m_doc);
    const CRefManager* record = model.GetRefManager(container->m_nPageNo);
    CObList& table = container->m_RefTables;
    BuildRows(record, table);
    for (POSITION pos = table.GetHeadPosition(); pos;) {
        auto* row = static_cast<CRefTable*>(table.GetNext(pos));
        const CString key = ContactKey(*row->m_pReference, *record);
        CObject* value = nullptr;
        // A coil whose key is not in the name map keeps its row with an empty contact list.
        if (m_doc.m_pRefNameMap == nullptr || !m_doc.m_pRefNameMap->Lookup(key, value) || value == nullptr)
            continue;
        const CObList& entries = static_cast<CMapIndex*>(value)->m_RefList;
        for (POSITION e = entries.GetHeadPosition(); e;) {
            const auto* entry = static_cast<const CReference*>(entries.GetNext(e));
            if (entry->Hidden)
                continue;
            // The contact's own page record supplies the position text; an entry whose page has no
            // record is left out.
            if (const CRefManager* contactRecord = model.GetRefManager(entry->Page))
                AddContactorsForReference(container, *contactRecord, *row, *entry);
        }
    }
    if (compare) {
        // The new table is already in place when the command is sent, so a view that repaints at
        // once reads the new rows. The old ones are deleted afterwards in either case.
        if (CoilTablesDiffer(old, table))
            PostPageUpdate(container);
        DeleteTable(old);
    }
}

void CCoilContactLists::UpdateAllCoilReferences()
{
    CWaitCursor wait;
    for (POSITION pos = m_doc.m_LoadedPages.GetHeadPosition(); pos;)
        UpdateCoilReferences(static_cast<CDataContainer*>(m_doc.m_LoadedPages.GetNext(pos)), TRUE);
}

void CCoilContactLists::RefreshCoilContactLists(int page)
{
    for (POSITION pos = m_doc.m_LoadedPages.GetHeadPosition(); pos;)
        RefreshPageCoilTableForPage(static_cast<CDataContainer*>(m_doc.m_LoadedPages.GetNext(pos)), page);
}

void CCoilContactLists::RefreshPageCoilTableForPage(CDataContainer* container, int page)
{
    if (container == nullptr)
        return;
    CCrossReferenceModel model(m_doc);
    CObList& table = container->m_RefTables;
    // The changed page's own coils may have been added, removed or renamed, so its rows are
    // rebuilt. Other pages keep their rows and merely exchange the contacts lying on the changed
    // page.
    if (page == container->m_nPageNo) {
        CObList rows;
        BuildRows(model.GetRefManager(page), rows);
        if (rows.IsEmpty()) {
            const bool hadRows = !table.IsEmpty();
            DeleteTable(table);
            if (hadRows) {
                PostPageUpdate(container);
                return;
            }
        } else {
            for (POSITION pos = rows.GetHeadPosition(); pos;) {
                auto* row = static_cast<CRefTable*>(rows.GetNext(pos));
                for (POSITION o = table.GetHeadPosition(); o;) {
                    const auto* before = static_cast<const CRefTable*>(table.GetNext(o));
                    // Old contacts are carried over by coil name, from the first old row that
                    // matches. They are copied because the old table, with its contacts, is
                    // deleted right after this loop. A coil with a new name starts with no
                    // contacts from other pages.
                    if (CString(before->m_pReference->Name) != CString(row->m_pReference->Name))
                        continue;
                    for (POSITION c = before->m_ContactList.GetHeadPosition(); c;)
                        row->m_ContactList.AddTail(
                            new CContactor(*static_cast<const CContactor*>(before->m_ContactList.GetNext(c))));
                    break;
                }
            }
            DeleteTable(table);
            TakeTable(rows, table);
        }
    }

    for (POSITION pos = table.GetHeadPosition(); pos;) {
        auto* row = static_cast<CRefTable*>(table.GetNext(pos));
        for (POSITION c = row->m_ContactList.GetHeadPosition(); c;) {
            // GetNext moves c on before the removal, so deleting the node at the saved position
            // does not disturb the walk.
            POSITION here = c;
            auto* contact = static_cast<CContactor*>(row->m_ContactList.GetNext(c));
            if (contact->m_nPage == page) {
                row->m_ContactList.RemoveAt(here);
                delete contact;
            }
        }
    }

    // The old contacts of this page were removed above, so adding them again from the record
    // leaves no duplicates. If the page has no record any more, they simply stay gone.
    if (const CRefManager* record = model.GetRefManager(page)) {
        for (POSITION e = record->m_RefList.GetHeadPosition(); e;) {
            const auto* entry = static_cast<const CReference*>(record->m_RefList.GetNext(e));
            if (entry->Hidden)
                continue;
            CString name = CString(entry->Name);
            if (IsDeviceNameAttribute(entry->Code))
                name = record->m_PageInfo.m_strDeviceCode + name;
            for (POSITION pos = table.GetHeadPosition(); pos;) {
                auto* row = static_cast<CRefTable*>(table.GetNext(pos));
                if (CString(row->m_pReference->Name) == name)
                    AddContactorsForReference(container, *record, *row, *entry);
            }
        }
    }
    // Nothing is compared on this path; the repaint is requested even if the contacts come out the
    // same.
    PostPageUpdate(container);
}

void CCoilContactLists::AddContactorsForReference(const CDataContainer* container, const CRefManager& contactRecord,
                                                  CRefTable& row, const CReference& e) const
{
    const CPageInfo& ownInfo = container->m_PageInfo;
    const int poles = PoleCount(e.ContactForm);
    // With two-phase normalising on, a multi-pole symbol gets one position text per pole, taken
    // from the connection points of its definition. If no definition is found, or it has too few
    // distinct points, the code after this block handles the entry.
    if (m_doc.m_ZbnHeader.twoPhaseNormalise != 0 && poles > 0) {
        CSymbolDefinitionSource* source = GetSymbolDefinitionSource();
        CDoublePoint origin(0.0, 0.0);
        CEntityList* definition =
            source != nullptr ? source->FindSymbolDefinition(ownInfo.m_strSymbolLibrary, e.SymbolNumber, origin)
                              : nullptr;
        if (definition != nullptr) {
            const bool columns = contactRecord.m_PageInfo.gridLayout == 1;
            std::vector<CDoublePoint> kept;
            int seen = 0;
            for (POSITION pos = definition->GetHeadPosition(); pos && seen < kMaxConnectionPoints;) {
                const CEntity* entity = definition->GetNext(pos);
                if (entity->m_nType != ENTITY_CONTPOINT)
                    continue;
                ++seen;
                const CDoublePoint at = entity->GetFirstPoint();
                // Shifts the point from the definition's coordinates to the drawing: with origin
                // 2, symbol position 100 and point 5 the result is 103.
                const CDoublePoint moved(RoundTo1(at.x + e.Position.x - origin.x),
                                         RoundTo1(at.y + e.Position.y - origin.y));
                // Points less than 1.0 apart along the compared axis count as one pole, such as
                // the two ends of a horizontal contact. For y values 10.0, 10.4 and 20.0 the first
                // and third are kept.
                const bool distinct = std::all_of(kept.begin(), kept.end(), [&](const CDoublePoint& k) {
                    return columns ? std::fabs(k.x - moved.x) >= 1.0 : std::fabs(k.y - moved.y) >= 1.0;
                });
                if (distinct)
                    kept.push_back(moved);
            }
            // Two-column pages by x descending, the others by y ascending.
            static_assert(sizeof(CDoublePoint) == 2 * sizeof(double), "the sort takes points as pairs of doubles");
            SortPointArray(reinterpret_cast<double*>(kept.data()), static_cast<int>(kept.size()), columns ? 0 : 1,
                           columns ? 1 : 0);
            if (static_cast<int>(kept.size()) >= poles) {
                // The poles share the symbol's position and differ in their text.
                // InsertContactorSorted puts an equal position in front in layouts 0 to 2, so
                // these poles end up in the reverse of the order sorted above.
                for (int i = 0; i < poles; ++i) {
                    auto* c = new CContactor;
                    c->m_nPage = e.Page;
                    c->m_Position = e.Position;
                    c->m_nKind = PoleKind(e.ContactForm);
                    c->m_strText = ContactPositionText(contactRecord, kept[static_cast<size_t>(i)]);
                    InsertContactorSorted(ownInfo, row, c);
                }
                return;
            }
        }
    }

    const CString text = ContactPositionText(contactRecord, e.Position);
    int kind = -1;
    if (IsContactAAttribute(e.Code))
        kind = 0;
    else if (IsContactBAttribute(e.Code))
        kind = 1;
    // An explicit a- or b-contact code counts as one contact whatever the form says. Otherwise the
    // form decides, except for "*IS", which adds none: form 3 gives three contacts of kind 0 with
    // the same text.
    int count = 0;
    if (kind >= 0) {
        count = 1;
    } else if (poles > 0 && CString(e.Code).CompareNoCase(L"*IS") != 0) {
        count = poles;
        kind = PoleKind(e.ContactForm);
    }
    for (int i = 0; i < count; ++i) {
        auto* c = new CContactor;
        c->m_nPage = e.Page;
        c->m_Position = e.Position;
        c->m_nKind = kind;
        c->m_strText = text;
        InsertContactorSorted(ownInfo, row, c);
    }
}

void CCoilContactLists::InsertContactorSorted(const CPageInfo& info, CRefTable& row, CContactor* c)
{
    // Lower page numbers come first; within a page the layout of the coil's page decides. The
    // row's list takes over c, which DeleteTable later deletes. The border divides the left from
    // the right half in layout 2.
    const double border = static_cast<double>(info.gridOriginX) + info.rightOffset;
    for (POSITION pos = row.m_ContactList.GetHeadPosition(); pos;) {
        POSITION here = pos;
        const auto* p = static_cast<const CContactor*>(row.m_ContactList.GetNext(pos));
        bool before = false;
        if (p->m_nPage > c->m_nPage) {
            before = true;
        } else if (p->m_nPage == c->m_nPage) {
            switch (info.gridLayout) {
            case 0: before = c->m_Position.y >= p->m_Position.y; break;
            case 1: before = c->m_Position.x <= p->m_Position.x; break;
            // The left half comes before the right, and within a half the higher y comes first.
            // With origin 200 and offset 10 the border is 210, so a contact at x 50 precedes one
            // at x 250 whatever their y.
            case 2: {
                const bool cRight = c->m_Position.x >= border;
                const bool pRight = p->m_Position.x >= border;
                before = (!cRight && pRight) || (cRight == pRight && c->m_Position.y >= p->m_Position.y);
                break;
            }
            // Under other layouts a contact goes behind those already present for its page.
            default: break;
            }
        }
        if (before) {
            row.m_ContactList.InsertBefore(here, c);
            return;
        }
    }
    row.m_ContactList.AddTail(c);
}

BOOL CCoilContactLists::ContactorListsDiffer(const CObList& a, const CObList& b)
{
    // Contacts are compared pairwise in list order, so the same contacts in another order count as
    // a difference.
    if (a.GetCount() != b.GetCount())
        return TRUE;
    for (POSITION x = a.GetHeadPosition(), y = b.GetHeadPosition(); x && y;) {
        if (*static_cast<const CContactor*>(a.GetNext(x)) != *static_cast<const CContactor*>(b.GetNext(y)))
            return TRUE;
    }
    return FALSE;
}

BOOL CCoilContactLists::CoilTablesDiffer(const CObList& a, const CObList& b)
{
    if (a.GetCount() != b.GetCount())
        return TRUE;
    for (POSITION x = a.GetHeadPosition(), y = b.GetHeadPosition(); x && y;) {
        const auto* first = static_cast<const CRefTable*>(a.GetNext(x));
        const auto* second = static_cast<const CRefTable*>(b.GetNext(y));
        // The coil entry itself is compared too, so a changed coil triggers a repaint even if its
        // contacts stayed the same.
        if (*first->m_pReference != *second->m_pReference ||
            ContactorListsDiffer(first->m_ContactList, second->m_ContactList))
            return TRUE;
    }
    return FALSE;
}
