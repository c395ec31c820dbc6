#pragma once
// CPDRectCenter: the box given by its centre and one corner (box group,
// kind 1); ALT at the first click gives the corner box instead.

#include "tools/PDRectStd.h"

class CPDRectCenter : public CPDRectStd {
public:
    CPDRectCenter()
    {
        m_nBaseCenter = 1;
        m_nCenter = 1;
    }
};
