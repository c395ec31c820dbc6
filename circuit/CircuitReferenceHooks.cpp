/*
 * Puts a view service host in front of the one in force, so that the view's questions about device
 * references, comment texts and circuit numbering are answered by the circuit model of the
 * document. Requests it has no answer of its own for are passed to the host behind it. Installing
 * wraps the current host and removing puts that one back, with a single static pointer owning the
 * wrapper. Two free functions at the end build reference texts directly from a key or a symbol,
 * without going through the host.
 */
#include "circuit/CircuitReferenceHooks.h"

#include "circuit/CircuitChgOffset.h"
#include "circuit/CommentTextChanges.h"
#include "circuit/ReferenceJump.h"
#include "circuit/ReferenceQueries.h"
#include "common/PageGrid.h"
#include "document/LentraxDoc.h"
#include "files/DocumentHeaderServices.h"
#include "outside/entcore/Symbol.h"
#include "platform/win/WinApi.h"
#include "outside/flatten/PageInfo.h"
#include "symbols/SymbolAttributes.h"
#include "uitools/StringEx.h"
#include "view/LentraxView.h"
#include "view/ViewEditHost.h"
#include "view/ViewServiceMessages.h"

#include <memory>

namespace {

constexpr UINT IDS_NUMBERING_NOT_WRITTEN = 28141;

// The service host in force, with the device reference texts of the model.
class CCircuitViewServiceHost final : public CViewServiceHost {
public:
    // The next host is borrowed, not owned, and must live as long as this one, since forwarded
    // calls go straight to it without a null test.
    explicit CCircuitViewServiceHost(CViewServiceHost* next) : m_pNext(next) {}
    CViewServiceHost* Next() const { return m_pNext; }

    BOOL ExpandTitleKeyword(CLentraxDoc& doc, int page, const CString& keyword, CString& out) override
    {
        return m_pNext->ExpandTitleKeyword(doc, page, keyword, out);
    }
    int FindCoilForContact(CLentraxDoc& doc, const CString& key, const CString& name, CString& comment,
                           CString& address, CString& position) override
    {
        return CReferenceQueries(doc).FindCoilForContact(key, name, comment, address, &position) ? 1 : 0;
    }
    int FindContactReference(CLentraxDoc& doc, const CString& key, int aContacts, CString& text, int index) override
    {
        // The flag is turned round for the model: a nonzero aContacts is passed as 0, and zero as
        // 1.
        return CReferenceQueries(doc).GetContactPositionText(key, aContacts ? 0 : 1, text, index) ? 1 : 0;
    }
    CEntity* ChangeCommentText(CLentraxDoc& doc, int page, CEntity* entity, const CString& text) override
    {
        return CCommentTextChanges(doc).ChangeCommentText(page, entity, text, TRUE);
    }
    BOOL GetDeviceReferenceText(CLentraxDoc& doc, const CString& name, CString& out, int page, int row,
                                int column) override
    {
        // The model returns a number, and only a positive one counts as found.
        return CReferenceQueries(doc).GetDeviceReferenceText(name, out, page, row, column) > 0 ? TRUE : FALSE;
    }
    int RenameCoilsAndContacts(CLentraxDoc& doc, CObList* table, const CString& logPath) override
    {
        return m_pNext->RenameCoilsAndContacts(doc, table, logPath);
    }
    // The text change command's pick with count-up numbering on.
    void ReplaceTextsOfList(CLentraxDoc& doc, int page, CObList* list) override
    {
        CCommentTextChanges(doc).RenumberCommentTexts(page, list);
    }
    int SetPagesCircuitOffset(CLentraxDoc& doc, const WORD* pages, int x, int y) override
    {
        return KvChangeCircuitOffset(doc, pages, x, y);
    }
    // The untyped source is read as a CPageInfo, so callers must pass exactly that. With null
    // nothing is changed and no message appears.
    void SetPagesCircuitGrid(CLentraxDoc& doc, const WORD* pages, const void* source) override
    {
        // The line and row address settings of the batch alteration.
        if (source == nullptr || ApplyCircuitNumbering(doc, pages, *static_cast<const CPageInfo*>(source)))
            return;
        // Reached only when the numbering call reports failure; the message names the document by
        // its path.
        CString text;
        text.Format(IDS_NUMBERING_NOT_WRITTEN, static_cast<LPCTSTR>(doc.GetPathName()));
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    void EmbedFormatInPage(CLentraxDoc& doc, int page, const CString& format) override
    {
        m_pNext->EmbedFormatInPage(doc, page, format);
    }
    void ReadOptionSideFile(CLentraxDoc& doc) override { m_pNext->ReadOptionSideFile(doc); }
    BOOL ShowV40CycleWarning(BOOL& dontShowAgain) override { return m_pNext->ShowV40CycleWarning(dontShowAgain); }
    // The reference windows of the main frame (ReferenceWindows.h), opened
    // and closed as the active view does for a device under the cursor.
    BOOL IsReferencePopupOpen() override
    {
        // Both start as null, so a window counts as open only if the edit host supplies it. Either
        // one is enough, and the next host is asked only when neither is there.
        CWnd* list = nullptr;
        CWnd* search = nullptr;
        ViewEditHost().GetReferenceWindows(list, search);
        return list != nullptr || search != nullptr || m_pNext->IsReferencePopupOpen() ? TRUE : FALSE;
    }
    void CloseReferencePopup() override
    {
        // The active view gets the first try. The next host closes its popup only when there is no
        // active view or the view reports that it closed nothing.
        if (CLentraxView* view = TheReferenceJumpHost().ActiveChildView(); view == nullptr || !view->CloseReferencePopup())
            m_pNext->CloseReferencePopup();
    }
    void OpenReferenceList(const CString& device) override
    {
        CLentraxView* view = TheReferenceJumpHost().ActiveChildView();
        if (view == nullptr) {
            m_pNext->OpenReferenceList(device);
            return;
        }
        view->OpenReferenceList(device, nullptr, nullptr);
    }
    UINT GetLastShortcutCommand() override { return m_pNext->GetLastShortcutCommand(); }

private:
    CViewServiceHost* m_pNext;
};

std::unique_ptr<CCircuitViewServiceHost>& InstalledHost()
{
    // Made on the first call and shared by install, remove and query, so the three agree on
    // whether the host is installed.
    static std::unique_ptr<CCircuitViewServiceHost> host;
    return host;
}

}  // namespace

void KvInstallCircuitReferenceHooks()
{
    // A second install does nothing. Without this test the new host would take the installed one
    // as its next, and replacing the pointer would then destroy the host it forwards to.
    if (InstalledHost())
        return;
    // The host in force is read here, before the next line replaces it; in the other order the
    // wrapper would forward to itself.
    InstalledHost() = std::make_unique<CCircuitViewServiceHost>(&TheViewServiceHost());
    SetViewServiceHost(InstalledHost().get());
}

void KvRemoveCircuitReferenceHooks()
{
    if (!InstalledHost())
        return;
    // The former host is put back only while this one is in force, so a host set later is not
    // pushed out. It must happen before the reset, which destroys the object the registration
    // points to.
    if (&TheViewServiceHost() == InstalledHost().get())
        SetViewServiceHost(InstalledHost()->Next());
    InstalledHost().reset();
}

CViewServiceHost* KvCircuitViewServiceHost()
{
    // Null when the hooks are not installed.
    return InstalledHost().get();
}

CString KvCircuitReferenceText(CLentraxDoc& doc, int method, BOOL from, const CString& key, const CString& name,
                               int half, int page, double x, double y)
{
    // The key is the name, or the name, "xxxxx" and the group.
    CString group;
    // The five characters after the name are skipped by count. With name "CR1", key "CR1xxxxxG2"
    // is longer than 8 and starts with the name, so the group is "G2". A key equal to the name, or
    // one that starts differently, leaves the group empty.
    if (key.GetLength() > name.GetLength() + 5 && key.Left(name.GetLength()) == name)
        group = key.Mid(name.GetLength() + 5);
    CString text;
    // The model takes page before half, the reverse of this function's own parameters.
    CReferenceQueries(doc).GetReferenceText(method, from, name, group, page, half, CDoublePoint(x, y), text);
    return text;
}

CString KvCircuitDeviceReferenceText(CLentraxDoc& doc, CSymbol& symbol, int page)
{
    CString name;
    CString code;
    // Gives an empty text for a symbol without a device name or whose code is not one of the
    // accepted attributes.
    if (!GetSymbolDeviceName(&symbol, name, code) || name.IsEmpty() || !IsDsOrDtAttribute(code))
        return CString();
    const CPageInfo* info = doc.GetRefPageInfo(page);
    if (info == nullptr)
        return CString();
    // Both the switch and a character must be set in the document header. The change is made
    // before the key is built, so the lookup uses the shortened name.
    if (doc.m_ZbnHeader.plcPrefixSwitch != 0 && doc.m_ZbnHeader.plcPrefixChar != 0) {
        // The helper takes a string, so the single header character is given a terminator.
        const wchar_t c[2] = {static_cast<wchar_t>(doc.m_ZbnHeader.plcPrefixChar), L'\0'};
        CStringEx trimmed(name);
        trimmed.RemoveFirstFindCharactor(c);
        name = trimmed;
    }
    // The name map keys a device by the page's device code and its name.
    const CString key = IsDeviceNameAttribute(code) ? info->m_strDeviceCode + name : name;
    // Copies, so the symbol's own origin stays untouched whatever the call below does with its
    // arguments.
    double x = symbol.m_ptOrigin.x;
    double y = symbol.m_ptOrigin.y;
    WORD row = 0;
    WORD column = 0;
    CString cell;
    // Turns the origin into the row and column the lookup needs; the cell text it also takes is
    // not used here.
    MakePointReferenceText(*info, x, y, row, column, cell, FALSE, TRUE);
    CString text;
    CReferenceQueries(doc).GetDeviceReferenceText(key, text, page, row, column);
    return text;
}
