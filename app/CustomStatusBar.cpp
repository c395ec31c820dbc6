/*
 * Builds the status bar's input strip and two text combos, and keeps the combos' contents in step
 * with the comment dictionary and two history files. Creation makes the child windows, installs
 * the focus hooks and fills the combos; destruction saves the typed texts and takes the hooks
 * back. A combo line's item data tells its origin: dictionary lines carry their entry pointer,
 * typed lines carry zero, and only the latter are saved. The dictionary source is shared by all
 * bars and has to be set before a fill for its texts to appear.
 */
#include "app/CustomStatusBar.h"

#include "app/MainFrame.h"
#include "commands/PDFuncManager.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"

#include "platform/core/ProgramFolder.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"

#include <cwchar>
#include <set>

namespace {

// A function-local static is built on first use, so the source can be set at any point of
// start-up. Until then it is an empty function, which ReadDictionary answers with FALSE.
CCustomStatusBar::DictionarySource& StatusDictionarySource()
{
    static CCustomStatusBar::DictionarySource source;
    return source;
}

constexpr UINT kStatusIgnoredControl = 32896;

// Collects the lines with zero item data, which are the typed ones. A combo without a window gives
// an empty list.
std::vector<CString> TypedTexts(const CComboBoxAc& combo)
{
    std::vector<CString> texts;
    const int count = combo.GetSafeHwnd() != nullptr ? combo.GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        if (combo.GetItemData(i) != 0)
            continue;
        CString text;
        combo.GetLBText(i, text);
        texts.push_back(text);
    }
    return texts;
}

void ShowHistoryError(const CString& error)
{
    AfxMessageBox(error.Left(255), MB_OK);
}

}  // namespace

IMPLEMENT_DYNAMIC(CCustomStatusBar, CTextInputStatusBar)

BEGIN_MESSAGE_MAP(CCustomStatusBar, CTextInputStatusBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_CONTROL(5, kStatusIgnoredControl, OnNothing)
END_MESSAGE_MAP()

CCustomStatusBar::CCustomStatusBar() = default;
CCustomStatusBar::~CCustomStatusBar() = default;

CString CCustomStatusBar::MainHistoryPath()
{
    CString path;
    path = KvProgramFolderPath(L"other.txt");
    return path;
}

CString CCustomStatusBar::SubHistoryPath()
{
    CString path;
    path = KvProgramFolderPath(L"othersub.txt");
    return path;
}

void CCustomStatusBar::SetDictionarySource(DictionarySource source) { StatusDictionarySource() = std::move(source); }

BOOL CCustomStatusBar::ReadDictionary(std::vector<KvDictionaryText>& texts)
{
    const DictionarySource& source = StatusDictionarySource();
    return source ? source(texts) : FALSE;
}

// The rectangle's height includes the dropped list. Both combos get the same control id, so a
// notification's id does not tell which of them sent it.
BOOL CCustomStatusBar::CreateTextCombo(CComboBoxAc& combo, int right)
{
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
    if (!combo.Create(style, CRect(100, 100, right, 300), this, IDC_MAIN_TEXT_COMBO))
        return FALSE;
    combo.ShowWindow(SW_HIDE);
    combo.LimitText(kTextLimit);
    combo.m_nAutoComplete = TheProgramSettings().params.autocomplete;
    combo.SetMinVisibleItems(15);
    return TRUE;
}

int CCustomStatusBar::OnCreate(LPCREATESTRUCT)
{
    // The base class creates the bar itself first, since the strip and the combos need it as their
    // parent. Returning -1 makes the window's creation fail.
    if (Default() == -1)
        return -1;
    if (!m_wndInput.Create(this, 0))
        return -1;
    m_wndInput.ShowInput(0);
    if (!CreateTextCombo(m_wndMainText, 500) || !CreateTextCombo(m_wndSubText, 600))
        return -1;
    InstallFocusHooks();
    // Filled once now, so the typed texts are kept even when no dictionary
    // loads to ask for it.
    FillTextHistory();
    return 0;
}

// The hooks belong to the control classes, not to one control, so they act on every combo and
// field of the program. Under a parent that is no CMainFrame nothing is installed, and
// m_bHooksInstalled stays FALSE.
void CCustomStatusBar::InstallFocusHooks()
{
    auto* frame = dynamic_cast<CMainFrame*>(GetParent());
    if (frame == nullptr)
        return;
    const HWND frameWindow = frame->GetSafeHwnd();
    // The frame is looked up by its window each time: a test may make many.
    const auto liveFrame = [frameWindow]() -> CMainFrame* {
        // A destroyed frame gives null here, and the hooks then answer FALSE instead of using a
        // dangling pointer.
        return ::IsWindow(frameWindow) ? dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(frameWindow)) : nullptr;
    };
    CComboBoxAc::Hooks comboHooks;
    comboHooks.focusInFrameControl = [liveFrame]() {
        CMainFrame* f = liveFrame();
        return f != nullptr && f->IsFocusInFrameControl();
    };
    comboHooks.focusInProjectTree = [liveFrame]() {
        CMainFrame* f = liveFrame();
        return f != nullptr && f->IsFocusInProjectTree();
    };
    CComboBoxAc::SetHooks(comboHooks);
    CNumEdit::Hooks fieldHooks;
    fieldHooks.activeView = []() -> CWnd* {
        auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
        return main != nullptr ? main->GetActiveChildView() : nullptr;
    };
    // Arrow keys go to the command while the select command is the current
    // one, also under an interrupt over it (the paste's magnification), or
    // while the select interrupt runs.
    fieldHooks.arrowsToView = []() {
        return CPDFuncManager::GetFuncType() == 0 || CPDFuncManager::GetInterruptType() == 1;
    };
    // A value stepped with Up or Down goes to the running command.
    fieldHooks.passValue = [](LPCTSTR text) { CPDFuncManager::OnInputBarValue(static_cast<int>(wcstol(text, nullptr, 10))); };
    CNumEdit::SetHooks(fieldHooks);
    CInputBase::SetFocusElsewhereTest([liveFrame]() {
        CMainFrame* f = liveFrame();
        return f != nullptr && (f->IsFocusInFrameControl() || f->IsFocusInProjectTree());
    });
    m_bHooksInstalled = TRUE;
}

void CCustomStatusBar::OnDestroy()
{
    // The child windows still exist while their parent handles WM_DESTROY, so the combos can be
    // read for saving after this call.
    Default();
    SaveTextHistory();
    // Another bar may have published its combos since; those are left alone.
    if (CComboBoxAc::GetStatusMainCombo() == &m_wndMainText)
        CComboBoxAc::PublishStatusCombos(nullptr, nullptr);
    // Only the bar that installed the hooks resets them.
    if (m_bHooksInstalled) {
        CComboBoxAc::SetHooks(CComboBoxAc::Hooks());
        CNumEdit::SetHooks(CNumEdit::Hooks());
        CInputBase::SetFocusElsewhereTest(nullptr);
        m_bHooksInstalled = FALSE;
    }
}

void CCustomStatusBar::SaveTextHistory()
{
    // Without this check a combo that was never created would hand over an empty list in place of
    // the saved texts. Only the main texts pass through MainTextsToKeep.
    if (m_wndMainText.GetSafeHwnd() != nullptr)
        WriteTextHistoryFile(MainHistoryPath(), MainTextsToKeep(TypedTexts(m_wndMainText)));
    if (m_wndSubText.GetSafeHwnd() != nullptr)
        WriteTextHistoryFile(SubHistoryPath(), TypedTexts(m_wndSubText));
}

void CCustomStatusBar::FillTextHistory()
{
    // The map holds pointers into the dictionary, so it is emptied together with the combo lines
    // and rebuilt from the same read.
    m_mainTextEntries.clear();
    m_wndMainText.ResetContent();
    m_wndSubText.ResetContent();

    std::set<std::wstring> dictionaryTexts;
    std::vector<KvDictionaryText> dictionary;
    if (ReadDictionary(dictionary)) {
        for (const KvDictionaryText& entry : dictionary) {
            if (!entry.main.IsEmpty()) {
                dictionaryTexts.insert(entry.main.GetString());
                const int at = m_wndMainText.AddString(entry.main);
                m_wndMainText.SetItemDataPtr(at, entry.entry);
                // With two entries of the same main text the combo shows both lines, but the map
                // keeps the later entry.
                m_mainTextEntries[entry.main.GetString()] = entry.entry;
            }
            if (!entry.sub.IsEmpty()) {
                const int at = m_wndSubText.AddString(entry.sub);
                m_wndSubText.SetItemDataPtr(at, entry.entry);
            }
        }
    }

    std::vector<CString> lines;
    CString error;
    // A failed read is reported and the fill goes on, so the dictionary texts stay available.
    if (ReadTextHistoryFile(MainHistoryPath(), lines, error) == KvHistoryRead::kFailed)
        ShowHistoryError(error);
    for (const CString& line : lines)
        if (dictionaryTexts.count(line.GetString()) == 0)
            m_wndMainText.AddString(line);

    lines.clear();
    if (ReadTextHistoryFile(SubHistoryPath(), lines, error) == KvHistoryRead::kFailed)
        ShowHistoryError(error);
    // The combo itself is searched here, which ignores case and also finds lines just added: after
    // "Pump", a file line "PUMP" is skipped. The main texts above are compared with the dictionary
    // only, and case counts.
    for (const CString& line : lines)
        if (m_wndSubText.FindStringExact(-1, line) == CB_ERR)
            m_wndSubText.AddString(line);

    m_wndMainText.SetCurSel(0);
    CComboBoxAc::PublishStatusCombos(&m_wndMainText, &m_wndSubText);
}

void CCustomStatusBar::ClearTextHistory()
{
    // The files go first, because the refill reads them again. What remains in the combos is the
    // dictionary's texts.
    for (const CString& path : {MainHistoryPath(), SubHistoryPath()})
        if (PathFileExists(path))
            DeleteFile(path);
    FillTextHistory();
}

void* CCustomStatusBar::FindMainTextEntry(const CString& text) const
{
    // The match is exact, including case, and reflects the dictionary as it was at the last fill.
    const auto found = m_mainTextEntries.find(text.GetString());
    return found != m_mainTextEntries.end() ? found->second : nullptr;
}

void CCustomStatusBar::StartInputTimers()
{
    if (m_wndInput.GetSafeHwnd() != nullptr)
        m_wndInput.SetTimer(CInputBase::kFocusTimer, 50, nullptr);
    if (m_wndMainText.GetSafeHwnd() != nullptr)
        m_wndMainText.StartFocusTimer();
    if (m_wndSubText.GetSafeHwnd() != nullptr)
        m_wndSubText.StartFocusTimer();
}

void CCustomStatusBar::OnNothing() {}
