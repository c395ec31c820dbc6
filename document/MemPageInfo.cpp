/*
 * Defines the page table entry's virtual destructor out of line.
 */
#include "document/MemPageInfo.h"

CMemPageInfo::~CMemPageInfo() = default;
