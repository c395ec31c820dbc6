// Build-time tool: turns the resource scripts of one module into a C++
// source that registers them with the platform's resource table.
//
//   kv_rc_embed <out.cpp> <module> <id> [-I<dir>]... [--images=<dir>] <script.rc>...
//
// The language of a script is the name of its folder (resources/ja/x.rc is
// "ja"). Scripts are stored as UTF-8: a UTF-16LE script with a byte-order
// mark is converted, and a UTF-8 byte-order mark is dropped. #include lines
// are replaced by the named file (looked up beside the script, then in the
// -I folders), so the #define names of resources/ids/*.h reach the reader;
// a header that is not found (the SDK's own, such as "winres.h") is left out.
// The generated source defines kv_rc_register_<id>(), which registers the
// scripts once; a static object calls it as well.
//
// The pictures a script names (`id BITMAP "file"`, `id ICON "file"`,
// `id CURSOR "file"` at the top level) travel in the same source: the file is
// looked up under the --images folder and registered by (module, kind, id).
// Numbers may be #define names and simple sums, as in string tables. A
// missing file, an unknown name or two different files under one id of a
// module stop the build, so a picture is never silently absent.

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool ReadFile(const fs::path& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

void AppendUtf8(std::string& out, char32_t c)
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

// Any script or header as UTF-8 text.
std::string ToUtf8(const std::string& bytes)
{
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::string out;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            char32_t u = static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
            if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
                const char32_t lo = static_cast<unsigned char>(bytes[i + 2]) |
                                    (static_cast<unsigned char>(bytes[i + 3]) << 8);
                if (lo >= 0xDC00 && lo < 0xE000) {
                    u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
                    i += 2;
                } else {
                    u = 0xFFFD;
                }
            } else if (u >= 0xD800 && u < 0xE000) {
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

bool Expand(const fs::path& path, const std::vector<fs::path>& includeDirs, int depth, std::string& out)
{
    std::string raw;
    if (!ReadFile(path, raw)) {
        std::cerr << "kv_rc_embed: cannot read " << path << "\n";
        return false;
    }
    if (depth > 16) {
        std::cerr << "kv_rc_embed: includes nested too deeply at " << path << "\n";
        return false;
    }
    std::istringstream lines(ToUtf8(raw));
    std::string line;
    while (std::getline(lines, line)) {
        size_t p = line.find_first_not_of(" \t");
        if (p != std::string::npos && line[p] == '#') {
            size_t q = line.find_first_not_of(" \t", p + 1);
            if (q != std::string::npos && line.compare(q, 7, "include") == 0) {
                const size_t open = line.find_first_of("\"<", q + 7);
                const size_t close = open == std::string::npos
                                         ? std::string::npos
                                         : line.find(line[open] == '"' ? '"' : '>', open + 1);
                if (close == std::string::npos) {
                    std::cerr << "kv_rc_embed: malformed #include in " << path << "\n";
                    return false;
                }
                const std::string name = line.substr(open + 1, close - open - 1);
                std::vector<fs::path> candidates{path.parent_path() / name};
                for (const auto& dir : includeDirs)
                    candidates.push_back(dir / name);
                bool found = false;
                for (const auto& c : candidates) {
                    if (fs::is_regular_file(c)) {
                        out += "// #include \"" + name + "\"\n";
                        if (!Expand(c, includeDirs, depth + 1, out))
                            return false;
                        found = true;
                        break;
                    }
                }
                if (!found)
                    out += "// #include \"" + name + "\" (not found, left out)\n";
                continue;
            }
        }
        out += line;
        out += '\n';
    }
    return true;
}

// A narrow string literal of the bytes; octal escapes are never greedy
// beyond three digits.
void WriteLiteral(std::ostream& os, const std::string& bytes)
{
    os << "\"";
    size_t column = 0;
    for (unsigned char c : bytes) {
        if (column > 100) {
            os << "\"\n\"";
            column = 0;
        }
        if (c == '\\' || c == '"' || c == '?') {
            os << '\\' << static_cast<char>(c);
            column += 2;
        } else if (c >= 0x20 && c < 0x7F) {
            os << static_cast<char>(c);
            ++column;
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            os << buf;
            column += 4;
        }
        if (c == '\n') {
            os << "\"\n\"";
            column = 0;
        }
    }
    os << "\"";
}


// ---- pictures named by a script

struct Token {
    enum Kind { End, Name, Number, String, Punct } kind = End;
    std::string text;
    std::uint32_t number = 0;
};

// Splits one line into tokens; block comments may run across lines.
class LineLexer {
public:
    explicit LineLexer(bool& inComment) : m_inComment(inComment) {}

    std::vector<Token> Split(const std::string& line, std::string& error)
    {
        std::vector<Token> out;
        size_t i = 0;
        while (i < line.size()) {
            if (m_inComment) {
                const size_t e = line.find("*/", i);
                if (e == std::string::npos)
                    return out;
                m_inComment = false;
                i = e + 2;
                continue;
            }
            const char c = line[i];
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++i;
            } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
                break;
            } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '*') {
                m_inComment = true;
                i += 2;
            } else if (c == '"' || ((c == 'L' || c == 'l') && i + 1 < line.size() && line[i + 1] == '"')) {
                if (c != '"')
                    ++i;
                Token t;
                t.kind = Token::String;
                ++i;
                for (;;) {
                    if (i >= line.size()) {
                        error = "unterminated string";
                        return out;
                    }
                    if (line[i] == '"') {
                        if (i + 1 < line.size() && line[i + 1] == '"') {
                            t.text += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (line[i] == '\\' && i + 1 < line.size()) {
                        t.text += line[i + 1];
                        i += 2;
                        continue;
                    }
                    t.text += line[i++];
                }
                out.push_back(t);
            } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
                Token t;
                t.kind = Token::Name;
                while (i < line.size() && (std::isalnum(static_cast<unsigned char>(line[i])) || line[i] == '_'))
                    t.text += line[i++];
                out.push_back(t);
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                std::string digits;
                while (i < line.size() && std::isalnum(static_cast<unsigned char>(line[i])))
                    digits += line[i++];
                const std::string shown = digits;
                while (!digits.empty() && std::strchr("LlUu", digits.back()) != nullptr)
                    digits.pop_back();
                const bool hex = digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
                const std::string body = hex ? digits.substr(2) : digits;
                if (body.empty() || body.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") !=
                                        std::string::npos) {
                    error = "bad number " + shown;
                    return out;
                }
                Token t;
                t.kind = Token::Number;
                t.number = static_cast<std::uint32_t>(std::stoul(body, nullptr, hex ? 16 : 10));
                t.text = shown;
                out.push_back(t);
            } else {
                Token t;
                t.kind = Token::Punct;
                t.text = std::string(1, c);
                out.push_back(t);
                ++i;
            }
        }
        return out;
    }

private:
    bool& m_inComment;
};

class Evaluator {
public:
    Evaluator(const std::map<std::string, std::vector<Token>>& defines) : m_defines(defines) {}

    bool Eval(const std::vector<Token>& tokens, size_t& pos, std::uint32_t& value, std::string& error,
              int depth = 0)
    {
        if (!Term(tokens, pos, value, error, depth))
            return false;
        while (pos < tokens.size() && tokens[pos].kind == Token::Punct &&
               (tokens[pos].text == "+" || tokens[pos].text == "-" || tokens[pos].text == "|")) {
            const std::string op = tokens[pos++].text;
            std::uint32_t r = 0;
            if (!Term(tokens, pos, r, error, depth))
                return false;
            value = op == "+" ? value + r : op == "-" ? value - r : (value | r);
        }
        return true;
    }

private:
    bool Term(const std::vector<Token>& tokens, size_t& pos, std::uint32_t& value, std::string& error, int depth)
    {
        if (pos >= tokens.size()) {
            error = "number expected";
            return false;
        }
        const Token& t = tokens[pos++];
        if (t.kind == Token::Number) {
            value = t.number;
            return true;
        }
        if (t.kind == Token::Name) {
            const auto it = m_defines.find(t.text);
            if (it == m_defines.end()) {
                error = "unknown name " + t.text;
                return false;
            }
            if (depth > 32) {
                error = "definition of " + t.text + " refers to itself";
                return false;
            }
            size_t sub = 0;
            if (!Eval(it->second, sub, value, error, depth + 1))
                return false;
            if (sub != it->second.size()) {
                error = "definition of " + t.text + " is not a number";
                return false;
            }
            return true;
        }
        if (t.kind == Token::Punct && t.text == "(") {
            if (!Eval(tokens, pos, value, error, depth))
                return false;
            if (pos >= tokens.size() || tokens[pos].text != ")") {
                error = "')' expected";
                return false;
            }
            ++pos;
            return true;
        }
        if (t.kind == Token::Punct && (t.text == "-" || t.text == "~")) {
            if (!Term(tokens, pos, value, error, depth))
                return false;
            value = t.text == "-" ? 0u - value : ~value;
            return true;
        }
        error = "number expected";
        return false;
    }

    const std::map<std::string, std::vector<Token>>& m_defines;
};

struct Picture {
    std::string kind;  // "Bitmap", "Icon", "Cursor"
    std::uint32_t id = 0;
    fs::path file;
};

// The pictures a script names at its top level. False, with a message,
// when the script names one it cannot be read from.
bool ScanPictures(const std::string& text, const fs::path& script, const fs::path& imagesDir,
                  std::vector<Picture>& out)
{
    std::map<std::string, std::vector<Token>> defines;
    Evaluator eval(defines);
    bool inComment = false;
    LineLexer lexer(inComment);
    int depth = 0;
    int lineNo = 0;
    std::istringstream lines(text);
    std::string line;
    auto fail = [&](const std::string& what) {
        std::cerr << "kv_rc_embed: " << script.string() << ": line " << lineNo << " of the expanded script: "
                  << what << "\n";
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNo;
        const size_t first = line.find_first_not_of(" \t");
        if (!inComment && first != std::string::npos && line[first] == '#') {
            std::string error;
            bool directiveComment = false;
            LineLexer directive(directiveComment);
            const auto t = directive.Split(line.substr(first + 1), error);
            if (t.size() >= 2 && t[0].kind == Token::Name && t[0].text == "define" && t[1].kind == Token::Name)
                defines[t[1].text] = std::vector<Token>(t.begin() + 2, t.end());
            else if (t.size() >= 2 && t[0].text == "undef")
                defines.erase(t[1].text);
            continue;
        }
        std::string error;
        const auto tokens = lexer.Split(line, error);
        if (!error.empty())
            return fail(error);
        if (depth == 0 && tokens.size() >= 3 && tokens[1].kind == Token::Name &&
            (tokens[1].text == "BITMAP" || tokens[1].text == "ICON" || tokens[1].text == "CURSOR") &&
            (tokens[0].kind == Token::Name || tokens[0].kind == Token::Number) &&
            tokens.back().kind == Token::String) {
            Picture p;
            p.kind = tokens[1].text == "BITMAP" ? "Bitmap" : tokens[1].text == "ICON" ? "Icon" : "Cursor";
            size_t pos = 0;
            const std::vector<Token> idTokens(tokens.begin(), tokens.begin() + 1);
            if (!eval.Eval(idTokens, pos, p.id, error))
                return fail(error);
            if (p.id == 0 || p.id > 0xFFFF)
                return fail("picture number " + std::to_string(p.id) + " is out of range");
            std::string name = tokens.back().text;
            for (auto& c : name)
                if (c == '\\')
                    c = '/';
            const fs::path rel = fs::path(name).lexically_normal();
            if (rel.empty() || rel.is_absolute() || *rel.begin() == "..")
                return fail("picture file \"" + name + "\" lies outside the images folder");
            p.file = imagesDir / rel;
            if (imagesDir.empty() || !fs::is_regular_file(p.file))
                return fail("picture file " + p.file.string() + " not found");
            out.push_back(p);
        }
        for (const auto& t : tokens) {
            if ((t.kind == Token::Name && t.text == "BEGIN") || (t.kind == Token::Punct && t.text == "{"))
                ++depth;
            else if (((t.kind == Token::Name && t.text == "END") || (t.kind == Token::Punct && t.text == "}")) &&
                     depth > 0)
                --depth;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::cerr << "usage: kv_rc_embed <out.cpp> <module> <id> [-I<dir>]... <script.rc>...\n";
        return 2;
    }
    const fs::path outPath = argv[1];
    const std::string module = argv[2];
    const std::string id = argv[3];
    std::vector<fs::path> includeDirs;
    std::vector<fs::path> scripts;
    fs::path imagesDir;
    for (int i = 4; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--images=", 0) == 0)
            imagesDir = a.substr(9);
        else if (a.rfind("-I", 0) == 0)
            includeDirs.emplace_back(a.substr(2));
        else
            scripts.emplace_back(a);
    }

    std::ostringstream body;
    std::ostringstream regs;
    std::vector<Picture> pictures;
    for (size_t n = 0; n < scripts.size(); ++n) {
        std::string text;
        if (!Expand(scripts[n], includeDirs, 0, text))
            return 1;
        if (!ScanPictures(text, scripts[n], imagesDir, pictures))
            return 1;
        const std::string lang = scripts[n].parent_path().filename().string();
        body << "const char kScript" << n << "[] =\n";
        WriteLiteral(body, text);
        body << ";\n";
        regs << "    KvRegisterResourceScript(L\"" << module << "\", \"" << lang
             << "\", reinterpret_cast<const unsigned char*>(kScript" << n << "), " << text.size() << ");\n";
    }
    // Each file once; each (kind, id) once, from one file only.
    std::map<fs::path, size_t> fileIndex;
    std::map<std::pair<std::string, std::uint32_t>, fs::path> named;
    for (const auto& p : pictures) {
        const fs::path file = fs::weakly_canonical(p.file);
        const auto key = std::make_pair(p.kind, p.id);
        const auto seen = named.find(key);
        if (seen != named.end()) {
            if (seen->second != file) {
                std::cerr << "kv_rc_embed: module " << module << " names two files for " << p.kind << " " << p.id
                          << ": " << seen->second.string() << " and " << file.string() << "\n";
                return 1;
            }
            continue;
        }
        named[key] = file;
        auto it = fileIndex.find(file);
        if (it == fileIndex.end()) {
            std::string bytes;
            if (!ReadFile(file, bytes)) {
                std::cerr << "kv_rc_embed: cannot read " << file << "\n";
                return 1;
            }
            const size_t n = fileIndex.size();
            it = fileIndex.emplace(file, n).first;
            body << "// " << file.filename().string() << "\nconst char kImage" << n << "[] =\n";
            WriteLiteral(body, bytes);
            body << ";\nconstexpr std::size_t kImage" << n << "Size = " << bytes.size() << ";\n";
        }
        regs << "    KvRegisterResourceImage(L\"" << module << "\", KvImageKind::" << p.kind << ", " << p.id
             << ", reinterpret_cast<const unsigned char*>(kImage" << it->second << "), kImage" << it->second
             << "Size);\n";
    }

    std::ostringstream os;
    os << "// Generated by kv_rc_embed from the resource scripts of module " << module << ".\n"
       << "#include \"platform/core/ResourceTable.h\"\n";
    if (!pictures.empty())
        os << "#include \"platform/gdi/ResourceImage.h\"\n";
    os << "\n#include <cstddef>\n\nnamespace {\n" << body.str();
    os << "} // namespace\n\n"
       << "void kv_rc_register_" << id << "()\n{\n"
       << "    static const bool registered = [] {\n"
       << regs.str() << "        return true;\n    }();\n    (void)registered;\n}\n\n"
       << "namespace {\nstruct Register {\n    Register() { kv_rc_register_" << id
       << "(); }\n} g_register;\n} // namespace\n";

    const fs::path tmp = outPath.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << os.str();
        if (!out.flush()) {
            std::cerr << "kv_rc_embed: cannot write " << tmp << "\n";
            return 1;
        }
    }
    std::error_code ec;
    fs::rename(tmp, outPath, ec);
    if (ec) {
        std::cerr << "kv_rc_embed: cannot write " << outPath << ": " << ec.message() << "\n";
        return 1;
    }
    return 0;
}
