/*
 * Implements CExpComment and lets it be created through its runtime class.
 */
#include "common/ExpComment.h"

IMPLEMENT_DYNCREATE(CExpComment, CObject)

CExpComment::CExpComment() = default;
CExpComment::~CExpComment() = default;
