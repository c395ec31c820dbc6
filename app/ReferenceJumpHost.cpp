/*
 * Passes the jump requests of the cross references on to the application. One host object lives in
 * the static behind Installed, which the install, remove and query functions share; it keeps a
 * reference to the application, so it has to be removed before the application goes.
 */
#include "app/ReferenceJumpHost.h"

#include "app/LentraxApp.h"
#include "circuit/ReferenceJump.h"

#include <memory>

namespace {

class CLentraxReferenceJumpHost final : public CReferenceJumpHost {
public:
    explicit CLentraxReferenceJumpHost(CLentraxApp& app) : m_app(app) {}

    // The last flag asks for a window of its own: with the contents kept
    // (CONFIG/REPLACECONTENTS 0) the page opens beside the active view.
    BOOL OpenDrawingAtPage(const CString& path, int page, int mode, const CDoubleRect* area, BOOL last) override
    {
        // The area counts only in mode 1; in other modes the page opens without one.
        return m_app.OpenDrawingAtPage(path, page, nullptr, SW_SHOWNORMAL, nullptr, last,
                                       mode == 1 ? area : nullptr);
    }
    void SetJumpTarget(const CDoublePoint& point, int symbolNumber) override
    {
        m_app.SetJumpTarget(point, symbolNumber);
    }

private:
    CLentraxApp& m_app;
};

std::unique_ptr<CLentraxReferenceJumpHost>& Installed()
{
    static std::unique_ptr<CLentraxReferenceJumpHost> host;
    return host;
}

}  // namespace

void KvInstallReferenceJumpHost(CLentraxApp& app)
{
    Installed() = std::make_unique<CLentraxReferenceJumpHost>(app);
    SetReferenceJumpHost(Installed().get());
}

void KvRemoveReferenceJumpHost()
{
    // Unregistered before it is freed, so the registered pointer does not outlive the object.
    SetReferenceJumpHost(nullptr);
    Installed().reset();
}

CReferenceJumpHost* KvLentraxReferenceJumpHost() { return Installed().get(); }
