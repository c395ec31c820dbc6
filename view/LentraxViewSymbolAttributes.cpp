// Message 32997: the attribute editing of a placed symbol, with the
// cam-switch setting first when its definition carries a cam-switch mark.

#include "view/LentraxView.h"

#include "commands/CommandMessages.h"
#include "common/AutoAttributes.h"
#include "common/MarkText.h"
#include "common/SymbolAttTexts.h"
#include "common/SymbolServices.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Symbol.h"
#include "render/PaintState.h"
#include "settings/ProgramSettings.h"
#include "view/ViewChangeMessages.h"
#include "view/ViewFeedbackSources.h"
#include "view/ViewInputMessages.h"
#include "view/ViewMessages.h"
#include "view/ViewScreenCommands.h"

#include <cwchar>
#include <cwctype>

namespace {

KvSymbolAttributeDialogs& AttributeDialogs()
{
    static KvSymbolAttributeDialogs dialogs;
    return dialogs;
}

constexpr WORD kCamContactMask = 0x7FFF;  // contacts 0-14

// The number part of an I/O address: from its first hexadecimal digit on,
// looked for behind a leading "E" and a device letter.
CString DeviceNumberPart(const CString& address)
{
    int i = 0;
    if (address.GetLength() >= 2 && address[0] == L'E' && std::wcschr(L"CLMTXY", address[1]) != nullptr)
        i = 2;
    for (; i < address.GetLength(); ++i)
        if (std::iswxdigit(static_cast<wint_t>(address[i])) && address[i] < 0x80)
            return address.Mid(i);
    return CString();
}

}  // namespace

void KvSetSymbolAttributeDialogs(KvSymbolAttributeDialogs dialogs)
{
    AttributeDialogs() = std::move(dialogs);
}

const KvSymbolAttributeDialogs& KvGetSymbolAttributeDialogs()
{
    return AttributeDialogs();
}

KvSymbolAttributeEditState& TheSymbolAttributeEditState()
{
    static KvSymbolAttributeEditState state;
    return state;
}

LRESULT CLentraxView::OnEditSymbolAttributes(WPARAM wParam, LPARAM lParam)
{
    auto* entity = reinterpret_cast<CEntity*>(wParam);
    if (entity == nullptr || entity->m_nType != ENTITY_SYMBOL)
        return 0;
    auto* symbol = static_cast<CSymbol*>(entity);
    if (symbol->m_AttList.IsEmpty() && symbol->m_nAttCount == 0)
        return 1;
    KvSymbolAttributeEditState& state = TheSymbolAttributeEditState();
    state.defaultName.Empty();
    state.defaultNumber.Empty();
    // Matching to the I/O card: the address of the card's line at the
    // symbol names the wire and, cut to its number part, the device.
    SymbolPlacementTexts& io = TheSymbolPlacementTexts();
    io.ioMatchAddress.Empty();
    io.ioMatchDeviceName.Empty();
    if (TheAutoAttributeSettings().ioMatch) {
        const CString address = GetLineDeviceText(symbol->m_ptOrigin);
        if (!address.IsEmpty()) {
            state.defaultName = io.ioMatchAddress = address;
            state.defaultNumber = io.ioMatchDeviceName =
                TheProgramSettings().togetherIo.deviceCut != 0 ? DeviceNumberPart(address) : address;
        }
    }

    CObList* definition = nullptr;
    if (symbol->m_bOwn && symbol->m_pOwnList != nullptr) {
        definition = symbol->m_pOwnList;
    } else if (m_pPage != nullptr) {
        BYTE header[CSymbol::HEADER_SIZE] = {};
        definition = GetSymbolEntityList(m_pPage->m_PageInfo.m_strSymbolLibrary, *symbol, header);
    }
    if (definition == nullptr)
        return 0;
    UpdateSymbolAttTexts(definition, *symbol);

    const KvSymbolAttributeDialogs& dialogs = AttributeDialogs();
    int camChanged = 0;
    CamSwitchMark mark;
    if (FindMarkedTextEntity(definition, mark) != nullptr) {
        // The dialog counts the positions beyond the two every cam switch has.
        int positions = symbol->m_nNotchCount < 2 ? 0 : symbol->m_nNotchCount - 2;
        WORD mask = static_cast<WORD>(symbol->m_nNotchMask & kCamContactMask);
        if (!dialogs.camSwitch || dialogs.camSwitch(this, positions, mask) != IDOK)
            return 0;
        const WORD newCount = static_cast<WORD>(positions + 2);
        const WORD newMask = static_cast<WORD>(mask & kCamContactMask);
        if (newCount != symbol->m_nNotchCount || newMask != (symbol->m_nNotchMask & kCamContactMask)) {
            if (lParam & 1) {
                const int selected = symbol->m_nSelect;
                symbol->m_nSelect = 0;
                SendMessage(VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(symbol), 10);
                symbol->m_nSelect = selected != 0 ? selected : 1;
            }
            symbol->m_nNotchCount = newCount;
            symbol->m_nNotchMask = newMask;
            SendMessage(VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(symbol), 0);
            camChanged = 1;
        }
        symbol->ChangeAttTextCumSwitchLC(newCount);
    }

    KvSymbolAttributeRequest request;
    request.definition = definition;
    request.symbol = symbol;
    request.eraseAround = static_cast<int>(lParam & 1);
    request.passedFlag = static_cast<int>((lParam >> 1) & 1);
    request.page = m_nPage;
    request.record = m_pPage != nullptr ? &m_pPage->m_PageInfo : nullptr;
    request.startAtRow = (static_cast<DWORD>(lParam) & 0x80000000u) != 0;
    request.row = static_cast<int>((static_cast<DWORD>(lParam) >> 16) & 0x7FFF);

    // Erased in every view with its own colour, whatever the selection colour switch says.
    CLentraxDoc* doc = GetDocument();
    int& changeColour = TheProgramSettings().disp.seldataChangecoloer;
    const int savedChangeColour = changeColour;
    changeColour = 0;
    if (doc != nullptr)
        doc->PaintEntityInViews(m_nPage, symbol, 10);
    changeColour = savedChangeColour;
    state.symbol = symbol;
    state.editing = TRUE;
    // The renderer leaves the symbol's lines and strip alone while the
    // dialog redraws only the attribute it edits.
    KvAttributeEditState& drawn = KvAttributeEdit();
    drawn.on = TRUE;
    drawn.symbol = symbol;
    drawn.second = FALSE;
    KvTrackingState& tracking = TheTrackingState();
    tracking.tipsSuppressed = TRUE;

    int result = dialogs.attributes && dialogs.attributes(this, request) == IDOK ? 1 : 0;

    // Tips come back two ticks of the view timer later.
    tracking.tipCountdown = 2;
    state.editing = FALSE;
    state.symbol = nullptr;
    drawn.on = FALSE;
    drawn.symbol = nullptr;
    drawn.second = FALSE;
    if (doc != nullptr)
        doc->PaintEntityInViews(m_nPage, symbol, 0);
    if (camChanged)
        result = 1;
    if (SendMessage(VM_CIRCUIT_SNAP_ALLOWED, 0, 0) != 0) {
        SendMessage(WM_COMMAND, ID_VIEW_ZOOM_FOLLOWUP, 0);
        SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    }
    return result;
}
