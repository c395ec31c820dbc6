/*
 * Holds only the out-of-line destructor; the string members release themselves.
 */
#include "document/UnnecessarySymAtt.h"

CUnnecessarySymAtt::~CUnnecessarySymAtt() = default;
