/*
 * Decides where a text command takes its string from, prepares strings and new text objects, and
 * keeps the dialog runner that the commands call. The numbering switch has priority: while it is
 * on, TextDialogMode is false and AfterTextPlaced advances the numbering instead of adding to the
 * frame's history. Settings are read afresh on each call, so a change made between two texts
 * applies to the second.
 */
#include "tools/TextToolSupport.h"

#include "commands/SelectMessages.h"
#include "common/NumberingText.h"
#include "outside/entcore/Text.h"
#include "platform/win/WinDefs.h"
#include "settings/ProgramSettings.h"
#include "tools/ToolSupport.h"
#include "uitools/StringEx.h"

#include <vector>

namespace kvtools {

bool TextNumberingOn()
{
    return TheProgramSettings().numbering.countup != 0;
}

bool TextDialogMode()
{
    return TheProgramSettings().textinput.compatibleVer4 != 0 && !TextNumberingOn();
}

bool OlderDrawingForm()
{
    return SendToToolFrame(FM_OLDER_DRAWING_FORM) != 0;
}

CString FrameInputText()
{
    // One place more than the capacity told to the frame: 520 characters for 519, the extra one
    // for the terminator.
    std::vector<wchar_t> buffer(kTextInputCapacity + 1, L'\0');
    if (SendToToolFrame(FM_GET_INPUT_TEXT, reinterpret_cast<WPARAM>(buffer.data()), kTextInputCapacity) == 0) {
        return CString();
    }
    // The frame cuts at the capacity; the last place stays a terminator.
    buffer[kTextInputCapacity] = L'\0';
    return CString(buffer.data());
}

CString TextWithLineBreaks(const CString& text)
{
    CStringEx s(text);
    s.ConvertLfCode(1);
    return CString(s);
}

void AfterTextPlaced(const CString& typed)
{
    if (TextNumberingOn()) {
        // The frame's switch is the mode; the numbering counts only with its own on.
        TheTextNumbering().countUp = TRUE;
        RebuildRemarkText();
        return;
    }
    SendToToolFrame(FM_ADD_TEXT_HISTORY, reinterpret_cast<WPARAM>(static_cast<const wchar_t*>(typed)));
}

CString NextNumberedText()
{
    return TextWithLineBreaks(TheTextNumbering().currentText);
}

void ApplyTextPresetAttributes(CEntity* e)
{
    ApplyPresetAttributes(e, kTextAttributePreset);
}

void SetNewTextFlags(CText& text, int vertical)
{
    const auto& font = TheProgramSettings().font;
    const bool older = OlderDrawingForm();
    text.m_nLeMethod = font.lemethod;
    if (vertical != 0) {
        text.m_bVertical = 1;
        text.m_bLfLeft = older ? 0 : font.vtextlfleft;
        text.m_bProportional = 0;
    } else {
        // m_bLfLeft is not written for a horizontal text, so it keeps the value the object came
        // with.
        text.m_bVertical = 0;
        text.m_bProportional = older ? 0 : font.proportional;
    }
}

} // namespace kvtools

int CTextDialogRunner::RunTextInput(int&, CString& text)
{
    text.Empty();
    return IDCANCEL;
}

int CTextDialogRunner::RunTextChange(CView*, CObList*)
{
    return IDCANCEL;
}

namespace {

CTextDialogRunner*& InstalledTextDialogRunner()
{
    // A function-local static is null before its first use, so a runner can be installed even
    // while other globals are still being constructed.
    static CTextDialogRunner* runner = nullptr;
    return runner;
}

} // namespace

void KvSetTextDialogRunner(CTextDialogRunner* runner)
{
    InstalledTextDialogRunner() = runner;
}

CTextDialogRunner& KvTextDialogRunner()
{
    static CTextDialogRunner fallback;
    // The runner is looked up at each call and is not owned here, so it must stay alive until
    // another one, or null, is installed.
    CTextDialogRunner* runner = InstalledTextDialogRunner();
    return runner != nullptr ? *runner : fallback;
}
