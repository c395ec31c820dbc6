#pragma once
// The dialogs of the named setting sets: a list to pick a stored set from,
// where the sets can also be moved, deleted and renamed (the file is
// rewritten as the list stands when the dialog closes, whichever button
// closed it), and the name under which the current setting is stored.
// CWireNoLoad / CWireNoSave serve the wire-number sets (awns.dat),
// CNumberingLoad / CNumberingSave the numbering sets (nmbs.dat); the I/O
// address sets (ioadr.dat) build on the same two. CCreateIOEditAddress
// renames a listed set for all of them.

#include "platform/core/String.h"
#include "platform/core/StringArray.h"
#include "platform/win/ButtonST.h"
#include "platform/win/Dialog.h"
#include "settings/NamedSettingSets.h"
#include "settings/NumberingSet.h"
#include "settings/WireNoSet.h"

#include <functional>
#include <utility>

class CObject;

class CNamedSetLoadDialog : public CDialog {
public:
    enum { IDC_LIST = 2071, IDC_UP = 1644, IDC_DOWN = 1643, IDC_DELETE = 1642, IDC_RENAME = 2070 };
    CNamedSetLoadDialog(UINT templateId, NamedSetKind kind, CWnd* parent);
    ~CNamedSetLoadDialog() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    // Selection and the four buttons.
    void UpdateSetListButtons();
    // FALSE when the rewritten file could not be put in place (the old one stays).
    BOOL Rewritten() const { return m_bRewritten; }

protected:
    virtual CObject* ReadSet(const CString& name) = 0;
    virtual void WriteSet(const CString& name, CObject* set) = 0;
    virtual void TakeResult(CObject* set) = 0;

    afx_msg void OnUp();
    afx_msg void OnDown();
    afx_msg void OnDelete();
    afx_msg void OnRename();
    afx_msg void OnSelChange();
    afx_msg void OnDoubleClick();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Swap(int upper);
    NamedSetKind m_kind;
    CStringArray m_names;
    CButtonST m_buttons[4];
    BOOL m_bRewritten = TRUE;
    bool m_bListed = false;
};

// What the two naming dialogs share: the name field, held to the length a
// set name may have, and OK only while it holds a name.
class CSetNameDialog : public CDialog {
public:
    enum { IDC_NAME = 1020 };
    CString m_strName;

    BOOL OnInitDialog() override;

protected:
    CSetNameDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnNameChange();
    DECLARE_MESSAGE_MAP()
};

// The new name of a listed set. names: every name the list was read with;
// on IDOK each entry equal to the current name (without regard to case,
// as the file's sections compare) has become the new name.
class CCreateIOEditAddress : public CSetNameDialog {
public:
    enum { IDD = 591 };
    CCreateIOEditAddress(const CString& current, CStringArray& names, CWnd* parent = nullptr);

    void OnOK() override;

private:
    CString m_strCurrent;
    CStringArray& m_names;
};

class CNamedSetSaveDialog : public CSetNameDialog {
public:
    enum { IDC_LIST = 2071 };
    CNamedSetSaveDialog(UINT templateId, NamedSetKind kind, CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    NamedSetKind m_kind;
    CStringArray m_names;
};

// The load dialog of one kind of set: reads each listed set, writes them
// back as the list stands, and keeps the chosen one's values in m_result.
template <class Set>
class CNamedSetLoadOf : public CNamedSetLoadDialog {
public:
    Set m_result;

protected:
    using Reader = std::function<void(const CString& name, Set& set)>;
    using Writer = std::function<void(const CString& name, const Set& set)>;
    CNamedSetLoadOf(UINT templateId, NamedSetKind kind, Reader read, Writer write, CWnd* parent)
        : CNamedSetLoadDialog(templateId, kind, parent), m_read(std::move(read)), m_write(std::move(write))
    {
    }

    CObject* ReadSet(const CString& name) override
    {
        auto* set = new Set;
        m_read(name, *set);
        return set;
    }
    void WriteSet(const CString& name, CObject* set) override
    {
        if (const auto* s = dynamic_cast<const Set*>(set))
            m_write(name, *s);
    }
    void TakeResult(CObject* set) override
    {
        if (const auto* s = dynamic_cast<const Set*>(set))
            static_cast<typename Set::Values&>(m_result) = *s;
    }

private:
    Reader m_read;
    Writer m_write;
};

class CWireNoLoad : public CNamedSetLoadOf<CWireNoSet> {
public:
    enum { IDD = 668 };
    explicit CWireNoLoad(CWnd* parent = nullptr);
};

class CWireNoSave : public CNamedSetSaveDialog {
public:
    enum { IDD = 669 };
    explicit CWireNoSave(CWnd* parent = nullptr) : CNamedSetSaveDialog(IDD, NamedSetKind::WireNumber, parent) {}
};

class CNumberingLoad : public CNamedSetLoadOf<CNumberingSet> {
public:
    enum { IDD = 780 };
    explicit CNumberingLoad(CWnd* parent = nullptr);
};

class CNumberingSave : public CNamedSetSaveDialog {
public:
    enum { IDD = 781 };
    explicit CNumberingSave(CWnd* parent = nullptr) : CNamedSetSaveDialog(IDD, NamedSetKind::Numbering, parent) {}
};
