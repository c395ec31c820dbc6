/*
 * Supplies the run-time class data through which CSlide objects can be created dynamically.
 */
#include "common/Slide.h"

IMPLEMENT_DYNCREATE(CSlide, CObject)
