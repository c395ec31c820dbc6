#pragma once
// CFrameControlServices: the settings' view for the style-bar combos, with
// what only the program knows: the Windows class the application detected
// at start-up and which windows are the frame's style-bar controls.

#include "settings/SettingsControlServices.h"

class CMainFrame;

class CFrameControlServices : public CSettingsControlServices {
public:
    explicit CFrameControlServices(CMainFrame& frame) : m_frame(frame) {}
    KvWindowsClass GetWindowsClass() const override;
    BOOL IsStyleBarControl(CWnd* window) const override;
    // Style samples take their pens from the application's pen cache.
    CPen* SelectLineStylePen(CDC* dc, int style, COLORREF color) override;

private:
    CMainFrame& m_frame;
};
