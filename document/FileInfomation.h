#pragma once
// CFileInfomation: what the project tree keeps for each file it shows. The
// child entries are the owner's to delete; the header copy is the record's.

#include "outside/streamer/ZbnHeaderED.h"
#include "platform/core/ObList.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

#include <cstdint>

struct KvTreeItem;

class CFileInfomation : public CObject {
public:
    CFileInfomation() = default;
    ~CFileInfomation() override;
    CFileInfomation(const CFileInfomation&) = delete;
    CFileInfomation& operator=(const CFileInfomation&) = delete;

    CString m_strPath;
    CString m_strFolder;
    DWORD_PTR m_dwParent = 0;     // the parent entry of an entry added under another
    int m_nValue1 = 0;
    int m_nValue2 = 0;
    int m_nValue3 = 0;
    CObList m_Children;           // CFileInfomation, not owned
    CString m_strText;
    ZbnHeaderED* m_pHeader = nullptr;   // owned copy, null when none
    std::int64_t m_tmLastWrite = 0;
    int m_nTreeValue = 0;
    int m_nValue4 = 0;
    // The project tree's items of the entry (branches for a workspace only).
    KvTreeItem* m_hItem = nullptr;
    KvTreeItem* m_hDrawingBranch = nullptr;
    KvTreeItem* m_hOtherBranch = nullptr;
    int m_bNotListed = 0;  // found inside a listed folder: never written to the workspace
    int m_bMissing = 0;    // a workspace whose file was gone at start-up
};
