#pragma once
// What the program-wide helpers need of the application: its folders, main
// window, profile, shortcut table, resource language and screen scale. The
// application installs its own at start-up; until then (tests, tools) the
// defaults below answer.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

class CAppProfile;
class IProgressSink;
class CObList;
class CObject;
class CDoublePoint;
class CRefArea;
struct CPageInfo;

// A user's shortcut of a command: virtual key and modifiers (1 Shift,
// 2 Ctrl, 3 both).
// A format of the application's format cache: its entities (owned by the
// cache), its 232-byte layout block, its 136-byte reference block and its
// reference area.
struct KvCachedFormat {
    const CObList* entities = nullptr;
    const BYTE* layout232 = nullptr;
    const BYTE* reference136 = nullptr;
    const CRefArea* area = nullptr;
};

struct KvShortcutKey {
    WORD virtualKey = 0;
    BYTE modifiers = 0;
};

class CAppShell {
public:
    CAppShell();
    virtual ~CAppShell();

    // The folder of the program file, without a trailing backslash.
    virtual CString GetProgramFolder() const;
    // Where the program writes its work files (by default the temporary folder).
    virtual CString GetDataFolder() const;
    // The system's temporary path without its trailing backslash.
    virtual CString GetTemporaryFolder() const;
    // The main frame's window, null when there is none.
    virtual HWND GetMainFrameWindow() const;
    // The application's profile (sections and keys of its registry key).
    virtual CAppProfile& GetProfile();
    // The user's shortcut of a command; false when it has none.
    virtual bool FindShortcut(UINT commandId, KvShortcutKey& key) const;
    // 1 with the Japanese resources loaded, 2 with the English ones.
    virtual int GetResourceLanguage() const;
    // Owner-drawn item heights are multiplied by it.
    virtual double GetScreenScale() const;
    // The reference area of the page's format, the page being one of the
    // drawing's (a document; null for the active drawing): from the drawing
    // when it carries its formats, else from the format cache by the format
    // name in the drawing's own family. False when the page has no format or
    // the format no area.
    virtual bool GetPageRefArea(const CPageInfo& page, CRefArea& area, const CObject* drawing) const;
    // The PLC type code and sub-code of the active drawing document; false
    // when no drawing is active.
    virtual bool GetActiveDrawingPlcType(WORD& plcType, WORD& subCode) const;
    // The full path of a symbol library file from its name (a bare name or a
    // path); by default the name as given.
    virtual CString GetSymbolFilePath(const CString& libraryName) const;
    // Drawing font n (2..5) of the active drawing when it carries its own
    // fonts; false when no such drawing is active.
    virtual bool GetActiveDrawingFont(int n, CString& face, BYTE& charSet) const;
    // The drawing background colour (setting COLOR BACKGROUND).
    virtual COLORREF GetBackgroundColor() const;
    // The progress dialog of a long job, owned by the main frame; by default
    // one that shows nothing and is never cancelled.
    virtual std::unique_ptr<IProgressSink> CreateProgress();
    // A format of the cache by name or path; false when it is not cached.
    virtual bool FindCachedFormat(const CString& format, KvCachedFormat& entry);
    // Loads a format into the cache; false on failure.
    virtual bool LoadFormat(const CString& path);
    // The parts-classification folder (setting PATH PARTS_CLASS); by default
    // "PartsClass" in the program folder.
    virtual CString GetPartsClassFolder() const;
    // Tells an open document of the drawing the new print date of a page.
    virtual void SetCachedPagePrintDate(const CString& drawingPath, int page, std::int64_t printDate);
    // The entity list of a page (the page container a view answers with).
    // None by default.
    virtual CObList* GetPageEntityList(const void* page) const;

private:
    CAppProfile* m_profile;
};

// The shell in force; KvSetAppShell(nullptr) puts the defaults back. The
// caller keeps ownership of the shell it installs.
CAppShell& KvAppShell();
void KvSetAppShell(CAppShell* shell);
