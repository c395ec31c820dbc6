/*
 * Runs the symbol file dialogs by command number, and the property dialog of a sign-symbol page.
 * The edit and font dialogs receive a host whose callbacks reach the program's symbol cache at the
 * moment they are called, while the optimize dialog only collects a path and a type and the work
 * follows here after OK. The sign-symbol dialog edits copies and writes them back on OK alone.
 */
#include "app/SymbolFileDialogs.h"

#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "document/LentraxDoc.h"
#include "platform/afx/WinApp.h"
#include "settings/AppSettingValues.h"
#include "symbols/EditSymbolDialog.h"
#include "symbols/OptimizeSymbolDlg.h"
#include "symbols/SealSymPropertyDlg.h"
#include "symbols/SymbolCache.h"
#include "symbols/SymbolChangeFontDialog.h"
#include "symbols/SymbolFileTools.h"
#include "view/ViewHost.h"

namespace {
constexpr int kEditSymbolFile = 33497;
constexpr int kOptimizeSymbolFile = 33474;
constexpr int kSymbolFileFonts = 33647;

// Null when the application is of another class or FindSymbolCache has nothing to give, so both
// callbacks that use it test the result.
CSymbolCache* ProgramSymbolCache()
{
    auto* app = dynamic_cast<CLentraxApp*>(AfxGetApp());
    return app != nullptr ? app->FindSymbolCache() : nullptr;
}

// The callbacks capture nothing and stay usable after this function returns; owner is kept as a
// bare pointer and must outlive the host.
KvSymbolFileHost ProgramHost(CWnd* owner)
{
    KvSymbolFileHost host;
    host.frame = owner;
    host.symbolFolder = TheAppSettingValues().pathSymbol;
    host.removeCachedLibrary = [](const CString& path) {
        if (CSymbolCache* cache = ProgramSymbolCache())
            cache->RemoveCachedLibrary(path);
    };
    host.clearSymbolCache = [] {
        if (CLentraxApp* app = CLentraxApp::Get())
            app->ClearSymbolCache();
    };
    host.libraryPath = [](const CString& name) {
        CSymbolCache* cache = ProgramSymbolCache();
        // Without a cache the name is used as the path, unchanged.
        return cache != nullptr ? cache->GetSymbolFilePath(name) : name;
    };
    return host;
}
}  // namespace

INT_PTR KvRunSymbolFileDialog(int command, CWnd* owner, const CString& preset)
{
    switch (command) {
    case kEditSymbolFile: {
        CEditSymbolDialog dialog(owner, ProgramHost(owner));
        dialog.m_strEditName = preset;
        return dialog.DoModal();
    }
    case kOptimizeSymbolFile: {
        COptimizeSymbolDlg dialog(owner);
        auto* frame = dynamic_cast<CMainFrame*>(owner);
        const auto* doc = frame != nullptr ? dynamic_cast<CLentraxDoc*>(frame->GetActiveDrawingDoc()) : nullptr;
        // Only a document of kind 4 fills in the path beforehand; otherwise the dialog keeps its
        // own initial value.
        if (doc != nullptr && doc->m_nDocKind == 4)
            dialog.m_strPath = doc->GetPathName();
        dialog.m_strSymbolFolder = TheAppSettingValues().pathSymbol;
        const INT_PTR result = dialog.DoModal();
        // The caller receives the dialog's result, not the outcome of the optimizing.
        if (result == IDOK)
            OptimizeSymbolFile(dialog.m_strPath, dialog.m_nType, owner);
        return result;
    }
    case kSymbolFileFonts: {
        CSymbolChangeFontDialog dialog(owner, ProgramHost(owner));
        return dialog.DoModal();
    }
    // An unknown command looks to the caller like a cancelled dialog.
    default:
        return IDCANCEL;
    }
}

BOOL KvEditSignSymbolProperties(KvSymbolPageFields& fields)
{
    CSealSymPropertyDlg dialog(AfxGetMainWnd());
    dialog.m_nNumber = fields.number;
    // Kind 1 stays 1 and any other kind is shown as 0, which is also what OK then stores if the
    // choice is left alone.
    dialog.m_nDataType = fields.kind == 1 ? 1 : 0;
    dialog.m_strComment = fields.text;
    dialog.m_strPersonID = fields.name;
    dialog.m_strLibraryPath = fields.documentPath;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    fields.number = dialog.m_nNumber;
    fields.kind = static_cast<BYTE>(dialog.m_nDataType);
    fields.text = dialog.m_strComment;
    fields.name = dialog.m_strPersonID;
    return TRUE;
}
