/*
 * Lets the text commands run with no text combo and no modal dialog. CTextTestFrame answers the
 * commands' messages and CRecordingTextDialogs their dialog requests, both from values a test sets
 * beforehand, and both record what reaches them. TextToolFixture owns the two and puts the text
 * settings into a known state on top of ToolFixture. A test sets the answers, places its entities,
 * calls Begin, then clicks and checks the added entities and the records.
 */
#pragma once
// The tool test page with the text group registered, a main frame that
// answers the text commands' questions (the character-input box's string or
// the numbered text, the older drawing form, the history) and a recording
// stand-in for the Input String and Alter Character String dialogs.

#include "tools/tests/ToolTestKit.h"

#include "common/NumberingText.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Text.h"
#include "render/PaintState.h"
#include "settings/ProgramSettings.h"
#include "tools/CircumTextInputDialog.h"
#include "tools/TextToolSupport.h"
#include "tools/TextTools.h"
#include "tools/ToolSupport.h"

#include <cwchar>
#include <functional>

class CTextTestFrame : public CSelectTestFrame {
public:
    LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override
    {
        if (message == FM_GET_INPUT_TEXT) {
            m_sent.push_back({message, w, l});
            if (w == 0) {
                return 0;
            }
            const CString text =
                TheProgramSettings().numbering.countup != 0 ? TheTextNumbering().currentText : m_inputText;
            // The capacity in l counts characters including the terminator. wcsncpy adds none when
            // the text fills its limit, so the last place is set separately: a capacity of 4 turns
            // ABCDEF into ABC.
            wcsncpy(reinterpret_cast<wchar_t*>(w), text, static_cast<size_t>(l) - 1);
            reinterpret_cast<wchar_t*>(w)[l - 1] = L'\0';
            return 1;
        }
        if (message == FM_ADD_TEXT_HISTORY) {
            // Copied into a string of its own, so the record outlasts the sender's buffer. This
            // message is not put in m_sent.
            m_history.emplace_back(reinterpret_cast<const wchar_t*>(w));
            return 0;
        }
        if (message == FM_OLDER_DRAWING_FORM) {
            return m_olderForm;
        }
        return CSelectTestFrame::WindowProc(message, w, l);
    }
    int CommandCount(UINT id) const
    {
        int n = 0;
        for (const KvSentMessage& m : m_sent) {
            // The whole wParam is compared, so a control notification with a code in its high word
            // does not count.
            n += m.message == WM_COMMAND && m.wParam == id ? 1 : 0;
        }
        return n;
    }
    // The last show (1) or hide (0) of the character-input box, -1 when none.
    int LastInputBox() const
    {
        const KvSentMessage* m = Last(FM_CHAR_INPUT_BOX);
        return m != nullptr ? static_cast<int>(m->wParam) : -1;
    }

    CString m_inputText;
    LRESULT m_olderForm = 0;
    std::vector<std::wstring> m_history;
};

class CRecordingTextDialogs : public CTextDialogRunner {
public:
    // The runner is registered by address for the object's lifetime. Copying is ruled out because
    // a copy's destructor would clear the registration of the original.
    CRecordingTextDialogs() { KvSetTextDialogRunner(this); }
    ~CRecordingTextDialogs() override { KvSetTextDialogRunner(nullptr); }
    CRecordingTextDialogs(const CRecordingTextDialogs&) = delete;
    CRecordingTextDialogs& operator=(const CRecordingTextDialogs&) = delete;

    int RunTextInput(int& vertical, CString& text) override
    {
        ++m_inputRuns;
        // The argument is both input and output, so it is noted before it is overwritten. The
        // follow-up mark and its point are noted as they stand while the dialog is up.
        m_verticalIn = vertical;
        m_markOnDuringDialog = TheDrawingToolState().textFollowUp;
        m_markedPoint = TheDrawingToolState().textPoint;
        vertical = m_verticalOut;
        text = m_answerText;
        return m_answer;
    }
    int RunTextChange(CView*, CObList* entities) override
    {
        m_changed.clear();
        for (POSITION pos = entities->GetHeadPosition(); pos;) {
            m_changed.push_back(static_cast<CEntity*>(entities->GetNext(pos)));
        }
        ++m_changeRuns;
        return IDOK;
    }

    int m_answer = IDOK;
    CString m_answerText;
    int m_verticalOut = 0;
    int m_verticalIn = -1;
    int m_inputRuns = 0;
    BOOL m_markOnDuringDialog = FALSE;
    CDoublePoint m_markedPoint;
    int m_changeRuns = 0;
    std::vector<CEntity*> m_changed;
};

class TextToolFixture : public ToolFixture {
protected:
    void SetUp() override
    {
        // The base set-up must come first: it saves the program settings and presets changed
        // below, and it resets the view state, which would otherwise undo the unit factor. The
        // text values it does not save are kept by this class.
        ToolFixture::SetUp();
        RegisterTextTools();
        TheCommandViewState().unitFactor = 1.0;
        savedNumbering = TheTextNumbering();
        savedSize = CEntity::GetCurrentTextSize();
        savedAngle = CEntity::GetCurrentTextAngle();
        savedPosiH = CEntity::GetCurrentTextPosiH();
        savedSlant = CEntity::GetCurrentTextSlant();
        savedBold = CEntity::GetCurrentTextBold();
        savedLast = CCircumTextInputDialog::LastEntered();
        auto& s = TheProgramSettings();
        s.textinput.compatibleVer4 = 0;
        s.numbering.countup = 0;
        s.font.proportional = 0;
        s.font.vtextlfleft = 1;
        s.font.lemethod = 1;
        s.circumStr.instructAngle = 1;
        s.comment.keepLastEntered = 0;
        for (DssAttribute& preset : TheAppSettingValues().dssAtt) {
            preset.enable = 0;
        }
        CEntity::SetCurrentTextSize(7.0);
        texts.m_inputText = L"AB";
    }
    void TearDown() override
    {
        ToolFixture::TearDown();
        TheTextNumbering() = savedNumbering;
        CEntity::SetCurrentTextSize(savedSize);
        CEntity::SetCurrentTextAngle(savedAngle);
        CEntity::SetCurrentTextPosiH(savedPosiH);
        CEntity::SetCurrentTextSlant(savedSlant);
        CEntity::SetCurrentTextBold(savedBold);
        CCircumTextInputDialog::LastEntered() = savedLast;
    }
    // Numbering on with the parts "N", "01" counted in decimal.
    void NumberingOn()
    {
        TheProgramSettings().numbering.countup = 1;
        TextNumbering& n = TheTextNumbering();
        n.parts = NumberingDefinition();
        n.parts.head = L"N";
        n.parts.middle = L"01";
        n.parts.headKind = 0;
        n.parts.middleKind = 2;
        n.parts.keepWidth = TRUE;
        // The frame answers with currentText, so it has to be built from the new parts here.
        n.currentText = JoinTextParts(n.parts.head, n.parts.middle, n.parts.tail, n.parts.separator1,
                                      n.parts.separator2, n.parts.lineFeedPos);
    }
    // Keeps the order of Added and takes classes derived from T as well. Added counts from the
    // list length at Begin, so for a command that also removes entities use Sent instead.
    template <class T>
    std::vector<T*> AddedOf() const
    {
        std::vector<T*> out;
        for (CEntity* e : Added()) {
            if (auto* t = dynamic_cast<T*>(e)) {
                out.push_back(t);
            }
        }
        return out;
    }
    // The page's list takes the entity over, and ClearPage deletes it from there. Place it before
    // Begin, or Added will report it as the command's work.
    CText* PageText(CDoublePoint at, const wchar_t* s, double size = 10.0)
    {
        auto* t = new CText;
        t->SetPoint(at);
        t->SetText(s);
        t->m_dHeight = size;
        page->m_pList->AddTail(t);
        return t;
    }
    CCircle* PageCircle(CDoublePoint centre, double r)
    {
        auto* c = new CCircle;
        c->m_ptCenter = centre;
        c->m_dRadius = r;
        c->m_dRadius2 = r;
        page->m_pList->AddTail(c);
        return c;
    }
    // Angles are in radians, as in IsArc: a quarter turn is M_PI / 2.
    CArc* PageArc(CDoublePoint centre, double r, double start, double sweep)
    {
        auto* a = new CArc;
        a->m_ptCenter = centre;
        a->m_dRadius = r;
        a->m_dRadius2 = r;
        a->m_dStartAngle = start;
        a->m_dSweepAngle = sweep;
        page->m_pList->AddTail(a);
        return a;
    }
    // Null while no command or no band is active. Fetch it again after each step, since creating a
    // new band deletes the one before.
    CText* Preview() const
    {
        CRubberBand* band = Band();
        return band != nullptr ? band->m_pText : nullptr;
    }

    CTextTestFrame texts;
    CRecordingTextDialogs dialogs;
    TextNumbering savedNumbering;
    double savedSize = 0.0;
    double savedAngle = 0.0;
    WORD savedPosiH = 0;
    double savedSlant = 0.0;
    BOOL savedBold = FALSE;
    CString savedLast;
};
