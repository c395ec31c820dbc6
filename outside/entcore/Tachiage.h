#pragma once
// Kind 111: an up/down (raised) mark: a box, the mark kind and a height label.

#include "outside/entcore/Entity.h"

class CTachiage : public CEntity {
    DECLARE_DYNCREATE(CTachiage)
    KV_ENTITY_COPY_DECLARE(CTachiage)
public:
    CTachiage();

    CDoublePoint GetFirstPoint() const override { return m_rcBox.TopLeft(); }

    KV_ENTITY_GEOMETRY_DECLARE(CTachiage)

    CDoubleRect m_rcBox;
    int m_nMarkKind = 0;        // 0 to 2
    CString m_strLabel;         // the height text
    CDoublePoint m_ptLabel;
    int m_nLabelPosH = 0;       // label placement codes
    int m_nLabelPosV = 0;
    DWORD m_nValue2 = 0;
};
