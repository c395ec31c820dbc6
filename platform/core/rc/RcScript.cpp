/*
 * Turns the text of a resource script into the dialogs, menus, tool bars, accelerators, strings
 * and pictures of a Script. Expand comes first: it joins a script and its includes into one UTF-8
 * text, with #line marks that say where each part came from. Parse then runs a recursive-descent
 * Parser over that text. The Lexer cuts it into tokens, and the Parser carries out directives
 * between tokens, so the resource routines see only active text. Errors travel as a Failure
 * exception up to Run, which turns them into an Error with script, line and column.
 */
#include "platform/core/rc/RcScript.h"

#include "platform/win/WinDefs.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kvrc {

namespace {

// The system's names that scripts use in numbers.
const std::map<std::string, std::uint32_t>& Builtins()
{
    // S makes the key from the name as written and the value from what the name expands to, so
    // "WS_CHILD" is found by its spelling. The map is built at the first call and never destroyed.
    static const auto& m = *new std::map<std::string, std::uint32_t>{  // lives until exit
#define S(n) {#n, static_cast<std::uint32_t>(n)}
        S(WS_OVERLAPPED), S(WS_POPUP), S(WS_CHILD), S(WS_MINIMIZE), S(WS_VISIBLE), S(WS_DISABLED), S(WS_CLIPSIBLINGS),
        S(WS_CLIPCHILDREN), S(WS_MAXIMIZE), S(WS_CAPTION), S(WS_BORDER), S(WS_DLGFRAME), S(WS_VSCROLL), S(WS_HSCROLL),
        S(WS_SYSMENU), S(WS_THICKFRAME), S(WS_GROUP), S(WS_TABSTOP), S(WS_MINIMIZEBOX), S(WS_MAXIMIZEBOX),
        S(WS_OVERLAPPEDWINDOW), S(WS_POPUPWINDOW), S(WS_SIZEBOX), S(WS_CHILDWINDOW),
        S(WS_EX_DLGMODALFRAME), S(WS_EX_NOPARENTNOTIFY), S(WS_EX_TOPMOST), S(WS_EX_ACCEPTFILES), S(WS_EX_TRANSPARENT),
        S(WS_EX_TOOLWINDOW), S(WS_EX_WINDOWEDGE), S(WS_EX_CLIENTEDGE), S(WS_EX_CONTEXTHELP), S(WS_EX_RIGHT),
        S(WS_EX_CONTROLPARENT), S(WS_EX_STATICEDGE), S(WS_EX_APPWINDOW),
        S(DS_ABSALIGN), S(DS_SYSMODAL), S(DS_LOCALEDIT), S(DS_SETFONT), S(DS_MODALFRAME), S(DS_NOIDLEMSG),
        S(DS_SETFOREGROUND), S(DS_3DLOOK), S(DS_FIXEDSYS), S(DS_NOFAILCREATE), S(DS_CONTROL), S(DS_CENTER),
        S(DS_CENTERMOUSE), S(DS_CONTEXTHELP), S(DS_SHELLFONT),
        S(BS_PUSHBUTTON), S(BS_DEFPUSHBUTTON), S(BS_CHECKBOX), S(BS_AUTOCHECKBOX), S(BS_RADIOBUTTON), S(BS_3STATE),
        S(BS_AUTO3STATE), S(BS_GROUPBOX), S(BS_USERBUTTON), S(BS_AUTORADIOBUTTON), S(BS_PUSHBOX), S(BS_OWNERDRAW),
        S(BS_LEFTTEXT), S(BS_TEXT), S(BS_ICON), S(BS_BITMAP), S(BS_LEFT), S(BS_RIGHT), S(BS_CENTER), S(BS_TOP),
        S(BS_BOTTOM), S(BS_VCENTER), S(BS_PUSHLIKE), S(BS_MULTILINE), S(BS_NOTIFY), S(BS_FLAT),
        S(ES_LEFT), S(ES_CENTER), S(ES_RIGHT), S(ES_MULTILINE), S(ES_UPPERCASE), S(ES_LOWERCASE), S(ES_PASSWORD),
        S(ES_AUTOVSCROLL), S(ES_AUTOHSCROLL), S(ES_NOHIDESEL), S(ES_READONLY), S(ES_WANTRETURN), S(ES_NUMBER),
        S(SS_LEFT), S(SS_CENTER), S(SS_RIGHT), S(SS_ICON), S(SS_BLACKRECT), S(SS_GRAYRECT), S(SS_WHITERECT),
        S(SS_BLACKFRAME), S(SS_GRAYFRAME), S(SS_WHITEFRAME), S(SS_SIMPLE), S(SS_LEFTNOWORDWRAP), S(SS_OWNERDRAW),
        S(SS_BITMAP), S(SS_ETCHEDHORZ), S(SS_ETCHEDVERT), S(SS_ETCHEDFRAME), S(SS_NOPREFIX), S(SS_NOTIFY),
        S(SS_CENTERIMAGE), S(SS_SUNKEN), S(SS_PATHELLIPSIS), S(SS_ENDELLIPSIS),
        S(CBS_SIMPLE), S(CBS_DROPDOWN), S(CBS_DROPDOWNLIST), S(CBS_OWNERDRAWFIXED), S(CBS_OWNERDRAWVARIABLE),
        S(CBS_AUTOHSCROLL), S(CBS_OEMCONVERT), S(CBS_SORT), S(CBS_HASSTRINGS), S(CBS_NOINTEGRALHEIGHT),
        S(CBS_DISABLENOSCROLL), S(CBS_UPPERCASE), S(CBS_LOWERCASE),
        S(LBS_NOTIFY), S(LBS_SORT), S(LBS_NOREDRAW), S(LBS_MULTIPLESEL), S(LBS_OWNERDRAWFIXED), S(LBS_OWNERDRAWVARIABLE),
        S(LBS_HASSTRINGS), S(LBS_USETABSTOPS), S(LBS_NOINTEGRALHEIGHT), S(LBS_MULTICOLUMN), S(LBS_WANTKEYBOARDINPUT),
        S(LBS_EXTENDEDSEL), S(LBS_DISABLENOSCROLL), S(LBS_NODATA), S(LBS_STANDARD),
        S(SBS_HORZ), S(SBS_VERT), S(UDS_WRAP), S(UDS_SETBUDDYINT), S(UDS_ALIGNRIGHT), S(UDS_ALIGNLEFT), S(UDS_AUTOBUDDY),
        S(UDS_ARROWKEYS), S(UDS_HORZ), S(UDS_NOTHOUSANDS), S(PBS_SMOOTH), S(PBS_VERTICAL),
        S(VK_BACK), S(VK_TAB), S(VK_RETURN), S(VK_ESCAPE), S(VK_SPACE), S(VK_PRIOR), S(VK_NEXT), S(VK_END),
        S(VK_HOME), S(VK_LEFT), S(VK_UP), S(VK_RIGHT), S(VK_DOWN), S(VK_INSERT), S(VK_DELETE), S(VK_HELP),
        S(VK_MULTIPLY), S(VK_ADD), S(VK_SUBTRACT), S(VK_DECIMAL), S(VK_DIVIDE), S(VK_F1), S(VK_F2), S(VK_F3), S(VK_F4),
        S(VK_F5), S(VK_F6), S(VK_F7), S(VK_F8), S(VK_F9), S(VK_F10), S(VK_F11), S(VK_F12), S(VK_PAUSE), S(VK_CANCEL),
        S(IDOK), S(IDCANCEL), S(IDABORT), S(IDRETRY), S(IDIGNORE), S(IDYES), S(IDNO), S(IDCLOSE), S(IDHELP),
#undef S
        {"IDC_STATIC", 0xFFFFFFFFu},
        // Menu item types and states of MENUEX.
        {"MFT_STRING", 0x0}, {"MFT_BITMAP", 0x4}, {"MFT_MENUBARBREAK", 0x20}, {"MFT_MENUBREAK", 0x40},
        {"MFT_OWNERDRAW", 0x100}, {"MFT_RADIOCHECK", 0x200}, {"MFT_SEPARATOR", 0x800}, {"MFT_RIGHTORDER", 0x2000},
        {"MFT_RIGHTJUSTIFY", 0x4000}, {"MFS_ENABLED", 0x0}, {"MFS_UNCHECKED", 0x0}, {"MFS_UNHILITE", 0x0},
        {"MFS_GRAYED", 0x3}, {"MFS_DISABLED", 0x3}, {"MFS_CHECKED", 0x8}, {"MFS_HILITE", 0x80},
        {"MFS_DEFAULT", 0x1000},
    };
    return m;
}

// The plain control statements: class, the kind's own style, and whether a
// text comes first.
struct ControlKind {
    // Compared exactly, so a keyword in lower case is not recognised.
    const char* keyword;
    const char* cls;
    // Control adds WS_CHILD and WS_VISIBLE to this for each kind, so they are not repeated in the
    // table.
    std::uint32_t style;
    // Decides where the statement's number stands: after a text and a comma, or right after the
    // keyword.
    bool hasText;
};

// A new control statement needs only a row here; Control finds it by keyword and takes class,
// style and layout from the row.
const ControlKind kKinds[] = {
    {"LTEXT", "Static", SS_LEFT | WS_GROUP, true},
    {"RTEXT", "Static", SS_RIGHT | WS_GROUP, true},
    {"CTEXT", "Static", SS_CENTER | WS_GROUP, true},
    {"ICON", "Static", SS_ICON, true},
    {"PUSHBUTTON", "Button", BS_PUSHBUTTON | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, true},
    {"PUSHBOX", "Button", BS_PUSHBOX | WS_TABSTOP, true},
    {"CHECKBOX", "Button", BS_CHECKBOX | WS_TABSTOP, true},
    {"AUTOCHECKBOX", "Button", BS_AUTOCHECKBOX | WS_TABSTOP, true},
    {"STATE3", "Button", BS_3STATE | WS_TABSTOP, true},
    {"AUTO3STATE", "Button", BS_AUTO3STATE | WS_TABSTOP, true},
    {"RADIOBUTTON", "Button", BS_RADIOBUTTON, true},
    {"AUTORADIOBUTTON", "Button", BS_AUTORADIOBUTTON, true},
    {"GROUPBOX", "Button", BS_GROUPBOX, true},
    {"EDITTEXT", "Edit", ES_LEFT | WS_BORDER | WS_TABSTOP, false},
    {"COMBOBOX", "ComboBox", CBS_SIMPLE | WS_TABSTOP, false},
    {"LISTBOX", "ListBox", LBS_NOTIFY | WS_BORDER, false},
    {"SCROLLBAR", "ScrollBar", SBS_HORZ, false},
};

// These words may stand between a resource's kind and its content. They have no effect on the
// result, so the callers pass over them.
bool IsMemoryOption(const std::string& w)
{
    static const char* const kWords[] = {"PRELOAD", "LOADONCALL", "MOVEABLE", "FIXED", "DISCARDABLE",
                                         "PURE", "IMPURE", "SHARED", "NONSHARED"};
    return std::any_of(std::begin(kWords), std::end(kWords), [&](const char* k) { return w == k; });
}

// Thrown by the Lexer and the Parser alike and turned into an Error in Run. The script pointer
// leads into the main parser's m_names, so it must be read while that parser still exists; Run
// copies the name for that reason.
struct Failure : std::runtime_error {
    Failure(const std::string& what, int l, int c, const std::string* s)
        : std::runtime_error(what), line(l), column(c), script(s)
    {
    }
    int line;
    int column;
    const std::string* script;  // null: the script's own name
};

// End stands for the end of the text and, when a directive is being read, for the end of its line
// too.
enum class Kind { End, Name, Number, String, Punct };

// A token carries its own place, so an error can point at it after the lexer has moved on. For a
// number, text keeps the spelling with prefix and suffix, and number holds the value.
struct Token {
    Kind kind = Kind::End;
    std::string text;          // a name, punctuation, or the UTF-8 of a string
    std::uint32_t number = 0;
    int line = 0;
    int column = 0;
    const std::string* script = nullptr;
};

// Appends one code point as one to four bytes. The first byte takes the high bits and each later
// one six more: 0x65E5 gives E6 97 A5.
void AppendUtf8(std::string& out, std::uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The cast matters: bytes of UTF-8 text can be negative as char, and isalpha is undefined for such
// values.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
// Also used to scan numbers, so that a digit run takes along the letters stuck to it.
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Tokens of a script; preprocessor lines are handed to the owner.
class Lexer {
public:
    // The lexer only views the text and borrows the script name, so both must outlive it.
    explicit Lexer(std::string_view text, int line = 1, const std::string* script = nullptr)
        : m_text(text), m_line(line), m_script(script)
    {
    }

    // Reports the current position; FailAt reports the place of a token read earlier, which is
    // mostly what a parser error needs.
    [[noreturn]] void Fail(const std::string& what) const { throw Failure(what, m_line, Column(), m_script); }
    [[noreturn]] static void FailAt(const Token& t, const std::string& what)
    {
        throw Failure(what, t.line, t.column, t.script);
    }
    void SetScript(const std::string* script) { m_script = script; }
    const std::string* Script() const { return m_script; }

    int Line() const { return m_line; }
    // Counted from 1 in bytes, so a character of several UTF-8 bytes moves the column by more than
    // one.
    int Column() const { return static_cast<int>(m_pos - m_lineStart) + 1; }
    void SetLine(int line) { m_line = line; }
    bool AtEnd() const { return m_pos >= m_text.size(); }
    // Gives '\0' past the end, so callers can look ahead without a bounds check. A loop that must
    // end with the text still asks AtEnd, as a NUL in the text would look the same.
    char Peek(size_t ahead = 0) const { return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : '\0'; }

    // Skips blanks and comments. With stopAtLineEnd, stops before a line
    // break (directives end there). Reports whether the next character
    // starts a line (a '#' there is a directive).
    bool SkipSpace(bool stopAtLineEnd = false)
    {
        while (!AtEnd()) {
            const char c = Peek();
            if (c == '\n') {
                if (stopAtLineEnd)
                    return false;
                NewLine();
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++m_pos;
            } else if (c == '/' && Peek(1) == '/') {
                while (!AtEnd() && Peek() != '\n')
                    ++m_pos;
            } else if (c == '/' && Peek(1) == '*') {
                // The opening place is kept so that an unclosed comment is reported where it
                // begins, not at the end of the text.
                const int line = m_line, column = Column();
                m_pos += 2;
                for (;;) {
                    if (AtEnd())
                        throw Failure("comment not closed", line, column, m_script);
                    if (Peek() == '*' && Peek(1) == '/') {
                        m_pos += 2;
                        break;
                    }
                    if (Peek() == '\n')
                        NewLine();
                    else
                        ++m_pos;
                }
            } else if (c == '\\' && (Peek(1) == '\n' || (Peek(1) == '\r' && Peek(2) == '\n'))) {
                // Moves onto the line feed itself, one step for LF and two for CR LF, because
                // NewLine expects to stand on it. The line is counted although the statement goes
                // on.
                m_pos += Peek(1) == '\n' ? 1 : 2;
                NewLine();
            } else {
                break;
            }
        }
        return AtLineStart();
    }

    // Looks back from the current position to the start of the line and accepts only blanks. In "A
    // #" the name makes it false, so that '#' is plain punctuation; a block comment before the '#'
    // has the same effect.
    bool AtLineStart() const
    {
        for (size_t i = m_lineStart; i < m_pos; ++i)
            if (m_text[i] != ' ' && m_text[i] != '\t' && m_text[i] != '\r')
                return false;
        return true;
    }

    // The next token; a '#' at the start of a line is punctuation the
    // owner checks for.
    Token Next(bool stopAtLineEnd = false)
    {
        // Blanks are skipped before the position is noted, so line and column are those of the
        // token's first character.
        SkipSpace(stopAtLineEnd);
        Token t;
        t.line = m_line;
        t.column = Column();
        t.script = m_script;
        // A line feed can remain here only with stopAtLineEnd, since SkipSpace otherwise passes
        // over it. The empty End token then marks the end of the directive.
        if (AtEnd() || Peek() == '\n')
            return t;
        const char c = Peek();
        // Must come before the test for names, or the L would become a name of its own. The prefix
        // is dropped: wide and narrow strings give the same UTF-8.
        if ((c == 'L' || c == 'l') && Peek(1) == '"') {
            ++m_pos;
            t.kind = Kind::String;
            t.text = ReadString();
            return t;
        }
        if (c == '"') {
            t.kind = Kind::String;
            t.text = ReadString();
            return t;
        }
        if (IsNameStart(c)) {
            const size_t start = m_pos;
            while (!AtEnd() && IsNameChar(Peek()))
                ++m_pos;
            t.kind = Kind::Name;
            t.text = std::string(m_text.substr(start, m_pos - start));
            return t;
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
            // Takes letters along with the digits, so "12abc" is refused as one bad number instead
            // of being read as 12 followed by a name.
            const size_t start = m_pos;
            while (!AtEnd() && IsNameChar(Peek()))
                ++m_pos;
            t.text = std::string(m_text.substr(start, m_pos - start));
            // Only the type suffix goes: "0x10L" becomes "0x10", then body "10", and is read as
            // 16.
            std::string digits = t.text;
            while (!digits.empty() && std::string_view("LlUu").find(digits.back()) != std::string_view::npos)
                digits.pop_back();
            // Decimal unless 0x: a leading zero does not mean octal here.
            const bool hex = digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
            const std::string body = hex ? digits.substr(2) : digits;
            if (body.empty() || body.size() > (hex ? 8u : 10u) ||
                body.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
                FailAt(t, "bad number " + t.text);
            // The length check above leaves at most 8 hexadecimal or 10 decimal digits, so stoull
            // cannot overflow. Ten decimal digits can still exceed 32 bits, as 4294967296 does,
            // which the next test catches.
            const unsigned long long v = std::stoull(body, nullptr, hex ? 16 : 10);
            if (v > 0xFFFFFFFFull)
                FailAt(t, "number " + t.text + " is too large");
            t.kind = Kind::Number;
            t.number = static_cast<std::uint32_t>(v);
            return t;
        }
        // Everything left becomes a token of one character, even one that no statement uses. It
        // turns into an error only where the parser expects something else.
        t.kind = Kind::Punct;
        t.text = std::string(1, c);
        ++m_pos;
        return t;
    }

    // The rest of the current line (continuations joined, comments kept).
    std::string RestOfLine()
    {
        // Stops before the line feed and leaves it for SkipSpace, which counts the line; the next
        // line's '#' is then still seen as standing at a line start. Quotes have no meaning here,
        // so a skipped line may hold an unclosed string.
        std::string out;
        while (!AtEnd() && Peek() != '\n') {
            if (Peek() == '\\' && (Peek(1) == '\n' || (Peek(1) == '\r' && Peek(2) == '\n'))) {
                m_pos += Peek(1) == '\n' ? 1 : 2;
                NewLine();
                continue;
            }
            out += Peek();
            ++m_pos;
        }
        return out;
    }

private:
    // Must be called with m_pos on the line feed. Position, line number and line start change
    // together here, which keeps Line and Column in step.
    void NewLine()
    {
        ++m_pos;
        ++m_line;
        m_lineStart = m_pos;
    }

    // Starts on the opening quote and ends after the closing one. The result has its escapes
    // resolved, so it is content and no longer source text. Failures inside mostly point at the
    // opening quote.
    std::string ReadString()
    {
        const int line = m_line, column = Column();
        ++m_pos;  // the opening quote
        std::string out;
        for (;;) {
            if (AtEnd())
                throw Failure("string not closed", line, column, m_script);
            const char c = Peek();
            // A string may not run over a line end. A forgotten quote is thus reported on its own
            // line and does not swallow the statements after it.
            if (c == '\n' || (c == '\r' && Peek(1) == '\n'))
                throw Failure("line break inside a string", line, column, m_script);
            if (c == '"') {
                if (Peek(1) == '"') {  // "" stands for one quote
                    out += '"';
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                return out;
            }
            if (c != '\\') {
                out += c;
                ++m_pos;
                continue;
            }
            // Backslash and letter are both passed before the switch, so the numeric cases start
            // at the digit after them. At the end of the text the letter is '\0' and ends as an
            // unknown escape.
            const char e = Peek(1);
            m_pos += 2;
            switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'a': out += '\b'; break;  // right-aligned part of a menu text
            case '\\': out += '\\'; break;
            case '"': out += '"'; break;
            case '\'': out += '\''; break;
            case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
                // At most three octal digits: \101 goes 1, 8, 65 and gives "A". The value is a
                // code point, not a byte, so \377 appends the two bytes C3 BF.
                std::uint32_t v = static_cast<std::uint32_t>(e - '0');
                for (int i = 0; i < 2 && Peek() >= '0' && Peek() <= '7'; ++i)
                    v = v * 8 + static_cast<std::uint32_t>(Peek() - '0'), ++m_pos;
                AppendUtf8(out, v);
                break;
            }
            case 'x': case 'X': {
                // Up to four hexadecimal digits are taken greedily: \x65e5 is one character, and
                // so is \x41B, because the B counts as a digit.
                std::uint32_t v = 0;
                int digits = 0;
                while (digits < 4 && std::isxdigit(static_cast<unsigned char>(Peek()))) {
                    const char d = Peek();
                    v = v * 16 + static_cast<std::uint32_t>(std::isdigit(static_cast<unsigned char>(d))
                                                                ? d - '0'
                                                                : std::tolower(static_cast<unsigned char>(d)) - 'a' + 10);
                    ++m_pos;
                    ++digits;
                }
                if (digits == 0)
                    Fail("\\x without digits");
                AppendUtf8(out, v);
                break;
            }
            default:
                Fail(std::string("unknown escape \\") + e);
            }
        }
    }

    std::string_view m_text;
    size_t m_pos = 0;
    // Offset of the current line's first byte; Column is derived from it.
    size_t m_lineStart = 0;
    int m_line = 1;
    // Null until a #line names a script; errors then carry the name given to the Parser.
    const std::string* m_script = nullptr;
};

// The value stays text and is worked out at each use, so a definition may refer to a name defined
// after it.
struct Define {
    std::string value;
    int line = 0;
};

// One method per statement, each reading through Look and Take and leaving the first token it does
// not want to its caller. A second, short-lived Parser reads the value of a #define when a number
// is needed, sharing the definitions of the first.
class Parser {
public:
    // The main parser owns its definitions: m_defines refers to its own map here, while a parser
    // for a #define value refers to its parent's.
    Parser(std::string_view text, std::string_view name, Script& out)
        : m_lex(text), m_name(name), m_out(out), m_defines(m_ownDefines)
    {
    }
    // Reads a #define value with the names of its parent.
    Parser(std::string_view text, const Parser& parent, int line)
        : m_lex(text, line, parent.m_lex.Script()), m_name(parent.m_name), m_out(parent.m_out),
          m_defines(parent.m_defines)
    {
    }

    // The one place where a Failure is caught and made into a result. Resources finished before
    // the error stay in the output, so a caller that gets false must not take the Script as
    // complete. The error pointer may be null.
    bool Run(Error* error)
    {
        try {
            TopLevel();
            return true;
        } catch (const Failure& f) {
            if (error != nullptr) {
                error->script = f.script != nullptr ? *f.script : m_name;
                error->line = f.line;
                error->column = f.column;
                error->message = f.what();
            }
            return false;
        }
    }

private:
    // ---- tokens, with directives handled wherever a line starts with '#'

    Token Next()
    {
        // Loops until a token of active text turns up. Inactive text is dropped line by line
        // without being cut into tokens, so a bad number or an open quote there raises no error,
        // while each '#' line is still seen.
        for (;;) {
            const bool lineStart = m_lex.SkipSpace();
            if (lineStart && m_lex.Peek() == '#') {
                Directive();
                continue;
            }
            if (m_skipping > 0 && !m_lex.AtEnd()) {
                m_lex.RestOfLine();
                continue;
            }
            return m_lex.Next();
        }
    }

    // One token of lookahead; directives before it are read when it is.
    Token Look()
    {
        // Repeated calls give the same token until Take hands it out, so routines may test it as
        // often as they like.
        if (!m_hasPending) {
            m_pending = Next();
            m_hasPending = true;
        }
        return m_pending;
    }

    // Hands out the token kept by Look, or reads a new one. Statement routines must not read from
    // m_lex themselves, as they would overtake a kept token. Directive may, because it runs inside
    // Next, when none is kept.
    Token Take()
    {
        if (m_hasPending) {
            m_hasPending = false;
            return m_pending;
        }
        return Next();
    }

    // Compares kind as well as text, so the string "END" does not close a block.
    static bool IsWord(const Token& t, const char* w) { return t.kind == Kind::Name && t.text == w; }
    static bool IsPunct(const Token& t, char c) { return t.kind == Kind::Punct && t.text.size() == 1 && t.text[0] == c; }
    // Both spellings open a block, and IsEnd accepts both for closing; a pair need not match.
    static bool IsBegin(const Token& t) { return IsWord(t, "BEGIN") || IsPunct(t, '{'); }
    static bool IsEnd(const Token& t) { return IsWord(t, "END") || IsPunct(t, '}'); }

    // For optional parts: takes the comma if there is one and otherwise leaves the token
    // untouched.
    bool TakeComma()
    {
        if (IsPunct(Look(), ',')) {
            Take();
            return true;
        }
        return false;
    }

    void ExpectComma(const char* what)
    {
        const Token t = Take();
        if (!IsPunct(t, ','))
            Lexer::FailAt(t, std::string("',' expected ") + what);
    }

    // ---- the preprocessor: #define, #undef, #line and conditionals

    void Directive()
    {
        // Kept now, because an #elif or #else without its #if is reported after more of the line
        // has been read.
        const int line = m_lex.Line();
        m_lex.Next(true);  // '#'
        const Token word = m_lex.Next(true);
        const std::string w = word.kind == Kind::Name ? word.text : std::string();
        if (w == "if" || w == "ifdef" || w == "ifndef") {
            // An #if inside inactive text is only counted. Its condition is not evaluated and
            // nothing goes on m_conditions, so the matching #endif has to be counted off in the
            // same way.
            if (m_skipping > 0) {
                ++m_skipping;
                m_lex.RestOfLine();
                return;
            }
            bool on = false;
            if (w == "if") {
                on = Condition();
            } else {
                const Token name = m_lex.Next(true);
                if (name.kind != Kind::Name)
                    Lexer::FailAt(name, "#" + w + " without a name");
                // One test for both words: for #ifndef with an unknown name, false == false turns
                // the branch on.
                on = (m_defines.count(name.text) != 0) == (w == "ifdef");
            }
            m_lex.RestOfLine();
            m_conditions.push_back({on, on});
            if (!on)
                m_skipping = 1;
            return;
        }
        if (w == "elif" || w == "else" || w == "endif") {
            // Above 1, the line belongs to a conditional nested in inactive text. Its #else and
            // #elif change nothing, and its #endif takes one level off.
            if (m_skipping > 1) {
                if (w == "endif")
                    --m_skipping;
                m_lex.RestOfLine();
                return;
            }
            if (m_conditions.empty())
                throw Failure("#" + w + " without #if", line, 1, m_lex.Script());
            auto& c = m_conditions.back();
            if (w == "endif") {
                // Text is active again after the #endif: only conditionals met in active text are
                // on the stack, so whatever encloses this one was on.
                m_conditions.pop_back();
                m_skipping = 0;
            } else if (w == "else") {
                // On only if no earlier branch was. Marking the group as taken keeps a later #elif
                // off as well.
                m_skipping = c.taken ? 1 : 0;
                c.taken = true;
            } else {
                // Once a branch has been taken, the condition is not even read, so an expression
                // that could not be evaluated does no harm there.
                const bool on = !c.taken && Condition();
                m_skipping = on ? 0 : 1;
                c.taken = c.taken || on;
            }
            m_lex.RestOfLine();
            return;
        }
        // Definitions and #line marks in inactive text have no effect.
        if (m_skipping > 0) {
            m_lex.RestOfLine();
            return;
        }
        if (w == "define") {
            const Token name = m_lex.Next(true);
            if (name.kind != Kind::Name)
                Lexer::FailAt(name, "#define without a name");
            std::string value = m_lex.RestOfLine();
            // The value's own comments go.
            Lexer strip(value, name.line, m_lex.Script());
            // The value is rebuilt from its tokens with one blank between them: "(1|2) // x"
            // becomes "( 1 | 2 )". A malformed number is therefore an error here even if the name
            // is never used. "#define X" alone leaves an empty value, which counts as defined and
            // as 0 in #if, but fails where a number is needed.
            std::string clean;
            for (;;) {
                const Token t = strip.Next(true);
                if (t.kind == Kind::End)
                    break;
                if (!clean.empty())
                    clean += ' ';
                clean += t.kind == Kind::String ? "\"" + t.text + "\"" : t.text;
            }
            // A second #define of a name replaces the first without complaint.
            m_defines[name.text] = Define{clean, name.line};
            return;
        }
        if (w == "undef") {
            const Token name = m_lex.Next(true);
            m_defines.erase(name.text);
            m_lex.RestOfLine();
            return;
        }
        if (w == "line") {
            const Token number = m_lex.Next(true);
            if (number.kind != Kind::Number)
                Lexer::FailAt(number, "#line without a number");
            const Token file = m_lex.Next(true);
            if (file.kind == Kind::String) {
                // Tokens and failures keep pointers to these names, so the container must not move
                // its elements as it grows. A deque appends without moving them, which a vector
                // would not promise.
                m_names.push_back(file.text);
                m_lex.SetScript(&m_names.back());
            }
            m_lex.RestOfLine();
            // The line after this one has the given number.
            m_lex.SetLine(static_cast<int>(number.number) - 1);
            return;
        }
        // #include was put in place when the script was embedded; pragmas
        // and the rest do not change what the resources hold.
        m_lex.RestOfLine();
    }

    // #if and #elif: defined(X), numbers, names, ! && || == != and parentheses.
    bool Condition()
    {
        std::string rest = m_lex.RestOfLine();
        Lexer sub(rest, m_lex.Line());
        std::vector<Token> tokens;
        for (;;) {
            Token t = sub.Next(true);
            if (t.kind == Kind::End)
                break;
            // "&&", "||", "==", "!=" arrive as two characters.
            if (t.kind == Kind::Punct && !tokens.empty() && tokens.back().kind == Kind::Punct &&
                tokens.back().text.size() == 1 &&
                ((t.text == "&" && tokens.back().text == "&") || (t.text == "|" && tokens.back().text == "|") ||
                 (t.text == "=" && (tokens.back().text == "=" || tokens.back().text == "!")))) {
                // Joins the second character to the first, so the Cond methods can compare whole
                // operators. Only a token of one character is extended; a finished "==" takes no
                // third sign.
                tokens.back().text += t.text;
                continue;
            }
            tokens.push_back(t);
        }
        size_t pos = 0;
        // The Cond methods call each other from the loosest operator to the tightest: ||, &&,
        // comparison, then ! and single values. Each moves pos past what it used.
        const long long v = CondOr(tokens, pos);
        // Whatever is left over was not understood. In "A > 1" reading stops after A, and the '>'
        // is reported.
        if (pos != tokens.size())
            Lexer::FailAt(tokens[pos], "cannot read the condition");
        return v != 0;
    }

    // The right side is read even when the left already decides the result, because pos has to
    // move past it. The result is 0 or 1 once an operator was used.
    long long CondOr(const std::vector<Token>& t, size_t& pos)
    {
        long long v = CondAnd(t, pos);
        while (pos < t.size() && t[pos].text == "||") {
            ++pos;
            const long long r = CondAnd(t, pos);
            v = (v != 0 || r != 0) ? 1 : 0;
        }
        return v;
    }

    // Binds tighter than ||, as it is called for both of its sides: "1 || 0 && 0" is 1 || (0 && 0)
    // and gives 1.
    long long CondAnd(const std::vector<Token>& t, size_t& pos)
    {
        long long v = CondCompare(t, pos);
        while (pos < t.size() && t[pos].text == "&&") {
            ++pos;
            const long long r = CondCompare(t, pos);
            v = (v != 0 && r != 0) ? 1 : 0;
        }
        return v;
    }

    // Works from left to right: "2 == 2 == 1" compares 1 with 1 and gives 1. Comparing the outcome
    // with eq serves both operators: for 3 != 4, false == false yields 1.
    long long CondCompare(const std::vector<Token>& t, size_t& pos)
    {
        long long v = CondUnary(t, pos);
        while (pos < t.size() && (t[pos].text == "==" || t[pos].text == "!=")) {
            const bool eq = t[pos++].text == "==";
            const long long r = CondUnary(t, pos);
            v = ((v == r) == eq) ? 1 : 0;
        }
        return v;
    }

    // Reads one operand with its prefix. "!" applies to the next operand alone, so "!A == 0" means
    // (!A) == 0. Parentheses start again at CondOr.
    long long CondUnary(const std::vector<Token>& t, size_t& pos)
    {
        if (pos >= t.size())
            m_lex.Fail("condition ends too early");
        const Token& a = t[pos++];
        if (a.text == "!")
            return CondUnary(t, pos) == 0 ? 1 : 0;
        if (a.text == "(") {
            const long long v = CondOr(t, pos);
            if (pos >= t.size() || t[pos].text != ")")
                Lexer::FailAt(a, "')' expected");
            ++pos;
            return v;
        }
        if (a.kind == Kind::Number)
            return a.number;
        if (a.kind == Kind::Name && a.text == "defined") {
            // The parentheses are optional, but one that is opened must be closed. Only names from
            // #define count: a built-in style name is not "defined" unless the script defines it.
            const bool paren = pos < t.size() && t[pos].text == "(";
            if (paren)
                ++pos;
            if (pos >= t.size() || t[pos].kind != Kind::Name)
                Lexer::FailAt(a, "defined without a name");
            const bool on = m_defines.count(t[pos++].text) != 0;
            if (paren) {
                if (pos >= t.size() || t[pos].text != ")")
                    Lexer::FailAt(a, "')' expected");
                ++pos;
            }
            return on ? 1 : 0;
        }
        if (a.kind == Kind::Name) {
            // A name that is not a number counts as 0, as the preprocessor has it.
            const auto it = m_defines.find(a.text);
            // An unknown name is no error in a condition, in contrast to DefineValue, which needs
            // a real number.
            if (it == m_defines.end())
                return 0;
            Lexer sub(it->second.value);
            const Token v = sub.Next(true);
            return v.kind == Kind::Number ? v.number : 0;
        }
        Lexer::FailAt(a, "cannot read the condition");
    }

    // ---- numbers

    std::uint32_t DefineValue(const Token& name, int depth)
    {
        // The script's definitions are searched before the built-in names, so a script may give
        // one of those names a value of its own.
        const auto it = m_defines.find(name.text);
        if (it == m_defines.end()) {
            const auto b = Builtins().find(name.text);
            if (b != Builtins().end())
                return b->second;
            Lexer::FailAt(name, "unknown name " + name.text);
        }
        // Each definition read inside another raises depth by one. With "#define A B" and "#define
        // B A" the count reaches 33 and stops here instead of using up the stack.
        if (depth > 32)
            Lexer::FailAt(name, "definition of " + name.text + " refers to itself");
        // The value is read where it is used, with its own tokens.
        Parser sub(it->second.value, *this, name.line);
        try {
            const std::uint32_t v = sub.Expr(depth + 1);
            // The value must be one complete expression; in "1 2" the second number would
            // otherwise be dropped unnoticed.
            if (sub.Take().kind != Kind::End)
                Lexer::FailAt(name, "definition of " + name.text + " is not a number");
            return v;
        } catch (const Failure& f) {
            // Name the place of use, not a column inside the definition.
            throw Failure(f.what(), name.line, name.column, name.script);
        }
    }

    std::uint32_t Term(int depth)
    {
        // One operand of an expression. Signs and ~ call Term again, so they bind tighter than the
        // joining operators and may be stacked.
        const Token t = Take();
        if (t.kind == Kind::Number)
            return t.number;
        // NOT is left to Expr, which knows the value to clear bits from; reaching this point with
        // it is an error.
        if (t.kind == Kind::Name && t.text != "NOT")
            return DefineValue(t, depth);
        if (IsPunct(t, '(')) {
            const std::uint32_t v = Expr(depth);
            const Token close = Take();
            if (!IsPunct(close, ')'))
                Lexer::FailAt(close, "')' expected");
            return v;
        }
        // Unsigned arithmetic wraps, so -1 becomes 0xFFFFFFFF, the same value as IDC_STATIC. Int
        // turns it back into a negative number.
        if (IsPunct(t, '-'))
            return 0u - Term(depth);
        if (IsPunct(t, '+'))
            return Term(depth);
        if (IsPunct(t, '~'))
            return ~Term(depth);
        Lexer::FailAt(t, t.kind == Kind::End ? "number expected at the end" : "number expected before '" + t.text + "'");
    }

    // Numbers joined by | + - &; "NOT x" clears the bits of x from what
    // stands before it (from base when it comes first: a control's own
    // style).
    std::uint32_t Expr(int depth = 0, std::uint32_t base = 0, bool addToBase = false)
    {
        // Operators apply strictly from left to right without precedence: "1 | 2 + 2" is (1 | 2) +
        // 2 = 5. The base matters only when addToBase is set or NOT comes first. From WS_CHILD |
        // WS_VISIBLE, "NOT WS_VISIBLE" leaves WS_CHILD.
        std::uint32_t v = base;
        bool first = true;
        for (;;) {
            char op = '|';
            if (!first) {
                const Token o = Look();
                // Any other token ends the expression and stays pending, so the caller finds its
                // comma, string or keyword next.
                if (!(IsPunct(o, '|') || IsPunct(o, '+') || IsPunct(o, '-') || IsPunct(o, '&')))
                    return v;
                op = Take().text[0];
            }
            if (IsWord(Look(), "NOT")) {
                // The operator before NOT does not matter: the bits are cleared either way.
                Take();
                v &= ~Term(depth);
            } else {
                // A first term replaces the base, or is OR-ed into it with addToBase, as op still
                // holds '|' at that point.
                const std::uint32_t r = Term(depth);
                if (first && !addToBase)
                    v = r;
                else
                    v = op == '|' ? (v | r) : op == '+' ? v + r : op == '-' ? v - r : (v & r);
            }
            first = false;
        }
    }

    // Reads the 32 bits as signed, so a coordinate written as -5 arrives as 0xFFFFFFFB and becomes
    // -5.
    int Int() { return static_cast<int>(static_cast<std::int32_t>(Expr())); }

    std::string Text(const char* what)
    {
        Token t = Take();
        if (t.kind != Kind::String)
            Lexer::FailAt(t, std::string("text expected ") + what);
        // Strings that follow each other without a comma form one text, so "ab" "cd" is "abcd",
        // also across lines.
        std::string s = t.text;
        while (Look().kind == Kind::String)
            s += Take().text;
        return s;
    }

    // ---- resources

    void TopLevel()
    {
        for (;;) {
            const Token t = Take();
            if (t.kind == Kind::End) {
                // An open conditional is noticed only here. If its branch was inactive, the rest
                // of the script was dropped on the way, so going on without an error would lose
                // resources silently.
                if (!m_conditions.empty())
                    throw Failure("#if without #endif", m_lex.Line(), m_lex.Column(), m_lex.Script());
                return;
            }
            if (IsWord(t, "STRINGTABLE")) {
                StringTable();
            } else if (IsWord(t, "LANGUAGE")) {
                SkipArgs();
            } else if (IsWord(t, "CHARACTERISTICS") || IsWord(t, "VERSION")) {
                Take();
            } else if (t.kind == Kind::Name || t.kind == Kind::Number || t.kind == Kind::String) {
                // Most statements begin with the resource's number or name and have the kind
                // second, so a token that is no keyword is handed on as that first part.
                Resource(t);
            } else {
                Lexer::FailAt(t, "unexpected '" + t.text + "'");
            }
        }
    }

    // LANGUAGE a, b
    void SkipArgs()
    {
        // Takes exactly one token per argument; an expression of several tokens is not read here.
        Take();
        while (TakeComma())
            Take();
    }

    // A resource's number; a word that names no number (nor a string)
    // names the resource instead, and its number is 0.
    std::uint32_t ResourceId(const Token& t, std::string* name = nullptr)
    {
        // Callers that accept names pass a pointer for them. Without one, as for a dialog's MENU
        // option, a word that stands for no number is an error.
        if (t.kind == Kind::Number)
            return t.number;
        if (t.kind == Kind::Name && (m_defines.count(t.text) != 0 || Builtins().count(t.text) != 0))
            return DefineValue(t, 0);
        if (name == nullptr)
            Lexer::FailAt(t, "unknown name " + t.text);
        *name = t.text;
        return 0;
    }

    void SkipMemoryOptions()
    {
        // Looks before taking, so the first word that is no option is left for the caller.
        while (Look().kind == Kind::Name && IsMemoryOption(Look().text))
            Take();
    }

    void Resource(const Token& name)
    {
        // The kind decides who reads the rest. The routines for dialogs, menus, accelerators and
        // tool bars each append one finished entry.
        const Token kind = Take();
        if (kind.kind != Kind::Name)
            Lexer::FailAt(kind, "resource kind expected after " + name.text);
        const std::string& k = kind.text;
        std::string named;
        if (k == "DIALOG" || k == "DIALOGEX") {
            const std::uint32_t id = ResourceId(name, &named);
            DialogResource(id, k == "DIALOGEX", name.line);
            // The dialog just read is the last one, as DialogResource either appends it or throws.
            // The name is empty when the resource has a number. Menus, accelerators and tool bars
            // are named in the same way.
            m_out.dialogs.back().name = named;
        } else if (k == "MENU" || k == "MENUEX") {
            const std::uint32_t id = ResourceId(name, &named);
            MenuResource(id, k == "MENUEX", name.line);
            m_out.menus.back().name = named;
        } else if (k == "ACCELERATORS") {
            const std::uint32_t id = ResourceId(name, &named);
            AcceleratorResource(id, name.line);
            m_out.accelerators.back().name = named;
        } else if (k == "TOOLBAR") {
            const std::uint32_t id = ResourceId(name, &named);
            ToolBarResource(id, name.line);
            m_out.toolbars.back().name = named;
        } else if (k == "BITMAP" || k == "ICON" || k == "CURSOR") {
            Picture p;
            p.kind = k;
            p.id = ResourceId(name, &p.name);
            // A picture without a name needs a number from 1 to 0xFFFF. A named one has number 0
            // and is exempt.
            if (p.name.empty() && (p.id == 0 || p.id > 0xFFFF))
                Lexer::FailAt(name, "picture number " + std::to_string(p.id) + " is out of range");
            SkipMemoryOptions();
            const Token file = Take();
            if (file.kind != Kind::String)
                Lexer::FailAt(file, "file name expected for " + k + " " + std::to_string(p.id));
            p.file = file.text;
            // Copied instead of pointed at, because the names kept in m_names disappear with the
            // parser while the Script lives on.
            p.script = name.script != nullptr ? *name.script : m_name;
            p.line = name.line;
            m_out.pictures.push_back(p);
        } else {
            Skip(kind);
        }
    }

    // Another kind: a file name on the same line, or options and a block.
    void Skip(const Token& kind)
    {
        // Skipped kinds are counted by name, so the caller can tell what was left out.
        ++m_out.skipped[kind.text];
        for (;;) {
            const Token t = Look();
            if (t.kind == Kind::End)
                Lexer::FailAt(kind, kind.text + " without BEGIN");
            // Never read past another resource: what follows would be lost.
            static const char* const kStarts[] = {"STRINGTABLE", "MENU", "MENUEX", "DIALOG", "DIALOGEX", "TOOLBAR",
                                                  "ACCELERATORS", "BITMAP", "ICON", "CURSOR", "LANGUAGE"};
            for (const char* start : kStarts)
                if (IsWord(t, start))
                    Lexer::FailAt(kind, "'" + kind.text + "' is no resource kind this reader knows (a C declaration?)");
            if (IsPunct(t, ';'))
                Lexer::FailAt(t, "C declarations are not read in a resource script; include headers of #define lines");
            // A string ends the statement only on the line of the kind, as in a kind followed by
            // its file name. On a later line it is passed over and the search for BEGIN continues.
            if (t.kind == Kind::String && t.line == kind.line) {
                Take();
                return;
            }
            Take();
            if (IsBegin(t)) {
                SkipBlock(t);
                return;
            }
        }
    }

    void SkipBlock(const Token& begin)
    {
        // Starts at 1 because the caller has already taken the BEGIN. Inner blocks raise the
        // count, so only the matching END stops the loop; if there is none, the error points at
        // the BEGIN.
        int depth = 1;
        while (depth > 0) {
            const Token t = Take();
            if (t.kind == Kind::End)
                Lexer::FailAt(begin, "BEGIN without END");
            if (IsBegin(t))
                ++depth;
            else if (IsEnd(t))
                --depth;
        }
    }

    void StringTable()
    {
        // Options (LANGUAGE, CHARACTERISTICS, VERSION, memory flags) up to BEGIN.
        for (;;) {
            const Token t = Take();
            if (t.kind == Kind::End)
                Lexer::FailAt(t, "STRINGTABLE without BEGIN");
            if (IsBegin(t))
                break;
        }
        for (;;) {
            // Only looked at, because an entry begins with its number, which Expr must read
            // itself. The token also gives the place for the range error below.
            const Token peek = Look();
            if (peek.kind == Kind::End)
                Lexer::FailAt(peek, "STRINGTABLE without END");
            if (IsEnd(peek)) {
                Take();
                return;
            }
            const std::uint32_t id = Expr();
            // The comma between number and text may be left out.
            TakeComma();
            const std::string text = Text(("after string " + std::to_string(id)).c_str());
            if (id > 0xFFFF)
                Lexer::FailAt(peek, "string number " + std::to_string(id) + " is out of range");
            // All string tables fill one collection, so when a number occurs twice the later text
            // wins, also across tables.
            m_out.strings[id] = text;
        }
    }

    void MenuResource(std::uint32_t id, bool extended, int line)
    {
        Menu menu;
        menu.id = id;
        menu.extended = extended;
        menu.line = line;
        // Options are dropped first, then everything up to BEGIN.
        SkipMemoryOptions();
        for (;;) {
            const Token t = Take();
            if (IsBegin(t))
                break;
            if (t.kind == Kind::End)
                Lexer::FailAt(t, "MENU without BEGIN");
            // LANGUAGE, CHARACTERISTICS, VERSION lines of the menu.
        }
        MenuItems(menu.items, extended);
        // Appended only once it is complete: a failure inside leaves no half-read menu in the
        // output.
        m_out.menus.push_back(std::move(menu));
    }

    void MenuItems(std::vector<MenuItem>& items, bool extended)
    {
        // Reads the items of one level, after its BEGIN, and returns once that level's END has
        // been taken. Submenus are read by the same method, so nesting needs no count.
        for (;;) {
            const Token t = Take();
            if (t.kind == Kind::End)
                Lexer::FailAt(t, "menu without END");
            if (IsEnd(t))
                return;
            const bool popup = IsWord(t, "POPUP");
            if (!popup && !IsWord(t, "MENUITEM"))
                Lexer::FailAt(t, "MENUITEM or POPUP expected, not '" + t.text + "'");
            MenuItem item;
            item.popup = popup;
            if (!popup && IsWord(Look(), "SEPARATOR")) {
                Take();
                item.separator = true;
                items.push_back(std::move(item));
                continue;
            }
            item.text = Text(popup ? "after POPUP" : "after MENUITEM");
            if (extended) {
                // [, id [, type [, state [, help id]]]]
                std::uint32_t type = 0, state = 0;
                // The fields are positional and may be left empty. Each step takes the comma
                // before its field and reads a value only if no further comma follows. In "Open",
                // , 0x200 the number keeps its default and the type becomes 0x200, a radio item.
                // Without a comma, all later fields stay at their defaults.
                if (TakeComma() && !IsPunct(Look(), ','))
                    item.id = Expr();
                if (TakeComma() && !IsPunct(Look(), ','))
                    type = Expr();
                if (TakeComma() && !IsPunct(Look(), ','))
                    state = Expr();
                // Only a POPUP has a help number; it is read to get past it and then dropped.
                if (popup && TakeComma())
                    Expr();
                // The masks are the values of the MFT_ names in Builtins, so names and plain
                // numbers in the script work alike.
                item.separator = (type & 0x800) != 0;
                item.menuBarBreak = (type & 0x20) != 0;
                item.menuBreak = (type & 0x40) != 0;
                item.radio = (type & 0x200) != 0;
                item.help = (type & 0x4000) != 0;
                // Grayed and disabled share the value 0x3 there, so either one grays the item.
                item.grayed = (state & 0x3) != 0;
                item.checked = (state & 0x8) != 0;
                item.defaultItem = (state & 0x1000) != 0;
            } else {
                if (!popup) {
                    // A plain item must have a command number; a POPUP has none and goes straight
                    // to its options.
                    ExpectComma("before the command number");
                    item.id = Expr();
                }
                // Options, with or without commas between them.
                for (;;) {
                    TakeComma();
                    // BEGIN, END and the next MENUITEM are names as well. They match no option,
                    // leave the loop and stay pending for the code that expects them.
                    const Token o = Look();
                    if (o.kind != Kind::Name)
                        break;
                    if (o.text == "CHECKED")
                        item.checked = true;
                    else if (o.text == "GRAYED")
                        item.grayed = true;
                    else if (o.text == "INACTIVE")
                        item.inactive = true;
                    else if (o.text == "MENUBREAK")
                        item.menuBreak = true;
                    else if (o.text == "MENUBARBREAK")
                        item.menuBarBreak = true;
                    else if (o.text == "HELP")
                        item.help = true;
                    else
                        break;
                    // Takes the option only after it was recognised.
                    Take();
                }
            }
            if (popup) {
                const Token b = Take();
                if (!IsBegin(b))
                    Lexer::FailAt(b, "POPUP \"" + item.text + "\" without BEGIN");
                MenuItems(item.items, extended);
            }
            items.push_back(std::move(item));
        }
    }

    void ToolBarResource(std::uint32_t id, int line)
    {
        ToolBar bar;
        bar.id = id;
        bar.line = line;
        SkipMemoryOptions();
        // Width and height are separated by a comma and stand before the block; both are required.
        bar.buttonWidth = Int();
        ExpectComma("between the button width and height");
        bar.buttonHeight = Int();
        const Token b = Take();
        if (!IsBegin(b))
            Lexer::FailAt(b, "TOOLBAR without BEGIN");
        for (;;) {
            const Token t = Take();
            if (t.kind == Kind::End)
                Lexer::FailAt(t, "TOOLBAR without END");
            if (IsEnd(t))
                break;
            if (IsWord(t, "SEPARATOR")) {
                // In the button list 0 stands for a separator, which is why a button with command
                // 0 is refused below.
                bar.buttons.push_back(0);
            } else if (IsWord(t, "BUTTON")) {
                // Kept for the error message, since Expr takes the tokens of the number.
                const Token at = Look();
                const std::uint32_t cmd = Expr();
                if (cmd == 0)
                    Lexer::FailAt(at, "a button needs a command number");
                bar.buttons.push_back(cmd);
            } else {
                Lexer::FailAt(t, "BUTTON or SEPARATOR expected, not '" + t.text + "'");
            }
        }
        m_out.toolbars.push_back(std::move(bar));
    }

    // Each line: event, command [, VIRTKEY | ASCII] [, NOINVERT] [, ALT] [, SHIFT] [, CONTROL].
    // The event is a quoted character ("^C" for Ctrl+C) or a key number.
    void AcceleratorResource(std::uint32_t id, int line)
    {
        AcceleratorTable table;
        table.id = id;
        table.line = line;
        for (;;) {
            // Anything before BEGIN is passed over without being checked.
            const Token t = Take();
            if (t.kind == Kind::End)
                Lexer::FailAt(t, "ACCELERATORS without BEGIN");
            if (IsBegin(t))
                break;
        }
        for (;;) {
            const Token event = Look();
            if (event.kind == Kind::End)
                Lexer::FailAt(event, "ACCELERATORS without END");
            if (IsEnd(event)) {
                Take();
                break;
            }
            Accelerator a;
            // True for a key given as a plain quoted character; only then may VIRTKEY change it to
            // its capital.
            bool character = false;
            if (event.kind == Kind::String) {
                Take();
                const std::string& text = event.text;
                // A caret and a letter name a control character: for "^C", 'C' - '@' is 67 - 64 =
                // 3. The letter's case makes no difference.
                if (text.size() == 2 && text[0] == '^' && std::isalpha(static_cast<unsigned char>(text[1]))) {
                    a.key = static_cast<std::uint32_t>(std::toupper(static_cast<unsigned char>(text[1])) - '@');
                } else if (text.size() == 1) {
                    // The length is counted in UTF-8 bytes, so a character outside ASCII is longer
                    // than one and is refused.
                    a.key = static_cast<unsigned char>(text[0]);
                    character = true;
                } else {
                    Lexer::FailAt(event, "one character expected as a key, not \"" + text + "\"");
                }
            } else {
                a.key = Expr();
            }
            ExpectComma("after the key");
            a.cmd = Expr();
            bool virtkey = false;
            // Each option needs a comma before it, and the order is free. Between VIRTKEY and
            // ASCII the last one counts; with neither, the key is a character code.
            while (TakeComma()) {
                const Token o = Take();
                if (IsWord(o, "VIRTKEY"))
                    virtkey = true;
                else if (IsWord(o, "ASCII"))
                    virtkey = false;
                else if (IsWord(o, "NOINVERT"))
                    a.flags |= 0x02;
                else if (IsWord(o, "SHIFT"))
                    a.flags |= 0x04;
                else if (IsWord(o, "CONTROL"))
                    a.flags |= 0x08;
                else if (IsWord(o, "ALT"))
                    a.flags |= 0x10;
                else
                    Lexer::FailAt(o, "VIRTKEY, ASCII, NOINVERT, ALT, SHIFT or CONTROL expected, not '" + o.text + "'");
            }
            // Decided after all options are read, because VIRTKEY may come after SHIFT or CONTROL.
            // With VIRTKEY a quoted "c" becomes 67, the code of "C".
            if (virtkey) {
                a.flags |= 0x01;
                // A quoted letter names its key, which is the capital's code.
                if (character)
                    a.key = static_cast<std::uint32_t>(std::toupper(static_cast<int>(a.key)));
            } else if ((a.flags & (0x04 | 0x08)) != 0) {
                // SHIFT and CONTROL are refused for a character code; ALT is allowed with both
                // forms.
                Lexer::FailAt(event, "SHIFT and CONTROL need VIRTKEY");
            }
            table.keys.push_back(a);
        }
        m_out.accelerators.push_back(std::move(table));
    }

    void DialogResource(std::uint32_t id, bool extended, int line)
    {
        Dialog d;
        d.id = id;
        d.extended = extended;
        d.line = line;
        SkipMemoryOptions();
        // The four numbers are required and come in the order x, y, width, height.
        d.x = Int();
        ExpectComma("in the dialog's rectangle");
        d.y = Int();
        ExpectComma("in the dialog's rectangle");
        d.cx = Int();
        ExpectComma("in the dialog's rectangle");
        d.cy = Int();
        if (TakeComma())
            Expr();  // help id
        // Options may come in any order until BEGIN, and a repeated one replaces the earlier
        // value. Unlike in menus, an unknown word is an error.
        for (;;) {
            const Token t = Take();
            if (IsBegin(t))
                break;
            if (t.kind == Kind::End)
                Lexer::FailAt(t, "dialog " + std::to_string(id) + " without BEGIN");
            if (IsWord(t, "STYLE")) {
                // Lets a reader of the result tell a written style of 0 from a dialog that has no
                // STYLE line.
                d.hasStyle = true;
                d.style = Expr();
            } else if (IsWord(t, "EXSTYLE")) {
                d.exStyle = Expr();
            } else if (IsWord(t, "CAPTION")) {
                d.caption = Text("after CAPTION");
            } else if (IsWord(t, "CLASS")) {
                // The class may be quoted or a bare word; the text is taken either way.
                const Token c = Take();
                d.className = c.text;
            } else if (IsWord(t, "FONT")) {
                // Size and face are required; weight, italic and character set may follow in that
                // order, and the last is dropped.
                d.fontSize = Int();
                ExpectComma("after the font size");
                d.fontFace = Text("for the font face");
                if (TakeComma())
                    d.fontWeight = Int();
                if (TakeComma())
                    d.fontItalic = Expr() != 0;
                if (TakeComma())
                    Expr();  // character set
            } else if (IsWord(t, "MENU")) {
                // Only a number, or a name that stands for one, is accepted; a menu known by name
                // alone fails here.
                d.menu = ResourceId(Take());
            } else if (IsWord(t, "LANGUAGE")) {
                SkipArgs();
            } else if (IsWord(t, "CHARACTERISTICS") || IsWord(t, "VERSION")) {
                Take();
            } else {
                Lexer::FailAt(t, "unknown dialog option '" + t.text + "'");
            }
        }
        for (;;) {
            const Token t = Take();
            if (t.kind == Kind::End)
                Lexer::FailAt(t, "dialog " + std::to_string(id) + " without END");
            if (IsEnd(t))
                break;
            if (t.kind != Kind::Name)
                Lexer::FailAt(t, "control expected, not '" + t.text + "'");
            // Control takes the whole statement, including its optional fields, so the next token
            // starts another control or ends the block.
            d.controls.push_back(Control(t));
        }
        m_out.dialogs.push_back(std::move(d));
    }

    // A control's text: a string, or a number (an icon's or bitmap's).
    std::string ControlText()
    {
        // The string is known to be there, so the empty message argument is never shown.
        if (Look().kind == Kind::String)
            return Text("");
        const Token t = Look();
        // A word with no value is the picture's own name. It has to be caught before Expr, which
        // would reject it as unknown.
        if (t.kind == Kind::Name && m_defines.count(t.text) == 0 && Builtins().count(t.text) == 0) {
            Take();
            return t.text;
        }
        // A number is kept as decimal text, so an icon defined as 101 gives "101", just as the
        // quoted form would.
        return std::to_string(Expr());
    }

    DialogControl Control(const Token& keyword)
    {
        DialogControl c;
        c.keyword = keyword.text;
        c.line = keyword.line;
        if (keyword.text == "CONTROL") {
            // CONTROL text, id, class, style, x, y, cx, cy [, exstyle [, help id]]
            c.text = ControlText();
            ExpectComma("after the control's text");
            c.id = Int();
            ExpectComma("after the control's number");
            const Token cls = Take();
            if (cls.kind != Kind::String && cls.kind != Kind::Name)
                Lexer::FailAt(cls, "class name expected");
            c.className = cls.text;
            ExpectComma("after the class name");
            // Starts from child and visible and adds the written styles, so a script needs NOT
            // WS_VISIBLE to hide the control.
            c.style = Expr(0, WS_CHILD | WS_VISIBLE, true);
        } else {
            // A keyword without a row stays null and is reported with its name.
            const ControlKind* kind = nullptr;
            for (const ControlKind& k : kKinds)
                if (keyword.text == k.keyword)
                    kind = &k;
            if (kind == nullptr)
                Lexer::FailAt(keyword, "unknown control " + keyword.text);
            if (kind->hasText) {
                c.text = ControlText();
                ExpectComma("after the control's text");
            }
            c.id = Int();
            c.className = kind->cls;
            c.style = kind->style | WS_CHILD | WS_VISIBLE;
        }
        // All forms share the rectangle, so it is read once, with a comma before each of the four
        // numbers.
        int* r[] = {&c.x, &c.y, &c.cx, &c.cy};
        for (int* v : r) {
            ExpectComma("in the control's rectangle");
            *v = Int();
        }
        // In these short forms the style stands after the rectangle and is optional. CONTROL has
        // read its style already, so its next comma belongs to the extended style.
        if (keyword.text != "CONTROL" && TakeComma()) {
            if (keyword.text == "COMBOBOX") {
                // The combo's kind is a two-bit value, not a flag: a kind written in the script replaces
                // the default simple kind instead of adding to it (simple | drop-down would make a drop list).
                c.style = Expr(0, c.style & ~std::uint32_t{0x3}, true);
                // If the written styles name no kind, the two bits are still 0 and the simple kind
                // returns. With only WS_VSCROLL written the result has CBS_SIMPLE; with
                // CBS_DROPDOWN the bits are 2 and stay.
                if ((c.style & 0x3) == 0)
                    c.style |= CBS_SIMPLE;
            } else {
                // For an EDITTEXT, "NOT WS_BORDER | ES_READONLY" takes away the default border,
                // adds read-only and keeps the tab stop.
                c.style = Expr(0, c.style, true);  // adds to the kind's own; NOT removes
            }
        }
        // The optional fields are positional, so an extended style can follow only where the style
        // before it was written.
        if (TakeComma())
            c.exStyle = Expr();
        if (TakeComma())
            Expr();  // help id
        return c;
    }

    struct Branch {
        bool on;
        // True once a branch of this #if group has been active; later #elif and #else branches
        // then stay off.
        bool taken;
    };

    Lexer m_lex;
    std::string m_name;
    Script& m_out;
    // Empty and unused in a parser for a #define value, which works on its parent's map.
    std::map<std::string, Define> m_ownDefines;
    // A reference, so a value is read with the definitions as they stand at that moment, without
    // copying them. A parser made for a value must not outlive its parent.
    std::map<std::string, Define>& m_defines;
    std::deque<std::string> m_names;  // scripts named by #line; tokens point at them
    // Holds only conditionals that began in active text; those inside inactive text are counted in
    // m_skipping instead.
    std::vector<Branch> m_conditions;
    // 0 while text is active, 1 in an inactive branch, and one more for each conditional opened
    // inside that branch.
    int m_skipping = 0;
    // Valid only while m_hasPending is set.
    Token m_pending;
    bool m_hasPending = false;
};

// Binary mode keeps the bytes as they are, which ToUtf8 needs to recognise UTF-16. An empty file
// counts as read and gives an empty text.
bool ReadBytes(const std::filesystem::path& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Appends the file to out line by line and puts each included file, expanded in the same way, in
// place of its #include. Conditions are not evaluated here, so an #include in an inactive branch
// is followed too. On failure, out keeps what was written up to then.
bool ExpandInto(const std::filesystem::path& path, const std::string& name,
                const std::vector<std::filesystem::path>& includeDirs, int depth, std::string& out, std::string& error,
                std::vector<std::filesystem::path>* included)
{
    std::string raw;
    if (!ReadBytes(path, raw)) {
        error = "cannot read " + path.string();
        return false;
    }
    // Stops files that include each other in a circle. An include guard does not help against that
    // at this stage, because its #ifndef is evaluated only by the parser.
    if (depth > 16) {
        error = name + ": includes nested too deeply";
        return false;
    }
    // Makes the parser count lines from 1 under this name, so an error inside an include points at
    // that file.
    out += "#line 1 \"" + name + "\"\n";
    // A C header is read as the resource compiler reads it: its #define
    // and conditional lines only, never its declarations.
    std::string ext = path.extension().string();
    // The extension is compared in lower case, so ".H" is a C header too.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool cHeader = ext == ".h" || ext == ".hpp" || ext == ".hh" || ext == ".hxx" || ext == ".c" || ext == ".cpp" ||
                         ext == ".cxx";
    // True while the last line kept from a C header ended in a backslash; the next line is then
    // part of the same directive and is kept even without a '#'.
    bool continued = false;
    // Converted before it is split, so UTF-16 scripts give ordinary lines. A CR before the line
    // feed stays in the line.
    std::istringstream lines(ToUtf8(raw));
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        const size_t p = line.find_first_not_of(" \t");
        if (cHeader) {
            const bool directive = continued || (p != std::string::npos && line[p] == '#');
            const size_t last = line.find_last_not_of(" \t\r");
            // Blanks and the CR are passed over to find the backslash. A line that was not kept
            // cannot start a continuation.
            continued = directive && last != std::string::npos && line[last] == '\\';
            if (!directive) {
                out += '\n';  // keeps the line numbers of messages right
                continue;
            }
        }
        if (p != std::string::npos && line[p] == '#') {
            const size_t q = line.find_first_not_of(" \t", p + 1);
            if (q != std::string::npos && line.compare(q, 7, "include") == 0) {
                const size_t open = line.find_first_of("\"<", q + 7);
                // The closing mark must match the opening one. If either is absent, close stays
                // npos and the line is reported as malformed.
                const size_t close = open == std::string::npos
                                         ? std::string::npos
                                         : line.find(line[open] == '"' ? '"' : '>', open + 1);
                if (close == std::string::npos) {
                    error = name + ": line " + std::to_string(lineNo) + ": malformed #include";
                    return false;
                }
                const std::string header = line.substr(open + 1, close - open - 1);
                // The folder of the including file is tried first, then the given folders in
                // order, for quotes and angle brackets alike. The first regular file wins.
                std::vector<std::filesystem::path> candidates{path.parent_path() / header};
                for (const auto& dir : includeDirs)
                    candidates.push_back(dir / header);
                bool found = false;
                for (const auto& c : candidates) {
                    if (std::filesystem::is_regular_file(c)) {
                        if (included != nullptr)
                            included->push_back(c);
                        // The included file is named as the directive spells it, not by the path
                        // where it was found, and messages show that spelling. A header included
                        // twice is expanded and listed twice.
                        if (!ExpandInto(c, header, includeDirs, depth + 1, out, error, included))
                            return false;
                        out += "#line " + std::to_string(lineNo + 1) + " \"" + name + "\"\n";
                        found = true;
                        break;
                    }
                }
                // Not an error here: a name the header would have defined fails later, where its
                // number is needed. The comment takes the place of the directive, so the line
                // count stays right.
                if (!found)
                    out += "// #include \"" + header + "\" (not found, left out)\n";
                continue;
            }
        }
        out += line;
        // Each line gets a line feed, even an unended last one, so the #line that follows an
        // included file always starts a line.
        out += '\n';
    }
    return true;
}

}  // namespace

std::string Error::Text() const
{
    std::string s = script.empty() ? std::string() : script + ": ";
    return s + "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

// Adds to the Script it is given and does not clear it first. The text must already have its
// includes in place, as the parser ignores #include.
bool Parse(std::string_view text, std::string_view name, Script& out, Error* error)
{
    Parser parser(text, name, out);
    return parser.Run(error);
}

// Tells the encoding by the first bytes: FF FE is converted from little-endian UTF-16, EF BB BF is
// removed, and anything else is returned unchanged.
std::string ToUtf8(const std::string& bytes)
{
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::string out;
        // Starts after the mark and takes two bytes at a time; a single byte left at the end is
        // dropped.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            std::uint32_t u = static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
            if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
                const std::uint32_t lo = static_cast<unsigned char>(bytes[i + 2]) |
                                         (static_cast<unsigned char>(bytes[i + 3]) << 8);
                if (lo >= 0xDC00 && lo < 0xE000) {
                    // Joins a surrogate pair: D834 DD1E gives 0x10000 + (0x34 << 10) + 0x11E =
                    // 0x1D11E. The extra step passes over the second half.
                    u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
                    i += 2;
                } else {
                    // A high half without its partner becomes the replacement character. The unit
                    // after it is not skipped and is read for itself in the next round.
                    u = 0xFFFD;
                }
            } else if (u >= 0xD800 && u < 0xE000) {
                // Catches a low half on its own and a high half at the very end of the text.
                u = 0xFFFD;
            }
            AppendUtf8(out, u);
        }
        return out;
    }
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return bytes.substr(3);
    return bytes;
}

// Starts the expansion at depth 0. The list of included files, which may be null, receives the
// files found through #include but not the script itself.
bool Expand(const std::filesystem::path& script, const std::string& name,
            const std::vector<std::filesystem::path>& includeDirs, std::string& out, std::string& error,
            std::vector<std::filesystem::path>* included)
{
    return ExpandInto(script, name, includeDirs, 0, out, error, included);
}

}  // namespace kvrc
