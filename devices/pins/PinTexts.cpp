/*
 * Looks up the pin dialogs' texts by string number and shows them in modal message boxes, with the
 * path, pin or device data filled into the loaded format. AskPinDelete alone returns the user's
 * answer; the other boxes only inform.
 */
#include "devices/pins/PinTexts.h"

#include "common/LoadText.h"
#include "platform/win/WinApi.h"

CString PinString(UINT id) { return KvLoadText(id); }

CString PinErrorText(int error)
{
    // A kind other than 1 and 4 gets the wrong-pins list's caption as its text.
    switch (error) {
    case 1: return PinString(kIdsPinOneSideMissing);
    case 4: return PinString(kIdsPinOverlapping);
    default: return PinString(kIdsPinErrorListCaption);
    }
}

void ShowPinFileNotWritten(const CString& path)
{
    CString text;
    AfxFormatString1(text, kIdsPinFileNotWritten, path);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// A pin file cut inside a record is said: the records after the cut are
// gone, and the next write would store the list without them unseen.
void ShowPinFileDamaged(const CString& path)
{
    CString text;
    AfxFormatString1(text, kIdsPinFileDamaged, path);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

void ShowPinValidation(UINT id, const CString& pin)
{
    CString text;
    // Format takes variable arguments, so the string goes in as a plain character pointer.
    text.Format(PinString(id), static_cast<const wchar_t*>(pin));
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

void ShowPinAlreadyRegistered(const CString& spec, const CString& rating)
{
    CString text;
    text.Format(PinString(kIdsPinAlreadyRegistered), static_cast<const wchar_t*>(spec),
                static_cast<const wchar_t*>(rating));
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

bool AskPinDelete(const CString& spec, const CString& rating, const CString& maker)
{
    CString text;
    text.Format(PinString(kIdsPinDeleteAsk), static_cast<const wchar_t*>(spec), static_cast<const wchar_t*>(rating),
                static_cast<const wchar_t*>(maker));
    // No is the default button, so pressing Enter at once deletes nothing.
    return AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}
