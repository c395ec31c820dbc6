#pragma once
// Outside programs and the desktop's opener. Programs start detached with
// an argument list, never through a shell, so quotes and metacharacters in
// paths reach the program unchanged; a program that is missing or cannot
// start is reported. ShellExecute "open" hands documents, folders and web
// addresses to the desktop opener, which passes them to the program
// registered for their type; script and program files (.bat, .cmd, .exe,
// ...) are never handed over, so no file named by a user or a drawing is
// run. A program name (NAME.EXE) is looked up and started as with
// KvStartProgram.

#include "platform/core/ShowCommands.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <vector>

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_SHARE 26
#define SE_ERR_ASSOCINCOMPLETE 27
#define SE_ERR_NOASSOC 31

// The executable of that name in the folder (the program folder when
// empty), matched without regard to case and with or without ".EXE";
// empty when there is none.
CString KvFindProgram(const CString& name, const CString& folder = CString());
// Starts a program detached. FALSE with the last error set
// (ERROR_FILE_NOT_FOUND for a missing program) when it did not start.
BOOL KvStartProgram(const CString& program, const std::vector<CString>& arguments,
                    const CString& workFolder = CString(), DWORD* processId = nullptr);
// The arguments of a Windows command line (quotes and backslashes as the
// C run-time splits them).
std::vector<CString> KvSplitCommandLine(const wchar_t* commandLine);
// Hands a file, folder or web address to the desktop opener. Above 32 is
// success; SE_ERR_FNF and SE_ERR_PNF a bad path; SE_ERR_NOASSOC when no
// opener is installed, for another verb, or for a script or program file.
HINSTANCE ShellExecute(HWND owner, const wchar_t* verb, const wchar_t* file, const wchar_t* parameters,
                       const wchar_t* folder, int showCommand);
// Ends the process at once with the code.
[[noreturn]] void ExitProcess(UINT exitCode);
