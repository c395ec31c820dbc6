#pragma once
// Kind 61: a review marking: a box with a fixed text, a label and freehand
// strokes.

#include "outside/entcore/Entity.h"

#include <vector>

class CMarking : public CEntity {
    DECLARE_DYNCREATE(CMarking)
    KV_ENTITY_COPY_DECLARE(CMarking)
public:
    // The text holds at most this many characters.
    static constexpr int TEXT_LENGTH = 1280;

    struct Stroke {
        std::vector<CPoint> points;
        DWORD value1 = 0;
        DWORD value2 = 0;
        bool operator==(const Stroke&) const = default;
    };

    CMarking();

    // Copies the text, cut at TEXT_LENGTH characters.
    void SetText(const wchar_t* text);
    CDoublePoint GetFirstPoint() const override { return m_ptTopLeft; }

    KV_ENTITY_GEOMETRY_DECLARE(CMarking)

    CDoublePoint m_ptTopLeft;
    CDoublePoint m_ptBottomRight;
    wchar_t m_szText[TEXT_LENGTH + 1] = {};
    CString m_strLabel;
    std::vector<Stroke> m_Strokes;
};
