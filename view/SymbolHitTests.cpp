// Symbol hit tests and the device-reference pop-ups: the name rules on
// plain values, and the view's hit tests at the cursor, the click action
// and the two reference windows.

#include "view/SymbolHitTests.h"

#include "common/AttributeCodes.h"
#include "common/AutoAttributes.h"
#include "common/GeometryHelpers.h"
#include "common/PlcAddressText.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/afx/WinApp.h"
#include "platform/win/ClientDC.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "render/ContactComments.h"
#include "render/EntitySearch.h"
#include "commands/CommandMessages.h"
#include "commands/PDFuncManager.h"
#include "settings/ProgramSettings.h"
#include "symbols/SymbolAttributes.h"
#include "uitools/StringEx.h"
#include "view/LentraxView.h"
#include "view/ViewBandMessages.h"
#include "view/ViewEditHost.h"
#include "view/ViewFeedbackSources.h"
#include "view/ViewHost.h"

#include <cmath>

namespace {

// The first occurrence of c taken out; TRUE when there was one.
BOOL RemoveFirstChar(CString& text, wchar_t c)
{
    const int at = text.Find(c);
    if (at < 0)
        return FALSE;
    text.Delete(at, 1);
    return TRUE;
}

// Goes through CStringEx because RemoveLfCode works in place on that type; the argument itself
// stays unchanged.
CString WithoutLf(const CString& text)
{
    CStringEx s(text);
    s.RemoveLfCode();
    return CString(s);
}

constexpr unsigned kSymbolFilter = 0x40000000u;
// Full side of the pick box in device units. FindConnectionEndAtCursor converts it to world units
// and halves it, so the box reaches 7.5 device units to each side of the cursor.
constexpr int kCircuitEndBox = 15;

} // namespace

// The steps run in a fixed order, each on the result of the one before: unit prefix, comma, line
// feeds, separator, page prefix, group. The two flags carry decisions forward, because a name that
// got a unit prefix or lost a comma must not get the page prefix as well.
CString KvComposeReferenceName(CContactTextSource& rules, const KvReferenceNameInput& in)
{
    CString name = in.name;
    const CString& code = in.code;
    bool pagePrefixed = false;
    // Only a plain PLC address without a "*fw" value gets the unit number. plcUnit counts from 0
    // and the text from 1, so unit 0 turns a name N into "P1-N".
    if (rules.IsPlcClassAddressing() && !rules.IsUnitPrefixOff() && in.fw.IsEmpty() &&
        IsNotMainAttributeCode(code) && IsValidPlcAddress(name) && !rules.IsAddressCode(code)) {
        CString prefixed;
        prefixed.Format(L"P%d-%s", in.plcUnit + 1, name.GetString());
        name = prefixed;
        pagePrefixed = true;
    }
    // Only the first comma goes: "A,B,C" becomes "AB,C".
    BOOL commaRemoved = FALSE;
    if (code == L"*ds" || code == L"*es")
        commaRemoved = RemoveFirstChar(name, L',');
    name = WithoutLf(name);
    // Names that already pass as a PLC address for the document or the page kind keep their
    // separator; others lose its first occurrence.
    if (rules.UsesPlcSeparator() && !rules.IsValidPlcAddressForDocument(name) &&
        !rules.IsPlcDeviceAddressText(in.pageKind, name, code)) {
        const wchar_t p = rules.PlcSeparator();
        CString prefix, rest;
        // With a listed prefix the separator is looked for in the rest only, so one inside the
        // prefix survives. A rest that is a valid PLC device text is left whole, and the name is
        // then joined again from both parts.
        if (rules.IsAddressCode(code) && rules.MatchPrefixList(name, prefix, rest)) {
            if (!IsValidPlcDeviceText(rest))
                RemoveFirstChar(rest, p);
            name.Format(L"%s%s", prefix.GetString(), rest.GetString());
        } else {
            RemoveFirstChar(name, p);
        }
    }
    if (!commaRemoved && IsDeviceNameAttribute(code) && !pagePrefixed) {
        CString prefixed;
        prefixed.Format(L"%s%s", in.pagePrefix.GetString(), name.GetString());
        name = prefixed;
    }
    if (in.deviceReference && IsIoReferenceAttribute(code))
        name = MakeDottedName(name, in.group);
    return name;
}

// The axes are handled separately. With a frame 800 wide, a window 300 wide and the mouse at x =
// 600, the right end would be 900, so x becomes 800 - 300 - 8 = 492. A window that ends exactly on
// the edge stays at the mouse.
CPoint KvPlaceReferenceWindow(CPoint mouse, CSize window, CSize frame)
{
    CPoint at = mouse;
    if (at.x + window.cx > frame.cx)
        at.x = frame.cx - window.cx - 8;
    if (at.y + window.cy > frame.cy)
        at.y = frame.cy - window.cy - 8;
    return at;
}

// The first attribute with the code wins, and one with an empty text still counts as present. When
// none matches, value keeps what it held, so callers must go by the return value.
BOOL KvSymbolAttribute(const CSymbol& symbol, const wchar_t* code, CString& value)
{
    for (POSITION pos = symbol.m_AttList.GetHeadPosition(); pos;) {
        const auto* att = static_cast<const CSymAttText*>(symbol.m_AttList.GetNext(pos));
        if (att != nullptr && CString(att->m_Code) == code) {
            value = CString(att->m_Value);
            return TRUE;
        }
    }
    return FALSE;
}

CSymbol* KvFindLineSymbol(CEntityList* list, const CDoublePoint& p, const wchar_t* code, int side, int layout)
{
    if (list == nullptr)
        return nullptr;
    CSymbol* best = nullptr;
    // Start value larger than the distances expected on a page; a symbol at least this far away
    // would not be taken.
    double bestDistance = 999999999.0;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        CEntity* e = list->GetNext(pos);
        if (e == nullptr || e->m_nType != ENTITY_SYMBOL)
            continue;
        auto* s = static_cast<CSymbol*>(e);
        const CDoublePoint& at = s->m_ptOrigin;
        bool onSide = false;
        // The comparisons along the line are strict, so a symbol whose origin lies exactly at p is
        // on neither side. Across the line a small deviation is accepted.
        if (layout == 1)
            onSide = IsNearlyEqual(at.x, p.x) && (side == 0 ? at.y < p.y : at.y > p.y);
        else
            onSide = IsNearlyEqual(at.y, p.y) && (side == 0 ? at.x > p.x : at.x < p.x);
        CString value;
        // Tested before the distance, so that a nearer symbol without the code can't hide a
        // farther one that has it.
        if (!onSide || !KvSymbolAttribute(*s, code, value))
            continue;
        const double d = std::hypot(at.x - p.x, at.y - p.y);
        if (d < bestDistance) {
            bestDistance = d;
            best = s;
        }
    }
    return best;
}

CString KvLineDeviceText(CEntityList* list, const CDoublePoint& p, int pageKind, int layout)
{
    if (list == nullptr || list->IsEmpty())
        return CString();
    struct Try {
        const wchar_t* code;
        int side;
    };
    // The tries are in order of preference: the first that finds a symbol ends the search, even if
    // a later one would find a nearer symbol. With exchanged set, side 0 becomes 1 and 1 becomes
    // 0.
    auto search = [&](std::initializer_list<Try> tries, bool exchanged) -> CSymbol* {
        for (const Try& t : tries)
            if (CSymbol* s = KvFindLineSymbol(list, p, t.code, exchanged ? 1 - t.side : t.side, layout))
                return s;
        return nullptr;
    };
    auto byKind = [&](bool exchanged) -> CSymbol* {
        switch (pageKind) {
        case 3:
            return search({{L"*ds", 0}}, exchanged);
        case 4:
            return search({{L"*es", 1}}, exchanged);
        case 5:
            return search({{L"*ds", 0}, {L"*es", 1}}, exchanged);
        default:
            return nullptr;
        }
    };
    // The usual sides come first. Only layout 1 gets a second pass with the sides exchanged, so
    // there a page of kind 3 looks for "*ds" below p and then above it.
    CSymbol* found = byKind(false);
    if (found == nullptr && layout == 1)
        found = byKind(true);
    if (found == nullptr)
        return CString();
    CString text;
    // An empty "*fw" counts as missing and falls through to "*ds". An empty "*ds" does not: it
    // ends the chain and the result is empty.
    if (!KvSymbolAttribute(*found, L"*fw", text) || text.IsEmpty())
        if (!KvSymbolAttribute(*found, L"*ds", text))
            KvSymbolAttribute(*found, L"*es", text);
    return WithoutLf(text);
}

// ---- the view ----

CEntity* CLentraxView::HitTestAtCursor(unsigned filter)
{
    if (m_pPage == nullptr || GetSafeHwnd() == nullptr)
        return nullptr;
    const CDoublePoint world = CursorWorldPoint();
    CDoubleRect box = MakePickRect(world, CPDFuncManager::GetPickAperture());
    // Declared before the search that is given its address, so the device context is still open
    // while FindNearest runs.
    CClientDC dc(this);
    CEntitySearch search(m_pPage, &m_wofp, &dc);
    search.m_bIgnoreLocks = 1;
    return search.FindNearest(box, filter, 0, 0, 0, 0);
}

// end is filled in by FindCircuitEnd; without a page or a window it is left as the caller set it.
CEntity* CLentraxView::FindConnectionEndAtCursor(int& end)
{
    if (m_pPage == nullptr || GetSafeHwnd() == nullptr)
        return nullptr;
    const CDoublePoint world = CursorWorldPoint();
    const double half = DeviceLengthToWorld(kCircuitEndBox, FALSE) / 2.0;
    CDoubleRect box(world.x - half, world.y - half, world.x + half, world.y + half);
    CClientDC dc(this);
    CEntitySearch search(m_pPage, &m_wofp, &dc);
    search.m_bIgnoreLocks = 1;
    return search.FindCircuitEnd(box, &end);
}

CString CLentraxView::GetLineDeviceText(const CDoublePoint& p)
{
    if (m_pPage == nullptr)
        return CString();
    return KvLineDeviceText(m_pPage->m_pList, p, m_pPage->m_PageInfo.pageKind, m_pPage->m_PageInfo.gridLayout);
}

// Works as a toggle: a call that finds a reference window open only closes it. Otherwise the
// symbol under the cursor supplies a name, which is composed and passed to OpenReferenceList.
void CLentraxView::ShowDeviceReferencePopup()
{
    if (CloseReferencePopup())
        return;
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr || GetDocKind() != 1 || m_pPage == nullptr)
        return;
    const BOOL deviceReference = TheProgramSettings().search.deviceReference != 0;
    CEntity* e = HitTestAtCursor(kSymbolFilter);
    if (e != nullptr && e->m_nType == ENTITY_SYMBOL) {
        // Sent before the texts are read, so the symbol is flashed even when it yields no name.
        SendMessage(VM_FLASH_ENTITY, reinterpret_cast<WPARAM>(e), 0);
        KvReferenceNameInput in;
        CString mainComment, subComment;
        bool found = GetSymbolDeviceTexts(e, in.name, in.code, in.fw, mainComment, subComment, nullptr) &&
                     !in.name.IsEmpty();
        // The device texts take precedence over the I/O reference. A failed first attempt may have
        // left a name or code behind, so both are cleared before the second.
        if (!found) {
            in.name.Empty();
            in.code.Empty();
            found = GetSymbolIoReference(e, in.name, in.code, in.group, nullptr) && !in.name.IsEmpty();
        }
        if (found) {
            // Must come before the composition, which expects the timer or counter prefix to be in
            // the name already.
            doc->AddTimerCounterPrefix(e, in.name, in.fw);
            in.plcUnit = m_pPage->m_PageInfo.m_nPlcUnit;
            in.pagePrefix = m_pPage->m_PageInfo.m_strDevicePrefix;
            in.pageKind = m_pPage->m_PageInfo.pageKind;
            in.deviceReference = deviceReference;
            CContactTextSource* rules = KvContactSourceFor(doc);
            const CString name = rules != nullptr ? KvComposeReferenceName(*rules, in) : in.name;
            OpenReferenceList(name, in.code, in.group);
            return;
        }
    }
    // Reached when no symbol was hit or it gave no name. The search window then opens empty, but
    // only if the setting asks for it.
    if (deviceReference)
        OpenReferenceList(L"", nullptr, nullptr);
}

// Opens the search window when the setting is on or the name is empty, else the list for that one
// name. Null texts count as empty.
void CLentraxView::OpenReferenceList(const wchar_t* name, const wchar_t* code, const wchar_t* group)
{
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    const CString n = name != nullptr ? CString(name) : CString();
    const CString c = code != nullptr ? CString(code) : CString();
    const CString g = group != nullptr ? CString(group) : CString();
    CViewEditHost& host = ViewEditHost();
    CWnd* list = nullptr;
    CWnd* search = nullptr;
    // Both pointers are read first because they are stored as a pair: replacing one must hand the
    // other back unchanged.
    host.GetReferenceWindows(list, search);
    ShowCrosshair(FALSE);
    EraseCursorTip(nullptr);
    HideLocationMark(1);
    CWnd* window = nullptr;
    if (TheProgramSettings().search.deviceReference != 0 || n.IsEmpty()) {
        window = host.CreateReferenceSearch(*doc, n);
        host.SetReferenceWindows(list, window);
    } else {
        // An I/O reference is looked up by a key made from name and group, while its title shows
        // the dotted name. For other codes the name serves as both.
        const bool io = IsIoReferenceAttribute(c) != 0;
        const CString key = io ? MakeIoReferenceKey(n, g) : n;
        const CString title = io ? MakeDottedName(n, g) : n;
        CWaitCursor wait;
        window = host.CreateReferenceList(*doc, key, title);
        host.SetReferenceWindows(window, search);
    }
    if (window == nullptr || window->GetSafeHwnd() == nullptr)
        return;
    CWnd* frame = CWnd::FromHandle(KvViewFrameWindow());
    CPoint mouse;
    TheFeedbackSources().cursorPos(&mouse);
    CRect frameClient(0, 0, 0, 0);
    if (frame != nullptr) {
        // The placement rule works in the frame's client coordinates, so the mouse is converted
        // here and the corner is converted back to screen coordinates before SetWindowPos.
        frame->ScreenToClient(&mouse);
        frame->GetClientRect(&frameClient);
    }
    CRect own;
    window->GetClientRect(&own);
    const CPoint at = KvPlaceReferenceWindow(mouse, own.Size(), frameClient.Size());
    CPoint screen = at;
    if (frame != nullptr)
        frame->ClientToScreen(&screen);
    ::SetWindowPos(window->GetSafeHwnd(), HWND_TOP, screen.x, screen.y, 0, 0, SWP_NOSIZE);
    // Shown only after the move, so it doesn't appear first at another place.
    window->ShowWindow(SW_SHOW);
}

BOOL CLentraxView::CloseReferencePopup()
{
    CViewEditHost& host = ViewEditHost();
    CWnd* list = nullptr;
    CWnd* search = nullptr;
    host.GetReferenceWindows(list, search);
    // One window is closed per call, the list before the search window.
    CWnd** slot = list != nullptr ? &list : (search != nullptr ? &search : nullptr);
    if (slot == nullptr)
        return FALSE;
    EraseCursorTip(nullptr);
    CWnd* window = *slot;
    *slot = nullptr;
    // The host forgets the window before it is destroyed, so code that runs during the destruction
    // can't fetch the dying pointer.
    host.SetReferenceWindows(list, search);
    if (window->GetSafeHwnd() != nullptr)
        window->DestroyWindow();
    delete window;
    // Posted rather than sent, so the frame handles the command after this function has returned.
    if (HWND frame = KvViewFrameWindow())
        ::PostMessage(frame, WM_COMMAND, 33002, 0);
    return TRUE;
}
