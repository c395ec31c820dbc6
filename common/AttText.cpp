/*
 * Lets attribute entries be created at run time from their class.
 */
#include "common/AttText.h"

IMPLEMENT_DYNCREATE(CAttText, CObject)

CAttText::CAttText() = default;
CAttText::~CAttText() = default;
