/*
 * Constructs connection points, at the origin unless a point is given.
 */
#include "common/SymConnect.h"

IMPLEMENT_DYNCREATE(CSymConnect, CObject)

CSymConnect::CSymConnect() : m_Point(0.0, 0.0) {}
CSymConnect::CSymConnect(const CDoublePoint& point) : m_Point(point) {}
CSymConnect::~CSymConnect() = default;
