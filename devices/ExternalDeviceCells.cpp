/*
 * Turns one symbol of the drawing into the contents of a list cell. Terminals are first collected
 * from the figure, then wire ends are matched to them by distance, and the symbol's attributes are
 * rewritten with the resulting wire numbers before the figure is copied to the page. Terminal and
 * wire end are tied by the terminal's position in the list, so that list must stay unchanged
 * between matching and rewriting. The used flag on a wire end outlives a single symbol, which
 * keeps one end from being handed out twice when several symbols share the same connections.
 */
#include "devices/ExternalDeviceCells.h"

#include "common/AttributeCodes.h"
#include "common/FrameTextLayout.h"
#include "common/MarkText.h"
#include "geometry/GeoVector.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "settings/ProgramSettings.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsTerminalCode(const CString& code)
{
    return code == L"*EO" || code == L"*EN" || code == L"*EF" || code == L"*EB";
}

bool OneOf(const CString& code, std::initializer_list<const wchar_t*> codes)
{
    return std::any_of(codes.begin(), codes.end(), [&](const wchar_t* c) { return code == c; });
}

} // namespace

// Picks the smaller of the two possible factors so that both sides fit. An extent of 1000 x 450
// has a ratio of 2.22, above 500/450 = 1.11, so the width decides and gives 0.5; one of 200 x 300
// gives 450/300 = 1.5 and comes out 300 wide.
double ScaleToListCell(const double extent[4])
{
    if (extent[0] == -1.0)
        return 0.0;
    const double width = std::fabs(extent[2] - extent[0]);
    const double height = std::fabs(extent[3] - extent[1]);
    // A figure without width or height is fitted by its other side, or not
    // at all, instead of dividing by zero.
    if (width <= 0.0 && height <= 0.0)
        return 0.0;
    // The height test comes first because it guards the division after it. A zero width needs no
    // test of its own: the ratio is then 0 and the height decides.
    if (height <= 0.0 || width / height > 500.0 / 450.0)
        return 500.0 / width;
    return 450.0 / height;
}

int CollectSymbolTerminals(const CObList* figure, const CDoublePoint& offset, CObList& terminals, int page,
                           const CDoublePoint& symbolPosition)
{
    if (figure == nullptr)
        return 0;
    int found = 0;
    for (POSITION pos = figure->GetHeadPosition(); pos != nullptr;) {
        auto* e = static_cast<CEntity*>(figure->GetNext(pos));
        if (e == nullptr || e->m_nType != ENTITY_TEXT)
            continue;
        const auto* text = static_cast<const CText*>(e);
        // Only the first three characters are the code; whatever follows them in the text is
        // ignored.
        const CString code = CString(text->m_Text).Left(3);
        if (!IsTerminalCode(code))
            continue;
        // The new object belongs to the terminal list, and the caller frees it with FreeObjects.
        auto* axis = new CAtt_Axis;
        axis->m_strCode = code;
        axis->m_ptTerminal = CDoublePoint(text->m_ptOrigin.x + offset.x, text->m_ptOrigin.y + offset.y);
        axis->m_ptSymbol = symbolPosition;
        axis->m_nPage = page;
        terminals.AddTail(axis);
        found = 1;
    }
    return found;
}

// Expects m_nTerminal to be -1 on entry, as MatchWiresToTerminals sets it; an older index would
// compete with its stale distance.
void FindNearestTerminal(const CObList& terminals, CSenban& connection)
{
    int index = 0;
    // The index advances for terminals of other pages too, so it stays the position in the whole
    // list.
    for (POSITION pos = terminals.GetHeadPosition(); pos != nullptr; ++index) {
        const auto* t = static_cast<const CAtt_Axis*>(terminals.GetNext(pos));
        if (t->m_nPage != connection.m_nPage)
            continue;
        const double p[2] = {t->m_ptTerminal.x, t->m_ptTerminal.y};
        const double q[2] = {connection.m_ptConnect.x, connection.m_ptConnect.y};
        const double d = GeoDistance(p, q);
        // The first terminal on the page is taken at whatever distance; after that only a strictly
        // smaller distance replaces it.
        if (connection.m_nTerminal < 0 || d < connection.m_dDistance) {
            connection.m_nTerminal = index;
            connection.m_dDistance = d;
        }
    }
}

void MatchWiresToTerminals(CObList& connections, const CObList& terminals)
{
    for (POSITION pos = connections.GetHeadPosition(); pos != nullptr;) {
        auto* c = static_cast<CSenban*>(connections.GetNext(pos));
        // Indexes from the previous symbol mean nothing for this terminal list, so they are
        // cleared. m_bUsed is left alone on purpose of the sharing between symbols.
        c->m_nTerminal = -1;
        c->m_dDistance = 0.0;
        FindNearestTerminal(terminals, *c);
    }
}

CString AssignWireNumber(CObList& connections, const CObList& terminals, int index, CString& code)
{
    CSenban* chosen = nullptr;
    // With two wire ends both nearest to terminal 0, this pass gives the first to terminal 0 and
    // finds nothing for terminal 1; the pass below then gives terminal 1 the second end.
    for (POSITION pos = connections.GetHeadPosition(); pos != nullptr && chosen == nullptr;) {
        auto* c = static_cast<CSenban*>(connections.GetNext(pos));
        if (!c->m_bUsed && c->m_nTerminal == index)
            chosen = c;
    }
    for (POSITION pos = connections.GetHeadPosition(); pos != nullptr && chosen == nullptr;) {
        auto* c = static_cast<CSenban*>(connections.GetNext(pos));
        if (!c->m_bUsed && c->m_nTerminal >= 0)
            chosen = c;
    }
    if (chosen == nullptr)
        return CString();
    chosen->m_bUsed = 1;
    // The code of the first terminal of the symbol the connection reaches.
    for (POSITION pos = terminals.GetHeadPosition(); pos != nullptr;) {
        const auto* t = static_cast<const CAtt_Axis*>(terminals.GetNext(pos));
        // The positions are compared exactly, without a tolerance. If no terminal agrees, code
        // keeps the value the caller passed in.
        if (t->m_nPage == chosen->m_nPage && t->m_ptSymbol.x == chosen->m_ptSymbol.x &&
            t->m_ptSymbol.y == chosen->m_ptSymbol.y) {
            code = t->m_strCode;
            break;
        }
    }
    return chosen->m_strWireNo;
}

void MarkWireNumberUsed(CObList& connections, const CString& wireNo)
{
    // Stops at the first end with this number. A wire that reaches the device twice has two ends
    // of the same number, and the other one stays available.
    for (POSITION pos = connections.GetHeadPosition(); pos != nullptr;) {
        auto* c = static_cast<CSenban*>(connections.GetNext(pos));
        if (c->m_strWireNo == wireNo) {
            c->m_bUsed = 1;
            return;
        }
    }
}

void AddAttributeText(CObList& attributes, const wchar_t* code, const wchar_t* value)
{
    attributes.AddTail(new CSymAttText(code, value));
}

// Builds a complete new attribute list in the old order and swaps it in at the end, since the old
// texts are still being read during the loop.
void RebuildListSymbolAttributes(CObList& connections, CSymbol& symbol, const CObList& terminals,
                                 const CString& deviceCode, int markFlag)
{
    CObList rebuilt;
    int k = 0;
    for (POSITION pos = symbol.m_AttList.GetHeadPosition(); pos != nullptr;) {
        const auto* att = static_cast<const CSymAttText*>(symbol.m_AttList.GetNext(pos));
        CString code(att->m_Code);
        const CString value(att->m_Value);
        CString out;
        if (IsTerminalCode(code)) {
            // A terminal that already carries a number keeps it; the matching wire end is marked
            // so that a later empty terminal does not receive the same end.
            if (!value.IsEmpty()) {
                MarkWireNumberUsed(connections, value);
                out = value;
            } else {
                out = AssignWireNumber(connections, terminals, k, code);
            }
            // Counts filled terminals as well as empty ones, because k is compared with positions
            // in the terminal list.
            ++k;
        } else if (OneOf(code, {L"*DS", L"*DN", L"*DT"})) {
            out = deviceCode + value;
        } else if (OneOf(code, {L"*DY", L"*DZ", L"*FC", L"*FS", L"*FL", L"*FN", L"*FW", L"*FD", L"*GL"})) {
            out = value;
        } else if (markFlag == 1) {
            if (code == L"*LS")
                out = deviceCode + value;
            else if (OneOf(code, {L"*LZ", L"*GE", L"*LC"}))
                out = value;
        }
        // A code that no branch handled is still added, with an empty value.
        // CopySymbolFigureToPage then drops its text instead of showing the bare code.
        AddAttributeText(rebuilt, code, out);
    }
    symbol.ReleaseAttText();
    // Adds the elements of rebuilt, not the list itself. The symbol's list now holds the objects,
    // so RemoveAll only empties the local list and must not be replaced by FreeObjects.
    symbol.m_AttList.AddTail(&rebuilt);
    rebuilt.RemoveAll();
    // BuildOuterPartsPages passes the attributes on through the symbol's buffer, so the changed
    // list has to be put together again here.
    symbol.AttTextPuttingTogether();
}

void CopySymbolFigureToPage(const CObList* figure, const CDoublePoint& offset, const CDoublePoint& insertion,
                            double scale, double angle, const CDoubleLine& mirror, CSymbol& symbol, CObList& page,
                            int cutSeparator, wchar_t separator)
{
    if (figure == nullptr)
        return;
    const int keepStyle = TheProgramSettings().config.measkeepstyle;
    CEntity* previous = nullptr;
    symbol.ClearAttTextUsedFlag();
    for (POSITION pos = figure->GetHeadPosition(); pos != nullptr;) {
        const auto* e = static_cast<const CEntity*>(figure->GetNext(pos));
        if (e == nullptr || e->m_nType == ENTITY_CONTPOINT)
            continue;
        CEntity* copy = e->Duplicate();
        if (copy == nullptr)
            continue;
        // A line refers to the entity before it, so the copy is tied to the preceding copy on this
        // page rather than to an entity of the source figure. The first copy gets null.
        if (copy->m_nType == ENTITY_LINE)
            static_cast<CLine*>(copy)->m_pStart = previous;
        if (copy->m_nType == ENTITY_TEXT) {
            auto* text = static_cast<CText*>(copy);
            const CString own(text->m_Text);
            CString value;
            // The figure's text is the attribute code, and the symbol supplies the value shown in
            // its place.
            if (symbol.GetAttText(own, value) != nullptr) {
                if (value.IsEmpty()) {
                    delete copy;
                    continue;
                }
                if (cutSeparator && separator != 0 && IsDeviceAttributeCode(own.Left(3))) {
                    // Removes one separator only: with '-' the value "A-1-2" becomes "A1-2".
                    const int at = value.Find(separator);
                    if (at >= 0)
                        value.Delete(at, 1);
                }
                text->SetText(value);
                // The layout is done on the new value and before Processing, while the text is
                // still in the figure's own coordinates.
                if (text->m_nAreaKind == 1)
                    LayoutAreaText(*text);
            } else if (IsSpecialMarkText(own)) {
                delete copy;
                continue;
            }
        }
        copy->Processing(offset, insertion, scale, angle, mirror, 0, nullptr, keepStyle);
        page.AddTail(copy);
        // Set only once the copy is on the page, so a following line never points to a text that
        // was deleted above.
        previous = copy;
    }
}

void FreeObjects(CObList& list)
{
    // For lists that own their objects; the list itself stays usable and empty.
    while (!list.IsEmpty())
        delete list.RemoveHead();
}
