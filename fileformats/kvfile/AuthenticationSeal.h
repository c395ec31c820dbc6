#pragma once
// What the authentication view shows of a drawing's seal: the display ID
// derived from the seal, and the authenticator that the list "ATC.txt"
// names for it. The seal is a display feature, not a protection: anyone can
// write its ten header bytes, and the derivation below is no secret.

#include "fileformats/kvfile/ZbnHeader.h"
#include "platform/core/String.h"

// The key the display ID is derived with, unless the product INI's
// [SystemDir] ATC_KEY gives another of 16 characters.
constexpr const wchar_t* kDefaultSealKey = L"KvSealDisplayKey";

// "%s%s" of the code and the ID; 16 characters for a four-digit number.
CString SealTextOf(const ZbnHeader& header);
// The 18-character display ID of a 16-character seal text, empty for any
// other length. The same text and key always give the same ID.
CString DisplayIdOf(const CString& sealText, const CString& key);
// True for a ten-byte seal block of the valid form: mark 0xF0, two letters
// or digits, a number below 10000.
bool IsSealBlock(const BYTE* seal);
// True for the ASCII digits and letters.
bool IsSealChar(wchar_t unit);

// Where the list lies: the folder the product INI names, else the program
// folder; with "ATC.txt" appended.
CString AtcListPath();
// The key for the display ID (kDefaultSealKey unless the product INI sets one).
CString SealKey();
// The authenticator the list gives for the display ID: the rest of the first
// line that begins with the ID, after the one separator character that
// follows it. False when the list cannot be read, the ID is empty or no
// line names it.
bool FindAuthenticator(const wchar_t* listPath, const CString& displayId, CString& name);
