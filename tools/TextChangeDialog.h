#pragma once
// CTextChangeDialog: "Alter Character String", a walk through picked texts,
// leader comments and attribute texts one at a time. The current one is
// highlighted in the view and its text shown in the main frame's
// character-input box, borrowed while the dialog is open; a changed text is
// handed to the view, whose document puts a changed copy in the entity's
// place (message 33064).

#include "platform/core/String.h"
#include "platform/win/Dialog.h"
#include "tools/BorrowedInputBox.h"

class CObList;
class CObject;
class CView;

// Asks the view's document to change an entity's text (the view names the
// message VM_CHANGE_COMMENT_TEXT): wParam the entity,
// lParam the new text (const wchar_t*). Answers the changed copy, or 0
// when nothing was replaced (the same text, or an emptied text entity the
// document deleted).
constexpr unsigned int VM_ALTER_ENTITY_TEXT = 33064;

class CTextChangeDialog : public CDialog {
public:
    enum { IDD = 279 };
    enum { IDC_BACK = 1023, IDC_TEXT_PLACE = 1134 };

    explicit CTextChangeDialog(CWnd* pParent = nullptr);
    ~CTextChangeDialog() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Set before DoModal: the view asked, and the entities in order (the
    // caller's list; entries are replaced by the changed copies, and an
    // entity the document deleted is dropped).
    CView* m_pView = nullptr;
    CObList* m_pList = nullptr;

    int Index() const { return m_nIndex; }

protected:
    afx_msg void OnBack();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ShowEntity(int index);
    void UpdateButtons();
    int ApplyText();
    void Highlight(CObject* entity, int mode);
    void ForgetAddedEntry();
    CString FieldText() const;

    int m_nCount = 0;
    bool m_bWalk = false;     // more than one entity at the start
    bool m_bDropped = false;  // the last applied text's entity was deleted
    int m_nIndex = 0;
    CObject* m_pCurrent = nullptr;
    int m_nAddedEntry = -1;
    CBorrowedInputBox m_box;
};

// Alter Character String over the entities, modal; IDOK or IDCANCEL.
int RunTextChangeDialog(CView* view, CObList* entities);
