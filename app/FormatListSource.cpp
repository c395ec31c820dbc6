/*
 * Gives the format pickers access to the program's format list, the active drawing's old-format
 * flag and format file paths. Each answer is looked up at the time of the call from the list, the
 * main frame or the application's symbol cache, so nothing is stored here.
 */
#include "app/FormatList.h"
#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "symbols/SymbolCache.h"
#include "formats/FormatSelectDialogs.h"
#include "platform/afx/WinApp.h"

namespace {

class CFrameFormatListSource : public CFormatListSource {
public:
    bool CopyFormatList(std::vector<KvFormatListEntry>& entries) override
    {
        // Cleared before the flag is tried, so a busy list leaves the caller with false and no
        // stale entries.
        entries.clear();
        // A list the collector is filling is not waited for.
        if (!KvTakeFormatList())
            return false;
        for (POSITION pos = g_formatList.GetHeadPosition(); pos != nullptr;) {
            const auto* entry = static_cast<const CFormatTable*>(g_formatList.GetNext(pos));
            entries.push_back({entry->code, entry->file, entry->title, entry->path});
        }
        KvReleaseFormatList();
        return true;
    }
    bool IsActiveDocOldFormat() override
    {
        CWinApp* app = AfxGetApp();
        auto* frame = app != nullptr ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr;
        return frame != nullptr && frame->IsActiveDocOldFormat();
    }
    CString GetFormatFilePath(const CString& name) override
    {
        auto* app = dynamic_cast<CLentraxApp*>(AfxGetApp());
        CSymbolCache* cache = app != nullptr ? app->FindSymbolCache() : nullptr;
        // Without an application or a cache the name comes back unchanged, not as an empty path.
        return cache != nullptr ? cache->GetFormatFilePath(name) : name;
    }
};

}  // namespace

void KvInstallFrameFormatListSource()
{
    // Static because only its address is handed over, and that must stay valid after this function
    // returns.
    static CFrameFormatListSource source;
    KvSetFormatListSource(&source);
}
