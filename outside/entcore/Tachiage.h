#pragma once
// Kind 111: an up/down (raised) mark: a box, the mark kind and a height label.

#include "outside/entcore/Entity.h"

class CTachiage : public CEntity {
    DECLARE_DYNCREATE(CTachiage)
    KV_ENTITY_COPY_DECLARE(CTachiage)
public:
    CTachiage();

    CDoublePoint GetFirstPoint() const override { return m_rcBox.TopLeft(); }

    // ---- Geometry ----
    void BuildShape(CEntityShape& shape, CDC* dc) const override;
    int GetMarkPos(CDoublePoint* points, CDC* dc = nullptr) override;
    int GetEffectPos(const CDoublePoint& pt, double tol, double& dist, CDoublePoint& grip, CDC* dc = nullptr) override;
    int Edge(CDoublePoint* points) override;

protected:
    void Transform(const CEntityTransform& t, int keepStyle) override;

public:
    bool operator==(const CTachiage& other) const;
    bool operator!=(const CTachiage& other) const { return !(*this == other); }

    CDoubleRect m_rcBox;
    int m_nMarkKind = 0;        // 0 to 2
    CString m_strLabel;         // the height text
    CDoublePoint m_ptLabel;
    int m_nLabelPosH = 0;       // label placement codes
    int m_nLabelPosV = 0;
    DWORD m_nValue2 = 0;
};
