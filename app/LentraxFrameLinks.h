#pragma once
// The program's answers to what the main frame asks of the drawing view and
// the command manager (app/FrameLinks.h). Installed at start-up beside the
// other hooks, taken back at exit.

class CFrameToolLink;
class CFrameViewLink;

void KvInstallLentraxFrameLinks();
void KvRemoveLentraxFrameLinks();

// The installed links, for the start-up test; null when none is installed.
CFrameViewLink* KvLentraxFrameViewLink();
CFrameToolLink* KvLentraxFrameToolLink();
