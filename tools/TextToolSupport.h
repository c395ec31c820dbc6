#pragma once
// What the text commands share: where their string comes from (the main
// frame's character-input box, the running text numbering or a dialog), the
// flags every new text gets, the fixed attributes of texts, the position
// mark of the placing command, and the text dialogs they run.

#include "commands/CommandMessages.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"

class CDocument;
class CEntity;
class CObList;
class CPDFunc;
class CText;
class CView;

// Main frame, private messages (the text input combo's are in
// commands/CommandMessages.h).
constexpr UINT FM_OLDER_DRAWING_FORM = 33487;
// Main frame, commands: every view of the noted page marks (33671) or
// clears (33672) the noted text position.
constexpr UINT FC_MARK_TEXT_POSITION = 33671;
constexpr UINT FC_CLEAR_TEXT_POSITION = 33672;
// View, private message: the listed texts take the running numbering as
// one undo step.
constexpr UINT VM_RENUMBER_TEXTS = 33461;

// The frame's string buffer, in characters.
constexpr int kTextInputCapacity = 519;
// The fixed attribute preset of texts and texts along an arc.
constexpr int kTextAttributePreset = 3;

constexpr UINT IDS_TEXT_NO_STRING = 24221;

namespace kvtools {

// The text numbering mode of the main frame.
bool TextNumberingOn();
// Strings are asked in a dialog: dialog text input on and numbering off.
bool TextDialogMode();
// The active drawing uses the older drawing form.
bool OlderDrawingForm();
// The frame's current string with its "^" marks; empty without a frame.
CString FrameInputText();
// "^" marks turned into line breaks.
CString TextWithLineBreaks(const CString& text);
// A placed string goes to the frame's history (numbering off) or the
// numbering steps on (numbering on).
void AfterTextPlaced(const CString& typed);
// The numbered text the next placed text gets, marks as line breaks.
CString NextNumberedText();
// The fixed attribute preset of texts, layer values where it says so.
void ApplyTextPresetAttributes(CEntity* e);
// Line-feed method, and the flags that depend on the writing direction
// and on the drawing form.
void SetNewTextFlags(CText& text, int vertical);

} // namespace kvtools

// The Input String and Alter Character String dialogs, run by the text
// commands. Until the program installs the dialogs the default answers
// Cancel and changes nothing.
class CTextDialogRunner {
public:
    virtual ~CTextDialogRunner() = default;
    // Modal; vertical goes in and comes back, text comes back. IDOK or IDCANCEL.
    virtual int RunTextInput(int& vertical, CString& text);
    // Modal, over the picked entities (the caller keeps the list).
    virtual int RunTextChange(CView* view, CObList* entities);
};
// Null puts the default back.
void KvSetTextDialogRunner(CTextDialogRunner* runner);
CTextDialogRunner& KvTextDialogRunner();
