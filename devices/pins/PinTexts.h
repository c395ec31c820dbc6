#pragma once
// The string numbers and the messages of the pin dialogs.

#include "platform/core/String.h"
#include "platform/core/Types.h"

constexpr UINT kIdsPinUnregisteredCoil = 25103;
constexpr UINT kIdsPinRunAsk = 25104;
constexpr UINT kIdsPinSpecMissing = 25105;
constexpr UINT kIdsPinUninput = 25106;
constexpr UINT kIdsPinOverlaps = 25107;
constexpr UINT kIdsPinAlreadyRegistered = 25108;
constexpr UINT kIdsPinDeleteAsk = 25109;
constexpr UINT kIdsPinNoWireNumber = 25208;
constexpr UINT kIdsPinOneSideMissing = 25291;
constexpr UINT kIdsPinOverlapping = 25292;
constexpr UINT kIdsPinErrorListCaption = 25293;
constexpr UINT kIdsPinDeleteAllAsk = 25294;
constexpr UINT kIdsPinContinueAsk = 25296;
constexpr UINT kIdsCoilSpecCaption = 24680;
// Ours: failures the program reports.
constexpr UINT kIdsPinFileNotWritten = 28950;
constexpr UINT kIdsPinFileDamaged = 28951;
constexpr UINT kIdsPinPagesNotWritten = 28954;

CString PinString(UINT id);
// The error kind's text in the wrong-pins list.
CString PinErrorText(int error);
void ShowPinFileNotWritten(const CString& path);
void ShowPinFileDamaged(const CString& path);
void ShowPinValidation(UINT id, const CString& pin);
void ShowPinAlreadyRegistered(const CString& spec, const CString& rating);
// Yes to the deletion question.
bool AskPinDelete(const CString& spec, const CString& rating, const CString& maker);
