#pragma once
// CSelDir: the library's directory chooser for its callers. SelectDir shows
// the folder tree and drive list and hands back the folder chosen.

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CSelDir {
public:
    CSelDir();
    CSelDir(const CSelDir&) = default;
    CSelDir& operator=(const CSelDir&) = default;
    virtual ~CSelDir();

    // Non-zero: the dialog's English texts and messages.
    int useEnglish = 0;

    // In the initial directory, out the chosen one. 1 on OK; 0 on Cancel,
    // the directory unchanged.
    int SelectDir(CString& directory);
    // The same with a buffer of MAX_PATH characters; a longer choice is cut.
    int SelectDir(wchar_t* directory);

private:
    CString m_unused;
    HINSTANCE m_savedResources = nullptr;
};
