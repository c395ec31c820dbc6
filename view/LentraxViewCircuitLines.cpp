// The view's circuit-line, symbol, capacity and page services: lines of a
// circuit page inserted and deleted, symbols looked up, removed and asked
// about, the automatic capacity setting with its result file, search hits,
// and the small answers tools and the frame ask of the view.

#include "view/LentraxView.h"
#include "view/ViewMessages.h"
#include "view/ViewServiceMessages.h"

#include "commands/CommandMessages.h"
#include "commands/PDFunc.h"
#include "commands/PDFuncManager.h"
#include "commands/RubberBand.h"
#include "commands/SelectPageAccess.h"
#include "common/AttributeCodes.h"
#include "common/DelimitedText.h"
#include "common/EntityCopy.h"
#include "common/LadderRows.h"
#include "common/PageGrid.h"
#include "common/SymbolServices.h"
#include "common/TrailingNumber.h"
#include "document/LentraxDoc.h"
#include "document/PlcSymbols.h"
#include "outside/capacity/CapacityChange.h"
#include "outside/capacity/CapacitySet.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/afx/WinApp.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/win/WinApi.h"
#include "render/EntityRenderer.h"
#include "settings/AppSettingValues.h"
#include "settings/ProgramSettings.h"
#include "view/ViewChangeMessages.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Applied to x and y separately in CopySymbolTextsAt: an origin at x 10.0005 matches a point at
// 10.0, one at 10.002 does not.
constexpr double kSymbolPointTolerance = 0.001;
constexpr UINT kCapacityTextNotShiftJis = 28190;

// Layout 1 lays circuit lines along x, every other layout along y.
struct CircuitLines {
    int count = 0;
    double pitch = 0.0;
};

// Count and pitch are taken from the same axis, so that MoveCircuitLines can work out range and
// distance without asking for the layout again.
CircuitLines LinesOf(const CPageInfo& info)
{
    if (info.gridLayout == 1)
        return {info.columnCount, static_cast<double>(info.columnPitch)};
    return {info.rowCount, static_cast<double>(info.rowPitch)};
}

// A result-file field, quoted when it holds a comma, quote or line break:
// written plain, a device name with a comma would shift the columns.
CString CapacityField(const CString& text)
{
    // A field without such characters goes out unchanged; R1,S becomes "R1,S" and so stays one
    // column.
    if (text.FindOneOf(L",\"\r\n") < 0)
        return text;
    return L"\"" + DoubleQuoteMarks(text) + L"\"";
}

// The folder of a relative result path: the temporary folder, never the
// process's working folder, which may be anywhere (the program folder).
CString CapacityResultPath(const CString& path)
{
    // A leading slash or backslash, or a colon as second character, counts as absolute. An empty
    // path is not, and comes back as the folder alone, so the caller has to test for an empty name
    // itself.
    const bool absolute = !path.IsEmpty() && (path[0] == L'/' || path[0] == L'\\' ||
                                              (path.GetLength() > 1 && path[1] == L':'));
    if (absolute)
        return path;
    CString folder = KvTempPath();
    // A separator is put in just where the folder does not end in one: C:\Temp and out.csv give
    // C:\Temp\out.csv.
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != L'\\' && folder[folder.GetLength() - 1] != L'/')
        folder += L"\\";
    return folder + path;
}

void ShowCapacityMessage(UINT id)
{
    AfxMessageBox(id, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

// ---- circuit lines ----

int CLentraxView::MoveCircuitLines(int line, int count, BOOL insert)
{
    // Inserting and deleting lines are the same move in opposite directions. The entities from the
    // given line to the last are collected and copied, the originals removed, and the copies added
    // again, shifted by count pitches. The answer is 1 when this was done and 0 when it was
    // refused or nothing lay in the range; in those cases the page has not been changed.
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr || m_pPage == nullptr || m_pPage->m_pList == nullptr || count <= 0)
        return 0;
    const CPageInfo& info = m_pPage->m_PageInfo;
    CDoublePoint cell;
    // Does two jobs: it rejects a line the page does not have, and it gives the world position
    // from which the cut is taken below.
    if (!GetPageCellPoint(info, static_cast<WORD>(line), 0, cell))
        return 0;
    const CircuitLines lines = LinesOf(info);
    // Lines count from 0, so a page with 40 rows has 39 as its last.
    int last = lines.count - 1;
    if (info.gridLayout == 2 && line < info.leftRows)
        last = info.leftRows - 1;
    if (!insert && line >= 1 && IsEntityOnRowLine(m_pPage->m_pList, info, line - 1)) {
        SendMessage(VM_WARNING_TEXT, 24746, 0);
        return 0;
    }
    CObList collected;
    if (CollectEntitiesInRowRange(info, m_pPage->m_pList, &collected, line, last) == 0)
        return 0;
    // A pitch of 10 and a count of 3 give 30 for an insertion and -30 for a deletion.
    const double step = lines.pitch * count * (insert ? 1 : -1);
    // In layout 1 the lines move along x. Otherwise they move along y, where down the page is the
    // negative direction: the insertion above shifts by (0, -30) and the deletion by (0, 30).
    CDoublePoint offset = info.gridLayout == 1 ? CDoublePoint(step, 0.0) : CDoublePoint(0.0, -step);
    // The coordinate of the first moved line along the axis of movement; AddTransformedCopies gets
    // it as its last argument.
    const double cut = info.gridLayout == 1 ? cell.x : cell.y;
    if (insert) {
        // This setting holds back the last line, so the insertion has one line less to grow into:
        // 39 becomes 38. The collection above has already used the full range and is not affected.
        if (TheProgramSettings().circuit.liBlr != 0)
            --last;
        // Tested with the offset before anything is removed, so an insertion that would push
        // entities past the end leaves the page whole.
        if (!AreEntitiesWithinRow(info, &collected, offset.x, offset.y, last)) {
            SendMessage(VM_WARNING_TEXT, 24745, 0);
            return 0;
        }
    }
    CSelectPageAccess access(m_pPage);
    CObList copies;
    // The copies must exist before the originals go. A negative result may leave some copies in
    // the list; they are deleted here and the page is still untouched.
    if (CopyEntitiesWithMovePens(&collected, &access, &copies, FALSE) < 0) {
        DeleteEntities(&copies);
        return 0;
    }
    ShowCrosshair(FALSE);
    // With an active tool the originals go through its selection and the delete message; without
    // one they are taken from the document directly.
    if (CPDFuncManager::GetActiveTool() != nullptr) {
        // The command's selection is these lines alone while they go.
        if (CObList* old = CPDFuncManager::GetSelectionList())
            old->RemoveAll();
        auto* selection = new CObList;
        selection->AddTail(&collected);
        CPDFuncManager::AddSelectionList(selection);
        SendMessage(VM_DELETE_SELECTION, 1, 0);
        // The entities just deleted must not remain in the selection, where the tool could still
        // reach them.
        if (CObList* left = CPDFuncManager::GetSelectionList())
            left->RemoveAll();
    } else {
        for (POSITION pos = collected.GetHeadPosition(); pos;)
            doc->RemoveEntity(m_nPage, static_cast<CEntity*>(collected.GetNext(pos)), FALSE);
    }
    CDoublePoint base(0.0, 0.0);
    // A scale factor of 1.0 leaves the sizes as they are, so offset alone makes the difference
    // between the old and the new place.
    AddTransformedCopies(&copies, &offset, &base, 1.0, 0.0, nullptr, 0, 1, 1, 0, nullptr, 1, cut);
    DeleteEntities(&copies);
    ShowCrosshair(TRUE);
    return 1;
}

LRESULT CLentraxView::OnInsertCircuitLines(WPARAM wParam, LPARAM lParam)
{
    // Line and count are cut to 16 bits, and a count of 0 is turned down by MoveCircuitLines. The
    // sender gets 0 whether or not the lines were moved; a refusal may be shown by a warning text.
    MoveCircuitLines(static_cast<WORD>(wParam), static_cast<WORD>(lParam), TRUE);
    return 0;
}

LRESULT CLentraxView::OnDeleteCircuitLines(WPARAM wParam, LPARAM lParam)
{
    MoveCircuitLines(static_cast<WORD>(wParam), static_cast<WORD>(lParam), FALSE);
    return 0;
}

// ---- symbols ----

int CLentraxView::SymbolExists(int number)
{
    // The range is checked before the number is narrowed to a WORD, as 65537 would otherwise be
    // looked up as symbol 1.
    if (number < 1 || number > 9999 || SendMessage(VM_DOCUMENT_KIND, 0, 0) != 1 || m_pPage == nullptr)
        return 0;
    const CString& library = m_pPage->m_PageInfo.m_strSymbolLibrary;
    KvCachedSymbol entry;
    // The cache is asked first; the library is loaded from just when the symbol is not there.
    // Either way the answer is 1 or 0 and the entry itself is dropped.
    if (KvSymbolServices().FindCachedSymbol(library, static_cast<WORD>(number), entry))
        return 1;
    return KvSymbolServices().LoadSymbol(library, static_cast<WORD>(number), entry) ? 1 : 0;
}

// Answers 1 wherever no restriction can be determined: without a page or document, on a page of
// another kind than 1, or when KvPlcAllowedSymbols gives no list. A 0 therefore means that a list
// was there and the number is not in it.
int CLentraxView::IsSymbolAllowedForPlc(int number)
{
    CLentraxDoc* doc = GetDocument();
    if (m_pPage == nullptr || m_pPage->m_PageInfo.pageKind != 1 || doc == nullptr)
        return 1;
    std::vector<WORD> allowed;
    if (!KvPlcAllowedSymbols(doc->m_ZbnHeader, allowed))
        return 1;
    return std::find(allowed.begin(), allowed.end(), static_cast<WORD>(number)) != allowed.end() ? 1 : 0;
}

int CLentraxView::CopySymbolTextsAt(const CDoublePoint& point, CObList* out)
{
    // Copies the attribute texts of the first symbol in page order whose origin lies at the point;
    // a second symbol at the same place is not looked at. The new objects are added to out and
    // belong to the caller from then on.
    if (m_pPage == nullptr || m_pPage->m_pList == nullptr || out == nullptr)
        return 0;
    for (POSITION pos = m_pPage->m_pList->GetHeadPosition(); pos;) {
        auto* symbol = dynamic_cast<CSymbol*>(m_pPage->m_pList->GetNext(pos));
        if (symbol == nullptr || symbol->m_nType != ENTITY_SYMBOL)
            continue;
        if (std::fabs(symbol->m_ptOrigin.x - point.x) > kSymbolPointTolerance ||
            std::fabs(symbol->m_ptOrigin.y - point.y) > kSymbolPointTolerance)
            continue;
        for (POSITION a = symbol->m_AttList.GetHeadPosition(); a;) {
            if (const auto* text = dynamic_cast<CSymAttText*>(symbol->m_AttList.GetNext(a)))
                out->AddTail(new CSymAttText(*text));
        }
        // Reports that a symbol was found, even when it had no texts and out received nothing.
        return 1;
    }
    return 0;
}

LRESULT CLentraxView::OnSymbolExists(WPARAM wParam, LPARAM)
{
    return SymbolExists(static_cast<int>(wParam));
}

LRESULT CLentraxView::OnSymbolAllowedForPlc(WPARAM wParam, LPARAM)
{
    return IsSymbolAllowedForPlc(static_cast<int>(wParam));
}

LRESULT CLentraxView::OnRemoveSymbolsAt(WPARAM wParam, LPARAM)
{
    // wParam points to two doubles in a row, x first and then y; a null pointer gives 0.
    const auto* xy = reinterpret_cast<const double*>(wParam);
    return xy != nullptr ? RemoveSymbolsAt(xy[0], xy[1]) : 0;
}

LRESULT CLentraxView::OnSymbolTextsAt(WPARAM wParam, LPARAM lParam)
{
    const auto* point = reinterpret_cast<const CDoublePoint*>(wParam);
    return point != nullptr ? CopySymbolTextsAt(*point, reinterpret_cast<CObList*>(lParam)) : 0;
}

LRESULT CLentraxView::OnRenewSelectedSymbols(WPARAM wParam, LPARAM)
{
    RenewSelectedSymbols(FALSE, TRUE, static_cast<int>(wParam));
    return 0;
}

// ---- capacity ----

int CLentraxView::AutoCapacitySetting(int firstLine, int lastLine, const CString& resultPath)
{
    // Runs in three stages: the setter works out the changes, a changed duplicate of each affected
    // symbol is prepared together with its line of the result file, and the duplicates replace the
    // originals once the file is written. The result is the number of symbols replaced, so 0
    // covers failure as well as nothing to change.
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr || m_pPage == nullptr || m_pPage->m_pList == nullptr)
        return 0;
    CCapacitySet setter(TheAppSettingValues().pathCapacity);
    // Status 4 can turn up on both outcomes: here with failure, and again at the end of the
    // method, with another text, after the setting went through.
    if (!setter.AutoCapacitySet(*m_pPage->m_pList, m_pPage->m_PageInfo, firstLine, lastLine)) {
        switch (setter.GetStatus()) {
        case 1: ShowCapacityMessage(24891); break;
        case 2: ShowCapacityMessage(24892); break;
        case 3: ShowCapacityMessage(24893); break;
        case 4: ShowCapacityMessage(24905); break;
        default: break;
        }
        return 0;
    }
    CObList& changes = setter.GetChangeList();
    const BOOL fwFlag = setter.GetFWFlag();
    CString heading;
    heading.LoadString(25184);
    CString content = heading + L"\r\n";
    struct Replacement {
        CEntity* old;
        CEntity* copy;
    };
    // Replacing waits until the walk is over. Doing it in the loop would change the page list
    // while pos still points into it, and would come before the file is known to be written.
    std::vector<Replacement> replacements;
    for (POSITION pos = m_pPage->m_pList->GetHeadPosition(); pos;) {
        auto* symbol = dynamic_cast<CSymbol*>(m_pPage->m_pList->GetNext(pos));
        if (symbol == nullptr || symbol->m_nType != ENTITY_SYMBOL)
            continue;
        // This symbol's records: its main change and, unless the table keeps
        // the wire sizes, the *FW change.
        const CCapacityChange* main = nullptr;
        const CCapacityChange* fw = nullptr;
        // Records are matched to the symbol by pointer, and the first of each sort is taken if
        // there are several. When fwFlag is set the *FW records are passed over, so a symbol with
        // nothing else gets no line and no duplicate.
        for (POSITION c = changes.GetHeadPosition(); c;) {
            const auto* r = static_cast<const CCapacityChange*>(changes.GetNext(c));
            if (r->m_pSymbol != symbol)
                continue;
            if (r->m_strCode == L"*FW") {
                if (!fwFlag && fw == nullptr)
                    fw = r;
            } else if (main == nullptr) {
                main = r;
            }
        }
        if (main == nullptr && fw == nullptr)
            continue;
        // The new values go into the duplicate and the original stays as it was, so the whole run
        // can be given up by deleting the duplicates.
        auto* copy = static_cast<CSymbol*>(symbol->Duplicate());
        if (copy == nullptr)
            continue;
        CString device, before, after, fwBefore, fwAfter;
        for (POSITION a = copy->m_AttList.GetHeadPosition(); a;) {
            auto* text = dynamic_cast<CSymAttText*>(copy->m_AttList.GetNext(a));
            if (text == nullptr)
                continue;
            const CString code(text->m_Code);
            // The old value is read before it is overwritten, as the file lists both. The order of
            // the tests counts: a text that takes a new value is not also considered as the device
            // name.
            if (main != nullptr && code == main->m_strCode) {
                before = text->m_Value;
                text->m_Value = main->m_strValue;
            } else if (fw != nullptr && code == L"*FW") {
                fwBefore = text->m_Value;
                text->m_Value = fw->m_strValue;
            } else if (IsDeviceAttributeCode(code)) {
                device = text->m_Value;
            }
        }
        // A device name may run over several lines on the page; without its line breaks it reads
        // as one name in the file.
        device.Remove(L'\n');
        device.Remove(L'\r');
        // For device MC1 with a main change from 10 to 20 the line is MC1,10,20; a *FW change from
        // 2 to 3.5 makes it MC1,10,20,2,3.5.
        CString line = CapacityField(device);
        if (main != nullptr)
            line += L"," + CapacityField(before) + L"," + CapacityField(main->m_strValue);
        if (fw != nullptr)
            line += L"," + CapacityField(fwBefore) + L"," + CapacityField(fw->m_strValue);
        content += line + L"\r\n";
        replacements.push_back({symbol, copy});
    }
    // The file goes first, written beside and renamed: nothing changes on
    // the page unless it was written whole.
    const CString path = CapacityResultPath(resultPath);
    bool usedDefault = false;
    const std::string bytes = WideToCp932(std::wstring_view(content.GetString(), content.GetLength()), &usedDefault);
    // The file is Shift-JIS only: a text it cannot hold is refused, not
    // written as something else; the page changes only with a written file,
    // which goes beside and is renamed, so a failed write loses neither.
    if (usedDefault)
        ShowCapacityMessage(kCapacityTextNotShiftJis);
    // The name as given is tested and not path, because CapacityResultPath turns an empty name
    // into the temporary folder. Without a name nothing is written, and so nothing is changed on
    // the page either.
    const bool written = !usedDefault && !resultPath.IsEmpty() &&
                         KvWriteFileAtomic(KvNativePath(path), bytes.data(), bytes.size());
    int changed = 0;
    for (const Replacement& r : replacements) {
        if (!written) {
            // The duplicate has not reached the document and has no other owner, so it is deleted
            // here.
            delete r.copy;
            continue;
        }
        doc->RemoveEntity(m_nPage, r.old, FALSE);
        doc->AddEntity(m_nPage, r.copy, FALSE, FALSE);
        ++changed;
    }
    // Committed once after the loop, so the replacements of one run are not committed symbol by
    // symbol.
    if (changed != 0)
        doc->CommitUndo(m_nPage);
    // Other windows may show the same page, so all views of the document on this page number are
    // repainted, this one included.
    for (POSITION pos = doc->GetFirstViewPosition(); pos;) {
        auto* view = dynamic_cast<CLentraxView*>(doc->GetNextView(pos));
        if (view != nullptr && view->m_nPage == m_nPage && view->GetSafeHwnd() != nullptr)
            view->Invalidate(TRUE);
    }
    if (setter.GetStatus() == 4)
        ShowCapacityMessage(24906);
    return changed;
}

LRESULT CLentraxView::OnAutoCapacity(WPARAM wParam, LPARAM lParam)
{
    const auto* path = reinterpret_cast<const wchar_t*>(lParam);
    return AutoCapacitySetting(LOWORD(static_cast<DWORD>(wParam)), HIWORD(static_cast<DWORD>(wParam)),
                               path != nullptr ? CString(path) : CString());
}

LRESULT CLentraxView::OnCapacityBand(WPARAM wParam, LPARAM lParam)
{
    auto* page = reinterpret_cast<CPageInfo*>(wParam);
    const auto* world = reinterpret_cast<const CDoublePoint*>(lParam);
    CPDFunc* tool = CPDFuncManager::GetActiveTool();
    if (page == nullptr || world == nullptr || tool == nullptr)
        return 0;
    // The device point still includes the scroll offset; taking the scroll origin away gives the
    // client point that the band expects.
    const CPoint client = WorldToDevicePoint(*world) - GetScrollOrigin();
    delete tool->m_pRubberBand;
    tool->m_pRubberBand = new CRubberBand(page, client, world, this);
    return 1;
}

// ---- search hits, page services, small answers ----

LRESULT CLentraxView::OnGoToSearchHit(WPARAM wParam, LPARAM)
{
    const auto* record = reinterpret_cast<const KvSearchHitRecord*>(wParam);
    // Page 0 is treated as no hit, and the view stays where it is.
    if (record == nullptr || record->page == 0)
        return 0;
    // The record belongs to the sender, so its values are put into a hit of this method's own for
    // the jump.
    LocationHit hit;
    hit.symbolNo = record->markKind;
    hit.point = record->point;
    hit.page = static_cast<WORD>(record->page);
    JumpToLocationOn(record->page, &hit, TRUE);
    return 0;
}

LRESULT CLentraxView::OnRecordReplacement(WPARAM wParam, LPARAM lParam)
{
    if (CLentraxDoc* doc = GetDocument())
        doc->RecordReplacedEntity(m_nPage, reinterpret_cast<CEntity*>(wParam), reinterpret_cast<CEntity*>(lParam));
    return 0;
}

LRESULT CLentraxView::OnRenameCoils(WPARAM wParam, LPARAM lParam)
{
    CLentraxDoc* doc = GetDocument();
    const auto* log = reinterpret_cast<const wchar_t*>(lParam);
    // The list is passed on unchecked, so a null wParam reaches the service as a null list; just
    // the document and the log path are tested.
    if (doc == nullptr || log == nullptr)
        return 0;
    return TheViewServiceHost().RenameCoilsAndContacts(*doc, reinterpret_cast<CObList*>(wParam), log);
}

LRESULT CLentraxView::OnReplaceListTexts(WPARAM wParam, LPARAM)
{
    if (CLentraxDoc* doc = GetDocument())
        TheViewServiceHost().ReplaceTextsOfList(*doc, m_nPage, reinterpret_cast<CObList*>(wParam));
    return 0;
}

LRESULT CLentraxView::OnSetPagesOffset(WPARAM wParam, LPARAM lParam)
{
    CLentraxDoc* doc = GetDocument();
    // Both offsets travel in lParam as signed 16-bit values: 0xFFFE0003 means 3 for the first and
    // -2 for the second.
    if (doc == nullptr || wParam == 0)
        return 0;
    // The sender learns whether every page was written.
    return TheViewServiceHost().SetPagesCircuitOffset(*doc, reinterpret_cast<const WORD*>(wParam),
                                                      static_cast<short>(LOWORD(static_cast<DWORD>(lParam))),
                                                      static_cast<short>(HIWORD(static_cast<DWORD>(lParam))));
}

LRESULT CLentraxView::OnSetPagesGrid(WPARAM wParam, LPARAM lParam)
{
    CLentraxDoc* doc = GetDocument();
    // The page list and the grid are both needed. The answer is 1 even when one of them is null
    // and nothing was set.
    if (doc != nullptr && wParam != 0 && lParam != 0)
        TheViewServiceHost().SetPagesCircuitGrid(*doc, reinterpret_cast<const WORD*>(wParam),
                                                 reinterpret_cast<const void*>(lParam));
    return 1;
}

LRESULT CLentraxView::OnEmbedFormat(WPARAM wParam, LPARAM)
{
    CLentraxDoc* doc = GetDocument();
    const auto* name = reinterpret_cast<const wchar_t*>(wParam);
    if (doc != nullptr && name != nullptr)
        TheViewServiceHost().EmbedFormatInPage(*doc, m_nPage, name);
    return 0;
}

LRESULT CLentraxView::OnCrosshairMessage(WPARAM wParam, LPARAM)
{
    ShowCrosshair(wParam != 0 ? TRUE : FALSE);
    return 0;
}

LRESULT CLentraxView::OnLineNumberPoint(WPARAM, LPARAM)
{
    // The sender gets the address of the view's own member, so what it writes there changes the
    // view, and the pointer lasts no longer than the view does.
    return reinterpret_cast<LRESULT>(&m_lineNumberPoint);
}

LRESULT CLentraxView::OnAltKeyLine(WPARAM wParam, LPARAM)
{
    OnAltKey(static_cast<UINT>(wParam));
    return 0;
}

LRESULT CLentraxView::OnAlwaysYes(WPARAM, LPARAM)
{
    return 1;
}

LRESULT CLentraxView::OnHeldEditEntity(WPARAM, LPARAM)
{
    // Hands out the pointer as it stands, so the sender must be ready for null.
    return reinterpret_cast<LRESULT>(m_pHeldEditEntity);
}

LRESULT CLentraxView::OnDrawingHeader(WPARAM, LPARAM)
{
    CLentraxDoc* doc = GetDocument();
    // An address inside the document and not a copy; it must not be kept after the document is
    // closed.
    return doc != nullptr ? reinterpret_cast<LRESULT>(&doc->m_ZbnHeader) : 0;
}

LRESULT CLentraxView::OnInvalidateFeedbackEntity(WPARAM wParam, LPARAM)
{
    auto* e = reinterpret_cast<CEntity*>(wParam);
    if (e == nullptr || GetSafeHwnd() == nullptr)
        return 0;
    CEntityRenderer renderer(this);
    renderer.InvalidateEntityOutline(e);
    return 0;
}

LRESULT CLentraxView::OnExpandedFormat(WPARAM, LPARAM)
{
    CLentraxDoc* doc = GetDocument();
    // The same two versions count as expanded in IsExpandedDocument in the clipboard code; a new
    // version has to be added in both places.
    return doc != nullptr && (doc->m_nVersion == 9 || doc->m_nVersion == 10) ? 1 : 0;
}

LRESULT CLentraxView::OnInvalidateWorldRect(WPARAM wParam, LPARAM)
{
    const auto* v = reinterpret_cast<const double*>(wParam);
    if (v == nullptr || GetSafeHwnd() == nullptr)
        return 0;
    CEntityRenderer renderer(this);
    // The four doubles go into the rectangle in the order in which they were sent, so the sender
    // has to follow the constructor's order.
    renderer.InvalidateWorldRect(CDoubleRect(v[0], v[1], v[2], v[3]));
    return 0;
}

LRESULT CLentraxView::OnHotPointLock(WPARAM, LPARAM)
{
    return m_bHotPointLock;
}
