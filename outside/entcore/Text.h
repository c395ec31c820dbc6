#pragma once
// Kind 10: a text, free or laid out in a frame. A new text takes the
// current text settings.

#include "outside/entcore/Entity.h"
#include "uitools/StringEx.h"

#include <memory>
#include <vector>

class CText : public CEntity {
    DECLARE_DYNCREATE(CText)
    KV_ENTITY_COPY_DECLARE(CText)
public:
    CText();
    // For a reader that sets every member from the record, the face name
    // too: the current face is not copied first (a block per text read).
    struct ForReading {};
    explicit CText(ForReading);

    void SetText(const wchar_t* text) { m_Text = CString(text ? text : L""); }
    void SetPoint(const CDoublePoint& point) { m_ptOrigin = point; }
    CDoublePoint GetFirstPoint() const override { return m_ptOrigin; }

    KV_ENTITY_GEOMETRY_DECLARE(CText)
    bool QuickBounds(CDoubleRect& out) const override;
    CDoubleRect GetArea(CDC* dc = nullptr) override;
    int GetPositionMark(CDoublePoint* points) override;
    // The corners of the text's box, counter-clockwise from the lower left of the writing.
    void GetBoxCorners(CDoublePoint corners[4], CDC* dc = nullptr) const;
    // Width of one line of text for a character height of 1, measured with the device.
    static double MeasureLine(const CString& line, const CString& face, BYTE charSet, BOOL bold, CDC* dc);

    // Grouped by size so that no padding lies between them (the page
    // coding names each member, so their order here is free).
    short m_nAreaKind = 0;          // 1: a frame text
    short m_bVertical = 0;          // vertical writing
    WORD m_nPosiH = 0;              // 0 centre, 1 left, 2 right
    WORD m_nPosiV = 1;              // 0 top, 1 middle, 2 bottom
    BYTE m_bUnderLine = 0;
    BYTE m_nCharSet = 0;
    int m_bBold = 0;
    int m_nLayoutMode = 0;          // 1: whole lines at once
    int m_nVertLineDir = 0;         // 1: columns advance the negative way
    int m_nLineFactor = 0;          // 1 forces pitch factor 1.0, 2 forces 0.6
    int m_nOldFontKind = 0;         // header font of older files
    int m_bOwnFont = 0;             // keeps its own font
    int m_nOrder = -1;              // place among the page's attribute texts
    int m_bImported = 0;            // imported comment
    int m_bProportional = 0;
    int m_nLeMethod = 0;            // line-feed pitch method
    int m_bLfLeft = 0;              // lines advance leftwards (vertical writing)
    int m_nTagValue = 0;
    CDoubleRect m_rcArea;           // the frame of a frame text
    CDoublePoint m_ptOrigin;
    double m_dLineSpace = 0.0;      // added to each line pitch, world units
    double m_dHeight = 0.0;
    double m_dAngle = 0.0;          // degrees, counter-clockwise
    double m_dSlant = 0.0;          // degrees, 0 upright
    double m_dWratio = 1.0;         // character width / height
    double m_dPitch = 0.0;          // spacing between characters / size
    double m_dIntervalRatio = 0.0;
    double m_dLfInterval = 0.0;
    CStringEx m_Text;
    CFaceName m_FontName;
    CString m_strTag;               // text tag of at most 3 characters

private:
    // The measures of the text's lines, kept with what they were measured
    // from and checked against the text's fields at every use, so an edit
    // made anywhere is seen. A copy starts without them.
    struct MeasureMemo {
        struct Data {
            CString text, face;
            BYTE charSet = 0;
            int bold = 0;
            int vertical = 0;
            std::vector<std::pair<double, int>> lines;   // measure, characters
        };
        std::unique_ptr<Data> data;
        MeasureMemo() = default;
        MeasureMemo(const MeasureMemo&) {}
        MeasureMemo& operator=(const MeasureMemo&)
        {
            data.reset();
            return *this;
        }
    };
    mutable MeasureMemo m_measures;
    const std::vector<std::pair<double, int>>& LineMeasures(CDC* dc) const;
};
