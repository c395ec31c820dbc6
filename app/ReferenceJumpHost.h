#pragma once
// The application's answer to the cross references' jump host: a page no
// view shows opens through CLentraxApp::OpenDrawingAtPage, and the jump
// target waits for the new view.

class CLentraxApp;
class CReferenceJumpHost;

void KvInstallReferenceJumpHost(CLentraxApp& app);
void KvRemoveReferenceJumpHost();
// The installed host, null when none.
CReferenceJumpHost* KvLentraxReferenceJumpHost();
