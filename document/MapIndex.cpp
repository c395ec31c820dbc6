/*
 * Destruction drops the list's pointers; the references themselves are not deleted.
 */
#include "document/MapIndex.h"

CMapIndex::~CMapIndex() { m_RefList.RemoveAll(); }
