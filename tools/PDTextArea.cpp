/*
 * Turns two clicks into a boxed text: the first opens a rubber band at one corner, the second
 * closes the box and builds a CText from the string FrameInputText gives at that moment. A second
 * click on the first corner, or one with no string, leaves the first corner standing for another
 * try. LayoutAreaText runs only once the box, the size and the string are set on the text.
 */
#include "tools/PDTextArea.h"

#include "commands/CommandMessages.h"
#include "common/FrameTextLayout.h"
#include "outside/entcore/Text.h"
#include "settings/ProgramSettings.h"
#include "tools/TextToolSupport.h"
#include "tools/ToolSupport.h"
#include "uitools/StringEx.h"

#include <algorithm>
#include <cmath>

using namespace kvtools;

namespace {

constexpr int kTextBoxBandMode = 15;
// A box lower than one unit would cut the size to 0: the smallest whole size.
constexpr double kSmallestBoxTextSize = 1.0;

} // namespace

void CPDTextArea::Start()
{
    ShowToolPrompt(*this, m_nPoints == 0 ? 24034 : 24035);
}

UINT CPDTextArea::NameId() const { return 24292; }

void CPDTextArea::Activate()
{
    SendToToolFrame(FM_CHAR_INPUT_BOX, TextNumberingOn() ? 0 : 1);
}

// A current size of 5 stays 5 in a box 8 high, becomes 3 in one 3.7 high and 1 in one 0.4 high. A
// current size of 0.5 stays 0.5 in a box 0.3 high.
double CPDTextArea::SizeForBoxHeight(double current, double height)
{
    if (height >= current) {
        return current;
    }
    // Never larger than the current size, which may itself be below one.
    return std::min(current, std::max(std::trunc(height), kSmallestBoxTextSize));
}

void CPDTextArea::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    if (m_nPoints == 0) {
        StartBand(*this, *point, kTextBoxBandMode);
        Start();
        return;
    }
    if (point->IsSame(m_points[0], kToolSamePoint) != 0) {
        Warn(*this, IDS_TOOL_SAME_POINT);
        Start();
        return;
    }
    const CString typed = FrameInputText();
    CStringEx body(TextWithLineBreaks(typed));
    if (body.IsEmpty()) {
        SendToToolView(*this, VM_INFO_TEXT, IDS_TEXT_NO_STRING, 0);
        Start();
        return;
    }
    CDoubleRect box(m_points[0], *point);
    box.NormalizeRect();
    const double size = SizeForBoxHeight(CEntity::GetCurrentTextSize(), std::fabs(box.y2 - box.y1));
    m_nPoints = 0;
    SendToToolView(*this, VM_BAND_DROP, 1, 0);

    auto* text = new CText;
    text->m_nLeMethod = TheProgramSettings().font.lemethod;
    ApplyTextPresetAttributes(text);
    text->m_dHeight = size;
    text->m_bProportional = 0;
    text->m_nAreaKind = 1;
    text->m_rcArea = box;
    body.RemoveLfCode();
    text->SetText(body);
    text->m_dAngle = 0.0;
    LayoutAreaText(*text);
    // The view takes the text over with this message; without a live view nobody would own it, so
    // it is deleted.
    if (HasLiveView(*this)) {
        SendToToolView(*this, VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(text), 0);
    } else {
        delete text;
    }
    AfterTextPlaced(typed);
    ElementDone(*this);
    Start();
}

int CPDTextArea::Back()
{
    return DropBand(*this, true);
}

int CPDTextArea::Cancel()
{
    SendToToolFrame(FM_CHAR_INPUT_BOX, 0);
    return Back();
}

CString CPDTextArea::GetStatusText(CString& text, CDoublePoint* point)
{
    text = point != nullptr ? FormatPointStatus(*point) : CString();
    return text;
}
