#pragma once
// The program's answers to what the main frame asks of the drawing view and
// the command manager (app/FrameLinks.h). Installed at start-up beside the
// other hooks, taken back at exit.

class CFrameToolLink;
class CFrameToolWindowLink;
class CFrameViewLink;

void KvInstallLentraxFrameLinks();
void KvRemoveLentraxFrameLinks();

// The installed links, for the start-up test; null when none is installed.
CFrameViewLink* KvLentraxFrameViewLink();
CFrameToolLink* KvLentraxFrameToolLink();
// The tool windows built so far (the connector list); the other kinds keep
// the default (none).
CFrameToolWindowLink* KvLentraxFrameToolWindowLink();
