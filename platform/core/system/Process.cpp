/*
 * Finds programs, starts them detached, and hands documents, folders and addresses to the
 * desktop's opener. ShellExecute sorts its target: a name ending in .exe goes through
 * KvFindProgram, KvSplitCommandLine and KvStartProgram, the rest to xdg-open after checks on the
 * file. KvStartProgram reports failure through FALSE and the last error, ShellExecute through its
 * return code.
 */
#include "platform/core/system/Process.h"

#include "platform/core/CodePage.h"
#include "platform/core/LastError.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ToQ(const CString& s) { return QString::fromStdWString(s.str()); }

bool IsExecutableFile(const std::string& path)
{
    struct stat st;
    // Folders usually carry the execute bit too, so the regular-file test is needed beside access.
    // stat follows symbolic links, so a link to a program counts.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool EndsWithNoCase(const CString& s, const wchar_t* tail)
{
    const CString t(tail);
    return s.GetLength() >= t.GetLength() && KvEqualNoCase(s.Right(t.GetLength()), t);
}

// Types the opener must never be given: they would run rather than open.
bool IsRunnable(const CString& name)
{
    static const wchar_t* const kinds[] = {L".bat", L".cmd", L".com", L".exe", L".scr", L".pif", L".vbs", L".vbe",
                                           L".js",  L".jse", L".wsf", L".wsh", L".msi", L".ps1", L".lnk", L".sh",
                                           L".desktop", L".jar", L".appimage", L".run", L".bin"};
    for (const wchar_t* k : kinds)
        if (EndsWithNoCase(name, k))
            return true;
    return false;
}

// ShellExecute's result is a number dressed as a handle: by Windows convention values above 32
// mean success, so the 42 used here is success and the SE_ERR codes are failures.
HINSTANCE Result(int code) { return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(code)); }

} // namespace

// Looks for an executable in one folder without regard to case. A folder inside the name replaces
// the folder argument, and with neither the program folder is searched. "tools\Demo.exe" searches
// "tools" for "Demo.exe" or "Demo", as programs here often have no extension.
CString KvFindProgram(const CString& name, const CString& folder)
{
    if (name.IsEmpty())
        return {};
    CString base = name;
    CString dir = folder;
    const int sep = std::max(base.ReverseFind(L'\\'), base.ReverseFind(L'/'));
    if (sep >= 0) {
        dir = base.Left(sep);
        base = base.Mid(sep + 1);
    }
    if (dir.IsEmpty())
        dir = KvProgramFolder();
    CString bare = base;
    if (EndsWithNoCase(bare, L".exe"))
        bare = bare.Left(bare.GetLength() - 4);
    const std::string nativeDir = KvNativePath(dir);
    if (nativeDir.empty())
        return {};
    DIR* d = ::opendir(nativeDir.c_str());
    if (d == nullptr)
        return {};
    std::string found;
    // The search runs through the whole folder rather than stopping at the first match: asked for
    // "Demo", it may meet "demo" first and must still let a later "Demo" replace it.
    while (dirent* e = ::readdir(d)) {
        const CString entry(Utf8ToWide(e->d_name));
        if ((KvEqualNoCase(entry, base) || KvEqualNoCase(entry, bare)) &&
            IsExecutableFile(nativeDir + "/" + e->d_name)) {
            // The exact spelling wins over another case.
            if (found.empty() || entry == base || entry == bare)
                found = e->d_name;
        }
    }
    ::closedir(d);
    if (found.empty())
        return {};
    return KvProgramPath(nativeDir + "/" + found);
}

BOOL KvStartProgram(const CString& program, const std::vector<CString>& arguments, const CString& workFolder,
                    DWORD* processId)
{
    // The path is tried as given first; only when it is no executable file does the search by name
    // follow.
    std::string native = KvNativePath(program);
    if (native.empty() || !IsExecutableFile(native)) {
        // A bare name may be a program of the program folder.
        const CString found = KvFindProgram(program);
        native = found.IsEmpty() ? std::string() : KvNativePath(found);
    }
    if (native.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    QStringList args;
    for (const CString& a : arguments)
        args << ToQ(a);
    // An empty work folder leaves the new program in the current folder of this process.
    QString work;
    if (!workFolder.IsEmpty()) {
        const std::string w = KvNativePath(workFolder);
        if (w.empty()) {
            SetLastError(ERROR_DIRECTORY);
            return FALSE;
        }
        work = QString::fromStdString(w);
    }
    qint64 pid = 0;
    // The arguments travel as a list and no shell reads them, so spaces and quotes inside them
    // need no escaping. The program runs on after this process ends.
    if (!QProcess::startDetached(QString::fromStdString(native), args, work, &pid)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (processId)
        *processId = static_cast<DWORD>(pid);
    return TRUE;
}

// Splits by the Windows quoting rules. Only arguments are expected, with no program name in front;
// null gives an empty list.
std::vector<CString> KvSplitCommandLine(const wchar_t* commandLine)
{
    std::vector<CString> out;
    if (commandLine == nullptr)
        return out;
    const wchar_t* p = commandLine;
    for (;;) {
        while (*p == L' ' || *p == L'\t')
            ++p;
        if (*p == 0)
            break;
        std::wstring arg;
        bool quoted = false;
        // Quotes may start and end inside an argument: a" b"c gives one argument, a bc. A pair of
        // quotes alone gives an empty argument, and an unclosed quote runs to the end of the text.
        while (*p && (quoted || (*p != L' ' && *p != L'\t'))) {
            if (*p == L'\\') {
                size_t n = 0;
                while (*p == L'\\') {
                    ++n;
                    ++p;
                }
                // Backslashes are special only before a quote. Each pair becomes one; an odd one
                // left over makes the quote literal, while after an even count the quote stays for
                // the next round to open or close quoting. Elsewhere, as in C:\dir\file, they are
                // kept unchanged.
                if (*p == L'"') {
                    arg.append(n / 2, L'\\');
                    if (n % 2) {
                        arg += L'"';
                        ++p;
                    }
                } else {
                    arg.append(n, L'\\');
                }
                continue;
            }
            if (*p == L'"') {
                // Inside quotes a doubled quote is one literal quote and quoting goes on: "a""b"
                // gives a"b.
                if (quoted && p[1] == L'"') {
                    arg += L'"';
                    p += 2;
                    continue;
                }
                quoted = !quoted;
                ++p;
                continue;
            }
            arg += *p++;
        }
        out.emplace_back(arg);
    }
    return out;
}

HINSTANCE ShellExecute(HWND, const wchar_t* verb, const wchar_t* file, const wchar_t* parameters,
                       const wchar_t* folder, int)
{
    if (file == nullptr || *file == 0)
        return Result(SE_ERR_FNF);
    const CString v = verb ? CString(verb) : CString(L"open");
    // A null verb counts as "open" and an empty one is accepted; "explore" takes the same path as
    // "open".
    if (!v.IsEmpty() && !KvEqualNoCase(v, L"open") && !KvEqualNoCase(v, L"explore"))
        return Result(SE_ERR_NOASSOC);
    const CString target(file);

    // Web and mail addresses go to the opener as they are.
    const bool address = target.Find(L"://") > 0 || target.Left(7).CompareNoCase(L"mailto:") == 0;
    // Addresses are excluded first, so a web address ending in .exe goes to the opener and is not
    // looked up as a program.
    if (!address && EndsWithNoCase(target, L".exe")) {
        const CString program = KvFindProgram(target, folder ? CString(folder) : CString());
        if (program.IsEmpty())
            return Result(SE_ERR_FNF);
        const auto args = KvSplitCommandLine(parameters);
        return KvStartProgram(program, args, folder ? CString(folder) : CString()) ? Result(42) : Result(SE_ERR_ACCESSDENIED);
    }
    std::string what;
    if (address) {
        what = WideToUtf8(target.str());
    } else {
        CString full = target;
        if (folder && *folder && PathIsRelative(target))
            full = KvPathCombine(CString(folder), target);
        what = KvNativePath(full);
        struct stat st;
        if (what.empty() || ::stat(what.c_str(), &st) != 0) {
            // A missing folder on the way is a bad path, a missing file not found.
            CString parent = full;
            const int sep = std::max(parent.ReverseFind(L'\\'), parent.ReverseFind(L'/'));
            // A target without any separator has no parent to check and is simply reported as not
            // found.
            if (sep > 0) {
                const std::string p = KvNativePath(parent.Left(sep));
                struct stat ps;
                if (p.empty() || ::stat(p.c_str(), &ps) != 0)
                    return Result(SE_ERR_PNF);
            }
            return Result(SE_ERR_FNF);
        }
        // Folders are exempt: one whose name happens to end in ".run" is only shown, not run.
        if (!S_ISDIR(st.st_mode) && IsRunnable(target))
            return Result(SE_ERR_NOASSOC);
    }
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return Result(SE_ERR_NOASSOC);
    if (!QProcess::startDetached(opener, QStringList() << QString::fromStdString(what)))
        return Result(SE_ERR_NOASSOC);
    // Success means that the opener was started; whether it could show the target is not known
    // here.
    return Result(42);
}

void ExitProcess(UINT exitCode)
{
    // std::exit runs atexit handlers and destroys static objects, but local objects still on the
    // stack are not destroyed.
    std::exit(static_cast<int>(exitCode));
}
