// Build-time tool: turns the resource scripts of one module into a C++
// source that registers them with the platform's resource table.
//
//   kv_rc_embed <out.cpp> <module> <id> [-I<dir>]... [--images=<dir>] [--depfile=<file>] <script.rc>...
//
// The language of a script is the name of its folder (resources/ja/x.rc is
// "ja"). Scripts are stored as UTF-8: a UTF-16LE script with a byte-order
// mark is converted, and a UTF-8 byte-order mark is dropped. #include lines
// are replaced by the named file (looked up beside the script, then in the
// -I folders), so the #define names of resources/ids/*.h reach the reader;
// a header that is not found (the SDK's own, such as "winres.h") is left out.
// The generated source defines kv_rc_register_<id>(), which registers the
// scripts once; a static object calls it as well. The depfile names the
// files the scripts include, so the build embeds again when one changes.
//
// Every script is read here by the platform's own reader (kvrcparse): a
// script it cannot read stops the build with the script, line and column.
//
// The pictures a script names (`id BITMAP "file"`, `id ICON "file"`,
// `id CURSOR "file"`) travel in the same source: the file is looked up under
// the --images folder and registered by (module, kind, id). A missing file,
// an unknown name or two different files under one id of a module stop the
// build, so a picture is never silently absent.

#include "platform/core/rc/RcScript.h"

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


struct Picture {
    std::string kind;  // "Bitmap", "Icon", "Cursor"
    std::uint32_t id = 0;
    fs::path file;
};

// The pictures a script names, with their files checked.
bool CollectPictures(const kvrc::Script& script, const fs::path& imagesDir, std::vector<Picture>& out)
{
    for (const auto& named : script.pictures) {
        auto fail = [&](const std::string& what) {
            std::cerr << "kv_rc_embed: " << named.script << ": line " << named.line << ": " << what << "\n";
            return false;
        };
        // Pictures are found by number only.
        if (!named.name.empty())
            return fail("unknown name " + named.name);
        Picture p;
        p.kind = named.kind == "BITMAP" ? "Bitmap" : named.kind == "ICON" ? "Icon" : "Cursor";
        p.id = named.id;
        std::string name = named.file;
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
    return true;
}

// A make rule "out: included..." for the build's dependency scan; blanks in
// a path are escaped as make reads them.
bool WriteDepfile(const fs::path& depPath, const fs::path& outPath, const std::vector<fs::path>& included)
{
    auto escaped = [](const fs::path& p) {
        std::string s;
        for (char c : fs::absolute(p).lexically_normal().string()) {
            if (c == ' ' || c == '#')
                s += '\\';
            else if (c == '$')
                s += '$';
            s += c;
        }
        return s;
    };
    std::ofstream out(depPath, std::ios::binary | std::ios::trunc);
    out << escaped(outPath) << ":";
    for (const fs::path& p : included)
        out << " \\\n  " << escaped(p);
    out << "\n";
    if (!out.flush()) {
        std::cerr << "kv_rc_embed: cannot write " << depPath << "\n";
        return false;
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
    fs::path depPath;
    for (int i = 4; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--images=", 0) == 0)
            imagesDir = a.substr(9);
        else if (a.rfind("--depfile=", 0) == 0)
            depPath = a.substr(10);
        else if (a.rfind("-I", 0) == 0)
            includeDirs.emplace_back(a.substr(2));
        else
            scripts.emplace_back(a);
    }

    std::ostringstream body;
    std::ostringstream regs;
    std::vector<Picture> pictures;
    std::vector<fs::path> included;
    for (size_t n = 0; n < scripts.size(); ++n) {
        const std::string lang = scripts[n].parent_path().filename().string();
        const std::string name = lang + "/" + scripts[n].filename().string();
        std::string text, error;
        if (!kvrc::Expand(scripts[n], name, includeDirs, text, error, &included)) {
            std::cerr << "kv_rc_embed: " << error << "\n";
            return 1;
        }
        kvrc::Script parsed;
        kvrc::Error parseError;
        if (!kvrc::Parse(text, name, parsed, &parseError)) {
            std::cerr << "kv_rc_embed: " << parseError.Text() << "\n";
            return 1;
        }
        if (!CollectPictures(parsed, imagesDir, pictures))
            return 1;
        body << "const char kScript" << n << "[] =\n";
        WriteLiteral(body, text);
        body << ";\n";
        regs << "    KvRegisterResourceScript(L\"" << module << "\", \"" << lang
             << "\", reinterpret_cast<const unsigned char*>(kScript" << n << "), " << text.size() << ", \""
             << name << "\");\n";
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
    if (!depPath.empty() && !WriteDepfile(depPath, outPath, included))
        return 1;
    return 0;
}
