#pragma once
// Named setting sets: wire-number sets (awns.dat), numbering sets
// (nmbs.dat), address sets (ioadr.dat) and I/O unit sets (iounit.dat) in
// the program folder. Each file is INI text: the section NAME_LIST with
// NAME_1, NAME_2, ... and one section per set named after it.

#include "platform/core/String.h"
#include "platform/core/StringArray.h"
#include "platform/core/Types.h"

class CWireNoSet;
class CNumberingSet;

// A key's value, at most 511 characters; the default only when the key is
// missing (a key stored empty gives an empty text).
CString GetIniString(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue, const wchar_t* iniPath);

enum class NamedSetKind { WireNumber, Numbering, Address, Unit };

CString GetNamedSetFilePath(NamedSetKind kind);

// TRUE when a set may be called this: not empty, no control characters
// (line breaks included), no "[", "]" or "=" (they would break the file's
// sections and keys), none of \ / : * ? " < > | nor "..", and no blank at
// either end (the file trims it away).
BOOL IsValidSetName(const wchar_t* name);

// Listing appends the file's names to the array and returns how many.
int GetWireNumberSetNames(CStringArray& names);
int GetNumberingSetNames(CStringArray& names);
int GetAddressSetNames(CStringArray& names);
int GetUnitSetNames(CStringArray& names);

// A name that is not stored loads the defaults.
BOOL LoadWireNumberSet(const wchar_t* name, CWireNoSet& set);
BOOL LoadNumberingSet(const wchar_t* name, CNumberingSet& set);
// Texts go into buffers of 256 characters.
BOOL LoadAddressSet(const wchar_t* name, wchar_t* head, int& headMethod, wchar_t* mid, int& midMethod, wchar_t* tail,
                    int& tailMethod, wchar_t* sep1, wchar_t* sep2, int& turn, int& ketaAwase);
// maker: a buffer of 1024 characters. FALSE when the set has no template entries.
BOOL LoadUnitSet(const wchar_t* name, int& type, wchar_t* maker, int& tensuu, CStringArray& templates);

// FALSE when the user refuses to overwrite a set of the same name (names
// compare without regard to case, as the file's sections do) or when the
// name cannot be stored (a message says so); the file is then unchanged.
BOOL SaveWireNumberSet(const wchar_t* name, const CWireNoSet& set, BOOL ask);
BOOL SaveNumberingSet(const wchar_t* name, const CNumberingSet& set, BOOL ask);
BOOL SaveAddressSet(const wchar_t* name, const wchar_t* head, int headMethod, const wchar_t* mid, int midMethod,
                    const wchar_t* tail, int tailMethod, const wchar_t* sep1, const wchar_t* sep2, int turn,
                    int ketaAwase, BOOL ask);
BOOL SaveUnitSet(const wchar_t* name, int type, const wchar_t* maker, int tensuu, const CStringArray& templates,
                 BOOL ask);

