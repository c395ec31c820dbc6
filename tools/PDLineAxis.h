#pragma once
// The horizontal and the vertical line from a start point (line group,
// kinds 3 and 4): the second point gives only the length along the axis.

#include "commands/CommandSteps.h"
#include "tools/PDLine2p.h"

class CPDLineAxis : public CPDLine2p {
public:
    void Start() override;
    UINT NameId() const override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    KV_COMMAND_INPUT_BAR_DECLARE
    CString GetStatusText(CString& text, CDoublePoint* point) override;

protected:
    explicit CPDLineAxis(bool vertical) : m_bVertical(vertical) {}

private:
    // The point on the axis through the start that the point gives.
    CDoublePoint OnAxis(const CDoublePoint& p) const;

    bool m_bVertical;
};

class CPDLineH : public CPDLineAxis {
public:
    CPDLineH() : CPDLineAxis(false) {}
};

class CPDLineV : public CPDLineAxis {
public:
    CPDLineV() : CPDLineAxis(true) {}
};
