// The commands of the select command's context menus that edit what is
// selected (cable texts, rise marks, FROM/TO, the symbol behind a symbol,
// drawing auxiliaries), the commands that write an embedded symbol or
// format back to a file, the mark commands, and the hover tip.

#include "view/LentraxView.h"

#include "commands/CommandMessages.h"
#include "common/AppShell.h"
#include "common/EntityCopy.h"
#include "common/ShortcutText.h"
#include "document/DocumentFrameLink.h"
#include "document/LentraxDoc.h"
#include "fileformats/kvfile/SymHeader.h"
#include "fileformats/kvfile/SymbolHeader.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Tachiage.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/win/CmdUI.h"
#include "platform/win/FileDialog.h"
#include "platform/core/WideCrt.h"
#include "platform/win/WinApi.h"
#include "render/ContactComments.h"
#include "settings/ProgramSettings.h"
#include "symbols/SymbolAttributes.h"
#include "common/AttributeCodes.h"
#include "uitools/StringEx.h"
#include "view/ViewChangeMessages.h"
#include "view/ViewEditHost.h"
#include "view/ViewEditSupport.h"
#include "view/ViewFeedbackSources.h"
#include "view/ViewHost.h"
#include "view/ViewMessages.h"

#include <cstring>
#include <vector>

namespace {

constexpr UINT VM_EXPANDED_DRAWING = 33805;
constexpr UINT FM_SYMBOL_CHANGED = 32993;
constexpr UINT FM_SYMBOL_BAR_CELL = 32989;
constexpr UINT ID_FRAME_RESCAN_FORMATS = 33176;
constexpr UINT IDS_VIEW_FORMAT_FILTER = 25325;
constexpr UINT IDS_VIEW_WRITE_FAILED = 24452;  // "The writing to a file failed."
constexpr UINT IDS_VIEW_CABLE = 25268;
constexpr UINT IDS_VIEW_GROUP = 24227;
constexpr int kTextCommandType = 4;
// Interrupt type of the first mark command; OnStartMarkCommand adds the distance of the command id
// from 33871.
constexpr int kFirstMarkInterrupt = 17;

// The comparison is exact, so a text placed precisely at the origin also counts as having no
// position.
bool IsUnsetPoint(const CDoublePoint& p)
{
    return p.x == 0.0 && p.y == 0.0;
}

// A write that failed says so, the writer's own reason when it gave one: in
// silence the user would take the symbol or format for saved.
void ReportWriteFailure(const CDLL_Rawfile& writer)
{
    CString text = writer.GetLastErrorString();
    if (text.IsEmpty())
        text.LoadString(IDS_VIEW_WRITE_FAILED);
    AfxMessageBox(text, MB_OK | MB_ICONSTOP);
}

// If the symbol can't be selected, the bar is reset, so it does not go on showing an earlier
// choice.
void SelectOnSymbolBar(int number)
{
    if (!DocumentFrameLink().SelectSymbolBarSymbol(number))
        DocumentFrameLink().ResetSymbolBar();
}

} // namespace

// ---- cable name and comment ----

void CLentraxView::OnEditCableText()
{
    CObList* selection = CPDFuncManager::GetSelectionList();
    CObList copies(10);
    // The edit is made on copies while the selected entities supply the old values. A negative
    // result ends the command; otherwise the count is passed on to KvBeginReAdding.
    const int skipped = KvCopySelection(m_pPage, copies, TRUE);
    if (skipped < 0)
        return;

    CStringEx name, comment;
    CDoublePoint mark(0.0, 0.0);
    // GetMarkPos fills this buffer with a number of points of its own choosing, so it needs room
    // for more than the one point used here.
    std::vector<CDoublePoint> points(256);
    bool haveComment = false;
    for (POSITION pos = selection->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(selection->GetNext(pos));
        if (e == nullptr)
            continue;
        if (e->m_nType == ENTITY_TEXT) {
            // Group 1 marks the name text; a text of another group is taken as the comment. Of
            // several comments the first is kept, while a later name replaces an earlier one.
            if (e->m_nGroup == 1)
                name = static_cast<CText*>(e)->m_Text;
            else if (!haveComment) {
                comment = static_cast<CText*>(e)->m_Text;
                haveComment = true;
            }
            continue;
        }
        // The first entity other than a text that yields a mark position ends the scan, so texts
        // behind it in the list are not read.
        if (e->GetMarkPos(points.data()) != 0) {
            mark = points[0];
            break;
        }
    }
    // The line-break conversion is done before the dialog, so the unchanged test below compares
    // old and new texts in the same form. The call with 1 after the dialog converts the entered
    // texts for the entities.
    name.ConvertLfCode(0);
    comment.ConvertLfCode(0);
    CString newName = name, newComment = comment;
    // On cancel or without a change, the copies are still owned here and must be deleted. The
    // drawing has not been touched at this point.
    if (!ViewEditHost().EditCable(newName, newComment) || (newName == CString(name) && newComment == CString(comment))) {
        DeleteEntities(&copies);
        return;
    }
    CStringEx n(newName), c(newComment);
    n.ConvertLfCode(1);
    c.ConvertLfCode(1);

    // From here on the change is under way: the copies go to FinishReAdding and must not be
    // deleted here.
    KvBeginReAdding(*this, skipped);
    for (POSITION pos = copies.GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(copies.GetNext(pos));
        if (e == nullptr || e->m_nType != ENTITY_TEXT)
            continue;
        auto* t = static_cast<CText*>(e);
        const bool isName = t->m_nGroup == 1;
        t->SetText(isName ? CString(n).GetString() : CString(c).GetString());
        // A text that had no position yet is anchored at the mark point found above. Name and
        // comment share that point but get different vertical settings, 2 and 0.
        if (IsUnsetPoint(t->m_ptOrigin)) {
            t->m_ptOrigin = mark;
            t->m_nPosiH = 1;
            t->m_nPosiV = isName ? 2 : 0;
        }
        // The first comment text ends the loop, matching the scan above, which also took the first
        // comment for the dialog.
        if (!isName)
            break;
    }
    FinishReAdding(copies);
}

void CLentraxView::OnUpdateEditCableText(CCmdUI* cmdUI)
{
    int singles = 0, groups = 0, cables = 0;
    CountSelection(&singles, &groups, &cables);
    // The command needs exactly one cable and nothing beside it; a single entity or a group in the
    // selection disables it.
    cmdUI->Enable(singles == 0 && groups == 0 && cables == 1);
}

// ---- rise and fall marks ----

void CLentraxView::OnRiseHeightChange()
{
    CObList* selection = CPDFuncManager::GetSelectionList();
    if (selection == nullptr || selection->IsEmpty())
        return;
    CObList copies(10);
    const int skipped = KvCopySelection(m_pPage, copies, TRUE);
    if (skipped < 0)
        return;
    // These zeros are what the dialog starts with if the first selected entity is not a rise mark.
    int height = 0;
    DWORD value = 0;
    auto* first = static_cast<CEntity*>(selection->GetHead());
    if (first != nullptr && first->m_nType == ENTITY_TACHIAGE) {
        auto* mark = static_cast<CTachiage*>(first);
        // _wtoi reads leading digits and gives 0 if there are none: a label of "0300" becomes 300,
        // and one that starts with a letter becomes 0.
        height = _wtoi(mark->m_strLabel.GetString());
        value = mark->m_nValue2;
    }
    int newHeight = height;
    DWORD newValue = value;
    if (!ViewEditHost().EditRiseMark(newHeight, newValue) || (newHeight == height && newValue == value)) {
        DeleteEntities(&copies);
        return;
    }
    KvBeginReAdding(*this, skipped);
    // Just the head of the copies is changed; further copies are added again as they were. The
    // type is tested again because the dialog also runs when the head is no rise mark.
    if (!copies.IsEmpty()) {
        auto* copy = static_cast<CEntity*>(copies.GetHead());
        if (copy != nullptr && copy->m_nType == ENTITY_TACHIAGE) {
            auto* mark = static_cast<CTachiage*>(copy);
            // The label is rebuilt from the number alone, so "0300" edited to 350 is stored as
            // "350", without the leading zero.
            mark->m_strLabel.Format(L"%d", newHeight);
            mark->m_nValue2 = newValue;
        }
    }
    FinishReAdding(copies);
}

void CLentraxView::OnUpdateRiseHeightChange(CCmdUI* cmdUI)
{
    CObList* selection = CPDFuncManager::GetSelectionList();
    BOOL on = FALSE;
    if (selection != nullptr && selection->GetCount() == 1) {
        auto* e = static_cast<CEntity*>(selection->GetHead());
        on = e != nullptr && e->m_nType == ENTITY_TACHIAGE;
    }
    cmdUI->Enable(on);
}

// ---- drawing auxiliaries and cancel ----

void CLentraxView::OnDeleteAuxiliarySelection()
{
    const int n = KvSelectionCount();
    if (n == 0)
        return;
    // The message returns how many entities it deleted. With 3 selected and 3 deleted, the command
    // is cancelled and the current attributes are restored; with 2 deleted, DeleteSelection is
    // called for the selection instead.
    const int deleted = static_cast<int>(SendMessage(VM_DELETE_SELECTION, 0x10000, 1));
    if (deleted == n) {
        ShowCrosshair(FALSE);
        CPDFuncManager::Cancel();
        CPDFuncManager::RestoreCurrentAttributes();
    } else {
        CPDFuncManager::DeleteSelection();
    }
}

void CLentraxView::OnUpdateDeleteAuxiliarySelection(CCmdUI* cmdUI)
{
    cmdUI->Enable(CPDFuncManager::HasSelection() != 0);
}

void CLentraxView::OnContextCancel()
{
    ShowCrosshair(FALSE);
    CPDFuncManager::Cancel();
}

void CLentraxView::OnUpdateContextCancel(CCmdUI* cmdUI)
{
    // This tests for the presence of a selection list, not for its contents, so an empty list
    // still enables the command.
    cmdUI->Enable(CPDFuncManager::GetSelectionList() != nullptr);
}

// ---- FROM/TO display ----

void CLentraxView::OnFromToSetting()
{
    CObList* selection = CPDFuncManager::GetSelectionList();
    if (selection == nullptr || selection->GetCount() != 1)
        return;
    auto* e = static_cast<CEntity*>(selection->GetHead());
    // Symbols are the entities that carry the two values.
    if (e == nullptr || e->m_nType != ENTITY_SYMBOL)
        return;
    auto* s = static_cast<CSymbol*>(e);
    DWORD from = s->m_nFrom, to = s->m_nTo;
    if (!ViewEditHost().EditFromTo(from, to) || (from == s->m_nFrom && to == s->m_nTo))
        return;
    // The selected symbol itself stays unchanged; a duplicate takes the new values and is
    // exchanged for it. If no duplicate can be made, the drawing stays as it was.
    auto* copy = static_cast<CSymbol*>(e->Duplicate());
    if (copy == nullptr)
        return;
    copy->m_nFrom = from;
    copy->m_nTo = to;
    ReplaceSelectedEntity(e, copy);
}

// ---- Edit Symbol ----

void CLentraxView::OnEditSymbol()
{
    CObList* selection = CPDFuncManager::GetSelectionList();
    CLentraxDoc* doc = GetDocument();
    if (selection == nullptr || selection->GetCount() != 1 || doc == nullptr || m_pPage == nullptr)
        return;
    auto* e = static_cast<CEntity*>(selection->GetHead());
    if (e == nullptr || e->m_nType != ENTITY_SYMBOL)
        return;
    auto* symbol = static_cast<CSymbol*>(e);
    // An expanded drawing opens the symbol embedded in the page; other drawings open the library
    // file at the symbol's number.
    if (SendMessage(VM_EXPANDED_DRAWING, 0, 0) != 0) {
        // The symbol is recorded before the selection is cancelled. The marking command is sent,
        // not posted, so it has run before the embedded symbol is opened.
        SetEditedSymbol(symbol);
        ShowCrosshair(FALSE);
        CPDFuncManager::CancelQuiet();
        SendMessage(WM_COMMAND, ID_VIEW_MARK_EDITED_SYMBOL, 0);
        ViewEditHost().OpenEmbeddedSymbol(doc->GetPathName(), m_nPage, symbol);
    } else {
        ViewEditHost().OpenSymbolFileAt(m_pPage->m_PageInfo.m_strSymbolLibrary, symbol->m_nSymNo);
    }
}

void CLentraxView::OnUpdateEditSymbol(CCmdUI* cmdUI)
{
    // A function type other than 0 counts as drawing, unless interrupt type 1 is active on top of
    // it: type 4 with that interrupt still allows editing.
    const bool drawing = CPDFuncManager::GetFuncType() != 0 &&
                         !(CPDFuncManager::IsInterruptActive() && CPDFuncManager::GetInterruptType() == 1);
    if (drawing || KvSelectionCount() == 0) {
        cmdUI->Enable(FALSE);
        return;
    }
    int singles = 0, groups = 0;
    // The cable count is not requested, so it plays no part in the decision.
    CountSelection(&singles, &groups, nullptr);
    cmdUI->Enable(singles == 1 && groups == 0);
}

// ---- embedded symbol and format written to files ----

void CLentraxView::OnWriteEmbeddedSymbol()
{
    CLentraxDoc* doc = GetDocument();
    CSymbol* symbol = doc != nullptr ? ViewEditHost().GetEmbeddedSymbol(*doc) : nullptr;
    if (symbol == nullptr || symbol->m_pOwnList == nullptr)
        return;
    const CString path = KvAppShell().GetSymbolFilePath(symbol->m_strLibName);
    short number = 0;
    // The symbol number is the short at the start of the embedded header. Copying the bytes avoids
    // reading it through a cast pointer with the wrong type or alignment.
    std::memcpy(&number, symbol->m_OwnHeader, sizeof number);
    SymHeader info{};
    info.symbolNumber = number;
    info.recordCount = static_cast<DWORD>(symbol->m_pOwnList->GetCount());
    CDLL_Rawfile writer(symbol->m_pOwnList);
    SymbolHeader scratch{};
    // The number and record count given here are the same as those in info; keep both in step when
    // changing either.
    if (!writer.SymDataWrite(path, &scratch, number, static_cast<UINT>(symbol->m_pOwnList->GetCount()), nullptr,
                             nullptr, &info, 0)) {
        ReportWriteFailure(writer);
        return;
    }
    // The pointer refers to the local path and is valid only until this function returns, so the
    // messages that carry it must be handled before then.
    const auto pathParam = reinterpret_cast<WPARAM>(path.GetString());
    KvSendToViewFrame(FM_SYMBOL_CHANGED, pathParam, number);
    ViewEditHost().ReloadSymbol(path, number);
    // The frame is told twice, before and after the reload. Adding 0x10000 sets a bit above the
    // 16-bit number to tell the second notice apart: number 12 arrives as 65548.
    KvSendToViewFrame(FM_SYMBOL_CHANGED, pathParam, number + 0x10000);
    if (DocumentFrameLink().GetSymbolBarSyncFlag()) {
        // If the bar has no such symbol, it is reset and the cell message is skipped. Otherwise
        // the symbol is selected again after that message.
        if (!DocumentFrameLink().SelectSymbolBarSymbol(number)) {
            DocumentFrameLink().ResetSymbolBar();
            return;
        }
        KvSendToViewFrame(FM_SYMBOL_BAR_CELL, number, 0);
        SelectOnSymbolBar(number);
    }
}

void CLentraxView::OnWriteEmbeddedFormat()
{
    if (m_pPage == nullptr || m_pPage->m_pList == nullptr)
        return;
    CString filter;
    filter.LoadString(IDS_VIEW_FORMAT_FILTER);
    CWnd* frame = CWnd::FromHandle(KvViewFrameWindow());
    // FALSE makes this a save dialog, and FMW is appended when the user types a name without an
    // extension. Replacing an existing file is confirmed in the dialog, so no check follows.
    CFileDialog dialog(FALSE, L"FMW", nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_CREATEPROMPT,
                       filter.GetString(), frame);
    // The dialog structure keeps just a pointer to the text, so this string must live until
    // DoModal has returned.
    const CString folder = ViewEditHost().GetFormatFolder();
    if (!folder.IsEmpty())
        dialog.m_ofn.lpstrInitialDir = folder.GetString();
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    CDLL_Rawfile writer(m_pPage->m_pList);
    if (!writer.FmtDataWrite(path, &m_pPage->m_SymHeader, &m_pPage->m_Reference, &m_pPage->m_RefArea, 7)) {
        ReportWriteFailure(writer);
        return;
    }
    // The formats are rescanned after a successful write alone; the cancelled and failed paths
    // have returned above.
    KvPostViewFrameCommand(ID_FRAME_RESCAN_FORMATS);
}

// ---- marks ----

void CLentraxView::OnStartMarkCommand(UINT id)
{
    // A running text command of kind 0 or 1 gets VM_BAND_DROP first. It is sent, so it is handled
    // before the mark interrupt starts.
    if (CPDFuncManager::GetFuncType() == kTextCommandType &&
        (CPDFuncManager::GetFuncKind() == 0 || CPDFuncManager::GetFuncKind() == 1))
        SendMessage(VM_BAND_DROP, 1, 0);
    // The ids must be consecutive from 33871 in the order of the interrupt types: 33871 starts
    // type 17 and 33873 type 19.
    CPDFuncManager::StartInterruptTool(this, m_pPage, kFirstMarkInterrupt + static_cast<int>(id - 33871), 0, 0, 0,
                                       1.0);
}

void CLentraxView::OnUpdateCreateTable(CCmdUI* cmdUI)
{
    UpdateMenuShortcutText(cmdUI);
    cmdUI->Enable(TRUE);
}

// ---- hover tip ----

CString CLentraxView::HoverTipText(const CEntity* e)
{
    if (e == nullptr)
        return CString();
    CString text = e->GetDisplayName();
    if (text.IsEmpty())
        return text;
    // A name of 128 characters stays whole; one of 129 is cut to 126 plus the two dots, which
    // makes 128 again.
    if (text.GetLength() > 128)
        text = text.Left(126) + L"..";
    // The cable or group word is added after the cut, so it is never cut off, but the finished tip
    // can be longer than 128 characters.
    if (e->m_nGroup != 0) {
        CString kind;
        kind.LoadString(e->m_bCable ? IDS_VIEW_CABLE : IDS_VIEW_GROUP);
        text += L" / " + kind;
    }
    return text;
}

LRESULT CLentraxView::OnMouseHoverTip(WPARAM, LPARAM)
{
    CWnd* list = nullptr;
    CWnd* search = nullptr;
    // Either of these windows being present suppresses the tip, as do panning, dragging and a
    // sticky tip.
    ViewEditHost().GetReferenceWindows(list, search);
    // A symbol being placed keeps the pointer to itself: no tip over what lies below.
    if (m_bPanMode || CPDFuncManager::IsDragging() != 0 || list != nullptr || search != nullptr || m_bStickyTip ||
        CPDFuncManager::GetInterruptType() == 0)
        return 0;
    const KvFeedbackSources& sources = TheFeedbackSources();
    // The high bit of the key state means the button is down now. A tip already shown is left
    // alone instead of being sent again.
    if (m_bTipShown || (sources.asyncKeyState(VK_LBUTTON) & 0x8000) != 0 ||
        (sources.asyncKeyState(VK_RBUTTON) & 0x8000) != 0)
        return 1;
    CEntity* e = HitTestAtCursor(static_cast<unsigned>(TheProgramSettings().search.filter));
    if (e == nullptr)
        return 1;
    CLentraxDoc* doc = GetDocument();
    if (e->m_nType == ENTITY_SYMBOL && doc != nullptr && m_pPage != nullptr) {
        CString name, code, fw, mainComment, subComment;
        // The comment lookup applies to a symbol that has a device name and a contact attribute.
        // If a later step fails, control falls through to the plain tip at the end.
        if (GetSymbolDeviceTexts(e, name, code, fw, mainComment, subComment, nullptr) && !name.IsEmpty() &&
            IsContactAttribute(code, 1)) {
            CContactTextSource* source = KvContactSourceFor(doc);
            if (source != nullptr) {
                CStringEx bare(name);
                // Just the first separator is removed from the name. It is a single character, so
                // it is given a terminating zero to pass it as a string.
                if (source->UsesPlcSeparator()) {
                    const wchar_t p[2] = {source->PlcSeparator(), 0};
                    bare.RemoveFirstFindCharactor(p);
                }
                bare.RemoveLfCode();
                CString lookup = bare;
                // For device-name attributes the page's prefix goes in front for the lookup:
                // prefix "A" and name "X1" search for "AX1". The bare name is passed along as
                // well.
                if (IsDeviceNameAttribute(code))
                    lookup = m_pPage->m_PageInfo.m_strDevicePrefix + CString(bare);
                CString comment, second, location;
                if (source->FindCoilForContact(lookup, CString(bare), comment, second, location)) {
                    CStringEx flat(comment);
                    flat.RemoveLfCode();
                    // The test comes after the line breaks are removed, so a comment made of
                    // nothing else counts as empty and the plain tip is used.
                    if (!CString(flat).IsEmpty()) {
                        CString tip;
                        // With a display name "X1", second text "M5" and comment "Start", the tip
                        // reads "X1 : M5/Start"; without the second text it reads "X1 : Start".
                        if (!second.IsEmpty())
                            tip.Format(L"%s : %s/%s", e->GetDisplayName().GetString(), second.GetString(),
                                       CString(flat).GetString());
                        else
                            tip.Format(L"%s : %s", e->GetDisplayName().GetString(), CString(flat).GetString());
                        // The text is a local string, so it is sent and not posted; the receiver
                        // must not keep the pointer after the call.
                        SendMessage(VM_INFO_TEXT, reinterpret_cast<WPARAM>(tip.GetString()), 1);
                        return 0;
                    }
                }
            }
        }
    }
    const CString tip = HoverTipText(e);
    // An entity without a display name gives an empty text, and then no tip message is sent.
    if (!tip.IsEmpty())
        SendMessage(VM_INFO_TEXT, reinterpret_cast<WPARAM>(tip.GetString()), 1);
    return 1;
}

LRESULT CLentraxView::OnMouseLeaveView(WPARAM, LPARAM)
{
    EndPointerFeedback();
    return 1;
}
