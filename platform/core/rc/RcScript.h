#pragma once
// The one reader of resource scripts: the string tables, dialog templates,
// menus, tool bars and pictures of a script, read in one pass. It knows
// nothing of windows or the toolkit, so the build-time embedding tool links
// it as well (a small static library) and every script is checked once when
// it is embedded.
//
// Texts are UTF-8. Numbers may be #define names, the system's style names
// and sums or unions of them. Errors name the script, line and column; a
// script whose #include lines were put in place carries "#line" markers, so
// an error inside a header names the header.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kvrc {

struct Error {
    std::string script;
    int line = 0;
    int column = 0;
    std::string message;
    // "script: line L, column C: message" (without a script name, from "line").
    std::string Text() const;
};

struct MenuItem {
    std::string text;              // "&Open\tCtrl+O": the shortcut follows a tab
    std::uint32_t id = 0;
    bool popup = false;
    bool separator = false;
    bool checked = false;
    bool grayed = false;           // shown grey and not chosen
    bool inactive = false;         // not chosen, shown normally
    bool menuBreak = false;
    bool menuBarBreak = false;
    bool help = false;             // right-justified in a menu bar
    bool radio = false;            // MENUEX: radio check mark
    bool defaultItem = false;      // MENUEX: shown bold
    std::vector<MenuItem> items;   // a popup's items
};

struct Menu {
    std::uint32_t id = 0;
    std::string name;              // a resource named by a word that is no number (id 0)
    bool extended = false;
    std::vector<MenuItem> items;
    int line = 0;
};

struct ToolBar {
    std::uint32_t id = 0;
    std::string name;              // a resource named by a word that is no number (id 0)
    int buttonWidth = 0;
    int buttonHeight = 0;
    std::vector<std::uint32_t> buttons;   // 0 stands for a separator
    int line = 0;
};

// One shortcut of an ACCELERATORS table: flags FVIRTKEY 0x01, FNOINVERT
// 0x02, FSHIFT 0x04, FCONTROL 0x08, FALT 0x10 (the table's own values).
struct Accelerator {
    std::uint8_t flags = 0;
    std::uint32_t key = 0;         // a virtual key (FVIRTKEY) or a character
    std::uint32_t cmd = 0;
};

struct AcceleratorTable {
    std::uint32_t id = 0;
    std::string name;              // a resource named by a word that is no number (id 0)
    std::vector<Accelerator> keys;
    int line = 0;
};

struct DialogControl {
    std::string keyword;           // "LTEXT", "CONTROL" ...
    std::string className;         // "Static", "Button", or the named class
    std::string text;
    int id = 0;
    std::uint32_t style = 0;       // with WS_CHILD | WS_VISIBLE and the kind's own
    std::uint32_t exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    int line = 0;
};

struct Dialog {
    std::uint32_t id = 0;
    std::string name;              // a resource named by a word that is no number (id 0)
    bool extended = false;
    int x = 0, y = 0, cx = 0, cy = 0;
    bool hasStyle = false;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::string caption;
    std::string className;
    std::string fontFace;
    int fontSize = 0;
    int fontWeight = 400;
    bool fontItalic = false;
    std::uint32_t menu = 0;
    std::vector<DialogControl> controls;
    int line = 0;
};

struct Picture {
    std::string kind;              // "BITMAP", "ICON", "CURSOR"
    std::uint32_t id = 0;
    std::string name;              // a resource named by a word that is no number (id 0)
    std::string file;              // as written, back slashes kept
    std::string script;            // where it was named
    int line = 0;
};

struct Script {
    std::map<std::uint32_t, std::string> strings;   // later entries replace earlier ones
    std::vector<Dialog> dialogs;
    std::vector<Menu> menus;
    std::vector<ToolBar> toolbars;
    std::vector<AcceleratorTable> accelerators;
    std::vector<Picture> pictures;
    // Kinds read past without being kept (VERSIONINFO ...).
    std::map<std::string, int> skipped;
};

// Reads a whole script (name: for messages, until a #line names another).
// False at the first fault, with what was read before it kept in out.
bool Parse(std::string_view text, std::string_view name, Script& out, Error* error = nullptr);

// The bytes of a script or header as UTF-8: a UTF-16LE file with a
// byte-order mark is converted, a UTF-8 byte-order mark dropped.
std::string ToUtf8(const std::string& bytes);

// Reads a script and puts each #include in place (looked up beside the
// including file, then in includeDirs; a header not found, such as the
// SDK's own, is left out), with #line markers around each header. Of a C
// or C++ header (.h, .hpp, .hh, .c, .cpp) only the preprocessor lines are
// kept, as the resource compiler reads them; its declarations become empty
// lines. name is what messages call the script. included, when given,
// receives every file put in place, so a build can tell what a script
// depends on.
bool Expand(const std::filesystem::path& script, const std::string& name,
            const std::vector<std::filesystem::path>& includeDirs, std::string& out, std::string& error,
            std::vector<std::filesystem::path>* included = nullptr);

}  // namespace kvrc
