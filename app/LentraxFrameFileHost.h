#pragma once
// The application's answers to what the frame's page, project and
// drawing-file services of files/ ask (CFrameFileHost): the active view,
// the views' page formats, the status bar's progress, opening a page, the
// format list's titles, the sign side file, the renderer's crossing search
// and the symbol cache's formats. The page bar, the style bar, the page
// preview and the clip conversion keep the defaults until the frame has them.

class CLentraxApp;

// Installs the host over the application; Remove puts the default back.
void KvInstallLentraxFrameFileHost(CLentraxApp& app);
void KvRemoveLentraxFrameFileHost();
