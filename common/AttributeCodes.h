#pragma once
// Classes of symbol attribute codes ("*" and two letters, case-sensitive)
// that the symbol helpers sort attributes by, and the application's one
// attribute table.

#include "platform/core/Types.h"

#include <initializer_list>

class CSymAttTable;

// 1 when code is one of set; a null code is in none.
int IsAttributeCodeIn(const wchar_t* code, std::initializer_list<const wchar_t*> set);

// The attribute table every helper asks.
const CSymAttTable& TheSymAttTable();

// A device attribute of the attribute table.
int IsDeviceAttributeCode(const wchar_t* code);
// The 24 codes that carry a device name.
int IsDeviceNameAttribute(const wchar_t* code);
// *GC, *GS, *GE.
int IsCommentAttribute(const wchar_t* code);
// The device-name codes that the I/O match rewrites.
int IsHardDeviceNameCode(const wchar_t* code);
// The device codes whose values the automatic device count-up counts.
int IsCountUpDeviceCode(const wchar_t* code);
// The codes whose value is the address of a coil's contact.
int IsContactAddressCode(const wchar_t* code);
