/*
 * Defines the virtual destructor out of line, in this one place.
 */
#include "uitools/ScrollData.h"

CScrollData::~CScrollData() = default;
