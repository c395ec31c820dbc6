// The window-free rules of the frame's display, text-style and numbering
// commands (DisplayCommands.h).

#include "app/DisplayCommands.h"
#include "common/AutoAttributes.h"
#include "platform/afx/WinApp.h"
#include "platform/core/LastError.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/core/system/Registry.h"
#include "settings/AppSettingValues.h"
#include "settings/ConfigDisp.h"
#include "settings/LayerTable.h"
#include "settings/ProgramSettings.h"

// Bit 0x1000 alone decides the direction, so a half-set filter is brought into line: 0x401 becomes
// 0x1401, and the next flip gives 0x001. Other bits are kept.
int KvFlipDrawingAidFilter(int filter)
{
    return (filter & 0x1000) != 0 ? filter & ~kDrawingAidFilterBits : filter | kDrawingAidFilterBits;
}

BOOL KvFitWidthRefits(int paperCode)
{
    return paperCode == 0 || paperCode == 2;
}

// The keys are disable flags, so writing 0 lets the warning appear again.
const KvProfileValue kWarningSwitches[7] = {
    {L"ALERT", L"DISABLE_COPY50TO40"},   {L"ALERT", L"DISABLE_40CYCLEDATA"},
    {L"CONFIG", L"DISABLE_LMNP"},        {L"ALERT", L"DISABLE_V40GROUP"},
    {L"ALERT", L"DISABLE_DATAAREA"},     {L"ALERT", L"DISABLE_CREATE_EXPAND_DRAWING"},
    {L"ALERT", L"DISABLE_WARNPROP_DIALOG"},
};

void KvSwitchWarningsOn(CWinApp& app, CProgramSettings& settings)
{
    for (const KvProfileValue& v : kWarningSwitches)
        app.WriteProfileInt(v.section, v.key, 0);
    // The running program reads this one from the loaded settings.
    settings.config.disableLmnp = 0;
}

// These sections are deleted whole; the table below names single values whose sections stay.
const wchar_t* const kDialogPlaceSections[3] = {L"SYMATTEDITDLG", L"CUMSWDLG", L"TWCSVDLG"};

const KvProfileValue kDialogPlaceValues[20] = {
    {L"EDITCOMMENT", L"POSX"},
    {L"EDITCOMMENT", L"POSY"},
    {L"PARTS_LIST_READ", L"DLG_POSIX"},
    {L"PARTS_LIST_READ", L"DLG_POSIY"},
    {L"LCS", L"WIDTH"},
    {L"OPTIONSET", L"WIDTH"},
    {L"COMPLEX_SEARCH", L"WIDTH"},
    {L"ZUBANFUZUI_INFO", L"WIDTH"},
    {L"ZUBANFUZUI_DEFAULT", L"WIDTH"},
    {L"PAGE_PROPERTY", L"WIDTH"},
    {L"PAGE_PROPERTY_PAPER", L"PAPER_FILENAME_WIDTH"},
    {L"PreviewWnd", L"Left"},
    {L"PARAMETRIC_DIALOG", L"WIDTH"},
    {L"SEARCH_REPLACE_DIALOG", L"WIDTH"},
    {L"IMPORTCOVER_DIALOG", L"WIDTH"},
    {L"FORMATDETAIL_DIALOG", L"WIDTH"},
    {L"COLCHGFORMAT_DIALOG", L"WIDTH"},
    {L"IMPORTIOFMT_DIALOG", L"WIDTH"},
    {L"TABLE", L"WIDTH"},
    {L"CROSSPOINT_DIALOG", L"POSX"},
};

void KvForgetDialogPlaces(const std::function<BOOL(const CString& section)>& deleteSection,
                          const std::function<BOOL(const CString& section, const CString& value)>& deleteValue,
                          const CString& partsIni)
{
    // Missing sections and values are passed over: nothing is created to
    // delete it again.
    for (const wchar_t* section : kDialogPlaceSections)
        deleteSection(section);
    for (const KvProfileValue& v : kDialogPlaceValues)
        deleteValue(v.section, v.key);
    // An empty string keeps the key with an empty value; a null pointer would delete the key.
    WritePrivateProfileString(L"DATA_BASE_ITEM", L"LEFT", L"", partsIni);
    WritePrivateProfileString(L"DATA_BASE_ITEM", L"TOP", L"", partsIni);
}

// The lists are paired by position, not by layer number, so both must hold the layers in the same
// order. TRUE means only that they could be compared: with no colour changed the table is still
// all -1.
BOOL KvLayerColorChanges(const CObList& before, const CObList& after, std::array<int, 256>& table)
{
    // Filled before the checks, so the table is defined on a FALSE return too.
    table.fill(-1);
    if (before.IsEmpty() || after.IsEmpty() || before.GetCount() != after.GetCount())
        return FALSE;
    POSITION a = before.GetHeadPosition();
    POSITION b = after.GetHeadPosition();
    while (a != nullptr && b != nullptr) {
        const auto* old = static_cast<const CLayerTable*>(before.GetNext(a));
        const auto* now = static_cast<const CLayerTable*>(after.GetNext(b));
        // The table has 256 entries, so layers numbered 256 and up are passed over.
        if (old->GetColor() != now->GetColor() && now->GetLayerNo() < 256)
            table[now->GetLayerNo()] = static_cast<int>(now->GetColor());
    }
    return TRUE;
}

// Takes a snapshot of the current settings. One taken before the environment sheet and one after
// it are what KvCompareEnvironment needs.
KvEnvironmentValues KvEnvironmentValues::Take()
{
    const CProgramSettings& s = TheProgramSettings();
    KvEnvironmentValues v;
    v.specCombo = s.config.speccombo;
    v.useVertFont = s.font.usevertfont;
    v.autoComplete = s.params.autocomplete;
    v.useVect = s.font.useVect;
    // This is a copy of the whole settings, not a reference; otherwise both snapshots would show
    // the same live values and no change would be found.
    v.display = std::make_shared<const CProgramSettings>(s);
    v.pictureObject2 = s.disp.pictureObject2;
    v.hideCtrl = s.circuitgrid.hideCtrl;
    v.hideBorder = s.circuitgrid.hideBorder;
    v.partsClassFolder = TheAppSettingValues().pathPartsClass;
    return v;
}

// Each flag comes from its own values, and several can be set at once. Changes to auto-completion,
// the parts combo or the parts class folder alone do not ask for a redraw.
KvEnvironmentFollowUp KvCompareEnvironment(const KvEnvironmentValues& a, const KvEnvironmentValues& b)
{
    KvEnvironmentFollowUp f;
    f.autoComplete = a.autoComplete != b.autoComplete;
    f.vectorFont = a.useVertFont != b.useVertFont || a.useVect != b.useVect;
    f.partsCombo = a.specCombo != b.specCombo;
    f.reloadOleItems = a.pictureObject2 != b.pictureObject2;
    // A folder path that differs only in upper and lower case counts as unchanged.
    f.partsClasses = a.partsClassFolder.CompareNoCase(b.partsClassFolder) != 0;
    // A default-built snapshot has no display copy; the comparison is then skipped and counts as
    // no change.
    const BOOL viewPage = a.display && b.display && CConfigDisp::DisplayChanged(*a.display, *b.display);
    const BOOL shown = viewPage || a.hideCtrl != b.hideCtrl || a.hideBorder != b.hideBorder;
    f.redraw = shown || f.vectorFont || f.reloadOleItems;
    return f;
}

KvContactValues KvContactValues::Take()
{
    const CProgramSettings::Concom& c = TheProgramSettings().concom;
    KvContactValues v;
    v.disp = c.disp;
    v.stepLowered = c.stepLowered;
    v.surgesLeft = c.surgesLeft;
    v.limitBytes = c.limitBytes;
    v.turnBytes = c.turnBytes;
    v.coilbanti = c.coilbanti;
    v.plcaddress = c.plcaddress;
    v.rows = c.rows;
    v.turn2bafter = c.turn2bafter;
    v.subcomment = c.subcomment;
    return v;
}

// The two snapshots are compared with each other, not with the live settings, so before has to be
// taken ahead of the dialog.
BOOL KvStoreContactValues(CWinApp& app, const KvContactValues& before, const KvContactValues& after,
                          BOOL& subcommentChanged)
{
    // Cleared ahead of the early return, so the caller can read it whatever the answer.
    subcommentChanged = FALSE;
    if (before == after)
        return FALSE;
    CProgramSettings::Concom& c = TheProgramSettings().concom;
    if (before.subcomment != after.subcomment) {
        c.subcomment = after.subcomment;
        subcommentChanged = TRUE;
    }
    c.disp = after.disp;
    c.stepLowered = after.stepLowered;
    c.surgesLeft = after.surgesLeft;
    c.limitBytes = after.limitBytes;
    c.turnBytes = after.turnBytes;
    c.coilbanti = after.coilbanti;
    c.plcaddress = after.plcaddress;
    c.rows = after.rows;
    c.turn2bafter = after.turn2bafter;
    // The other seven values are changed only in the loaded settings here.
    app.WriteProfileInt(L"CONCOM", L"TURN2BAFTER", c.turn2bafter);
    app.WriteProfileInt(L"CONCOM", L"COILBANTI", c.coilbanti);
    app.WriteProfileInt(L"CONCOM", L"PLCADDRESS", c.plcaddress);
    return TRUE;
}

// One counting group out of the four is enough.
BOOL KvCanCountDown(const CProgramSettings& s)
{
    return s.autoAddress.countup != 0 || s.autoWirenb.countup != 0 || s.autoDevice.countup != 0 ||
           s.numbering.countup != 0;
}

BOOL KvCanRemoveDeviceLetters()
{
    return TheAutoAttributeSettings().ioMatch;
}

CString KvFullScreenToastText(const CString& format, BYTE modifiers, const CString& keyName)
{
    // Any modifier value other than 1, 2 or 3 leaves the prefix empty, and only the key name is
    // shown.
    CString key;
    if (modifiers == 3)
        key = L"Shift+Ctrl+";
    else if (modifiers == 2)
        key = L"Ctrl+";
    else if (modifiers == 1)
        key = L"Shift+";
    key += keyName;
    // The text is placed, never used as a format.
    CString text = format;
    // Every %s in the text is replaced. With modifiers 3 and the key name F11, "Press %s" becomes
    // "Press Shift+Ctrl+F11"; a text without %s comes back unchanged.
    text.Replace(L"%s", key);
    return text;
}
