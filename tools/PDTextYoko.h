#pragma once
// CPDTextYoko: places a horizontal (kind 0) or vertical (kind 1) text at
// each click. The string is asked in the Input String dialog when dialog
// text input is on and numbering is off; otherwise it is the frame's
// character-input box or the running numbering, shown at the pointer.

#include "commands/CommandSteps.h"
#include "commands/PDFunc.h"

class CPDTextYoko : public CPDFunc {
public:
    explicit CPDTextYoko(int vertical = 0) : m_bVertical(vertical) {}

    KV_COMMAND_STEPS_DECLARE
    CString GetStatusText(CString& text, CDoublePoint* point) override;
    void Activate() override;
    void OnTextSettingsChanged() override;
    int CancelOnUndo() override;

    // 0 horizontal, 1 vertical; the dialog may change it.
    int m_bVertical;

private:
    void PlaceFromDialog(const CDoublePoint& point);
    void PlaceFromBox(const CDoublePoint& point);
    // A new text at the point with the string (line breaks already in).
    CText* BuildText(const CDoublePoint& point, const CString& text) const;
};
