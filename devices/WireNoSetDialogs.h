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

// The new name of a listed set. names: every name the list was read with;
// on IDOK each entry equal to the current name (without regard to case,
// as the file's sections compare) has become the new name.
class CCreateIOEditAddress : public CDialog {
public:
    enum { IDD = 591, IDC_NAME = 1020 };
    CCreateIOEditAddress(const CString& current, CStringArray& names, CWnd* parent = nullptr);

    CString m_strName;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnNameChange();
    DECLARE_MESSAGE_MAP()

private:
    CString m_strCurrent;
    CStringArray& m_names;
};

class CNamedSetSaveDialog : public CDialog {
public:
    enum { IDC_NAME = 1020, IDC_LIST = 2071 };
    CNamedSetSaveDialog(UINT templateId, NamedSetKind kind, CWnd* parent);

    CString m_strName;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnNameChange();
    DECLARE_MESSAGE_MAP()

private:
    NamedSetKind m_kind;
    CStringArray m_names;
};

class CWireNoLoad : public CNamedSetLoadDialog {
public:
    enum { IDD = 668 };
    explicit CWireNoLoad(CWnd* parent = nullptr) : CNamedSetLoadDialog(IDD, NamedSetKind::WireNumber, parent) {}
    ~CWireNoLoad() override;
    CWireNoSet m_result;

protected:
    CObject* ReadSet(const CString& name) override;
    void WriteSet(const CString& name, CObject* set) override;
    void TakeResult(CObject* set) override;
};

class CWireNoSave : public CNamedSetSaveDialog {
public:
    enum { IDD = 669 };
    explicit CWireNoSave(CWnd* parent = nullptr) : CNamedSetSaveDialog(IDD, NamedSetKind::WireNumber, parent) {}
};

class CNumberingLoad : public CNamedSetLoadDialog {
public:
    enum { IDD = 780 };
    explicit CNumberingLoad(CWnd* parent = nullptr) : CNamedSetLoadDialog(IDD, NamedSetKind::Numbering, parent) {}
    ~CNumberingLoad() override;
    CNumberingSet m_result;

protected:
    CObject* ReadSet(const CString& name) override;
    void WriteSet(const CString& name, CObject* set) override;
    void TakeResult(CObject* set) override;
};

class CNumberingSave : public CNamedSetSaveDialog {
public:
    enum { IDD = 781 };
    explicit CNumberingSave(CWnd* parent = nullptr) : CNamedSetSaveDialog(IDD, NamedSetKind::Numbering, parent) {}
};
