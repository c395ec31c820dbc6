// File > Print of the active document and the program's printer for the
// print dialogs (the hand-over of formats/ reached from the program), and
// the warning before data goes into a drawing of the older file version.
#include "app/LentraxApp.h"
#include "document/LentraxDoc.h"
#include "files/PageCopyPaste.h"
#include "formats/Copy50To40MsgDialog.h"
#include "formats/PlotoutDialogs.h"
#include "formats/PrintDialogs.h"
#include "view/ViewClipboard.h"
#include "formats/PrintHandover.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/CmdUI.h"
#include "platform/win/PrintDialog.h"

#include <memory>

namespace {

class CLentraxPrintHost : public CPrintHost {
public:
    explicit CLentraxPrintHost(CLentraxApp& app) : m_app(app) {}
    CString PrinterName() override { return m_app.m_printerSettings.GetPrinterName(); }
    CString ChoosePrinter(CWnd* parent) override { return m_app.ChoosePrinter(parent); }

private:
    CLentraxApp& m_app;
};

std::unique_ptr<CLentraxPrintHost>& InstalledPrintHost()
{
    static std::unique_ptr<CLentraxPrintHost> host;
    return host;
}

// Pages pasted into a drawing of the older family ask with the warning.
class CLentraxPageCopyHost : public CPageCopyHost {
public:
    BOOL ConfirmDownConversion() override { return KvAskCopyToOlderVersion(AfxGetMainWnd()) == IDOK; }
};

std::unique_ptr<CLentraxPageCopyHost>& InstalledPageCopyHost()
{
    static std::unique_ptr<CLentraxPageCopyHost> host;
    return host;
}

int AskOldVersionPaste(CWnd* view) { return KvAskCopyToOlderVersion(view); }

CLentraxDoc* ActiveDocument()
{
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    CFrameWnd* child = frame != nullptr ? frame->GetActiveFrame() : nullptr;
    return child != nullptr ? dynamic_cast<CLentraxDoc*>(child->GetActiveDocument()) : nullptr;
}

}  // namespace

void KvInstallLentraxPrintHooks(CLentraxApp& app)
{
    InstalledPrintHost() = std::make_unique<CLentraxPrintHost>(app);
    KvSetPrintHost(InstalledPrintHost().get());
    InstalledPageCopyHost() = std::make_unique<CLentraxPageCopyHost>();
    SetPageCopyHost(InstalledPageCopyHost().get());
    KvSetOldVersionPasteAsk(&AskOldVersionPaste);
}

void KvRemoveLentraxPrintHooks()
{
    KvSetOldVersionPasteAsk(nullptr);
    SetPageCopyHost(nullptr);
    InstalledPageCopyHost().reset();
    KvSetPrintHost(nullptr);
    InstalledPrintHost().reset();
}

void CLentraxApp::OnFilePrint()
{
    if (CLentraxDoc* doc = ActiveDocument())
        KvPrintDocument(*doc);
}

void CLentraxApp::OnUpdateFilePrint(CCmdUI* cmdUI) { cmdUI->Enable(KvCanPrintDocument(ActiveDocument())); }

void CLentraxApp::OnPlotterOutput()
{
    if (CLentraxDoc* doc = ActiveDocument())
        KvPlotterOutput(*doc);
}

void CLentraxApp::OnUpdatePlotterOutput(CCmdUI* cmdUI) { cmdUI->Enable(KvCanPlotterOutput(ActiveDocument())); }
