/*
 * Gathers text entities into a list and passes it to ChangeTexts. The list holds one entity when
 * the first click hits something, or whatever the box of a second click collects when it did not.
 * With numbering on, ChangeTexts sends the list to the view, otherwise to the text dialog.
 */
#include "tools/PDTextChange.h"

#include "commands/CommandMessages.h"
#include "document/DataContainer.h"
#include "platform/win/WinApi.h"
#include "render/EntitySearch.h"
#include "settings/ProgramSettings.h"
#include "tools/TextToolSupport.h"
#include "tools/ToolSupport.h"

using namespace kvtools;

namespace {

constexpr int kTextChangeBandMode = 15;

} // namespace

void CPDTextChange::Start()
{
    ShowToolPrompt(*this, m_nPoints == 0 ? 24294 : 24035);
}

UINT CPDTextChange::NameId() const { return 24293; }

void CPDTextChange::SetCursor(CPoint*)
{
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

void CPDTextChange::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    CObList* list = nullptr;
    if (m_nPoints == 0) {
        CEntity* found = FindNearestInPickRect(kTextChangeMask, 0);
        if (found == nullptr) {
            StartBand(*this, *point, kTextChangeBandMode);
            Start();
            return;
        }
        list = new CObList;
        list->AddTail(found);
    } else {
        m_nPoints = 0;
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
        if (m_pDataContainer != nullptr && m_pDataContainer->m_pList != nullptr) {
            CEntitySearch search(m_pDataContainer, GetSearchContext());
            CDoubleRect box(m_points[0], *point);
            box.NormalizeRect();
            const int enclosed = TheProgramSettings().search.onlyallsee != 0 ? 1 : 0;
            list = search.CollectInRect(box, kTextChangeMask, enclosed, 0, 0, 0, 0, 0, 0, 0);
        }
    }
    // The list is null when there is no data container to search, and may be empty when the box
    // caught nothing. It only borrows the entities: it is emptied and deleted here while they stay
    // in the document, so whoever ChangeTexts passes it to must not keep the pointer.
    if (list != nullptr) {
        if (!list->IsEmpty()) {
            ChangeTexts(list);
        }
        list->RemoveAll();
        delete list;
    }
    Start();
}

void CPDTextChange::ChangeTexts(CObList* list)
{
    if (TextNumberingOn()) {
        SendToToolView(*this, VM_RENUMBER_TEXTS, reinterpret_cast<WPARAM>(list), 0);
        return;
    }
    KvTextDialogRunner().RunTextChange(m_pView, list);
}

int CPDTextChange::Back()
{
    return DropBand(*this, true);
}

int CPDTextChange::Cancel()
{
    SendToToolFrame(FM_CHAR_INPUT_BOX, 0);
    return Back();
}
