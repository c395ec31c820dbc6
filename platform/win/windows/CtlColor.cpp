// Controls ask their parent for colours before they paint (WM_CTLCOLOR...),
// as Windows controls do; the text colour, background colour and brush the
// parent (or the control through reflection) chooses go to the widget's
// palette.
#include <QEvent>
#include <QObject>
#include <QPalette>
#include <QWidget>

#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/WinImpl.h"

namespace kvwin {

namespace {

// Picks the message a control asks its parent with; 0 means that this kind does not ask. The style
// is read anew at each paint, so an edit that becomes read-only asks as a static from then on.
UINT CtlColorMessage(const WndData* d)
{
    switch (d->cls->kind) {
    case Kind::Edit:
        return (d->style & ES_READONLY) || (d->style & WS_DISABLED) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    case Kind::ComboBox: return WM_CTLCOLOREDIT;
    case Kind::ListBox: return WM_CTLCOLORLISTBOX;
    case Kind::Static: return WM_CTLCOLORSTATIC;
    case Kind::ScrollBar: return WM_CTLCOLORSCROLLBAR;
    case Kind::Button: {
        const DWORD type = d->style & BS_TYPEMASK;
        // Only plain and default push buttons ask as buttons; other types, such as check boxes and
        // radio buttons, ask as statics.
        return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC;
    }
    default: return 0;
    }
}

// A COLORREF keeps red in its lowest byte, so 0x000000FF is pure red and cannot be handed to
// QColor as a packed RGB value.
QColor ToColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Asks the parent just before the watched widget paints, then lets the paint event go on, so the
// chosen colours are in the palette by the time the widget draws.
class CtlColorFilter : public QObject {
public:
    CtlColorFilter(HWND hwnd, QObject* parent) : QObject(parent), m_hwnd(hwnd) {}

    bool eventFilter(QObject* watched, QEvent* ev) override
    {
        // m_asking keeps a paint that the parent's handler triggers on this widget from sending
        // the question again.
        if (ev->type() == QEvent::Paint && !m_asking)
            Ask(static_cast<QWidget*>(watched));
        return QObject::eventFilter(watched, ev);
    }

private:
    HWND m_hwnd;
    bool m_asking = false;

    void Ask(QWidget* w)
    {
        WndData* d = Data(m_hwnd);
        if (d == nullptr || d->parent == nullptr || d->destroying)
            return;
        const UINT msg = CtlColorMessage(d);
        if (msg == 0)
            return;
        const bool field = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
        // A read-only edit asks as a static but still paints its field.
        const bool paintsField = field || d->cls->kind == Kind::Edit;
        const COLORREF defText = GetSysColor(msg == WM_CTLCOLORBTN ? COLOR_BTNTEXT : COLOR_WINDOWTEXT);
        const COLORREF defBack = GetSysColor(field ? COLOR_WINDOW : COLOR_3DFACE);
        // Nothing is drawn on this memory DC; it only carries colours to the parent and back.
        HDC dc = CreateCompatibleDC(nullptr);
        if (dc == nullptr)
            return;
        // Preset so that a parent that leaves the DC alone gives back defText, which later reads
        // as no choice made.
        SetTextColor(dc, defText);
        SetBkColor(dc, defBack);
        m_asking = true;
        const auto brush = reinterpret_cast<HBRUSH>(
            SendMessage(d->parent, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(m_hwnd)));
        m_asking = false;
        CDC* cdc = CDC::FromHandle(dc);
        const COLORREF text = cdc != nullptr ? cdc->GetTextColor() : defText;
        LOGBRUSH lb{};
        // A palette role takes one colour here, so a null, hollow or patterned brush leaves the
        // background role as it was.
        const bool solid = brush != nullptr && GetObject(brush, sizeof lb, &lb) == sizeof lb && lb.lbStyle == BS_SOLID;
        DeleteDC(dc);
        // The parent's handler may have destroyed the window, so this check must come before the
        // widget is touched.
        if (!IsWindow(m_hwnd) || (!solid && text == defText))
            return;
        QPalette pal = w->palette();
        const QPalette::ColorRole textRole = paintsField ? QPalette::Text : msg == WM_CTLCOLORBTN ? QPalette::ButtonText
                                                                                          : QPalette::WindowText;
        const QPalette::ColorRole backRole = paintsField ? QPalette::Base : msg == WM_CTLCOLORBTN ? QPalette::Button
                                                                                          : QPalette::Window;
        pal.setColor(textRole, ToColor(text));
        if (solid)
            pal.setColor(backRole, ToColor(lb.lbColor));
        // Only a change is applied, so that the repaint it causes settles.
        if (pal != w->palette()) {
            w->setPalette(pal);
            // Fields paint their own Base area, while other widgets may leave their background
            // unpainted unless Qt fills it first.
            if (solid && !paintsField)
                w->setAutoFillBackground(true);
        }
    }
};

}  // namespace

void InstallCtlColor(WndData* d)
{
    if (d == nullptr || !d->widget || CtlColorMessage(d) == 0)
        return;
    // The widget owns the filter and deletes it with itself. Call this once per widget, as each
    // call adds another filter that asks the parent again.
    d->widget->installEventFilter(new CtlColorFilter(d->handle, d->widget));
}

}  // namespace kvwin
