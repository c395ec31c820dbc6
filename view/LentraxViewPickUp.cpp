// Picking up the symbol under the pointer: the symbol placement starts with
// that symbol as its model, its figure following the pointer.

#include "view/LentraxView.h"

#include "commands/CommandMessages.h"
#include "commands/PDFuncManager.h"
#include "common/LastEnteredComments.h"
#include "common/SymbolServices.h"
#include "fileformats/kvfile/SymHeader.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/streamer/SymHeaderImage.h"
#include "settings/ProgramSettings.h"
#include "view/ViewFeedbackSources.h"
#include "view/ViewScreenCommands.h"

namespace {

constexpr unsigned kPickUpSymbolFilter = 0x40000000u;
constexpr UINT kSymbolDataHeldPrompt = 24236;   // "Symbol data was held."
constexpr int kPickUpFlashMs = 150;

// A definition's origin, from its 232-byte header.
CDoublePoint PickUpOrigin(const BYTE* header232)
{
    // A definition without a header gets the default point as its origin.
    if (header232 == nullptr)
        return CDoublePoint();
    SymHeader header{};
    CSymHeaderImage::Read(header232, header);
    return CDoublePoint(header.symbolValues[0], header.symbolValues[1]);
}

} // namespace

int CLentraxView::PickUpSymbolAtCursor()
{
    if (m_bPanMode)
        return 0;
    // Pending input blocks the pick-up, except under interrupt type 0, the symbol placement: there
    // another symbol can be picked up as the new model.
    if (CPDFuncManager::HasInput() && CPDFuncManager::GetInterruptType() != 0)
        return 0;
    CEntity* hit = HitTestAtCursor(kPickUpSymbolFilter);
    if (hit == nullptr || hit->m_nType != ENTITY_SYMBOL || m_pPage == nullptr)
        return 0;
    auto* symbol = static_cast<CSymbol*>(hit);

    CObList* figure = nullptr;
    CDoublePoint origin;
    // The symbol's own definition goes before the library's, but it needs both the flag and the
    // list; with either missing the symbol number is looked up in the page's library.
    if (symbol->m_bOwn && symbol->m_pOwnList != nullptr) {
        figure = symbol->m_pOwnList;
        origin = PickUpOrigin(symbol->m_OwnHeader);
    } else {
        KvCachedSymbol entry;
        // An entry that is found but has no entities also ends the pick-up, before any remembered
        // comment or message is touched.
        if (!KvSymbolServices().FindOrLoadSymbol(m_pPage->m_PageInfo.m_strSymbolLibrary, symbol->m_nSymNo, entry) ||
            entry.entities == nullptr)
            return 0;
        figure = entry.entities;
        origin = PickUpOrigin(entry.header232);
    }

    if (TheProgramSettings().comment.keepLastEntered != 0) {
        // Only the first three characters of the code count, so "*GC1" is taken as "*GC". The
        // three main codes share one memory, and when several attributes match, the last in the
        // list wins.
        for (POSITION pos = symbol->m_AttList.GetHeadPosition(); pos;) {
            auto* att = static_cast<CSymAttText*>(symbol->m_AttList.GetNext(pos));
            if (att == nullptr)
                continue;
            const CString code = att->m_Code.Left(3);
            if (code == L"*GC" || code == L"*GE" || code == L"*GL")
                KvLastMainComment() = att->m_Value;
            else if (code == L"*GS")
                KvLastSubComment() = att->m_Value;
        }
    }

    EraseCursorTip(nullptr);
    SendMessage(VM_FLASH_ENTITY, reinterpret_cast<WPARAM>(symbol), kPickUpFlashMs);
    SendMessage(VM_BAND_ERASE, 1, 0);
    // Copied before the placement starts, so the prompt further down need not read the symbol
    // again.
    const WORD number = symbol->m_nSymNo;
    CPDFuncManager::StartInterruptTool(this, nullptr, 0, number, reinterpret_cast<INT_PTR>(symbol), 0, 1.0);
    // origin is a local passed by address. This works because SendMessage returns after the
    // handler has run; a posted message would find the variable gone.
    SendMessage(VM_BAND_MOVED, reinterpret_cast<WPARAM>(figure), reinterpret_cast<LPARAM>(&origin));
    // Makes the window choose its cursor now, as if the mouse had moved over the client area,
    // instead of at the next real movement.
    if (GetSafeHwnd() != nullptr)
        SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    ShowCrosshair(TRUE);

    CString held;
    held.LoadString(kSymbolDataHeldPrompt);
    CString prompt;
    // For symbol number 12 the text reads "Symbol data was held. No.12".
    prompt.Format(L"%s No.%d", held.GetString(), static_cast<int>(number));
    SendMessage(VM_INFO_TEXT, reinterpret_cast<WPARAM>(prompt.GetString()), 1);
    CPoint p;
    // Feeds the present pointer position to the tracking, so the figure need not wait for a mouse
    // movement. The source is optional and reports screen coordinates, which TrackMouse's caller
    // must turn into client ones.
    if (TheFeedbackSources().cursorPos && TheFeedbackSources().cursorPos(&p) && GetSafeHwnd() != nullptr) {
        ScreenToClient(&p);
        TrackMouse(p);
    }
    return 1;
}

void CLentraxView::OnPickUpSymbol()
{
    PickUpSymbolAtCursor();
}
