#pragma once
// CCoilRef: an earlier contact-to-coil lookup: the device name looked up,
// the page record where its coil was found and the coil's entry (neither
// owned).

#include "document/RefManager.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

class CCoilRef : public CObject {
public:
    CCoilRef() = default;
    CCoilRef(const CString& name, CRefManager* manager, CReference* reference)
        : m_strName(name), m_pRefManager(manager), m_pReference(reference)
    {
    }
    ~CCoilRef() override;

    CString m_strName;
    CRefManager* m_pRefManager = nullptr;
    CReference* m_pReference = nullptr;
};
