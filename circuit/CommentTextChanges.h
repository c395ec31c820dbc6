#pragma once
// CCommentTextChanges: the undoable edits of the comment texts of a page
// (plain texts, circum texts, arrows with a comment, flows): a new text for
// one entity, for one member of a group, and the next count-up numbers for
// a selection. Each edit replaces the entities by changed copies and leaves
// one undo step. Page n must be loaded, else nothing changes.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <functional>

#include "outside/entcore/Entity.h"

class CLentraxDoc;
class CObList;

class CCommentTextChanges {
public:
    explicit CCommentTextChanges(CLentraxDoc& doc) : m_doc(doc) {}

    // The copy that replaced the entity, or null when nothing was replaced
    // (not a comment, the same text, not on the page, a plain text emptied
    // and so deleted, or a group member).
    CEntity* ChangeCommentText(int page, CEntity* entity, const CString& text, BOOL commit);
    // A member of a group: the whole group is replaced by copies, the
    // member's with the new text; an emptied member leaves the group and
    // its neighbours' marks are mended. Always null.
    CEntity* ChangeGroupedCommentText(int page, CEntity* entity, const CString& text);
    // Takes the entity's group off the page (recorded for undo), its copies
    // appended to out in group order; the entity's copy, or null when the
    // entity is in no group of the page.
    CEntity* DetachEntityGroup(int page, CEntity* entity, CEntityList& out);
    // The next count-up texts into the selected comments, one undo step;
    // every selected entity stays on the page.
    void RenumberCommentTexts(int page, CObList* selection);

    // Whether the entity is one whose text these edits change, and its text.
    static BOOL IsCommentEntity(const CEntity* entity);
    static CString CommentTextOf(const CEntity* entity);
    // The text set into a copy, laid out or line feeds converted by kind.
    static void SetCommentText(CEntity* entity, const CString& text);

private:
    CEntityList* PageList(int page);
    CEntity* DuplicateMember(CEntity* member, CEntity*& lastMovePen);
    // Takes the group that starts at head out of the page list member by
    // member: each is duplicated (its lines keep the copied move pen), handed
    // with its copy to visit, then recorded as removed and unlinked.
    void TakeGroupMembers(int page, CEntityList& list, POSITION head,
                          const std::function<void(CEntity* member, CEntity* copy)>& visit);

    CLentraxDoc& m_doc;
};
