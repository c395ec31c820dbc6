#pragma once
// CPaste (interrupt types 5 and 6): places copies at clicked or typed
// positions with a magnification and an angle, as many times as asked,
// until stepped back. Type 5 places the view's paste buffer; type 6 (text
// mode) places one text per line of the clipboard's text.

#include "commands/CommandSteps.h"
#include "commands/PDFunc.h"
#include "platform/core/ObList.h"

class CStringList;

// The longest line a pasted text takes, in UTF-16 units: the text dialogs'
// limit, well inside what a drawing's text record holds.
constexpr int kPastedTextMaxUnits = 255;

class CPaste : public CPDFunc {
public:
    explicit CPaste(int textMode = 0);
    ~CPaste() override;

    void Start() override;
    CString GetName(CString& name) override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;
    int Cancel() override;
    KV_COMMAND_INPUT_BAR_DECLARE
    int HasInput() override { return m_nPoints2; }
    int GetInterruptType() override { return m_bTextMode ? 6 : 5; }
    CString GetStatusText(CString& text, CDoublePoint* point) override;
    void Activate() override;
    CText* GetPastedText() override;
    void OnArrowUp() override;
    void OnArrowDown() override;

    // The lines of a clipboard text: split at CR LF, tabs as four blanks,
    // empty trailing lines dropped, each cut to kPastedTextMaxUnits.
    static void SplitPastedText(const CString& text, CStringList& lines);
    // The magnification as the bar and the notice show it ("1.3").
    static CString FormatMagnification(double value);

    int m_bTextMode;
    CObList m_textList;   // CText*, owned

private:
    // The buffer placed in buffer mode, the texts in text mode; the origin
    // goes out.
    CObList* PlacedList(CDoublePoint* origin);
    void ReadClipboardTexts();
    void DeleteTexts();
    double CurrentScale() const;
    int StepCount() const { return m_bTextMode ? 3 : 4; }
    // The bar step as buffer mode numbers it (text mode has no position).
    int BarStep() const { return m_bTextMode ? m_inputMode + 1 : m_inputMode; }
};
