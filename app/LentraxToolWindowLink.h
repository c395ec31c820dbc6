#pragma once
// The program's answer to the frame's tool-window link: the windows that
// are built so far (the connector list); every other kind keeps the
// default (none).

#include "app/FrameToolWindowLink.h"

class CLentraxToolWindowLink : public CFrameToolWindowLink {
public:
    CWnd* CreateToolWindow(int kind, CWnd* owner, CDocument* doc) override;
};

void KvInstallLentraxToolWindowLink();
void KvRemoveLentraxToolWindowLink();
