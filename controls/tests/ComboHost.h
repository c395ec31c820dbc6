#pragma once
// A top-level window for the style-bar combo tests: it stands as the main
// window and as the combos' parent, keeps the commands and private messages
// it receives (with a copy of a layer colour array), and can carry a font
// like a dialog's template font.

#include "platform/gdi/Font.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"

#include <vector>

struct ComboHostMessage {
    UINT message;
    WPARAM wParam;
};

class CComboHost : public CWnd {
public:
    std::vector<ComboHostMessage> log;
    std::vector<std::vector<COLORREF>> colorArrays;

    BOOL CreateTop()
    {
        return CreateEx(0, AfxRegisterWndClass(0), L"host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr);
    }
    // A font for WM_GETFONT, like a dialog's template font.
    void GiveFont(int height)
    {
        LOGFONTW lf{};
        lf.lfHeight = height;
        const wchar_t* face = L"MS Gothic";
        for (int i = 0; face[i] != 0; ++i)
            lf.lfFaceName[i] = static_cast<WCHAR>(face[i]);
        m_font.DeleteObject();
        m_font.CreateFontIndirect(&lf);
        SetFont(&m_font, FALSE);
    }
    int Count(UINT message, WPARAM wParam) const
    {
        int n = 0;
        for (const ComboHostMessage& m : log)
            if (m.message == message && m.wParam == wParam)
                ++n;
        return n;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND || message >= WM_USER) {
            log.push_back(ComboHostMessage{message, wParam});
            if (message == 33374 && wParam != 0) {
                const auto* colors = reinterpret_cast<const COLORREF*>(wParam);
                colorArrays.emplace_back(colors, colors + 256);
            }
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    CFont m_font;
};
