/*
 * Edits an open drawing in larger steps: replacing a found text, writing generated pages and the
 * wire list, and putting an edited symbol definition back. Entities in memory are changed by
 * exchange: a duplicate is altered, the old entity is removed with its undo step left open, and
 * adding the duplicate closes that step. Generated pages go straight to the file, so a page on
 * screen has to be read again and attached to its views. No state is kept between calls; what the
 * functions share lies in the document passed in.
 */
#include "files/DocumentBatchEdits.h"

#include "common/AttributeCodes.h"
#include "common/CountDownText.h"
#include "common/CountUpSettings.h"
#include "common/NumberingText.h"
#include "common/PlcAddressText.h"
#include "common/EntityCopy.h"
#include "common/SymbolAttTexts.h"
#include "fileformats/kvfile/LibraryBlocks.h"
#include "document/PageView.h"
#include "platform/afx/View.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "files/DocumentPageWalk.h"
#include "files/DrawingScans.h"
#include "files/FrameFileCommon.h"
#include "files/FramePageCommands.h"
#include "files/FrameViewServices.h"
#include "document/DocumentFrameLink.h"
#include "outside/linetag/WireNumber.h"
#include "outside/sheetkit/TerminalPage.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/win/WinApi.h"
#include "files/FrameFileHost.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/SymAttTable.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "uitools/StringEx.h"

#include <algorithm>
#include <cstring>

namespace {

// The text part of a text-bearing entity; null for other kinds and for an
// arrow without a comment text.
CText* BatchTextPart(CEntity* e)
{
    switch (e->m_nType) {
    case ENTITY_TEXT:
        return static_cast<CText*>(e);
    case ENTITY_MEASUREMENT:
        return &static_cast<CMeasurement*>(e)->m_Text;
    case ENTITY_ARROW: {
        auto* a = static_cast<CArrow*>(e);
        // The caller gets a pointer into the arrow itself, so writing through it changes the
        // entity; the same holds for measurements and flows.
        return a->m_bComment && !a->m_Text.m_Text.IsEmpty() ? &a->m_Text : nullptr;
    }
    case ENTITY_FLOW:
        return &static_cast<CFlow*>(e)->m_Text;
    default:
        return nullptr;
    }
}

} // namespace

CText* CDocumentBatchEdits::TextPartOf(CEntity* e)
{
    return e != nullptr ? BatchTextPart(e) : nullptr;
}

namespace {

// Every occurrence of search, case ignored; the number replaced.
int ReplaceNoCase(CString& text, const CString& search, const CString& replacement)
{
    if (search.IsEmpty())
        return 0;
    // The search runs on upper-case copies while the pieces are cut from the original, so
    // untouched parts keep their case. This relies on MakeUpper leaving the length unchanged,
    // since positions found in one string are used in the other.
    CString upper = text;
    upper.MakeUpper();
    CString key = search;
    key.MakeUpper();
    CString out;
    int count = 0, from = 0;
    // The result grows in a separate string and from moves past the match, so inserted text is not
    // searched again: replacing a by aa in "aba" gives "aabaa" with a count of 2, and the loop
    // ends.
    for (int at; (at = upper.Find(key, from)) >= 0; from = at + key.GetLength(), ++count)
        out += text.Mid(from, at - from) + replacement;
    if (count == 0)
        return 0;
    out += text.Mid(from);
    text = out;
    return count;
}

bool ContainsNoCase(const CString& text, const CString& search)
{
    CString a = text, b = search;
    a.MakeUpper();
    b.MakeUpper();
    return !b.IsEmpty() && a.Find(b) >= 0;
}

void CopyOutput(const CString& out, wchar_t* buffer, std::size_t size)
{
    if (buffer == nullptr || size == 0)
        return;
    // One place is kept for the end mark: with size 4, ABCDE is cut to ABC. An empty text still
    // writes the mark, which is how ReplaceFoundText clears its output at the start.
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(out.GetLength()), size - 1);
    // A surrogate pair stays whole or goes whole.
    if (n > 0 && n < static_cast<std::size_t>(out.GetLength()) && out[static_cast<int>(n - 1)] >= 0xD800
        && out[static_cast<int>(n - 1)] <= 0xDBFF)
        --n;
    std::copy_n(out.GetString(), n, buffer);
    buffer[n] = L'\0';
}

} // namespace

BOOL CDocumentBatchEdits::ReplaceInFoundText(CString& text, const CString& found, const CString& search,
                                             const CString& replacement)
{
    // The flattened way is taken only when the search is in the found text but nowhere in the text
    // with its breaks. One occurrence within a line is enough for the other way, which keeps the
    // breaks and replaces just such occurrences. When the result is FALSE, text is unchanged.
    if (ContainsNoCase(found, search) && !ContainsNoCase(text, search)) {
        CString flat = TextWithoutLineBreaks(text);
        if (ReplaceNoCase(flat, search, replacement) == 0)
            return FALSE;
        text = flat;
        return TRUE;
    }
    return ReplaceNoCase(text, search, replacement) > 0;
}

namespace {

// The members of the entity's group in list order, from the first member
// (code 1) to the last (code 3); the entity alone when it is not grouped.
std::vector<CEntity*> GroupMembersOf(CEntityList& list, CEntity* entity)
{
    // Example: with the group codes 0 1 2 2 3 0 and the entity at the second 2, the walk goes back
    // to the 1 and then forward to the 3, giving four members.
    POSITION at = list.Find(entity);
    if (entity->m_nGroup == 0 || at == nullptr)
        return {entity};
    POSITION first = at;
    while (list.GetAt(first)->m_nGroup != 1) {
        POSITION prev = first;
        list.GetPrev(prev);
        // A group whose first member is missing ends at the list head, at an ungrouped entity or
        // at the end of the group before, so the walk does not run into a neighbour.
        if (prev == nullptr || list.GetAt(prev)->m_nGroup == 0 || list.GetAt(prev)->m_nGroup == 3)
            break;
        first = prev;
    }
    std::vector<CEntity*> members;
    for (POSITION p = first; p;) {
        CEntity* e = list.GetNext(p);
        // A second code 1 opens the next group, so a group without its code 3 ends there as well.
        if (e->m_nGroup == 0 || (e->m_nGroup == 1 && !members.empty()))
            break;
        members.push_back(e);
        if (e->m_nGroup == 3)
            break;
    }
    return members;
}

}  // namespace

BOOL CDocumentBatchEdits::ReplaceFoundText(CLentraxDoc& doc, const CTextSearch& hit, wchar_t* output,
                                           std::size_t size)
{
    CopyOutput(CString(), output, size);
    CDataContainer* c = doc.GetPageData(hit.m_nPage);
    // A page not in memory is opened through the frame and looked up again; the page pointer is
    // used only after this second try has been checked.
    if (c == nullptr) {
        FrameFileHost().OpenDocumentAtPage(doc.GetPathName(), hit.m_nPage);
        c = doc.GetPageData(hit.m_nPage);
    }
    if (c == nullptr || c->m_pList == nullptr || c->m_pList->IsEmpty())
        return FALSE;
    // Entities of locked layers are not edited.
    auto hidden = [&](const CEntity* e) {
        const int layer = e->m_nLayer;
        // The lock set has one bit per layer in 32-bit words: layer 37 is bit 5 of word 1. Layers
        // from 256 up have no bit and count as unlocked.
        return layer < 256 && (c->m_PageInfo.m_dwLayerLock[layer / 32] & (1u << (layer % 32))) != 0;
    };
    CString result;
    // Symbol number 0 marks a hit in a free-standing text; other numbers lead to an attribute of a
    // symbol.
    if (hit.m_nSymNo == 0) {
        CEntity* target = nullptr;
        for (POSITION p = c->m_pList->GetHeadPosition(); p && target == nullptr;) {
            CEntity* e = c->m_pList->GetNext(p);
            CText* t = BatchTextPart(e);
            if (t == nullptr || e->m_nType == ENTITY_MEASUREMENT || hidden(e))
                continue;
            // The hit carries no pointer, so the entity is recognised by its origin and its
            // flattened text. One that was moved or reworded since the search is not found, and
            // the page stays as it is.
            if (t->m_ptOrigin == hit.m_ptPos && TextWithoutLineBreaks(t->m_Text) == hit.m_strFound)
                target = e;
        }
        if (target == nullptr)
            return FALSE;
        CString text = BatchTextPart(target)->m_Text;
        if (!ReplaceInFoundText(text, hit.m_strFound, hit.m_strSearch, hit.m_strReplace)
            && target->m_nType == ENTITY_TEXT)
            return FALSE;
        CEntity* copy = target->Duplicate();
        if (copy == nullptr)
            return FALSE;
        BatchTextPart(copy)->m_Text = text;
        // The removal leaves the undo step open and the TRUE passed to AddEntity closes it, so one
        // undo brings the old text back.
        doc.RemoveEntity(hit.m_nPage, target, FALSE);
        doc.AddEntity(hit.m_nPage, copy, TRUE, FALSE);
        doc.SendEntityDrawToViews(hit.m_nPage, copy);
        result = TextWithoutLineBreaks(text) + L"\t" + LineBreaksForDisplay(text);
    } else {
        CSymbol* target = nullptr;
        for (POSITION p = c->m_pList->GetHeadPosition(); p && target == nullptr;) {
            CEntity* e = c->m_pList->GetNext(p);
            if (e->m_nType == ENTITY_SYMBOL && !hidden(e) && static_cast<CSymbol*>(e)->m_nSymNo == hit.m_nSymNo
                && static_cast<CSymbol*>(e)->m_ptOrigin == hit.m_ptPos)
                target = static_cast<CSymbol*>(e);
        }
        // The index comes from the time of the search and the attribute list may be shorter by
        // now, so it is checked before FindIndex uses it.
        if (target == nullptr || hit.m_nAttIndex < 0 || hit.m_nAttIndex >= target->m_AttList.GetCount())
            return FALSE;
        auto* att = static_cast<CSymAttText*>(target->m_AttList.GetAt(target->m_AttList.FindIndex(hit.m_nAttIndex)));
        CString value = att->m_Value;
        // A stored value writes its line break as ^. It is opened to a real break here so that
        // ReplaceInFoundText can treat it like any other text.
        value.Replace(L"^", L"\r\n");
        BOOL replaced = ReplaceInFoundText(value, hit.m_strFound, hit.m_strSearch, hit.m_strReplace);
        const ZbnHeaderED& h = doc.m_ZbnHeader;
        // The hit may show the device name without its prefix separator. With the separator ':'
        // and the value A:X10, a search for AX1 fails at first; after the deletion the value is
        // AX10, and the replacement BX2 gives BX20. The separator stays out of the new value.
        if (!replaced && h.plcPrefixSwitch && IsDeviceAttributeCode(att->m_Code)) {
            const int sep = value.Find(static_cast<wchar_t>(h.plcPrefixChar));
            if (sep >= 0) {
                value.Delete(sep);
                replaced = ReplaceInFoundText(value, hit.m_strFound, hit.m_strSearch, hit.m_strReplace);
            }
        }
        // Only the local value has been worked on up to here, so the page is untouched; the caller
        // gets TRUE with an empty output.
        if (!replaced)
            return TRUE;
        // A grouped symbol takes its whole group along, so the group stays
        // together in list order.
        const std::vector<CEntity*> originals = GroupMembersOf(*c->m_pList, target);
        std::vector<CEntity*> copies;
        CSymbol* copy = nullptr;
        // The duplicates are complete before the first removal, so a failed Duplicate can be
        // answered by deleting the copies, with the page unchanged.
        for (CEntity* e : originals) {
            CEntity* d = e->Duplicate();
            if (d == nullptr) {
                for (CEntity* made : copies)
                    delete made;
                return FALSE;
            }
            copies.push_back(d);
            if (e == target)
                copy = static_cast<CSymbol*>(d);
        }
        // GroupMembersOf includes the entity it was asked for, even in a broken group, so copy has
        // been set by the loop above.
        auto* copied = static_cast<CSymAttText*>(copy->m_AttList.GetAt(copy->m_AttList.FindIndex(hit.m_nAttIndex)));
        CStringEx stored(value);
        stored.ConvertLfCode(0);
        copied->m_Value = stored;
        for (CEntity* e : originals)
            doc.RemoveEntity(hit.m_nPage, e, FALSE);
        for (size_t i = 0; i < copies.size(); ++i) {
            // Only the last addition closes the undo step: three copies pass FALSE, FALSE, TRUE.
            // Closing it earlier would split the group over several steps.
            doc.AddEntity(hit.m_nPage, copies[i], i + 1 == copies.size(), FALSE);
            doc.SendEntityDrawToViews(hit.m_nPage, copies[i]);
        }
        result = TextWithoutLineBreaks(value) + L"\t" + LineBreaksForDisplay(value);
    }
    CopyOutput(result, output, size);
    return TRUE;
}

namespace {

constexpr UINT IDS_NO_WIRE_NUMBER = 24616;
constexpr UINT IDS_FILE_CREATED = 24399;

} // namespace

BOOL CDocumentBatchEdits::WriteGeneratedPage(CLentraxDoc& doc, CEntityList& entities, int page, CPageInfo& info)
{
    // The scope has to outlive the write below, which goes through the document's own file object.
    CDrawingWriteScope scope(doc);
    if (!scope.IsOpen())
        return FALSE;
    CObList list;
    for (POSITION p = entities.GetHeadPosition(); p;)
        list.AddTail(entities.GetNext(p));
    CDLL_Rawfile writer(&list);
    return writer.OpenedZbnDataWrite(doc.m_File, &doc.m_ZbnHeader, static_cast<short>(page), &info) ? TRUE : FALSE;
}

int CDocumentBatchEdits::WriteGeneratedPages(CLentraxDoc& doc, CObList& pages, int n, int mode)
{
    CDataContainer* current = doc.GetPageData(n);
    CPageInfo record = current != nullptr ? current->m_PageInfo : CPageInfo();
    record.m_bMarking = 0;
    int number = n;
    if (mode != 0) {
        record.pageKind = 7;
        // Three generated pages with n = 3 in a drawing of 8 pages become pages 3, 4, 5 in mode 0,
        // pages 4, 5, 6 in mode 1 and pages 9, 10, 11 in mode 2.
        number = mode == 1 ? n + 1 : doc.m_ZbnHeader.pageCount + 1;
    }
    const CString path = doc.GetPathName();
    int written = 0;
    bool first = true;
    for (POSITION p = pages.GetHeadPosition(); p;) {
        auto* page = static_cast<CTerminalPage*>(pages.GetNext(p));
        CPageInfo info = record;
        if (mode != 0)
            info.m_strPageName = page->m_strPageName;
        // Only the first page of mode 0 has a page to overwrite. The later ones, like those of the
        // other modes, need a place made by InsertPage before they are written.
        if (mode == 0 && first) {
            // Over the present page: the view shows the new one.
            if (WriteGeneratedPage(doc, page->m_List, number, info)) {
                doc.UnloadPage(number);
                doc.ReadPage(number);
                doc.AttachPageToViews(number);
                DocumentFrameLink().UpdatePageInfo(path, number, info);
                ++written;
            } else {
                ReportPageNotWritten(number);
            }
        } else if (!CFramePageCommands::InsertPage(path, number)) {
            // Without the inserted page, number would still belong to an existing page and the
            // write would go over it, so the run ends here.
            break;
        } else if (WriteGeneratedPage(doc, page->m_List, number, info)) {
            DocumentFrameLink().UpdatePageInfo(path, number, info);
            ++written;
        } else {
            ReportPageNotWritten(number);
        }
        first = false;
        ++number;
    }
    CFramePageCommands::ReloadPageInfoCache(doc);
    CFrameViewServices::RefreshPageCombo(&doc);
    // The list is emptied on success and after an early end alike, so the caller must not use the
    // generated pages again.
    while (!pages.IsEmpty())
        delete static_cast<CTerminalPage*>(pages.RemoveHead());
    return written;
}

BOOL CDocumentBatchEdits::WriteWireNumberList(CLentraxDoc& doc, const CString& path, int option)
{
    // The wires are traced from the file: what is only in memory goes first.
    doc.SaveModifiedPages();
    CWireNumber wires;
    if (!wires.CreateWireNo(&doc.m_File, 1, doc.m_ZbnHeader.pageCount, FrameFileHost().GetSymbolFolder(), 1, 1))
        return FALSE;
    if (wires.IsEmpty()) {
        AfxMessageBox(IDS_NO_WIRE_NUMBER, MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    if (!wires.WireNoWrite(path, option))
        return FALSE;
    AfxMessageBox(IDS_FILE_CREATED, MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

void CDocumentBatchEdits::ReloadPageViews(CLentraxDoc& doc, int page)
{
    doc.UnloadPage(page);
    doc.ReadPage(page);
    doc.AttachPageToViews(page);
    doc.UpdateAllViews(nullptr);
}

void CDocumentBatchEdits::ReloadAllViews(CLentraxDoc& doc, BOOL repaint)
{
    // The pages are gathered first because several views may show the same one: views on 2, 5 and
    // 2 give 2 and 5, and each is read again once.
    std::vector<int> pages;
    for (POSITION pos = doc.GetFirstViewPosition(); pos;) {
        if (auto* v = dynamic_cast<CPageView*>(doc.GetNextView(pos))) {
            const int page = v->GetViewPageNo();
            if (page > 0 && std::find(pages.begin(), pages.end(), page) == pages.end())
                pages.push_back(page);
        }
    }
    for (int page : pages) {
        doc.UnloadPage(page);
        doc.ReadPage(page);
    }
    // Each view fetches and binds its page again; the page's format and the
    // running command follow.
    for (POSITION pos = doc.GetFirstViewPosition(); pos;) {
        if (auto* v = dynamic_cast<CPageView*>(doc.GetNextView(pos)); v != nullptr && v->GetViewPageNo() > 0)
            v->FetchViewPage();
    }
    for (int page : pages)
        doc.AttachPageToViews(page);
    if (repaint)
        doc.UpdateAllViews(nullptr);
}

CSymbol* CDocumentBatchEdits::WriteBackEmbeddedSymbol(CLentraxDoc& doc, int page, CSymbol* symbol,
                                                      const CDataContainer& edited, BOOL rebuild)
{
    CDataContainer* c = doc.GetPageData(page);
    // The pointer is looked up in the page's list before it is dereferenced, so a symbol that has
    // left the page gives null.
    if (c == nullptr || c->m_pList == nullptr || symbol == nullptr || c->m_pList->Find(symbol) == nullptr)
        return nullptr;
    auto* copy = dynamic_cast<CSymbol*>(symbol->Duplicate());
    if (copy == nullptr)
        return nullptr;
    const int selected = symbol->m_nSelect;
    // The duplicate's own definition is dropped and filled anew from the edited page. Until the
    // removal below succeeds the page is unchanged, so a failure on the way needs no more than
    // deleting the copy.
    copy->ReleaseOwnList();
    copy->m_pOwnList = new CEntityList;
    if (edited.m_pList != nullptr && DuplicateEntitiesToList(edited.m_pList, copy->m_pOwnList) < 0) {
        delete copy;
        return nullptr;
    }
    // The page's layer display set rides in the block, as the edit page
    // took it out.
    if (!EncodeSymbolInfo(edited.m_SymHeader, copy->m_OwnHeader)) {
        delete copy;
        return nullptr;
    }
    // The set goes over bytes 140 to 171 of the block, so it has to follow the encoding, which
    // writes the same block.
    std::memcpy(copy->m_OwnHeader + 140, edited.m_PageInfo.m_dwLayerDisp, 32);
    if (rebuild)
        BuildSymbolAttTexts(copy->m_pOwnList, *copy, TRUE);
    // Both changes go into one undo step: the removal stays open for the
    // addition, which commits it.
    if (!doc.RemoveEntity(page, symbol, FALSE)) {
        delete copy;
        return nullptr;
    }
    doc.AddEntity(page, copy, TRUE, FALSE);
    copy->m_bOwn = 1;
    copy->m_nSelect = selected;
    for (POSITION pos = doc.GetFirstViewPosition(); pos;) {
        auto* v = dynamic_cast<CPageView*>(doc.GetNextView(pos));
        if (v != nullptr && v->GetViewPageNo() == page)
            v->DrawViewEntity(copy, -1);
    }
    return copy;
}
