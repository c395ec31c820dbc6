/*
 * Places a text at a clicked point by one of two routes, chosen by TextDialogMode. In dialog mode
 * a click opens the text dialog and the string comes from there; otherwise Activate hangs a
 * preview CText on the rubber band and a click takes the string from FrameInputText. Both routes
 * build the entity with BuildText, pass it on through HandTextToView and then give the typed
 * string to AfterTextPlaced.
 */
#include "tools/PDTextYoko.h"

#include "commands/CommandMessages.h"
#include "commands/RubberBand.h"
#include "document/DataContainer.h"
#include "outside/entcore/Text.h"
#include "platform/afx/View.h"
#include "render/PaintState.h"
#include "platform/win/WinDefs.h"
#include "settings/ProgramSettings.h"
#include "tools/TextToolSupport.h"
#include "tools/ToolSupport.h"

using namespace kvtools;

namespace {

constexpr int kTextAtPointerMode = 45;

// Takes the text over from the caller, who must not use it afterwards: without a live view it is
// already deleted.
void HandTextToView(CPDFunc& f, CText* text)
{
    if (!HasLiveView(f)) {
        delete text;
        return;
    }
    SendToToolView(f, VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(text), 0);
}

} // namespace

void CPDTextYoko::Start()
{
    ShowToolPrompt(*this, 24027);
}

UINT CPDTextYoko::NameId() const { return m_bVertical != 0 ? 24365 : 24026; }

void CPDTextYoko::Activate()
{
    if (TextDialogMode()) {
        return;
    }
    SendToToolFrame(FM_CHAR_INPUT_BOX, TextNumberingOn() ? 0 : 1);
    CDoublePoint origin(0.0, 0.0);
    SendToToolView(*this, VM_BAND_CREATE, kTextAtPointerMode, reinterpret_cast<LPARAM>(&origin));
    if (m_pRubberBand == nullptr) {
        return;
    }
    auto* preview = new CText;
    SetNewTextFlags(*preview, m_bVertical);
    // The band holds one text, so the previous one is deleted before the preview takes its place.
    // From here the preview belongs to the band.
    delete m_pRubberBand->m_pText;
    m_pRubberBand->m_pText = preview;
    preview->SetText(TextWithLineBreaks(FrameInputText()));
}

CText* CPDTextYoko::BuildText(const CDoublePoint& point, const CString& text) const
{
    auto* t = new CText;
    ApplyTextPresetAttributes(t);
    SetNewTextFlags(*t, m_bVertical);
    t->SetPoint(point);
    t->SetText(text);
    return t;
}

void CPDTextYoko::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    if (TextDialogMode()) {
        PlaceFromDialog(*point);
    } else {
        PlaceFromBox(*point);
    }
    Start();
}

void CPDTextYoko::PlaceFromDialog(const CDoublePoint& point)
{
    // The frame relays the mark to the views of this page, and their paints
    // draw it again while the dialog is open.
    KvDrawingToolState& mark = TheDrawingToolState();
    mark.textFollowUp = TRUE;
    mark.textPoint = point;
    mark.textDocument = m_pView != nullptr ? m_pView->GetDocument() : nullptr;
    mark.textPage = m_pDataContainer != nullptr ? m_pDataContainer->m_nPageNo : 0;
    // The mark has to be filled in before this command, because the views draw from it. The
    // clearing command likewise goes out before the mark's fields are reset.
    SendToToolFrame(WM_COMMAND, FC_MARK_TEXT_POSITION);
    // The dialog works on a local copy, so a cancelled dialog or an empty string leaves
    // m_bVertical as it was, while an accepted choice also holds for later texts.
    int vertical = m_bVertical;
    CString typed;
    const int answer = KvTextDialogRunner().RunTextInput(vertical, typed);
    SendToToolFrame(WM_COMMAND, FC_CLEAR_TEXT_POSITION);
    mark.textFollowUp = FALSE;
    mark.textDocument = nullptr;
    mark.textPage = 0;
    if (answer != IDOK || typed.IsEmpty()) {
        return;
    }
    m_bVertical = vertical;
    HandTextToView(*this, BuildText(point, TextWithLineBreaks(typed)));
    AfterTextPlaced(typed);
    ElementDone(*this);
}

void CPDTextYoko::PlaceFromBox(const CDoublePoint& point)
{
    const CString typed = FrameInputText();
    if (typed.IsEmpty()) {
        SendToToolView(*this, VM_INFO_TEXT, IDS_TEXT_NO_STRING, 0);
        return;
    }
    SendToToolView(*this, VM_BAND_ERASE, 0, 0);
    HandTextToView(*this, BuildText(point, TextWithLineBreaks(typed)));
    AfterTextPlaced(typed);
    // With numbering on, the preview would otherwise still show the string just placed.
    if (TextNumberingOn() && m_pRubberBand != nullptr && m_pRubberBand->m_pText != nullptr) {
        m_pRubberBand->m_pText->SetText(NextNumberedText());
    }
    PointerMoved(*this);
    ElementDone(*this);
}

int CPDTextYoko::Back()
{
    return 0;
}

int CPDTextYoko::Cancel()
{
    SendToToolView(*this, VM_BAND_ERASE, 0, 0);
    SendToToolView(*this, VM_BAND_DROP, 0, 0);
    SendToToolFrame(FM_CHAR_INPUT_BOX, 0);
    return Back();
}

CString CPDTextYoko::GetStatusText(CString& text, CDoublePoint* point)
{
    text = point != nullptr ? FormatPointStatus(*point) : CString();
    return text;
}

void CPDTextYoko::OnTextSettingsChanged()
{
    if (m_pRubberBand == nullptr || m_pRubberBand->m_pText == nullptr) {
        return;
    }
    // The preview is erased while it still has the font, size and angle it was drawn with;
    // PointerMoved then shows it with the new ones.
    SendToToolView(*this, VM_BAND_ERASE, 0, 0);
    CText* preview = m_pRubberBand->m_pText;
    preview->m_FontName = CEntity::GetCurrentTextFontName();
    preview->m_nCharSet = CEntity::GetCurrentTextCharSet();
    preview->SetText(TextWithLineBreaks(FrameInputText()));
    preview->m_dHeight = CEntity::GetCurrentTextSize();
    preview->m_dAngle = CEntity::GetCurrentTextAngle();
    preview->m_nPosiH = CEntity::GetCurrentTextPosiH();
    preview->m_nPosiV = CEntity::GetCurrentTextPosiV();
    PointerMoved(*this);
}

int CPDTextYoko::CancelOnUndo()
{
    return TheProgramSettings().textinput.compatibleVer4 != 0 ? 1 : 0;
}
