/*
 * Makes the class creatable through its runtime class and starts the point at 0,0.
 */
#include "common/IOAddress.h"

IMPLEMENT_DYNCREATE(CIOAddress, CObject)

CIOAddress::CIOAddress() : m_Point(0.0, 0.0) {}
CIOAddress::~CIOAddress() = default;
