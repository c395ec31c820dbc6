/*
 * Connects the coil reference code to the pin master list, the symbol cache and the drawing view
 * by way of function pointers. KvInstallCoilReferenceHooks sets them and
 * KvRemoveCoilReferenceHooks resets them. The hooks that read and place symbols work only while
 * the active view shows the document they are given, and answer FALSE otherwise.
 */
#include "app/CoilReferenceHooks.h"

#include "app/LentraxApp.h"
#include "circuit/CoilReferenceSheet.h"
#include "devices/pins/PinCommands.h"
#include "devices/pins/PinData.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/afx/WinApp.h"
#include "platform/win/WinApi.h"
#include "symbols/SymbolCache.h"
#include "view/LentraxView.h"
#include "view/ViewClipboard.h"

namespace {

constexpr UINT kActiveViewMessage = 32982;

// The main frame returns a view pointer as the message result. It is read back as CView*, so the
// frame has to send exactly that type; dynamic_cast then narrows it. The result is null when the
// active view belongs to another document.
CLentraxView* ActiveDrawingView(CLentraxDoc& doc)
{
    CWnd* frame = AfxGetMainWnd();
    auto* view = frame != nullptr ? reinterpret_cast<CView*>(frame->SendMessage(kActiveViewMessage)) : nullptr;
    auto* drawing = dynamic_cast<CLentraxView*>(view);
    return drawing != nullptr && drawing->GetDocument() == &doc ? drawing : nullptr;
}

// Loads the list on each call and caches nothing here. Each record becomes one spec, with
// kPinSlots rows of three pin texts.
std::vector<CoilPinSpec> LoadPinMaster()
{
    CPinMasterList master;
    master.Load();
    std::vector<CoilPinSpec> specs;
    for (POSITION p = master.GetHeadPosition(); p != nullptr;) {
        const auto* record = static_cast<const CPinMaster*>(master.GetNext(p));
        CoilPinSpec spec;
        spec.name = record->m_strSpec;
        spec.groups = record->m_nContacts;
        spec.symbol = record->m_nSymbol;
        for (int i = 0; i < kPinSlots; ++i)
            for (int k = 0; k < 3; ++k)
                spec.pins[i][k] = record->m_Pins[i][k].Text();
        specs.push_back(spec);
    }
    return specs;
}

// Appends to texts without clearing it, and adds nothing when it answers FALSE. The library comes
// from the page shown in the active view.
BOOL ReadSymbolTexts(CLentraxDoc& doc, int number, std::vector<CString>& texts)
{
    CLentraxView* view = ActiveDrawingView(doc);
    const CPageInfo* page = view != nullptr ? doc.GetRefPageInfo(view->GetViewPageNo()) : nullptr;
    CSymbolCache* cache = static_cast<CLentraxApp*>(AfxGetApp())->FindSymbolCache();
    if (page == nullptr || cache == nullptr)
        return FALSE;
    // Read afresh: the library may have changed since it was cached.
    cache->RemoveCachedSymbol(page->m_strSymbolLibrary, number);
    KvCacheEntry entry = cache->LoadSymbol(page->m_strSymbolLibrary, number);
    if (!entry || entry->m_pList == nullptr)
        return FALSE;
    // Takes the text elements in list order and passes over the other kinds.
    for (POSITION p = entry->m_pList->GetHeadPosition(); p != nullptr;)
        if (const auto* text = dynamic_cast<const CText*>(entry->m_pList->GetNext(p)))
            texts.push_back(text->m_Text);
    return TRUE;
}

// Places the symbol by way of the view clipboard and a paste command, so whatever the clipboard
// held before is replaced.
BOOL PlaceReferenceSymbol(CLentraxDoc& doc, int number, const std::vector<std::pair<CString, CString>>& texts)
{
    CLentraxView* view = ActiveDrawingView(doc);
    if (view == nullptr)
        return FALSE;
    auto* symbol = new CSymbol;
    symbol->m_nSymNo = static_cast<WORD>(number);
    symbol->m_ptOrigin = CDoublePoint(0, 0);
    for (const auto& [code, value] : texts)
        symbol->m_AttList.AddTail(new CSymAttText(code, value));
    // Emptied before it is filled, or the new symbol would be cleared too; without this step
    // earlier items would be pasted along with it.
    KvEmptyViewClipboard();
    KvViewClipboard& clipboard = TheViewClipboard();
    // The base point equals the symbol's origin, so the symbol has no offset from the point it is
    // pasted at.
    clipboard.basePoint = CDoublePoint(0, 0);
    clipboard.savedBasePoint = CDoublePoint(0, 0);
    clipboard.list.AddTail(symbol);
    clipboard.sourcePath = doc.GetPathName();
    clipboard.sourcePage = view->GetViewPageNo();
    clipboard.cut = 0;
    KvTakeClipboardScaleFromView(view);
    // Posted, not sent: the paste runs from the message loop after this function has returned.
    // TRUE therefore means the paste was requested, and the clipboard has to stay as it is until
    // then.
    view->PostMessage(WM_COMMAND, ID_VIEW_EDIT_PASTE, 0);
    return TRUE;
}

}  // namespace

void KvInstallCoilReferenceHooks()
{
    KvSetCoilPinSpecLoader(&LoadPinMaster);
    // A reference to the shared link, so the assignments below take effect at once.
    CoilRefProgramLink& link = KvCoilRefProgramLink();
    // The coil model mode: only the models can be edited there.
    link.runPinAllocation = [](CLentraxDoc& doc) { KvOnPinAllocation(doc, 1); };
    link.readSymbolTexts = &ReadSymbolTexts;
    link.placeReferenceSymbol = &PlaceReferenceSymbol;
}

void KvRemoveCoilReferenceHooks()
{
    KvSetCoilPinSpecLoader(nullptr);
    // Assigning a fresh object resets every member of the link, also one set elsewhere.
    KvCoilRefProgramLink() = CoilRefProgramLink();
}
