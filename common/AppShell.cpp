/*
 * Answers for the application when none has installed a shell of its own. Callers go through
 * KvAppShell, which returns the installed shell or one static default object. The defaults give
 * real folders and a profile, while the lookups of drawings, formats and shortcuts report that
 * nothing was found. An application overrides the virtual methods it can answer better.
 */
#include "common/AppShell.h"

#include "common/ProgressSink.h"

#include "platform/core/files/Path.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/system/AppProfile.h"
#include "platform/core/files/FileSystem.h"
#include "uitools/DoublePoint.h"

CAppShell::CAppShell() : m_profile(nullptr) {}

CAppShell::~CAppShell()
{
    // Null when GetProfile was never called, which delete accepts.
    delete m_profile;
}

CString CAppShell::GetProgramFolder() const
{
    return KvProgramFolder();
}

CString CAppShell::GetDataFolder() const
{
    return GetTemporaryFolder();
}

CString CAppShell::GetTemporaryFolder() const
{
    CString path = KvTempPath();
    // Strips every trailing separator of either kind, so a path ending in two backslashes loses
    // both. The empty test ends the loop for a path made of separators only.
    while (!path.IsEmpty() && (path.Right(1) == L"\\" || path.Right(1) == L"/"))
        path = path.Left(path.GetLength() - 1);
    return path;
}

HWND CAppShell::GetMainFrameWindow() const
{
    return nullptr;
}

CAppProfile& CAppShell::GetProfile()
{
    // Created on the first call and kept for the shell's lifetime, so references handed out stay
    // valid until the shell is destroyed.
    if (!m_profile)
        m_profile = new CAppProfile(L"KorvaneG");
    return *m_profile;
}

bool CAppShell::FindShortcut(UINT, KvShortcutKey&) const
{
    return false;
}

int CAppShell::GetResourceLanguage() const
{
    CString marker;
    marker.LoadString(25532);
    // Any text other than exactly ENGLISH gives 1.
    return marker == L"ENGLISH" ? 2 : 1;
}

double CAppShell::GetScreenScale() const
{
    return 1.0;
}

bool CAppShell::GetPageRefArea(const CPageInfo&, CRefArea&, const CObject*) const
{
    return false;
}

namespace {
CAppShell* g_installed = nullptr;
}

CAppShell& KvAppShell()
{
    static CAppShell defaults;
    return g_installed ? *g_installed : defaults;
}

void KvSetAppShell(CAppShell* shell)
{
    // Only the pointer is kept, so the shell must stay alive until another one or null is
    // installed.
    g_installed = shell;
}

bool CAppShell::GetActiveDrawingPlcType(WORD&, WORD&) const
{
    return false;
}

CString CAppShell::GetSymbolFilePath(const CString& libraryName) const
{
    return libraryName;
}

bool CAppShell::GetActiveDrawingFont(int, CString&, BYTE&) const
{
    return false;
}

COLORREF CAppShell::GetBackgroundColor() const
{
    return 15793151;
}

namespace {
// Nothing to show and nobody to cancel.
class QuietProgress : public IProgressSink {
public:
    void SetRange(int lower, int) override { m_position = lower; }
    void SetStep(int step) override { m_step = step; }
    // Returns the position before the step: after SetRange(0, 100) the calls give 0, 10, 20. The
    // upper limit is not kept, so the position can run past it.
    int StepIt() override
    {
        const int previous = m_position;
        m_position += m_step;
        return previous;
    }
    BOOL CheckCancelButton() override { return FALSE; }

private:
    int m_position = 0;
    int m_step = 10;
};
}  // namespace

std::unique_ptr<IProgressSink> CAppShell::CreateProgress()
{
    return std::make_unique<QuietProgress>();
}

bool CAppShell::FindCachedFormat(const CString&, KvCachedFormat&)
{
    return false;
}

bool CAppShell::LoadFormat(const CString&)
{
    return false;
}

void CAppShell::SetCachedPagePrintDate(const CString&, int, std::int64_t) {}

CObList* CAppShell::GetPageEntityList(const void*) const { return nullptr; }

CString CAppShell::GetPartsClassFolder() const
{
    return KvPathCombine(GetProgramFolder(), L"PartsClass");
}
