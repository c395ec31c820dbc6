/*
 * Places library symbols on a page, at a point with a rubber band (CIntSymbol) or by number at the
 * view's line number point (CSymbolNbInput, CPutSymbol). Both ways build a CSymbol, attach its
 * library figure, add it to the page through view messages and, for drawings, end in
 * FinishPlacement, which fills the attribute texts and then commits the placement or takes it
 * back. In other documents CIntSymbol explodes the symbol into its entities. The number of the
 * last placement by number lives in one shared memory, from which CPutSymbol repeats it.
 */
#include "symbols/SymbolPlacement.h"

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/PDFuncManager.h"
#include "commands/RubberBand.h"
#include "common/AppShell.h"
#include "common/AttributeCodes.h"
#include "common/AutoAttributes.h"
#include "common/LadderRows.h"
#include "common/SymbolAttTexts.h"
#include "common/SymbolServices.h"
#include "common/WorldLineRenderer.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/SymAttTable.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/afx/View.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "uitools/StringEx.h"

#include <cstring>

namespace {

// View messages of the placement (the view answers them).
constexpr UINT kViewExplodeSymbol = 32991;      // wParam symbol, lParam redraw
constexpr UINT kViewForgetAddition = 32996;     // wParam entity
constexpr UINT kViewAttributeInput = 32997;     // wParam symbol, lParam flags
constexpr UINT kViewReconnectSymbol = 32999;    // wParam symbol
constexpr UINT kViewConnectPoints = 33000;      // wParam the symbol's connection list
constexpr UINT kViewCommitUndo = 32887;         // command
constexpr UINT kViewReplaceAllowed = 33087;
constexpr UINT kViewRelativeStatus = 33096;
constexpr UINT kViewLineNumberPoint = 33530;
constexpr UINT kViewSymbolExists = 33531;
constexpr UINT kViewSymbolAllowed = 33536;
constexpr UINT kViewRemoveSymbolsAt = 33561;
constexpr UINT kViewSymbolTextsAt = 33562;
constexpr UINT kViewEmbeddedSymbols = 33805;
constexpr UINT kViewHasCircuitGrid = 33162;
constexpr UINT kViewEndNumberInput = 33529;     // command
constexpr UINT kViewEndCommand = 33486;         // command
constexpr UINT kFrameSymbolCellRedraw = 32989;
constexpr int kDrawingDocument = 1;

constexpr UINT IDS_SYMBOL_ARRANGEMENT = 24032;
constexpr UINT IDS_PLACE_STEP_REPLACE = 24429;
constexpr UINT IDS_PLACE_STEP = 24263;
constexpr UINT IDS_NUMBER_TO_ARRANGE = 24820;
constexpr UINT IDS_NUMBER_MISSING = 24821;
constexpr UINT IDS_NUMBER_NOT_ALLOWED = 24822;
constexpr UINT IDS_NO_SYMBOL_HERE = 25449;

void DeleteAttTexts(CObList& list)
{
    // The list holds plain pointers and does not free what they point to, so the texts are deleted
    // one by one as they leave it.
    while (!list.IsEmpty())
        delete static_cast<CSymAttText*>(list.RemoveHead());
}

// Without a view the answer is 0, which the yes-or-no questions sent through here take as no.
LRESULT Send(const CPDFunc& f, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return f.GetView() != nullptr ? f.GetView()->SendMessage(msg, wParam, lParam) : 0;
}

CDataContainer* ViewPage(const CPDFunc& f)
{
    return reinterpret_cast<CDataContainer*>(f.GetView() != nullptr ? f.GetView()->SendMessage(VM_PAGE) : 0);
}

CLentraxDoc* ViewDocument(const CPDFunc& f)
{
    return f.GetView() != nullptr ? dynamic_cast<CLentraxDoc*>(f.GetView()->GetDocument()) : nullptr;
}

// The library symbol of the page's library: a copy of its entities and
// header go into the symbol when the drawing keeps symbol data inside its
// symbols. Answers the library figure (the cache's), null when the library
// has no such symbol.
CObList* AttachLibrarySymbol(CSymbol& symbol, CDataContainer* page, BOOL embedded, CSymbol* source)
{
    if (page == nullptr)
        return nullptr;
    const CString library = page->m_PageInfo.m_strSymbolLibrary;
    // The source's own figure takes precedence over the library, so a symbol copied from a drawing
    // keeps its look even when the library has changed or lacks that number.
    if (embedded && source != nullptr && source->m_pOwnList != nullptr) {
        symbol.m_pOwnList = new CEntityList;
        for (POSITION pos = source->m_pOwnList->GetHeadPosition(); pos;) {
            // The entities are duplicated, not shared, because the source keeps its own list.
            if (auto* e = dynamic_cast<CEntity*>(source->m_pOwnList->GetNext(pos)))
                symbol.m_pOwnList->AddTail(e->Duplicate());
        }
        std::memcpy(symbol.m_OwnHeader, source->m_OwnHeader, CSymbol::HEADER_SIZE);
        symbol.m_bOwn = 1;
        symbol.m_strLibName = library;
        // Answering the symbol's own list is what tells IsCopiedOwnFigure, which compares the
        // pointers, that the library was not used.
        return symbol.m_pOwnList;
    }
    KvCachedSymbol found;
    if (!KvSymbolServices().FindOrLoadSymbol(KvAppShell().GetSymbolFilePath(library), symbol.m_nSymNo, found) ||
        found.entities == nullptr)
        return nullptr;
    if (embedded) {
        // A list the symbol already has is freed before the new one takes its place; deleting null
        // does nothing.
        delete symbol.m_pOwnList;
        symbol.m_pOwnList = new CEntityList;
        for (POSITION pos = found.entities->GetHeadPosition(); pos;) {
            if (auto* e = dynamic_cast<CEntity*>(found.entities->GetNext(pos)))
                symbol.m_pOwnList->AddTail(e->Duplicate());
        }
        if (found.header232 != nullptr)
            std::memcpy(symbol.m_OwnHeader, found.header232, CSymbol::HEADER_SIZE);
        symbol.m_bOwn = 1;
        symbol.m_strLibName = library;
    }
    // This is the cache's list even when the symbol got its own copy, so callers may read it but
    // must not delete it or keep it.
    return found.entities;
}

// A symbol given a copy of its source's own figure is judged by that figure,
// the one it draws with; any other by its library symbol in the cache.
bool IsCopiedOwnFigure(const CSymbol& symbol, const CObList* figure)
{
    return figure != nullptr && figure == symbol.m_pOwnList;
}

int IsBlankAttributeOnly(const CSymbol& symbol, CObList* figure, const CDataContainer& page)
{
    // Asking the library about a copied figure could give the answer for a different drawing under
    // the same number.
    if (IsCopiedOwnFigure(symbol, figure))
        return IsBlankAttributeFigure(symbol, figure);
    return IsBlankAttributeSymbol(symbol, page.m_PageInfo.m_strSymbolLibrary, symbol.m_nSymNo);
}

const CText* AsText(CObject* o)
{
    auto* e = dynamic_cast<CEntity*>(o);
    return e != nullptr && e->m_nType == ENTITY_TEXT ? static_cast<const CText*>(e) : nullptr;
}

// Asks for the attribute texts unless inherited, then takes an empty
// attribute-only placement back (no undo step) or commits it.
void FinishPlacement(CPDFunc& f, CSymbol* symbol, CObList* figure, CObList* inherited)
{
    Send(f, VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(symbol), 0);
    if (inherited != nullptr) {
        // All values are blanked first, so a text that finds no match below ends up empty instead
        // of showing the library's default.
        for (POSITION pos = symbol->m_AttList.GetHeadPosition(); pos;)
            static_cast<CSymAttText*>(symbol->m_AttList.GetNext(pos))->m_Value = L"";
        const CSymAttTable& table = TheSymAttTable();
        for (POSITION pos = symbol->m_AttList.GetHeadPosition(); pos;) {
            auto* target = static_cast<CSymAttText*>(symbol->m_AttList.GetNext(pos));
            const int type = table.GetAttributeType(CString(target->m_Code));
            // Texts of type 20 inherit nothing and stay blank.
            if (type == 20)
                continue;
            for (POSITION p = inherited->GetHeadPosition(); p;) {
                auto* old = static_cast<CSymAttText*>(inherited->GetNext(p));
                // An old text is handed on once. With two old texts of the same type, the first
                // new text takes the first and the second new text the second; a third would stay
                // empty.
                if (old->m_bUsed || table.GetAttributeType(CString(old->m_Code)) != type)
                    continue;
                target->m_Value = old->m_Value;
                old->m_bUsed = 1;
                break;
            }
        }
        // The old texts are used up here, so the caller's list comes back empty.
        DeleteAttTexts(*inherited);
        Send(f, VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(symbol), 0);
    } else {
        Send(f, kViewAttributeInput, reinterpret_cast<WPARAM>(symbol), 0);
    }
    CDataContainer* page = ViewPage(f);
    if (figure != nullptr && page != nullptr && page->m_pList != nullptr &&
        IsBlankAttributeOnly(*symbol, figure, *page)) {
        // The order matters: the view repaints the symbol's place and forgets the addition while
        // the pointer is still valid, then the page lets go of it, and the delete comes last.
        // After this the caller must not touch the symbol.
        Send(f, VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(symbol), 10);
        Send(f, kViewForgetAddition, reinterpret_cast<WPARAM>(symbol), 0);
        if (POSITION at = page->m_pList->Find(symbol))
            page->m_pList->RemoveAt(at);
        delete symbol;
        return;
    }
    Send(f, WM_COMMAND, kViewCommitUndo, 0);
}

// Drawings classify the symbol by its library texts; symbol and format
// documents get the library's entities instead of the symbol.
bool AddSymbolToPage(CPDFunc& f, CSymbol* symbol)
{
    // Runs for every kind of document. Where the symbol itself may not stay, ExplodeIntoPage takes
    // it off the page again afterwards.
    Send(f, kViewReconnectSymbol, reinterpret_cast<WPARAM>(symbol), 0);
    Send(f, kViewConnectPoints, reinterpret_cast<WPARAM>(&symbol->m_ConnectList), 0);
    Send(f, VM_ADD_ENTITY, reinterpret_cast<WPARAM>(symbol), 0);
    return true;
}

// Marks the page's lines that the symbol's connection points cut and has
// the view repaint them.
void MarkLinesAtConnections(CPDFunc& f, CSymbol* symbol)
{
    // Stands in for a renderer but draws nothing: for each line handed to it, it marks the
    // rectangle spanned by the two ends as needing a repaint. This way MarkLinesThroughPoints can
    // drive the repainting.
    class Repainter : public IWorldLineRenderer {
    public:
        explicit Repainter(CView* view) : m_view(view) {}
        void DrawWorldLine(const CDoublePoint& a, const CDoublePoint& b, int) override
        {
            KvCommandHost().InvalidateWorldRect(m_view, CDoubleRect(a, b));
        }

    private:
        CView* m_view;
    };
    CDataContainer* page = ViewPage(f);
    if (page == nullptr || page->m_pList == nullptr)
        return;
    Repainter repaint(f.GetView());
    MarkLinesThroughPoints(&repaint, page->m_pList, &symbol->m_ConnectList);
}

// A comment-only symbol on a ladder page sits beside the multi-line wires
// through its point.
void SetParallelOffset(CPDFunc& f, CSymbol* symbol, CObList* figure, CDataContainer* page)
{
    // The offset stays untouched on pages without a circuit grid, and also for symbols that are
    // more than a comment.
    if (page == nullptr || page->m_pList == nullptr || Send(f, kViewHasCircuitGrid) == 0)
        return;
    const CString& library = page->m_PageInfo.m_strSymbolLibrary;
    if ((IsCopiedOwnFigure(*symbol, figure) ? IsCommentOnlyFigure(figure)
                                            : IsCommentOnlySymbol(library, symbol->m_nSymNo)) == 0)
        return;
    symbol->m_dParallelOffset = GetParallelLineOffset(page->m_pList, page->m_PageInfo, symbol->m_ptOrigin);
}

void ExplodeIntoPage(CPDFunc& f, CSymbol* symbol)
{
    // Undoes what AddSymbolToPage did before the entities go in, so the page does not hold both
    // the symbol and its parts. The symbol is deleted last because the explode message still works
    // on it; SendMessage returns after the view has handled it.
    Send(f, kViewForgetAddition, reinterpret_cast<WPARAM>(symbol), 0);
    if (CDataContainer* page = ViewPage(f); page != nullptr && page->m_pList != nullptr) {
        if (POSITION at = page->m_pList->Find(symbol))
            page->m_pList->RemoveAt(at);
    }
    Send(f, kViewExplodeSymbol, reinterpret_cast<WPARAM>(symbol), 1);
    delete symbol;
}

void ClassifySymbol(CPDFunc& f, CSymbol* symbol, CDataContainer* page)
{
    // A view whose document is not a CLentraxDoc leaves the symbol unclassified.
    if (CLentraxDoc* doc = ViewDocument(f); doc != nullptr && page != nullptr)
        doc->SetSymbolContactForm(KvAppShell().GetSymbolFilePath(page->m_PageInfo.m_strSymbolLibrary), symbol);
}

}  // namespace

// ---- CIntSymbol ----

void CIntSymbol::Start()
{
    ShowPrompt(IDS_SYMBOL_ARRANGEMENT, SendToView(kViewReplaceAllowed) != 0 ? IDS_PLACE_STEP_REPLACE : IDS_PLACE_STEP);
}

UINT CIntSymbol::NameId() const { return IDS_SYMBOL_ARRANGEMENT; }

void CIntSymbol::Activate()
{
    LoadScaleText();
    // Set after LoadScaleText, so the scale bar starts from 1/10 whatever that call loaded.
    m_scaleBefore = L"1/10";
}

int CIntSymbol::Cancel()
{
    SendToView(VM_BAND_DROP, 1, 0);
    SendToFrame(kFrameSymbolCellRedraw, SymbolNumber(), 0);
    return 1;
}

// Handles a click as well as a typed coordinate, which ApplyTypedInput passes in without a device
// context. Existing symbols at the point are dealt with first, then the new one is built and
// added, and the kind of document decides whether it stays a symbol. The input bar is shown again
// at the end, ready for the next placement.
void CIntSymbol::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr)
        return;
    SendToView(VM_BAND_ERASE, 1, 0);
    const int kind = static_cast<int>(SendToView(VM_DOCUMENT_TYPE));
    // The remove message takes the point as two doubles in a row. A local array is enough because
    // SendMessage does not return before the view is done with it.
    double xy[2] = {point->x, point->y};
    CObList inherited;
    bool inherit = false;
    // A negative key state means Ctrl is held: the new symbol takes over the texts of what stands
    // at the point. They are collected before the removal, since afterwards they would be gone.
    // When the view finds no symbol there, a warning appears and nothing is placed.
    if (GetKeyState(VK_CONTROL) < 0) {
        CDoublePoint at = *point;
        if (SendToView(kViewSymbolTextsAt, reinterpret_cast<WPARAM>(&at), reinterpret_cast<LPARAM>(&inherited)) == 0) {
            SendToView(VM_WARNING_TEXT, IDS_NO_SYMBOL_HERE, 0);
            return;
        }
        SendToView(kViewRemoveSymbolsAt, reinterpret_cast<WPARAM>(xy), 0);
        // Without Ctrl the setting can still replace what is there, in drawings alone, and the old
        // texts are then not carried over.
        inherit = true;
    } else if (TheProgramSettings().circuit.replaceSymbol != 0 && kind == kDrawingDocument) {
        SendToView(kViewRemoveSymbolsAt, reinterpret_cast<WPARAM>(xy), 0);
    }

    auto* symbol = new CSymbol;
    symbol->m_ptOrigin = *point;
    symbol->m_nSymNo = SymbolNumber();
    if (m_pRubberBand != nullptr) {
        // A symbol stores a tenth of its drawn scale, and the band draws the
        // figure at its magnification (ten times the page scale to start):
        // the placed symbol is as large as its preview, the library's own
        // size on a page of 1/10.
        symbol->m_dAngle = m_pRubberBand->m_dRotation;
        // A magnification of 10 is stored as 1.0, one of 5 as 0.5.
        symbol->m_dScale = m_pRubberBand->m_dScale / 10.0;
    }
    const BOOL embedded = SendToView(kViewEmbeddedSymbols) != 0;
    CDataContainer* page = ViewPage(*this);
    CObList* figure = AttachLibrarySymbol(*symbol, page, embedded, SourceSymbol());
    AddSymbolToPage(*this, symbol);

    if (kind == kDrawingDocument) {
        MarkLinesAtConnections(*this, symbol);
        if (figure != nullptr) {
            SetParallelOffset(*this, symbol, figure, page);
            ClassifySymbol(*this, symbol, page);
            // Built afresh from the library's texts: their default values,
            // the palette text and a design-change mark's pending number.
            BuildSymbolAttTexts(figure, *symbol, FALSE);
        }
        // May delete the symbol, so nothing after this line uses it. An empty but non-null list
        // still counts as inherited, and the user is then not asked for texts.
        FinishPlacement(*this, symbol, figure, inherit ? &inherited : nullptr);
    } else {
        // Ctrl works in these documents too, but an exploded symbol has no use for the collected
        // texts, so they are freed here.
        DeleteAttTexts(inherited);
        ExplodeIntoPage(*this, symbol);
    }
    ShowInputBar();
}

void CIntSymbol::ShowInputBar()
{
    CWnd* bar = GetInputBar();
    if (!CanShowInputBar(bar))
        return;
    CCommandHost& host = KvCommandHost();
    // When the view allows replacing, the bar is emptied and ShowInput gets 0 whatever the input
    // mode is.
    if (SendToView(kViewReplaceAllowed) != 0) {
        host.ResetFields(bar, 0);
        host.ShowInput(bar, 0);
        return;
    }
    switch (m_inputMode) {
    case 0:
        host.ResetFields(bar, 2);
        host.LayoutFields(bar);
        break;
    case 1: {
        CString text;
        // The band's present value is shown, so the bar agrees with the preview; the stored
        // magnification serves while there is no band.
        text.Format(L"%g", m_pRubberBand != nullptr ? m_pRubberBand->m_dScale : m_magnification);
        SetupMagnificationBar(bar, text);
        break;
    }
    case 2:
        SetupScaleBar(bar, m_scaleBefore, m_scaleAfter);
        break;
    default: {
        CString text;
        text.Format(L"%f", m_pRubberBand != nullptr ? m_pRubberBand->m_dRotation : 0.0);
        SetupAngleBar(bar, text);
        break;
    }
    }
    host.ShowInput(bar, 1);
}

void CIntSymbol::ToggleInputMode()
{
    // Runs through coordinates, magnification, scale ratio and angle, then from 3 back to 0.
    m_inputMode = (m_inputMode + 1) % 4;
    ShowInputBar();
}

void CIntSymbol::ApplyTypedInput()
{
    CWnd* bar = GetInputBar();
    if (bar == nullptr)
        return;
    CCommandHost& host = KvCommandHost();
    const double a = host.GetFieldValue(bar, 0);
    const double b = host.GetFieldValue(bar, 1);
    // Changes the band in three steps: erase it while it still has its old shape, change it, then
    // have the view track the pointer again so that it reappears in its new shape without a mouse
    // movement.
    auto retrack = [&](auto change) {
        SendToView(VM_BAND_ERASE, 1, 0);
        if (m_pRubberBand != nullptr)
            change(*m_pRubberBand);
        SendToView(WM_COMMAND, VC_POINTER_MOVE, 0);
    };
    switch (m_inputMode) {
    case 0: {
        // The typed vertical value is negated and both are converted by the unit factor before the
        // user origin is added. With a factor of 2, typing 10 and 5 gives 20 and -10 from that
        // origin.
        CDoublePoint p(a * GetUnitFactor(), -b * GetUnitFactor());
        AddUserOrigin(&p);
        OnPoint(&p, nullptr, 0);
        return;
    }
    case 1:
    case 2: {
        // The scale bar's texts are ratios: the bar's own reading counts.
        const double magnification = m_inputMode == 2 ? host.GetConfirmedScale(bar) : a;
        if (m_inputMode == 2) {
            // The texts are kept before the value is tested, so the bar offers them again even
            // when the ratio is refused.
            m_scaleBefore = host.GetFieldText(bar, 0);
            m_scaleAfter = host.GetFieldText(bar, 1);
        }
        // Zero or a negative magnification would leave the band without a usable size, so it is
        // refused with a beep and the band keeps its old one.
        if (magnification <= 0.0) {
            host.Beep(MB_ICONASTERISK);
            return;
        }
        retrack([magnification](CRubberBand& band) { band.m_dScale = magnification; });
        break;
    }
    default:
        // A full turn is refused in both directions: 359.99 and -90 are accepted, 360 is not.
        if (a < -359.99 || a > 359.99) {
            host.Beep(MB_ICONASTERISK);
            return;
        }
        retrack([a](CRubberBand& band) { band.m_dRotation = a; });
        break;
    }
}

CString CIntSymbol::GetStatusText(CString& text, CDoublePoint* point)
{
    text.Empty();
    if (point == nullptr || SendToView(kViewRelativeStatus) == 0)
        return text;
    CDoublePoint origin;
    SendToView(VM_USER_ORIGIN, reinterpret_cast<WPARAM>(&origin), 0);
    // A unit factor of 0 is replaced by 1 to avoid dividing by zero. With the origin at (100, 50),
    // the point (120, 40) and a factor of 2, the values passed on are 10 and -5.
    const double unit = GetUnitFactor() != 0.0 ? GetUnitFactor() : 1.0;
    text = FormatRelativeStatus((point->x - origin.x) / unit, (point->y - origin.y) / unit);
    return text;
}

// ---- CSymbolNbInput and CPutSymbol ----

SymbolPlacementMemory& TheSymbolPlacementMemory()
{
    // One object for the whole program, made on first use. It outlives the command objects, which
    // is how CPutSymbol knows what CSymbolNbInput placed.
    static SymbolPlacementMemory memory;
    return memory;
}

void CSymbolNbInput::OnPoint(CDoublePoint*, CDC*, int)
{
    // A click places nothing here; it ends the number input. The command is posted, not sent, so
    // it is handled after this method has returned.
    if (m_pView != nullptr)
        m_pView->PostMessage(WM_COMMAND, kViewEndNumberInput, 0);
}

void CSymbolNbInput::ShowInputBar()
{
    CWnd* bar = GetInputBar();
    if (!CanShowInputBar(bar))
        return;
    CCommandHost& host = KvCommandHost();
    CString label;
    label.LoadString(IDS_NUMBER_TO_ARRANGE);
    host.ResetFields(bar, 1);
    host.SetField(bar, 0, label, 1, 4, 1, 1.0, 9999.0);
    host.SetFieldText(bar, 0, L"");
    host.LayoutFields(bar);
    host.ShowInput(bar, 1);
}

void CSymbolNbInput::ApplyTypedInput()
{
    CWnd* bar = GetInputBar();
    // The fraction is cut off, so 12.7 places symbol 12 and 0.5 becomes 0. A result of 0, also
    // used when there is no bar, ends the command.
    const int n = bar != nullptr ? static_cast<int>(KvCommandHost().GetFieldValue(bar, 0)) : 0;
    if (n == 0) {
        if (m_pView != nullptr)
            m_pView->PostMessage(WM_COMMAND, kViewEndNumberInput, 0);
        return;
    }
    PlaceNumber(n);
}

// Places symbol n and answers 1, or warns and answers 0 with the page unchanged. The answer is
// also 1 when FinishPlacement took a blank attribute-only symbol back.
int CSymbolNbInput::PlaceNumber(int n)
{
    // The range is tested here as well as in the input field because CPutSymbol passes its
    // remembered number without any field. It comes first, so the view is never asked about a
    // number outside 1 to 9999.
    if (n < 1 || n > 9999 || SendToView(kViewSymbolExists, n) == 0) {
        SendToView(VM_WARNING_TEXT, IDS_NUMBER_MISSING, 0);
        return 0;
    }
    if (SendToView(kViewSymbolAllowed, n) == 0) {
        SendToView(VM_WARNING_TEXT, IDS_NUMBER_NOT_ALLOWED, 0);
        return 0;
    }
    const auto* at = reinterpret_cast<const CDoublePoint*>(SendToView(kViewLineNumberPoint));
    // The view hands out a pointer to its point, so the value is copied before further messages
    // can change it. Without one, a default-made point is used.
    const CDoublePoint point = at != nullptr ? *at : CDoublePoint();
    const int kind = static_cast<int>(SendToView(VM_DOCUMENT_TYPE));
    if (TheProgramSettings().circuit.replaceSymbol != 0 && kind == kDrawingDocument) {
        double xy[2] = {point.x, point.y};
        SendToView(kViewRemoveSymbolsAt, reinterpret_cast<WPARAM>(xy), 0);
    }
    auto* symbol = new CSymbol;
    symbol->m_ptOrigin = point;
    symbol->m_nSymNo = static_cast<WORD>(n);
    AddSymbolToPage(*this, symbol);
    MarkLinesAtConnections(*this, symbol);
    const BOOL embedded = SendToView(kViewEmbeddedSymbols) != 0;
    CDataContainer* page = ViewPage(*this);
    CObList* figure = AttachLibrarySymbol(*symbol, page, embedded, nullptr);
    if (figure != nullptr) {
        ClassifySymbol(*this, symbol, page);
        const CSymAttTable& table = TheSymAttTable();
        for (POSITION pos = figure->GetHeadPosition(); pos;) {
            const CText* t = AsText(figure->GetNext(pos));
            if (t == nullptr)
                continue;
            const CString text = t->m_Text;
            // Two kinds of library text become attribute texts. An input attribute is split after
            // its third character, so an accepted "ABC1234" gives the code "ABC" and the value
            // "1234", and a text of just three characters gets an empty value. A text containing
            // "*NT" keeps its whole text as the code.
            if (table.IsCanInputAttribute(text)) {
                symbol->m_AttList.AddTail(new CSymAttText(text.Left(3), text.GetLength() > 3 ? text.Mid(3) : CString()));
            } else if (text.Find(L"*NT") >= 0) {
                CStringEx value(text);
                value.CutOff(L"*NT");
                symbol->m_AttList.AddTail(new CSymAttText(text, value));
            }
        }
    }
    // Raised while the texts are asked for and the bar is rebuilt, so code that looks at the flag
    // during these messages sees a placement still under way. It has to be cleared on the way out.
    m_bBusy = 1;
    FinishPlacement(*this, symbol, figure, nullptr);
    SymbolPlacementMemory& memory = TheSymbolPlacementMemory();
    // Reached only after a placement, so a refused number does not replace the one to be repeated.
    memory.lastNumber = n;
    memory.lastTime = GetTickCount();
    ShowInputBar();
    m_bBusy = 0;
    return 1;
}

void CPutSymbol::Activate()
{
    // Does its whole work on activation, without waiting for a point: it repeats the remembered
    // number, then posts the end of the command whether or not the placement succeeded. A
    // remembered number outside the valid range gets the same warning as a typed one.
    PlaceNumber(TheSymbolPlacementMemory().lastNumber);
    if (m_pView != nullptr)
        m_pView->PostMessage(WM_COMMAND, kViewEndCommand, 0);
}

// ---- registration ----

namespace {

CPDFunc* MakePlacementTool(int type, INT_PTR, INT_PTR, INT_PTR)
{
    // The type alone picks the command; the other arguments are not used. An unknown type gives
    // null.
    switch (type) {
    case 0: return new CIntSymbol;
    case 24: return new CSymbolNbInput;
    case 25: return new CPutSymbol;
    default: return nullptr;
    }
}

}  // namespace

void RegisterSymbolPlacementTools()
{
    // These numbers have to match the cases in MakePlacementTool: a type added here without a case
    // there would be registered but would yield no command.
    for (int type : {0, 24, 25})
        CPDFuncManager::RegisterInterruptTool(type, &MakePlacementTool);
}
