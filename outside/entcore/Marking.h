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

    // ---- Geometry ----
    void BuildShape(CEntityShape& shape, CDC* dc) const override;
    int GetMarkPos(CDoublePoint* points, CDC* dc = nullptr) override;
    int GetEffectPos(const CDoublePoint& pt, double tol, double& dist, CDoublePoint& grip, CDC* dc = nullptr) override;
    int Edge(CDoublePoint* points) override;

protected:
    void Transform(const CEntityTransform& t, int keepStyle) override;

public:
    bool operator==(const CMarking& other) const;
    bool operator!=(const CMarking& other) const { return !(*this == other); }

    CDoublePoint m_ptTopLeft;
    CDoublePoint m_ptBottomRight;
    wchar_t m_szText[TEXT_LENGTH + 1] = {};
    CString m_strLabel;
    std::vector<Stroke> m_Strokes;
};
