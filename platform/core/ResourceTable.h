#pragma once
// Resource scripts embedded at build time, one namespace per module (the
// programs and the shared libraries may reuse numbers).
//
// Modules are named ("KorvaneG", "KVPTR", "Uitools", "KVFILE", "Rawfile",
// "Formout", "platform", and the test modules); an HINSTANCE stands for one
// module. A string is looked up in the current resource module, then in the
// application module, then in "platform".

#include "platform/core/Types.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

class CString;
namespace kvrc {
struct Dialog;
struct Menu;
struct ToolBar;
struct AcceleratorTable;
}  // namespace kvrc

// Called by the generated registration code of each module; lang is the
// folder name of the script ("ja", "en"), name what messages call it
// ("ja/KVFILE.rc"). data is UTF-8 and stays valid for the life of the
// process.
void KvRegisterResourceScript(const wchar_t* module, const char* lang, const unsigned char* data,
                              std::size_t size, const char* name = nullptr);

// The handle of a module, by name (ASCII letters compare without case).
// Stable for the life of the process; never null.
HINSTANCE KvModuleHandle(const wchar_t* module);
// The name of a module handle; empty for a handle that is not one.
std::wstring KvModuleName(HINSTANCE module);

// The application module: by default the name of the executable file; a
// program sets its own ("KorvaneG", "KVPTR") at start-up.
void KvSetApplicationModule(const wchar_t* module);
HINSTANCE AfxGetInstanceHandle();
// The module whose resources are looked up first; the application module
// until set. A library sets its own while its dialog runs.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);

// The resource language, 1041 (Japanese) or 1033 (English), told by string
// 25532 ("ENGLISH" without regard to case means English).
LANGID KvResourceLanguage();
// The language of the tables follows the thread locale (SetThreadLocale);
// Language.ini is applied to it once, before the first string is read.
// Switches the language of every later lookup: 1041 Japanese, 1033 English
// (any language whose primary language is English or Japanese), through the
// thread locale; 0 returns to the choice of Language.ini (and the system's
// language when it says 0).
void KvSetResourceLanguage(LANGID language);
// The LANGUAGE key of section [KORVANE] of Language.ini in the program folder:
// 0 follows the system, 1 Japanese, 2 English; 0 when there is no such file
// or key. A minimal reader of that one key until the private-profile
// functions exist.
int KvReadLanguageSetting();

// A string of one module, without the fallback to other modules, in the
// current language (or language: 1041, 1033). A module that has no script in
// that language answers from the language it has.
bool KvFindString(HINSTANCE module, UINT id, std::wstring& text, LANGID language = 0);
// A string by the lookup order: current resource module, application
// module, "platform".
bool KvLookupString(UINT id, std::wstring& text);
// A string of the "platform" module only (the layer's own texts).
bool KvPlatformString(UINT id, std::wstring& text, LANGID language = 0);

// A menu, tool bar or dialog template of one module in the current
// language (or language: 1041, 1033); a module that lacks it in that
// language answers from the other. With a null module: the current resource
// module, then the application module. False when none has it.
bool KvFindMenuResource(HINSTANCE module, UINT id, kvrc::Menu& out, LANGID language = 0);
bool KvFindToolBarResource(HINSTANCE module, UINT id, kvrc::ToolBar& out, LANGID language = 0);
bool KvFindDialogResource(HINSTANCE module, UINT id, kvrc::Dialog& out, LANGID language = 0);
bool KvFindAcceleratorResource(HINSTANCE module, UINT id, kvrc::AcceleratorTable& out, LANGID language = 0);

// The raw script text of a module in a language ("ja", "en"), all of its
// scripts one after another, with #include files already in place; empty
// when the module has none. For readers of the other resource kinds.
std::string KvResourceScript(const wchar_t* module, const char* lang);

// Reads the STRINGTABLE blocks of one script into strings (later entries
// replace earlier ones). Other resource kinds are read and dropped. False,
// with a message naming the line and column, when the script is malformed;
// what was read before the fault is kept.
bool KvParseStringTables(std::string_view script, std::map<UINT, std::wstring>& strings,
                         std::wstring* error = nullptr);

// The Windows call: a string of one module (null: the application module),
// cut to capacity - 1 characters and terminated; the number of characters
// stored, 0 when absent. A capacity of 0 stores a read-only pointer to the
// text in *(const wchar_t**)buffer and returns its length.
int LoadString(HINSTANCE module, UINT id, wchar_t* buffer, int capacity);
