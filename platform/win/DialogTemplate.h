#pragma once
// CDialogTemplate: a DIALOGEX template read from a module's resource script,
// in dialog units, with its font. The font can be replaced before the
// dialog is built (the Japanese interface forces its own face).

#include "platform/core/String.h"
#include "platform/win/WinStructs.h"

#include <string>
#include <string_view>
#include <vector>

struct KvDialogItem {
    CString className;  // "Button", "Edit", ... or a registered class
    CString text;
    int id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    // Items a combo or list box is filled with when created.
    std::vector<CString> items;
};

class CDialogTemplate {
public:
    CDialogTemplate() = default;

    UINT m_id = 0;
    DWORD m_style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    DWORD m_exStyle = 0;
    int m_x = 0, m_y = 0, m_cx = 0, m_cy = 0;
    CString m_caption;
    CString m_className;
    CString m_fontFace;
    WORD m_fontSize = 0;
    WORD m_fontWeight = 400;
    BOOL m_fontItalic = FALSE;
    std::vector<KvDialogItem> m_items;

    // Reads template id of the module (null: the resource module, then the
    // application module) in the current language. FALSE when absent.
    BOOL Load(UINT id, HINSTANCE module = nullptr);
    BOOL SetFont(LPCTSTR face, WORD size);
    BOOL GetFont(CString& face, WORD& size) const;

    // The pixel size of the template's dialog units at 96 DPI: base width
    // and height of its font.
    CSize GetBaseUnits() const;
    // A rectangle in dialog units to pixels.
    CRect DialogUnitsToPixels(int x, int y, int cx, int cy) const;

    // Reads one template out of a script; error names the line when the
    // template is malformed.
    static bool Parse(std::string_view script, UINT id, CDialogTemplate& out, std::wstring* error = nullptr);
    // Every template number a script defines.
    static std::vector<UINT> ListIds(std::string_view script);
    // Every template a script defines, read in one pass.
    static bool ParseAll(std::string_view script, std::vector<CDialogTemplate>& out, std::wstring* error = nullptr);
};
