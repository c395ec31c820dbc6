// Build-time tool: turns the resource scripts of one module into a C++
// source that registers them with the platform's resource table.
//
//   kv_rc_embed <out.cpp> <module> <id> [-I<dir>]... <script.rc>...
//
// The language of a script is the name of its folder (resources/ja/x.rc is
// "ja"). Scripts are stored as UTF-8: a UTF-16LE script with a byte-order
// mark is converted, and a UTF-8 byte-order mark is dropped. #include lines
// are replaced by the named file (looked up beside the script, then in the
// -I folders), so the #define names of resources/ids/*.h reach the reader;
// a header that is not found (the SDK's own, such as "winres.h") is left out.
// The generated source defines kv_rc_register_<id>(), which registers the
// scripts once; a static object calls it as well.

#include <cstdio>
#include <filesystem>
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
    for (int i = 4; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("-I", 0) == 0)
            includeDirs.emplace_back(a.substr(2));
        else
            scripts.emplace_back(a);
    }

    std::ostringstream os;
    os << "// Generated by kv_rc_embed from the resource scripts of module " << module << ".\n"
       << "#include \"platform/core/ResourceTable.h\"\n\nnamespace {\n";
    std::ostringstream regs;
    for (size_t n = 0; n < scripts.size(); ++n) {
        std::string text;
        if (!Expand(scripts[n], includeDirs, 0, text))
            return 1;
        const std::string lang = scripts[n].parent_path().filename().string();
        os << "const char kScript" << n << "[] =\n";
        WriteLiteral(os, text);
        os << ";\n";
        regs << "    KvRegisterResourceScript(L\"" << module << "\", \"" << lang
             << "\", reinterpret_cast<const unsigned char*>(kScript" << n << "), " << text.size() << ");\n";
    }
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
