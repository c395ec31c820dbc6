// The DIALOGEX reader. Numbers may be names #defined in the script (its
// included headers are already in place) or the system's style names, and
// may be combined with | + - NOT and parentheses.
#include <QFont>
#include <QFontMetrics>

#include "platform/core/CodePage.h"
#include "platform/core/ResourceTable.h"
#include "platform/win/DialogTemplate.h"
#include "platform/win/WinImpl.h"

#include <cctype>
#include <map>

namespace {

// Built on the first call and shared from then on. The # operator takes the macro's name before it
// is expanded, so S(WS_CHILD) pairs the text "WS_CHILD" with its number. Atom looks here after the
// script's own defines, and a name found in neither makes the whole expression fail.
const std::map<std::string, long long>& Builtins()
{
    static const std::map<std::string, long long> m = {
#define S(n) {#n, static_cast<long long>(n)}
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
        S(IDOK), S(IDCANCEL), S(IDABORT), S(IDRETRY), S(IDIGNORE), S(IDYES), S(IDNO), S(IDCLOSE), S(IDHELP),
        S(IDC_STATIC),
#undef S
        {"NOT", 0}};
    return m;
}

// Cuts text into tokens without owning it, so the text must outlive the lexer. Its whole state is
// the view, an offset and a line number, which makes a copy a cheap bookmark: callers read ahead
// on a copy and assign it back only when they want to keep the progress.
struct Lexer {
    std::string_view s;
    size_t pos = 0;
    // Counts from 1 and advances at newlines inside comments and strings too, so that Parse can
    // name the right line in its errors.
    int line = 1;

    // Loops because blanks and comments may alternate. It returns only when neither is next,
    // leaving pos on a token or at the end of the text.
    void SkipSpace()
    {
        for (;;) {
            while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos]))) {
                if (s[pos] == '\n')
                    ++line;
                ++pos;
            }
            // compare clips to the characters that are left, so a lone slash at the end is no
            // comment. pos may equal the size here but must not exceed it, or compare throws.
            if (s.compare(pos, 2, "//") == 0) {
                while (pos < s.size() && s[pos] != '\n')
                    ++pos;
            } else if (s.compare(pos, 2, "/*") == 0) {
                const size_t e = s.find("*/", pos + 2);
                for (size_t i = pos; i < (e == std::string_view::npos ? s.size() : e); ++i)
                    if (s[i] == '\n')
                        ++line;
                pos = e == std::string_view::npos ? s.size() : e + 2;
            } else {
                return;
            }
        }
    }
    bool AtEnd()
    {
        SkipSpace();
        return pos >= s.size();
    }
    char Peek()
    {
        SkipSpace();
        return pos < s.size() ? s[pos] : '\0';
    }
    // A word, number, string (quotes kept) or single punctuation.
    std::string Next()
    {
        SkipSpace();
        if (pos >= s.size())
            return {};
        const size_t start = pos;
        const char c = s[pos];
        if (c == '"') {
            ++pos;
            while (pos < s.size()) {
                // A doubled quote belongs to the string, so "a""b" is one token. Quotes and
                // escapes stay as written until Unquote decodes them; until then the leading quote
                // tells a string from a keyword, and a caption reading "END" ends nothing.
                if (s[pos] == '"') {
                    if (pos + 1 < s.size() && s[pos + 1] == '"') {
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                // Steps over the backslash, so that an escaped quote is passed as an ordinary
                // character and does not end the string.
                if (s[pos] == '\\' && pos + 1 < s.size())
                    ++pos;
                if (s[pos] == '\n')
                    ++line;
                ++pos;
            }
            return std::string(s.substr(start, pos - start));
        }
        // A minus sign is not a word character: -1 comes out as two tokens and Atom applies the
        // sign.
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '#' || c == '.') {
            while (pos < s.size() && (std::isalnum(static_cast<unsigned char>(s[pos])) || s[pos] == '_' || s[pos] == '#' || s[pos] == '.'))
                ++pos;
            return std::string(s.substr(start, pos - start));
        }
        ++pos;
        return std::string(1, c);
    }
    // Stops on the newline without taking it, so that the next SkipSpace counts the line.
    std::string RestOfLine()
    {
        const size_t e = s.find('\n', pos);
        std::string r(s.substr(pos, (e == std::string_view::npos ? s.size() : e) - pos));
        pos = e == std::string_view::npos ? s.size() : e;
        return r;
    }
};

using Defines = std::map<std::string, std::string>;

bool Evaluate(const std::string& expr, const Defines& defs, long long& out, int depth = 0);

// Reads one operand together with any sign or NOT in front of it, and leaves lx behind it. It and
// Evaluate call each other for parentheses and for defined names.
bool Atom(Lexer& lx, const Defines& defs, long long& out, int depth)
{
    std::string t = lx.Next();
    if (t == "(") {
        long long v = 0;
        int level = 1;
        std::string inner;
        // Gathers the tokens up to the matching parenthesis and evaluates them as an expression of
        // their own: (1 + (2 | 4)) hands on "1 + ( 2 | 4 ) ". Inner pairs are only counted here
        // and are resolved by the nested call.
        while (!lx.AtEnd()) {
            std::string u = lx.Next();
            if (u == "(")
                ++level;
            if (u == ")" && --level == 0)
                break;
            inner += u + " ";
        }
        if (!Evaluate(inner, defs, v, depth + 1))
            return false;
        out = v;
        return true;
    }
    // The sign binds to the next operand alone, so -2 + 5 gives 3.
    if (t == "-" || t == "~" || t == "NOT") {
        long long v = 0;
        if (!Atom(lx, defs, v, depth))
            return false;
        out = t == "-" ? -v : ~v;
        return true;
    }
    if (t.empty())
        return false;
    if (std::isdigit(static_cast<unsigned char>(t[0]))) {
        // The C suffixes are dropped and base 0 lets stoll follow the prefix: 0x10L gives 16, 010
        // gives 8. Comparing used with the length refuses leftovers as in 12ab, and a number too
        // large for long long ends in the catch.
        std::string num = t;
        while (!num.empty() && (num.back() == 'L' || num.back() == 'l' || num.back() == 'U' || num.back() == 'u'))
            num.pop_back();
        try {
            size_t used = 0;
            out = std::stoll(num, &used, 0);
            return used == num.size();
        } catch (...) {
            return false;
        }
    }
    auto d = defs.find(t);
    // A define's value is an expression itself, so names may lead to further names. The limit
    // breaks a cycle such as A defined as B and B as A: at depth 16 only the system's names are
    // still tried, and an unknown one fails.
    if (d != defs.end() && depth < 16)
        return Evaluate(d->second, defs, out, depth + 1);
    auto b = Builtins().find(t);
    if (b != Builtins().end()) {
        out = b->second;
        return true;
    }
    return false;
}

// Works strictly from left to right without precedence: 1 | 2 + 1 gives 4, where C would give 3.
// out is written only on success, so a caller's value survives a failure. Empty text fails, and so
// does a name defined without a value.
bool Evaluate(const std::string& expr, const Defines& defs, long long& out, int depth)
{
    Lexer lx{expr};
    long long acc = 0;
    if (!Atom(lx, defs, acc, depth))
        return false;
    while (!lx.AtEnd()) {
        const std::string op = lx.Next();
        // "NOT x" inside a style list removes the bits, as the compiler does.
        bool negate = false;
        long long v = 0;
        if (lx.Peek() == 'N') {
            // Looks ahead on a copy, since an ordinary name may begin with N as well. Left to
            // Atom, NOT would yield the complement, and or-ing that in would set nearly every bit
            // instead of clearing a few.
            Lexer probe = lx;
            if (probe.Next() == "NOT") {
                lx = probe;
                negate = true;
            }
        }
        if (!Atom(lx, defs, v, depth))
            return false;
        if (negate) {
            acc &= ~v;
            continue;
        }
        if (op == "|")
            acc |= v;
        else if (op == "+")
            acc += v;
        else if (op == "-")
            acc -= v;
        else if (op == "&")
            acc &= v;
        else
            return false;
    }
    out = acc;
    return true;
}

// Splits the arguments of one statement at top-level commas, up to the end
// of the line (a trailing comma or operator continues on the next line).
std::vector<std::string> Args(Lexer& lx)
{
    std::vector<std::string> args;
    std::string cur, last;
    int level = 0;
    for (;;) {
        // Looks for the end of the line by hand, because AtEnd and Next skip newlines and would
        // run on into the next statement.
        size_t p = lx.pos;
        while (p < lx.s.size() && (lx.s[p] == ' ' || lx.s[p] == '\t' || lx.s[p] == '\r'))
            ++p;
        const bool eol = p >= lx.s.size() || lx.s[p] == '\n' || lx.s.compare(p, 2, "//") == 0;
        // An empty last means that nothing has been read yet, so the first argument may also stand
        // on a later line.
        const bool cont = last.empty() || last == "," || last == "|" || last == "+";
        if (eol && level == 0 && !cont)
            break;
        if (lx.AtEnd())
            break;
        std::string t = lx.Next();
        if (t == "(")
            ++level;
        if (t == ")")
            --level;
        last = t;
        // A comma inside parentheses stays in its argument, and one inside a string is part of
        // that string's token and does not show up here.
        if (t == "," && level == 0) {
            args.push_back(cur);
            cur.clear();
            continue;
        }
        if (!cur.empty())
            cur += ' ';
        cur += t;
    }
    // The second test keeps an empty last argument when the text ends right after a comma.
    if (!cur.empty() || last == ",")
        args.push_back(cur);
    return args;
}

// A token without an opening quote, such as a control's text given as a number or name, is
// returned as it stands.
CString Unquote(const std::string& t)
{
    if (t.size() < 2 || t.front() != '"')
        return CString(Utf8ToWide(t));
    std::string body;
    // Stops before the closing quote, and the i + 2 in the backslash test keeps an escape from
    // taking that quote as its character. "a""b\tc" becomes a, one quote, b, a tab and c. The
    // bytes are converted together at the end, which keeps multi-byte characters whole.
    for (size_t i = 1; i + 1 < t.size(); ++i) {
        if (t[i] == '"' && t[i + 1] == '"') {
            body += '"';
            ++i;
        } else if (t[i] == '\\' && i + 2 < t.size()) {
            const char n = t[++i];
            body += n == 'n' ? '\n' : n == 't' ? '\t' : n == 'r' ? '\r' : n;
        } else {
            body += t[i];
        }
    }
    return CString(Utf8ToWide(body));
}

// Reads the whole script before any dialog is parsed. Values are kept as text and worked out only
// when used, so a define may refer to one further down. If a name is defined twice, the later
// value wins.
Defines CollectDefines(std::string_view script)
{
    Defines defs;
    size_t pos = 0;
    while (pos < script.size()) {
        size_t e = script.find('\n', pos);
        if (e == std::string_view::npos)
            e = script.size();
        std::string_view line = script.substr(pos, e - pos);
        size_t i = line.find_first_not_of(" \t");
        if (i != std::string_view::npos && line.compare(i, 7, "#define") == 0) {
            std::string rest(line.substr(i + 7));
            // Without the cut, the remark behind a number would become part of the value.
            const size_t c = rest.find("//");
            if (c != std::string::npos)
                rest.resize(c);
            Lexer lx{rest};
            std::string name = lx.Next();
            lx.SkipSpace();
            std::string value(rest.substr(lx.pos));
            // Also removes the carriage return that a script with Windows line ends leaves on each
            // line.
            while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
                value.pop_back();
            if (!name.empty())
                defs[name] = value;
        }
        pos = e + 1;
    }
    return defs;
}

// Describes a control statement that implies its window class. hasText tells whether the first
// argument is the control's text; without it the arguments begin with the id.
struct ControlKind {
    const char* keyword;
    const wchar_t* cls;
    DWORD style;
    bool hasText;
};

// Parse adds WS_CHILD and WS_VISIBLE to these styles. CONTROL is not in the table because it names
// its class and style itself.
const ControlKind kKinds[] = {
    {"LTEXT", L"Static", SS_LEFT | WS_GROUP, true},
    {"RTEXT", L"Static", SS_RIGHT | WS_GROUP, true},
    {"CTEXT", L"Static", SS_CENTER | WS_GROUP, true},
    {"ICON", L"Static", SS_ICON, true},
    {"PUSHBUTTON", L"Button", BS_PUSHBUTTON | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", L"Button", BS_DEFPUSHBUTTON | WS_TABSTOP, true},
    {"PUSHBOX", L"Button", BS_PUSHBOX | WS_TABSTOP, true},
    {"CHECKBOX", L"Button", BS_CHECKBOX | WS_TABSTOP, true},
    {"AUTOCHECKBOX", L"Button", BS_AUTOCHECKBOX | WS_TABSTOP, true},
    {"STATE3", L"Button", BS_3STATE | WS_TABSTOP, true},
    {"AUTO3STATE", L"Button", BS_AUTO3STATE | WS_TABSTOP, true},
    {"RADIOBUTTON", L"Button", BS_RADIOBUTTON, true},
    {"AUTORADIOBUTTON", L"Button", BS_AUTORADIOBUTTON, true},
    {"GROUPBOX", L"Button", BS_GROUPBOX, true},
    {"EDITTEXT", L"Edit", ES_LEFT | WS_BORDER | WS_TABSTOP, false},
    {"COMBOBOX", L"ComboBox", CBS_SIMPLE | WS_TABSTOP, false},
    {"LISTBOX", L"ListBox", LBS_NOTIFY | WS_BORDER, false},
    {"SCROLLBAR", L"ScrollBar", SBS_HORZ, false},
};

}  // namespace

// Finds the dialog with this id, then reads its rectangle, the options up to BEGIN and the
// controls up to END, where it returns true. out is reset only after the rectangle has been read:
// an id that is not found leaves it as it was, while a later failure leaves it partly filled.
bool CDialogTemplate::Parse(std::string_view script, UINT id, CDialogTemplate& out, std::wstring* error)
{
    const Defines defs = CollectDefines(script);
    auto fail = [&](int line, const char* what) {
        if (error != nullptr)
            *error = L"dialog " + std::to_wstring(id) + L", line " + std::to_wstring(line) + L": " + Utf8ToWide(what);
        return false;
    };
    Lexer lx{script};
    while (!lx.AtEnd()) {
        // Statements start at the beginning of a line; find "<id> DIALOGEX".
        if (lx.Peek() == '#') {
            lx.RestOfLine();
            continue;
        }
        std::string name = lx.Next();
        // Only the candidate id is consumed at first. If no dialog keyword follows, the word
        // behind it gets its own turn as a candidate, which is also how the bodies of other
        // dialogs are passed over.
        Lexer probe = lx;
        std::string kw = probe.Next();
        if (kw != "DIALOGEX" && kw != "DIALOG")
            continue;
        long long num = 0;
        // Both the statement's id and the wanted one are compared as numbers, so a name from a
        // header and a plain number match alike. A name that cannot be resolved just means another
        // dialog.
        if (!Evaluate(name, defs, num, 0) || static_cast<UINT>(num) != id)
            continue;
        lx = probe;
        const int headLine = lx.line;
        std::vector<std::string> a = Args(lx);
        if (a.size() < 4)
            return fail(headLine, "DIALOGEX needs x, y, width and height");
        long long v[4];
        for (int i = 0; i < 4; ++i)
            if (!Evaluate(a[static_cast<size_t>(i)], defs, v[i], 0))
                return fail(headLine, "bad number in the dialog's rectangle");
        // Clears what an earlier parse left behind, since items are appended and options a script
        // omits are not written.
        out = CDialogTemplate();
        out.m_id = id;
        out.m_x = static_cast<int>(v[0]);
        out.m_y = static_cast<int>(v[1]);
        out.m_cx = static_cast<int>(v[2]);
        out.m_cy = static_cast<int>(v[3]);
        // Options before BEGIN.
        for (;;) {
            if (lx.AtEnd())
                return fail(lx.line, "no BEGIN");
            const int line = lx.line;
            std::string opt = lx.Next();
            if (opt == "BEGIN" || opt == "{")
                break;
            // Taken before the option is recognised, so that the arguments of an ignored statement
            // are consumed and not mistaken for the next option.
            std::vector<std::string> oa = Args(lx);
            long long n = 0;
            if (opt == "STYLE") {
                if (oa.empty() || !Evaluate(oa[0], defs, n, 0))
                    return fail(line, "bad STYLE");
                out.m_style = static_cast<DWORD>(n);
            } else if (opt == "EXSTYLE") {
                if (oa.empty() || !Evaluate(oa[0], defs, n, 0))
                    return fail(line, "bad EXSTYLE");
                out.m_exStyle = static_cast<DWORD>(n);
            } else if (opt == "CAPTION") {
                out.m_caption = oa.empty() ? CString() : Unquote(oa[0]);
            } else if (opt == "CLASS") {
                out.m_className = oa.empty() ? CString() : Unquote(oa[0]);
            } else if (opt == "FONT") {
                if (oa.size() < 2 || !Evaluate(oa[0], defs, n, 0))
                    return fail(line, "bad FONT");
                out.m_fontSize = static_cast<WORD>(n);
                out.m_fontFace = Unquote(oa[1]);
                // Weight and italic are optional: FONT 9, "MS Shell Dlg" is complete, and if
                // either cannot be read the template's default stays.
                if (oa.size() > 2 && Evaluate(oa[2], defs, n, 0))
                    out.m_fontWeight = static_cast<WORD>(n);
                if (oa.size() > 3 && Evaluate(oa[3], defs, n, 0))
                    out.m_fontItalic = n != 0;
            }
            // MENU, LANGUAGE, CHARACTERISTICS, VERSION: not used by dialogs here.
        }
        // Controls.
        for (;;) {
            if (lx.AtEnd())
                return fail(lx.line, "no END");
            const int line = lx.line;
            std::string kw2 = lx.Next();
            if (kw2 == "END" || kw2 == "}")
                return true;
            std::vector<std::string> ca = Args(lx);
            KvDialogItem item;
            size_t k = 0;
            long long n = 0;
            // Reports a missing argument the same way as an unreadable one, so the checks below
            // need no separate test of the count.
            auto num = [&](size_t i, long long& val) { return i < ca.size() && Evaluate(ca[i], defs, val, 0); };
            if (kw2 == "CONTROL") {
                // CONTROL text, id, class, style, x, y, cx, cy [, exstyle]
                if (ca.size() < 8)
                    return fail(line, "CONTROL needs text, id, class, style and a rectangle");
                item.text = Unquote(ca[0]);
                if (!num(1, n))
                    return fail(line, "bad control id");
                item.id = static_cast<int>(n);
                item.className = Unquote(ca[2]);
                if (!num(3, n))
                    return fail(line, "bad control style");
                item.style = static_cast<DWORD>(n) | WS_CHILD | WS_VISIBLE;
                // The rectangle starts at the fifth argument, after text, id, class and style.
                k = 4;
            } else {
                const ControlKind* kind = nullptr;
                for (const ControlKind& c : kKinds)
                    if (kw2 == c.keyword)
                        kind = &c;
                if (kind == nullptr)
                    return fail(line, ("unknown control " + kw2).c_str());
                if (kind->hasText) {
                    if (ca.empty())
                        return fail(line, "missing text");
                    item.text = Unquote(ca[0]);
                    k = 1;
                }
                // k is 1 behind a text and 0 without one. For PUSHBUTTON "OK", IDOK, 10, 20, 50,
                // 14 the id is argument 1 and the rectangle arguments 2 to 5.
                if (!num(k, n))
                    return fail(line, "bad control id");
                item.id = static_cast<int>(n);
                ++k;
                item.className = kind->cls;
                item.style = kind->style | WS_CHILD | WS_VISIBLE;
            }
            long long r[4];
            for (int i = 0; i < 4; ++i)
                if (!num(k + static_cast<size_t>(i), r[i]))
                    return fail(line, "bad control rectangle");
            item.x = static_cast<int>(r[0]);
            item.y = static_cast<int>(r[1]);
            item.cx = static_cast<int>(r[2]);
            item.cy = static_cast<int>(r[3]);
            k += 4;
            // CONTROL has given its style already, so what follows its rectangle is the extended
            // style. For the other kinds the style comes first and the extended style after it.
            if (kw2 != "CONTROL" && k < ca.size()) {
                if (!num(k, n))
                    return fail(line, "bad control style");
                // Styles given add to the kind's own (NOT removes).
                if (ca[k].find("NOT") != std::string::npos) {
                    long long base = static_cast<long long>(item.style);
                    if (!Evaluate(std::to_string(base) + " | " + ca[k], defs, n, 0))
                        return fail(line, "bad control style");
                    item.style = static_cast<DWORD>(n);
                } else {
                    item.style |= static_cast<DWORD>(n);
                }
                ++k;
            }
            if (k < ca.size()) {
                if (!num(k, n))
                    return fail(line, "bad extended style");
                item.exStyle = static_cast<DWORD>(n);
            }
            if (item.className.CompareNoCase(L"Edit") == 0 && kw2 != "EDITTEXT")
                (void)0;
            out.m_items.push_back(std::move(item));
        }
    }
    if (error != nullptr)
        *error = L"dialog " + std::to_wstring(id) + L" not found";
    return false;
}

// Lists the ids in script order by remembering the token before each dialog keyword. Ids that
// cannot be evaluated are left out, and a repeated one is listed again.
std::vector<UINT> CDialogTemplate::ListIds(std::string_view script)
{
    const Defines defs = CollectDefines(script);
    std::vector<UINT> ids;
    Lexer lx{script};
    std::string prev;
    while (!lx.AtEnd()) {
        std::string t = lx.Next();
        long long n = 0;
        if ((t == "DIALOGEX" || t == "DIALOG") && Evaluate(prev, defs, n, 0))
            ids.push_back(static_cast<UINT>(n));
        prev = t;
    }
    return ids;
}

// Tries each module in turn and takes the first script that parses. A given module is searched
// alone; without one, the resource module comes before the application's own.
BOOL CDialogTemplate::Load(UINT id, HINSTANCE module)
{
    const char* lang = PRIMARYLANGID(KvResourceLanguage()) == LANG_ENGLISH ? "en" : "ja";
    std::vector<HINSTANCE> order;
    if (module != nullptr)
        order.push_back(module);
    else {
        order.push_back(AfxGetResourceHandle());
        order.push_back(AfxGetInstanceHandle());
    }
    for (HINSTANCE m : order) {
        const std::wstring name = KvModuleName(m);
        if (name.empty())
            continue;
        // A module missing the template in this language answers from the other.
        for (const char* l : {lang, std::string_view(lang) == "en" ? "ja" : "en"}) {
            const std::string script = KvResourceScript(name.c_str(), l);
            // A template that is absent and one that fails to parse are treated alike: the search
            // goes on and no message is requested.
            if (!script.empty() && Parse(script, id, *this))
                return TRUE;
        }
    }
    return FALSE;
}

// A null face changes nothing. A size of 0 is accepted, and GetBaseUnits then measures with 9
// points.
BOOL CDialogTemplate::SetFont(LPCTSTR face, WORD size)
{
    if (face == nullptr)
        return FALSE;
    m_fontFace = face;
    m_fontSize = size;
    m_style |= DS_SETFONT;
    return TRUE;
}

// Without a face both outputs keep their values, so the caller must check the result before using
// them.
BOOL CDialogTemplate::GetFont(CString& face, WORD& size) const
{
    if (m_fontFace.IsEmpty())
        return FALSE;
    face = m_fontFace;
    size = m_fontSize;
    return TRUE;
}

CSize CDialogTemplate::GetBaseUnits() const
{
    // Must come first, as Qt's fonts need the application object to exist.
    kvwin::EnsureApp();
    // 96 DPI: a point is 4/3 pixel. The base width is the average width of
    // the Latin letters, rounded the Windows way; the height is the font's.
    const int pixelHeight = MulDiv(m_fontSize > 0 ? m_fontSize : 9, 96, 72);
    QFont font(kvwin::ToQ(m_fontFace.IsEmpty() ? std::wstring(L"MS Shell Dlg") : m_fontFace.str()));
    font.setPixelSize(pixelHeight);
    const QFontMetrics fm(font);
    const int width = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The 52 letters are averaged and rounded in integers: a total of 338 gives 13, then 14 / 2 =
    // 7 for an average of 6.5.
    return CSize((width / 26 + 1) / 2, fm.height());
}

// Horizontal units are quarters of the base width and vertical ones eighths of the base height, so
// every result depends on the template's font. The font is measured anew on each call.
CRect CDialogTemplate::DialogUnitsToPixels(int x, int y, int cx, int cy) const
{
    const CSize base = GetBaseUnits();
    // MulDiv rounds to the nearest pixel: with a base of 6 by 13, the point 7, 7 becomes 11, 11.
    // Width and height are scaled apart from the position, so controls of equal size stay equal
    // wherever they stand; 50 by 14 becomes 75 by 23.
    const int l = MulDiv(x, base.cx, 4), t = MulDiv(y, base.cy, 8);
    return CRect(l, t, l + MulDiv(cx, base.cx, 4), t + MulDiv(cy, base.cy, 8));
}
