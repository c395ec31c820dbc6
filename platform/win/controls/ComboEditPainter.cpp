// The closed selection field of an owner-drawn drop list: the frame and
// arrow come from the toolkit's style, the field itself from the owner's
// WM_DRAWITEM with ODS_COMBOBOXEDIT.

#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "platform/win/WinImpl.h"

namespace kvwin {

namespace {

// Takes over the painting of a combo box that can't be edited. The event filter catches the paint
// event, has the style draw frame and arrow, then sends the parent WM_DRAWITEM for the field alone
// and copies the resulting image into place. The combo is the filter's QObject parent and deletes
// it. The control's data is looked up from the handle at each paint, so id and style are current.
class ComboEditPainter : public QObject {
public:
    ComboEditPainter(HWND h, QComboBox* parent) : QObject(parent), m_hwnd(h) {}

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        auto* c = qobject_cast<QComboBox*>(watched);
        // Returning false leaves the paint to the combo itself. Once the frame is drawn the answer
        // must be true, or the combo would paint over the owner's field.
        if (c == nullptr || e->type() != QEvent::Paint || c->isEditable())
            return false;
        WndData* d = Data(m_hwnd);
        if (d == nullptr || d->parent == nullptr)
            return false;
        QStylePainter painter(c);
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = false;
        opt.frame = true;
        painter.drawComplexControl(QStyle::CC_ComboBox, opt);
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        if (field.isEmpty())
            return true;
        const int row = c->currentIndex();
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_COMBOBOX;
        dis.CtlID = static_cast<UINT>(d->id);
        // With nothing selected, row is -1, so the owner gets itemID 0xFFFFFFFF and itemData 0.
        dis.itemID = static_cast<UINT>(row);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = ODS_COMBOBOXEDIT;
        if (GetFocus() == m_hwnd)
            dis.itemState |= ODS_SELECTED | ODS_FOCUS;
        if ((d->style & WS_DISABLED) != 0)
            dis.itemState |= ODS_DISABLED;
        dis.hwndItem = m_hwnd;
        dis.itemData = row >= 0 ? static_cast<ULONG_PTR>(c->itemData(row, Qt::UserRole).toULongLong()) : 0;
        QImage img;
        HDC dc = BeginItemImage(img, field.size());
        dis.hDC = dc;
        // The image starts at 0,0; without one the rectangle stays in widget coordinates.
        dis.rcItem = dc != nullptr ? RECT{0, 0, field.width(), field.height()}
                                   : RECT{field.left(), field.top(), field.left() + field.width(), field.top() + field.height()};
        SendMessage(d->parent, WM_DRAWITEM, static_cast<WPARAM>(d->id), reinterpret_cast<LPARAM>(&dis));
        if (dc != nullptr) {
            EndItemImage(dc);
            painter.drawImage(field.topLeft(), img);
        }
        return true;
    }

private:
    HWND m_hwnd;
};

}  // namespace

void InstallComboEditPainter(HWND h, QComboBox* combo)
{
    combo->installEventFilter(new ComboEditPainter(h, combo));
}

}  // namespace kvwin
