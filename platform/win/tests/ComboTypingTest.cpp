// Keys typed into an editable combo box whose owner completes the text on
// every change (it reads the text and the caret, selects a matching item
// or puts the text back): every typed character stays.
#include <gtest/gtest.h>

#include "platform/win/ComboBox.h"
#include "platform/win/MsgMap.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinImpl.h"
#include "platform/win/tests/ListHost.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Plays the completing owner inside the control itself: the reflected notification comes back to
// the combo instead of needing a handler in the parent.
class CCompletingCombo : public CComboBox {
public:
    int updates = 0;

protected:
    // The length and selection are read first, because SelectString and SetWindowText can change
    // both. The last call selects from the end of the typed text to the end of the field: "Ka"
    // completed to "Kato" would leave "to" selected for the next key to replace.
    afx_msg void OnEditUpdate()
    {
        ++updates;
        CString text;
        GetWindowText(text);
        const int n = text.GetLength();
        const DWORD sel = GetEditSel();
        if (SelectString(-1, text) == CB_ERR) {
            SetWindowText(text);
            SetEditSel(LOWORD(sel), HIWORD(sel));
        }
        SetEditSel(n, -1);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCompletingCombo, CComboBox)
ON_CONTROL_REFLECT(CBN_EDITUPDATE, OnEditUpdate)
END_MESSAGE_MAP()

void Type(QWidget* target, const wchar_t* text)
{
    // Qt's key codes for letters are those of the capitals, so "b" is sent as key B without Shift.
    // Events are processed after each key, so work queued by one finishes before the next.
    for (const wchar_t* p = text; *p != 0; ++p) {
        const QString ch = QString(QChar(static_cast<char16_t>(*p)));
        const int key = QChar(static_cast<char16_t>(*p)).toUpper().unicode();
        const Qt::KeyboardModifiers mods = QChar(static_cast<char16_t>(*p)).isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        QKeyEvent press(QEvent::KeyPress, key, mods, ch);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods, ch);
        QApplication::sendEvent(target, &release);
        QApplication::processEvents();
    }
}

TEST(ComboTyping, EveryTypedCharacterStaysWithACompletingOwner)
{
    // Neither round can complete "Abe", so each key takes the branch that puts the text and caret
    // back.
    for (const bool withItems : {false, true}) {
        SCOPED_TRACE(withItems ? "items that do not match" : "no items");
        CListHost host;
        ASSERT_TRUE(host.CreateHost());
        CCompletingCombo combo;
        ASSERT_TRUE(combo.Create(WS_VISIBLE | WS_CHILD | CBS_DROPDOWN | CBS_AUTOHSCROLL, CRect(10, 10, 200, 200), &host, 67));
        if (withItems)
            combo.AddString(L"Kato");
        combo.SetFocus();
        // Keys must go to the line edit inside the toolkit's combo box, which is reached through
        // the window's data.
        auto* qc = qobject_cast<QComboBox*>(kvwin::Data(combo.GetSafeHwnd())->widget.data());
        ASSERT_NE(qc, nullptr);
        Type(qc->lineEdit(), L"Abe");
        CString text;
        combo.GetWindowText(text);
        EXPECT_STREQ(text.GetString(), L"Abe");
        // One update for each typed character; the handler's own SetWindowText must not raise
        // more.
        EXPECT_EQ(combo.updates, 3);
        host.DestroyWindow();
    }
}

}  // namespace
