#pragma once
// CIniFileUpdate: changes an INI file as a whole. The writes go to a copy
// beside the file (or to a new, empty file), and Commit puts it in place,
// so the file is never left half written and an old table is replaced only
// once its successor is complete. A text that the copy's code page cannot
// hold turns the copy into UTF-16 (with its byte-order mark), which every
// reader of these files accepts, rather than losing the text.

#include "platform/core/String.h"
#include "platform/core/files/DeferredWrites.h"
#include "platform/core/Types.h"

class CIniFileUpdate {
public:
    // startEmpty: the new file starts without the old file's contents.
    CIniFileUpdate(const CString& target, bool startEmpty);
    ~CIniFileUpdate();
    CIniFileUpdate(const CIniFileUpdate&) = delete;
    CIniFileUpdate& operator=(const CIniFileUpdate&) = delete;

    const CString& Path() const { return m_temp; }
    BOOL Write(const wchar_t* section, const wchar_t* key, const wchar_t* value);
    BOOL WriteInt(const wchar_t* section, const wchar_t* key, int value);
    // FALSE, with the old file untouched, when the new one cannot be put in
    // place or a write failed.
    BOOL Commit();

private:
    BOOL ConvertToUtf16();

    CDeferredWrites m_batch;  // the copy is written once, not once per value
    CString m_target;
    CString m_temp;
    bool m_failed = false;
    bool m_done = false;
};
