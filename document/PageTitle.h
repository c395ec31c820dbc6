#pragma once
// CPageTitle: one distinct page title of a drawing.

#include "platform/core/Object.h"
#include "platform/core/String.h"

class CPageTitle : public CObject {
public:
    explicit CPageTitle(const CString& title) : m_strTitle(title) {}
    ~CPageTitle() override;

    CString m_strTitle;
};
