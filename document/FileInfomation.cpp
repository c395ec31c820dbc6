/*
 * Frees the owned header copy; the child entries are unlinked, not deleted.
 */
#include "document/FileInfomation.h"

CFileInfomation::~CFileInfomation()
{
    delete m_pHeader;
    m_Children.RemoveAll();
}
