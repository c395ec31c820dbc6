/*
 * Changes the comment texts of a drawing page in a way that undo can take back. The entity on the
 * page is not edited: a duplicate takes the new text, the original is recorded as removed and
 * unlinked, and the copy is recorded as added and put at the page's end. Grouped entities are
 * moved as a whole group, so that the members stay together and in order. A finished change closes
 * with CommitUndo, unless an ungrouped change was asked to leave that to its caller. Pointers to
 * the originals no longer name anything on the page afterwards.
 */
#include "circuit/CommentTextChanges.h"

#include "commands/PDFuncManager.h"
#include "common/EntityListHelper.h"
#include "common/EntityListUtil.h"
#include "common/FrameTextLayout.h"
#include "common/NumberingText.h"
#include "common/TrailingNumber.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Text.h"
#include "settings/ProgramSettings.h"

namespace {

constexpr int kEraseInViews = 10;
constexpr int kDrawInViews = -1;

// The marks are handled after SetText because they are part of the stored text. Area text has them
// removed before it is laid out; other text has them converted and gets no layout.
void SetPlainText(CText& text, const CString& value)
{
    text.SetText(value);
    if (text.m_nAreaKind == 1) {
        text.m_Text.RemoveLfMark();
        LayoutAreaText(text);
    } else {
        text.m_Text.ConvertLfCode(1);
    }
}

// Appends copies to the page, each knowing its place (undo finds entities
// by it) and each line its pen's.
void AppendToPage(CEntityList& list, CEntityList& copies)
{
    CEntity* pen = nullptr;
    for (POSITION pos = copies.GetHeadPosition(); pos;) {
        CEntity* e = copies.GetNext(pos);
        // The copies list still holds the same entities afterwards; RenumberCommentTexts walks it
        // to draw them.
        e->m_Pos = list.AddTail(e);
        if (e->m_nType == ENTITY_MOVEPEN) {
            // A pen must come before its lines in the list, because its m_Pos is known only once
            // it has been appended. A line with no pen before it keeps the links it had.
            pen = e;
        } else if (e->m_nType == ENTITY_LINE && pen != nullptr) {
            static_cast<CLine*>(e)->m_pStart = pen;
            static_cast<CLine*>(e)->m_posStart = pen->m_Pos;
        }
    }
}

// The next count-up text of the numbering settings; every call counts on.
CString NextCountUpText(BOOL keepWidth)
{
    CProgramSettings::Numbering& n = TheProgramSettings().numbering;
    return JoinTextPartsChecked(n.head, n.headMethod, n.mid, n.midMethod, n.tail, n.tailMethod, n.sep1, n.sep2,
                                n.lfpos, keepWidth, TRUE);
}

}  // namespace

BOOL CCommentTextChanges::IsCommentEntity(const CEntity* e)
{
    if (e == nullptr)
        return FALSE;
    return e->m_nType == ENTITY_TEXT || e->m_nType == ENTITY_CIRCUMSTR || e->m_nType == ENTITY_ARROW ||
           e->m_nType == ENTITY_FLOW;
}

CString CCommentTextChanges::CommentTextOf(const CEntity* e)
{
    switch (e != nullptr ? e->m_nType : -1) {
    case ENTITY_TEXT: return CString(static_cast<const CText*>(e)->m_Text);
    case ENTITY_CIRCUMSTR: return CString(static_cast<const CCircumStr*>(e)->m_Text);
    case ENTITY_ARROW: return CString(static_cast<const CArrow*>(e)->m_Text.m_Text);
    case ENTITY_FLOW: return CString(static_cast<const CFlow*>(e)->m_Text.m_Text);
    default: return CString();
    }
}

// Works in place, so call it on a duplicate, and before that duplicate is recorded as added.
void CCommentTextChanges::SetCommentText(CEntity* e, const CString& text)
{
    switch (e->m_nType) {
    case ENTITY_TEXT:
        SetPlainText(*static_cast<CText*>(e), text);
        break;
    case ENTITY_CIRCUMSTR: {
        auto* circum = static_cast<CCircumStr*>(e);
        circum->SetText(text);
        circum->m_Text.ConvertLfCode(1);
        break;
    }
    case ENTITY_ARROW: {
        auto* arrow = static_cast<CArrow*>(e);
        arrow->m_Text.SetText(text);
        arrow->m_Text.m_Text.ConvertLfCode(1);
        // Comes last, so that the position is worked out with the new, converted text.
        arrow->AdjustCommentPosition();
        break;
    }
    case ENTITY_FLOW: {
        auto* flow = static_cast<CFlow*>(e);
        flow->m_Text.SetText(text);
        flow->m_Text.m_Text.ConvertLfCode(1);
        break;
    }
    default:
        break;
    }
}

CEntityList* CCommentTextChanges::PageList(int page)
{
    CDataContainer* container = m_doc.GetPageData(page);
    return container != nullptr ? container->m_pList : nullptr;
}

// Returns the copy only when an ungrouped entity was changed. Null is no sign of failure: it also
// stands for an unchanged text, a removed one and every grouped change.
CEntity* CCommentTextChanges::ChangeCommentText(int page, CEntity* e, const CString& text, BOOL commit)
{
    if (e == nullptr)
        return nullptr;
    // Grouped entities leave before the checks below; their path takes no commit flag and commits
    // by itself.
    if (e->m_nGroup != 0)
        return ChangeGroupedCommentText(page, e, text);
    // An unchanged text returns before anything is recorded, so it adds nothing to undo.
    if (!IsCommentEntity(e) || CommentTextOf(e) == text)
        return nullptr;
    CEntityList* list = PageList(page);
    POSITION at = list != nullptr ? list->Find(e) : nullptr;
    if (at == nullptr)
        return nullptr;
    // Only a plain text disappears when emptied. The other three kinds stay on the page with an
    // empty text.
    if (e->m_nType == ENTITY_TEXT && text.IsEmpty()) {
        m_doc.PaintEntityInViews(page, e, kEraseInViews);
        m_doc.RecordRemovedEntity(page, e);
        list->RemoveAt(at);
        if (commit)
            m_doc.CommitUndo(page);
        return nullptr;
    }
    CEntity* copy = e->Duplicate();
    m_doc.PaintEntityInViews(page, e, kEraseInViews);
    m_doc.RecordRemovedEntity(page, e);
    list->RemoveAt(at);
    SetCommentText(copy, text);
    m_doc.RecordAddedEntity(page, copy);
    m_doc.PaintEntityInViews(page, copy, kDrawInViews);
    // The copy goes to the end of the page, not to the original's place, so m_Pos must be set
    // anew.
    copy->m_Pos = list->AddTail(copy);
    if (commit)
        m_doc.CommitUndo(page);
    return copy;
}

// Ties a line's copy to the copy of the pen before it and not to the original pen. The caller
// passes the same lastMovePen for every member, in list order: a pen and two lines give a new pen
// to which both new lines point. The pen's place follows later, in AppendToPage.
CEntity* CCommentTextChanges::DuplicateMember(CEntity* member, CEntity*& lastMovePen)
{
    CEntity* copy = member->Duplicate();
    if (member->m_nType == ENTITY_MOVEPEN)
        lastMovePen = copy;
    else if (member->m_nType == ENTITY_LINE)
        static_cast<CLine*>(copy)->m_pStart = lastMovePen;
    return copy;
}

CEntity* CCommentTextChanges::DetachEntityGroup(int page, CEntity* e, CEntityList& out)
{
    CEntityList* list = PageList(page);
    if (list == nullptr || e == nullptr)
        return nullptr;
    // The entity may be any member of its group, while the walk has to start at the first one.
    POSITION pos = FindGroupHead(list, e);
    if (pos == nullptr)
        return nullptr;
    CObList* selection = CPDFuncManager::GetSelectionList();
    CEntity* result = nullptr;
    TakeGroupMembers(page, *list, pos, [&](CEntity* member, CEntity* copy) {
        if (member == e) {
            result = copy;
        } else if (selection != nullptr) {
            // The originals leave the page, so selection entries for the other members are
            // redirected to their copies.
            if (POSITION s = selection->Find(member))
                selection->SetAt(s, copy);
        }
        out.AddTail(copy);
    });
    return result;
}

// m_nGroup marks the place in a group: 1 first, 2 inner, 3 last, 0 no group. The walk takes
// everything from head through the member marked 3, or stops before an entity marked 0; a null
// head does nothing. Each copy is handed to visit, which has to store it, since no other reference
// to it is kept here.
void CCommentTextChanges::TakeGroupMembers(int page, CEntityList& list, POSITION head,
                                           const std::function<void(CEntity* member, CEntity* copy)>& visit)
{
    CEntity* lastMovePen = nullptr;
    for (POSITION pos = head; pos != nullptr;) {
        // Removing a node makes its position useless, so pos is moved on first and the old place
        // kept for RemoveAt.
        const POSITION here = pos;
        CEntity* member = list.GetNext(pos);
        if (member->m_nGroup == 0)
            break;
        visit(member, DuplicateMember(member, lastMovePen));
        m_doc.RecordRemovedEntity(page, member);
        list.RemoveAt(here);
        // The group's last member.
        if (member->m_nGroup == 3)
            break;
    }
}

CEntity* CCommentTextChanges::ChangeGroupedCommentText(int page, CEntity* e, const CString& text)
{
    if (PageList(page) == nullptr)
        return nullptr;
    CEntityList copies;
    CEntity* copy = DetachEntityGroup(page, e, copies);
    if (copy == nullptr) {
        // Nothing was taken off the page; what was recorded so far stands.
        m_doc.CommitUndo(page);
        return nullptr;
    }
    m_doc.PaintEntityInViews(page, e, kEraseInViews);
    if (!text.IsEmpty()) {
        SetCommentText(copy, text);
        m_doc.PaintEntityInViews(page, copy, kDrawInViews);
    } else {
        POSITION at = copies.Find(copy);
        // GetNext and GetPrev move the position they are given, so each works on its own copy of
        // at; null then means no neighbour on that side.
        POSITION next = at;
        POSITION prev = at;
        copies.GetNext(next);
        copies.GetPrev(prev);
        // Removing an end member passes its mark to the neighbour: 1, 2, 3 without the first
        // becomes 1, 3. From a pair 1, 3 the one left over gets 0 and is no longer a group.
        // Removing an inner member needs no change.
        const WORD mark = copy->m_nGroup;
        if (mark == 1 && next != nullptr) {
            CEntity* after = copies.GetAt(next);
            after->m_nGroup = after->m_nGroup == 2 ? 1 : (after->m_nGroup == 3 ? 0 : after->m_nGroup);
        } else if (mark == 3 && prev != nullptr) {
            CEntity* before = copies.GetAt(prev);
            before->m_nGroup = before->m_nGroup == 2 ? 3 : (before->m_nGroup == 1 ? 0 : before->m_nGroup);
        }
        copies.RemoveAt(at);
        // This copy was neither recorded nor put on the page, so it is deleted here.
        delete copy;
    }
    // Recorded only after the text and the group marks are final, so that undo is given the group
    // as it will stand on the page.
    m_doc.RecordAddedEntities(page, &copies);
    AppendToPage(*PageList(page), copies);
    m_doc.CommitUndo(page);
    return nullptr;
}

// Works in two stages: first the selected entities are replaced by copies, then the copies are
// numbered. added holds every copy in page order within its group, targets only those that get a
// number. Sorting targets therefore does not disturb the order in which groups return to the page.
void CCommentTextChanges::RenumberCommentTexts(int page, CObList* selection)
{
    CEntityList* list = PageList(page);
    if (list == nullptr || selection == nullptr)
        return;
    CEntityList added;
    CObList targets;
    // Narrower than IsCommentEntity: flows are left out, and arrows count only with m_bComment
    // set.
    auto isTarget = [](const CEntity* c) {
        return c->m_nType == ENTITY_TEXT || c->m_nType == ENTITY_CIRCUMSTR ||
               (c->m_nType == ENTITY_ARROW && static_cast<const CArrow*>(c)->m_bComment != 0);
    };
    for (POSITION s = selection->GetHeadPosition(); s;) {
        POSITION current = s;
        auto* e = static_cast<CEntity*>(selection->GetNext(s));
        if (e == nullptr)
            continue;
        if (e->m_nGroup == 0) {
            POSITION at = list->Find(e);
            if (at == nullptr || !isTarget(e))
                continue;
            CEntity* copy = e->Duplicate();
            selection->SetAt(current, copy);
            m_doc.RecordRemovedEntity(page, e);
            list->RemoveAt(at);
            m_doc.PaintEntityInViews(page, e, kEraseInViews);
            added.AddTail(copy);
            targets.AddTail(copy);
            continue;
        }
        // When two members of one group are selected, the first takes the whole group and turns
        // the second's entry into a copy. That copy is not on the page yet, so this relies on
        // FindGroupHead giving null for it, and the group is not taken twice.
        TakeGroupMembers(page, *list, FindGroupHead(list, e), [&](CEntity* member, CEntity* copy) {
            if (POSITION chosen = selection->Find(member))
                selection->SetAt(chosen, copy);
            m_doc.PaintEntityInViews(page, member, kEraseInViews);
            added.AddTail(copy);
            if (isTarget(copy))
                targets.AddTail(copy);
        });
    }

    if (!targets.IsEmpty()) {
        const CProgramSettings::Numbering& n = TheProgramSettings().numbering;
        // With 0 the numbers follow the order of collection. Other values are shifted down by one
        // for the sort, so setting 1 is passed as 0.
        if (n.sort != 0)
            SortTextsByPosition(&targets, n.sort - 1);
        for (POSITION t = targets.GetHeadPosition(); t;) {
            auto* e = static_cast<CEntity*>(targets.GetNext(t));
            const BOOL keepWidth = e->m_nType == ENTITY_CIRCUMSTR ? FALSE : (n.ketaawase != 0 ? TRUE : FALSE);
            // Called exactly once per target, because each call moves the counters on and a second
            // one would leave a gap.
            const CString number = NextCountUpText(keepWidth);
            if (e->m_nType == ENTITY_ARROW) {
                SetCommentText(e, number);
                continue;
            }
            wchar_t mark[8] = {};
            CString value = number;
            // A mark found in the old text is kept in front of the number: mark "M" and number
            // "12" give "M 12". The old text must be read before SetText replaces it.
            if (GetTextMarkCode(CommentTextOf(e), mark))
                value.Format(L"%s %s", mark, static_cast<const wchar_t*>(number));
            if (e->m_nType == ENTITY_TEXT) {
                auto* text = static_cast<CText*>(e);
                text->SetText(value);
                if (text->m_nAreaKind == 1)
                    LayoutAreaText(*text);
            } else {
                static_cast<CCircumStr*>(e)->SetText(value);
            }
        }
    }
    m_doc.RecordAddedEntities(page, &added);
    AppendToPage(*list, added);
    for (POSITION pos = added.GetHeadPosition(); pos;)
        m_doc.PaintEntityInViews(page, added.GetNext(pos), kDrawInViews);
    // One commit covers the whole selection, so it is undone in one step.
    m_doc.CommitUndo(page);
}
