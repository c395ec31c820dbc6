/*
 * Builds the connector list for a drawing and leaves other kinds to the base class; the installed
 * link is one static object, so removal only clears the pointer.
 */
#include "app/LentraxToolWindowLink.h"

#include "devices/connectors/ConnectorListDialog.h"
#include "document/LentraxDoc.h"

#include <memory>

CWnd* CLentraxToolWindowLink::CreateToolWindow(int kind, CWnd* owner, CDocument* doc)
{
    if (kind == kConnectorListWindow) {
        auto* drawing = dynamic_cast<CLentraxDoc*>(doc);
        if (drawing == nullptr)
            return nullptr;
        auto dialog = std::make_unique<CConnectorListDialog>(drawing);
        // A failed Create deletes the dialog through the unique_ptr; after success, release ends
        // that ownership.
        if (!dialog->Create(owner))
            return nullptr;
        return dialog.release();
    }
    return CFrameToolWindowLink::CreateToolWindow(kind, owner, doc);
}

namespace {
CLentraxToolWindowLink g_lentraxToolWindowLink;
}

void KvInstallLentraxToolWindowLink() { KvSetFrameToolWindowLink(&g_lentraxToolWindowLink); }
void KvRemoveLentraxToolWindowLink() { KvSetFrameToolWindowLink(nullptr); }
