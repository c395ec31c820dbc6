#pragma once
// The leader commands (command type 6): a plain leader, a comment leader and
// a balloon leader (kinds 0 to 2) share one point handler; a balloon
// comment (kind 3) is a speech balloon between two points. Their texts come
// from the running numbering or from the Character Input dialog.

#include "commands/CommandSteps.h"
#include "commands/PDFunc.h"

class CArrow;

class CPDRemarksArrow : public CPDFunc {
public:
    explicit CPDRemarksArrow(int kind = 0) : m_nKind(kind) {}
    KV_COMMAND_STEPS_DECLARE
    CString GetStatusText(CString& text, CDoublePoint* point) override;
    int OnDoubleClick() override;

    int Kind() const { return m_nKind; }
    // 0 straight, 1 curve, 2 indication points.
    int LineForm() const { return m_nLineForm; }

private:
    // The leader from points 0 to count - 1; clicked is the finishing click.
    CArrow* BuildArrow(int count, const CDoublePoint& clicked, bool ctrl) const;
    // Hands the leader over and gives it its text.
    void Finish(CArrow* arrow, const CDoublePoint& clicked, bool straight);
    void TextStep(CArrow* arrow, const CDoublePoint& clicked, bool straight);
    void PlainTextValues(CArrow* arrow, const CDoublePoint& clicked) const;

    int m_nKind;
    int m_nLineForm = 0;
};

class CPDRemarksCommentArrow : public CPDRemarksArrow {
public:
    CPDRemarksCommentArrow() : CPDRemarksArrow(1) {}
};

class CPDRemarksBaloon : public CPDRemarksArrow {
public:
    CPDRemarksBaloon() : CPDRemarksArrow(2) {}
};

class CPDRemarksFlow : public CPDFunc {
public:
    KV_COMMAND_STEPS_DECLARE
    CString GetStatusText(CString& text, CDoublePoint* point) override;
};

// The next count-up text of leaders (line breaks as marks); the numbering
// steps on.
CString TakeRemarkNumber();
