#pragma once
// What an attribute code ("*" and two characters, compared exactly and
// case-sensitively) means, and the readers that pull device names,
// comments, function names and I/O references out of a symbol's attribute
// texts. IsDeviceAttributeCode, IsDeviceNameAttribute and
// IsCommentAttribute live in common/AttributeCodes.h and are used as they
// are.

#include "common/AttributeCodes.h"
#include "render/ContactCommentWrap.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

class CEntity;
class CObList;
class CStringList;

int IsDsOrDtAttribute(const wchar_t* code);
int IsFunctionAttributeCode(const wchar_t* code);
int IsHardDeviceNameAttribute(const wchar_t* code);
int IsDsOrEsAttribute(const wchar_t* code);
int IsAddressAttribute(const wchar_t* code);
// "*es" counts only with withOutput.
int IsContactAttribute(const wchar_t* code, int withOutput);
int IsContactAAttribute(const wchar_t* code);
int IsContactBAttribute(const wchar_t* code);
int IsContactCommentAttribute(const wchar_t* code);
int IsMainSubCommentAttribute(const wchar_t* code);
// "*es" counts only with withOutput.
int IsCoilAttribute(const wchar_t* code, int withOutput);
int IsSoftCoilNameAttribute(const wchar_t* code);
int IsHardNameAttribute(const wchar_t* code);
int IsCoilOrDeviceNameAttribute(const wchar_t* code);
int IsIoReferenceAttribute(const wchar_t* code);
int IsHardCoilOrContactAttribute(const wchar_t* code);
int IsLsAttribute(const wchar_t* code);

// 0 to 7 for "*I1" to "*I8", else -1.
int GetCommentLineIndex(const wchar_t* code);
// The string-table id of the code's kind label, and the label itself.
UINT GetAttributeKindLabelId(const wchar_t* code);
CString GetAttributeKindLabel(const wchar_t* code);

// The first device attribute gives deviceName/deviceCode, later ones go to
// otherDevices (CAttText*, owned by the list's owner) when given; "*fw",
// "*GC" and "*GS" fill their outputs. False (outputs untouched) for a
// non-symbol or a symbol without attribute texts.
bool GetSymbolDeviceTexts(CEntity* entity, CString& deviceName, CString& deviceCode, CString& fwValue,
                          CString& mainComment, CString& subComment, CObList* otherDevices);
bool GetSymbolDeviceName(CEntity* entity, CString& deviceName, CString& deviceCode);
// Does not check the entity kind; subComment may be null.
bool GetSymbolComments(CEntity* entity, CString& mainComment, CString* subComment);
// functionName becomes "name(p1,p2)" of the "*fs" values.
bool GetSymbolFunctionTexts(CEntity* entity, CString& functionName, CString& functionCode, CString& mainComment,
                            CString& subComment);
// The first "*IS"/"*ID" value without line breaks; later ones go to
// moreReferences when given; "*IG" gives the group.
bool GetSymbolIoReference(CEntity* entity, CString& reference, CString& referenceCode, CString& group,
                          CStringList* moreReferences);
bool HasIoStartAttribute(CEntity* entity);

CString MakeIoReferenceKey(const CString& name, const CString& group);
CString MakeDottedName(const CString& first, const CString& second);

// WrapContactComment and its layout live with the renderer, which draws them.

