/*
 * Builds the drawing-settings property sheet from six pages and shows it as a modal dialog.
 * ShowDrawSetSheet picks the start page from the command, runs the sheet and afterwards works out
 * whether a character command has to be restarted. The sheet gives its Character and Dimension
 * pages callbacks for loading and saving presets. Two file-level variables outlive the single
 * sheet: the page shown last and the number of open sheets.
 */
#include "settings/DrawSetSheet.h"

#include "platform/win/Help.h"
#include "settings/DrawSetPreset.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingsHost.h"

IMPLEMENT_DYNAMIC(CDrawSetSheet, CCBPropertySheet)

namespace {
// A position in the order of the AddPage calls, so reordering the pages changes which page it
// means.
int g_lastActivePage = 0;
int g_openSheets = 0;

constexpr UINT kFilterTopic = 33204;
constexpr UINT kLeaderLineTopic = ID_LEADER_LINE_SETTING;
constexpr UINT kClippingTopic = 33355;
}  // namespace

BEGIN_MESSAGE_MAP(CDrawSetSheet, CCBPropertySheet)
    ON_WM_DESTROY()
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CDrawSetSheet::CDrawSetSheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CCBPropertySheet(nIDCaption, pParentWnd, iSelectPage)
{
    // Shows the sheet's Help button, whose ID_HELP command arrives in OnHelp.
    m_psh.dwFlags |= PSH_HASHELP;
    // Tab order: filter, character, dimension, leader line, clipping, attributes.
    AddPage(&m_pageFilter);
    AddPage(&m_pageText);
    AddPage(&m_pageMesurement);
    AddPage(&m_pageArrow);
    AddPage(&m_pageCutoff);
    AddPage(&m_pageAtt);

    // The Character and Dimension pages hand their values over in the form
    // the preset files hold them, so the files are read and written as is.
    m_pageMesurement.m_loadPreset = [this](DimPresetValues& values) {
        // Capturing values by reference works because RunPresetLoad calls the reader before it
        // returns. The default DimPresetForm turns off mark conversion and scaling, and the null
        // button means that nothing is shown latched.
        return RunPresetLoad(&m_pageMesurement, DrawSetPresetKind::Dimension, nullptr, [&values](const CString& path) {
            return ReadDimPreset(path, DimPresetForm(), values);
        });
    };
    m_pageMesurement.m_savePreset = [this](const DimPresetValues& values) {
        RunPresetSave(&m_pageMesurement, DrawSetPresetKind::Dimension, nullptr, [&values](const CString& path) {
            return WriteDimPreset(path, DimPresetForm(), values);
        });
    };
    m_pageText.m_loadPreset = [this](TextPresetValues& values) {
        return RunPresetLoad(&m_pageText, DrawSetPresetKind::Text, nullptr,
                             [&values](const CString& path) { return ReadTextPreset(path, values); });
    };
    m_pageText.m_savePreset = [this](const TextPresetValues& values) {
        RunPresetSave(&m_pageText, DrawSetPresetKind::Text, nullptr,
                      [&values](const CString& path) { return WriteTextPreset(path, values); });
    };
}

CDrawSetSheet::~CDrawSetSheet() = default;

int CDrawSetSheet::GetLastActivePage() { return g_lastActivePage; }

void CDrawSetSheet::SetLastActivePage(int index) { g_lastActivePage = index; }

BOOL CDrawSetSheet::IsOpen() { return g_openSheets > 0 ? TRUE : FALSE; }

BOOL CDrawSetSheet::OnInitDialog()
{
    // Counted before the base call, so IsOpen already answers TRUE while the sheet is being set
    // up.
    ++g_openSheets;
    return CCBPropertySheet::OnInitDialog();
}

void CDrawSetSheet::OnDestroy()
{
    CCBPropertySheet::OnDestroy();
    if (g_openSheets > 0)
        --g_openSheets;
    g_lastActivePage = GetActiveIndex() >= 0 ? GetActiveIndex() : 0;
}

UINT CDrawSetSheet::HelpTopicOfPage(int index) const
{
    const CPropertyPage* page = GetPage(index);
    if (page == nullptr)
        return 0;
    // Pages are told apart by address, not by index, so the topics stay right when the tab order
    // changes.
    if (page == &m_pageFilter)
        return kFilterTopic;
    if (page == &m_pageText)
        return CDssTextPage::kHelpTopic;
    if (page == &m_pageMesurement)
        return CDssMesurementPage::kHelpTopic;
    if (page == &m_pageAtt)
        return CDssAttPage::kHelpTopic;
    if (page == &m_pageArrow)
        return kLeaderLineTopic;
    if (page == &m_pageCutoff)
        return kClippingTopic;
    return 0;
}

int CDrawSetSheet::PageOfCommand(UINT command) const
{
    const CPropertyPage* page = nullptr;
    if (command == ID_LEADER_LINE_SETTING)
        page = &m_pageArrow;
    else if (command == ID_CHARACTER_SETTING)
        page = &m_pageText;
    else if (command == ID_DIMENSION_SETTING)
        page = &m_pageMesurement;
    // Another command, or a page that is not in the sheet, gives -1 and falls back to the page
    // shown last, or to 0 if that index is beyond the page count.
    const int index = page != nullptr ? GetPageIndex(const_cast<CPropertyPage*>(page)) : -1;
    if (index >= 0)
        return index;
    return g_lastActivePage < GetPageCount() ? g_lastActivePage : 0;
}

void CDrawSetSheet::OnHelp()
{
    const UINT topic = HelpTopicOfPage(GetActiveIndex());
    // Adds the offset MFC uses for the help contexts of commands: topic 33204 is looked up as
    // 98740.
    if (topic != 0)
        ::WinHelp(m_hWnd, GetSettingsHelpFile(), HELP_CONTEXT, 0x10000 + topic);
}

UINT CharacterRestartCommand(int kind)
{
    switch (kind) {
    case 0: return 33059;  // horizontal writing
    case 1: return 33060;  // vertical writing
    case 3: return 33338;  // curved lettering, outer
    case 4: return 33339;  // curved lettering, inner
    // Kind 2 and unknown kinds have no command to restart.
    default: return 0;
    }
}

DrawSetSheetResult ShowDrawSetSheet(UINT command, int currentCommandType, int currentCommandKind, CWnd* parent)
{
    constexpr int kCharacterCommandType = 4;
    // Taken before the dialog runs, since its pages may change the setting; the comparison below
    // needs the old value.
    const int ver4Before = TheProgramSettings().textinput.compatibleVer4;
    DrawSetSheetResult answer;
    {
        CDrawSetSheet sheet(IDS_PARAMETER_SETTING, parent, 0);
        // Set after construction because PageOfCommand searches the pages that the constructor has
        // added.
        sheet.m_psh.nStartPage = static_cast<UINT>(sheet.PageOfCommand(command));
        answer.result = sheet.DoModal();
    }
    // Only a running character command is affected: type 4 with kind 1 gives 33060.
    if (TheProgramSettings().textinput.compatibleVer4 != ver4Before && currentCommandType == kCharacterCommandType)
        answer.restartCommand = CharacterRestartCommand(currentCommandKind);
    return answer;
}
