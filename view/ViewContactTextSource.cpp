// The contact texts a drawing answers for its renderers: device names of
// symbols, the PLC rules of its header, the coils of its cross references
// and the comments of its comment table.

#include "view/LentraxView.h"

#include "document/LentraxDoc.h"
#include "document/Reference.h"
#include "files/DevicePrefixes.h"
#include "files/DocumentHeaderServices.h"
#include "common/PageGrid.h"
#include "common/PlcAddressText.h"
#include "outside/entcore/Symbol.h"
#include "outside/streamer/PcTable.h"
#include "render/ContactComments.h"
#include "symbols/SymbolAttributes.h"
#include "view/ViewServiceMessages.h"
#include "view/ViewState.h"

namespace {

class CDocContactTextSource final : public CContactTextSource {
public:
    void Bind(CLentraxDoc* doc) { m_pDoc = doc; }

    BOOL GetSymbolDeviceName(CSymbol& symbol, CString& name, CString& code) override
    {
        return ::GetSymbolDeviceName(&symbol, name, code) ? TRUE : FALSE;
    }
    BOOL IsContactCode(const CString& code) override { return IsContactAttribute(code, 1); }
    BOOL IsAddressCode(const CString& code) override { return IsAddressAttribute(code); }
    BOOL IsDsOrEsCode(const CString& code) override { return IsDsOrEsAttribute(code); }
    BOOL UsesPlcSeparator() override { return m_pDoc->m_ZbnHeader.deviceSeparator != 0; }
    wchar_t PlcSeparator() override { return static_cast<wchar_t>(m_pDoc->m_ZbnHeader.deviceSeparator); }
    BOOL IsValidPlcAddressForDocument(const CString& name) override
    {
        PlcDrawingType type;
        type.plcType = m_pDoc->m_ZbnHeader.plcType;
        return IsValidPlcAddressForType(&type, name);
    }
    BOOL IsPlcDeviceAddressText(int pageKind, const CString& text, const CString& code) override
    {
        return ::IsPlcDeviceAddressText(*m_pDoc, pageKind, text, code);
    }
    BOOL MatchPrefixList(const CString& text, CString& prefix, CString& rest) override
    {
        return ::MatchPrefixList(*m_pDoc, text, prefix, rest) ? TRUE : FALSE;
    }
    BOOL IsPlcClassAddressing() override { return ::IsPlcClassAddressing(*m_pDoc); }
    // A drawing whose coils carry their PLC addresses beside their device
    // names (soft addressing, found at open and at Remake Reference) puts no
    // unit prefix on address-like names.
    BOOL IsUnitPrefixOff() override { return m_pDoc->m_bPlcClassAddress != 0 ? TRUE : FALSE; }
    int PlcClass() override { return CPcTable::GetType(m_pDoc->m_ZbnHeader.plcType); }
    BOOL FindCoilForContact(const CString& name, const CString& shown, CString& comment, CString& address,
                            CString& location) override
    {
        const int answer = TheViewServiceHost().FindCoilForContact(*m_pDoc, name, shown, comment, address, location);
        if (answer >= 0)
            return answer != 0 ? TRUE : FALSE;
        const CReference* coil = m_pDoc->FindCoilReference(name);
        if (coil == nullptr)
            return FALSE;
        comment = CString(coil->MainComment);
        address = CString(coil->Address);
        // Page number, then the cell's reference text on that page.
        location.Format(L"%d", static_cast<int>(coil->Page));
        if (const CPageInfo* page = m_pDoc->GetRefPageInfo(coil->Page)) {
            double x = coil->Position.x, y = coil->Position.y;
            WORD row = 0, column = 0;
            CString cell;
            if (MakePointReferenceText(*page, x, y, row, column, cell, FALSE, FALSE) > 0)
                location += cell;
        }
        return TRUE;
    }
    BOOL FindContactReference(const CString& name, int aContacts, CString& text, int index) override
    {
        return TheViewServiceHost().FindContactReference(*m_pDoc, name, aContacts, text, index) > 0 ? TRUE : FALSE;
    }
    CPageInfo* GetRefPageInfo(int page) override { return m_pDoc->GetRefPageInfo(page); }
    CPageInfo* GetCurrentPageInfo() override
    {
        CLentraxView* view = TheViewState().activeView;
        if (view == nullptr || view->GetDocument() != m_pDoc || view->m_pPage == nullptr)
            return nullptr;
        return &view->m_pPage->m_PageInfo;
    }
    CString LookupComment(const CString& device) override
    {
        CString text;
        if (!m_pDoc->LookupCommentTable(device, &text, nullptr))
            return CString();
        return text;
    }

private:
    CLentraxDoc* m_pDoc = nullptr;
};

// Renderers ask one at a time on the interface thread, so one object serves.
CContactTextSource* DocContactSource(CLentraxDoc* doc)
{
    static CDocContactTextSource source;
    source.Bind(doc);
    return &source;
}

}  // namespace

void CLentraxView::InstallContactSource()
{
    KvSetContactSourceProvider(&DocContactSource);
}
