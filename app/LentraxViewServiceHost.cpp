/*
 * Answers the drawing views' question about the last shortcut command from the main frame and
 * hands their other questions to the service host that was in force at installation. The two hosts
 * form a chain: the installed object keeps a plain pointer to the earlier host and calls it with
 * the same values. Installation has to come after the hosts that should lie underneath, and
 * removal switches back to the earlier host before the object is freed.
 */
#include "app/LentraxViewServiceHost.h"

#include "app/MainFrame.h"
#include "platform/afx/WinApp.h"
#include "view/ViewServiceMessages.h"

#include <memory>

namespace {

class CLentraxViewServiceHost final : public CViewServiceHost {
public:
    // The pointer is not owned and is used without a null test, so the host underneath has to
    // exist for as long as this object forwards to it.
    explicit CLentraxViewServiceHost(CViewServiceHost* next) : m_pNext(next) {}
    CViewServiceHost* Next() const { return m_pNext; }

    // The frame notes the command before it posts the view's follow-up.
    UINT GetLastShortcutCommand() override
    {
        // The cast gives null when there is no main window yet or when it is of another class; the
        // question then goes down the chain like the others.
        auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
        return frame != nullptr ? static_cast<UINT>(frame->m_nLastShortcutCommand) : m_pNext->GetLastShortcutCommand();
    }

    BOOL ExpandTitleKeyword(CLentraxDoc& doc, int page, const CString& keyword, CString& out) override
    {
        return m_pNext->ExpandTitleKeyword(doc, page, keyword, out);
    }
    BOOL GetDeviceReferenceText(CLentraxDoc& doc, const CString& name, CString& out, int page, int row,
                                int column) override
    {
        return m_pNext->GetDeviceReferenceText(doc, name, out, page, row, column);
    }
    int FindCoilForContact(CLentraxDoc& doc, const CString& key, const CString& name, CString& comment,
                           CString& address, CString& position) override
    {
        return m_pNext->FindCoilForContact(doc, key, name, comment, address, position);
    }
    int FindContactReference(CLentraxDoc& doc, const CString& key, int aContacts, CString& text, int index) override
    {
        return m_pNext->FindContactReference(doc, key, aContacts, text, index);
    }
    CEntity* ChangeCommentText(CLentraxDoc& doc, int page, CEntity* entity, const CString& text) override
    {
        return m_pNext->ChangeCommentText(doc, page, entity, text);
    }
    int RenameCoilsAndContacts(CLentraxDoc& doc, CObList* table, const CString& logPath) override
    {
        return m_pNext->RenameCoilsAndContacts(doc, table, logPath);
    }
    void ReplaceTextsOfList(CLentraxDoc& doc, int page, CObList* list) override
    {
        m_pNext->ReplaceTextsOfList(doc, page, list);
    }
    int SetPagesCircuitOffset(CLentraxDoc& doc, const WORD* pages, int x, int y) override
    {
        return m_pNext->SetPagesCircuitOffset(doc, pages, x, y);
    }
    void SetPagesCircuitGrid(CLentraxDoc& doc, const WORD* pages, const void* source) override
    {
        m_pNext->SetPagesCircuitGrid(doc, pages, source);
    }
    void EmbedFormatInPage(CLentraxDoc& doc, int page, const CString& format) override
    {
        m_pNext->EmbedFormatInPage(doc, page, format);
    }
    void ReadOptionSideFile(CLentraxDoc& doc) override { m_pNext->ReadOptionSideFile(doc); }
    BOOL ShowV40CycleWarning(BOOL& dontShowAgain) override { return m_pNext->ShowV40CycleWarning(dontShowAgain); }
    BOOL IsReferencePopupOpen() override { return m_pNext->IsReferencePopupOpen(); }
    void CloseReferencePopup() override { m_pNext->CloseReferencePopup(); }
    void OpenReferenceList(const CString& device) override { m_pNext->OpenReferenceList(device); }

private:
    CViewServiceHost* m_pNext;
};

std::unique_ptr<CLentraxViewServiceHost>& InstalledServiceHost()
{
    static std::unique_ptr<CLentraxViewServiceHost> host;
    return host;
}

}  // namespace

void KvInstallLentraxViewServiceHost()
{
    // A repeated call must do nothing: the host in force could be this very object, and the new
    // one would take it as its next host while the assignment below frees it.
    if (InstalledServiceHost())
        return;
    InstalledServiceHost() = std::make_unique<CLentraxViewServiceHost>(&TheViewServiceHost());
    SetViewServiceHost(InstalledServiceHost().get());
}

void KvRemoveLentraxViewServiceHost()
{
    if (!InstalledServiceHost())
        return;
    // If another host has been set since, that one stays in force; the earlier host comes back
    // only when this one is current.
    if (&TheViewServiceHost() == InstalledServiceHost().get())
        SetViewServiceHost(InstalledServiceHost()->Next());
    InstalledServiceHost().reset();
}

CViewServiceHost* KvLentraxViewServiceHost()
{
    return InstalledServiceHost().get();
}
