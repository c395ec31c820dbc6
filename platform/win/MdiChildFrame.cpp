/*
 * Recognises captioned children of an MDI client and paints their border and caption in the
 * application palette. The insets fix both the area painted here and the area left to the client.
 * Refreshing only schedules a repaint.
 */
#include "platform/win/MdiChildFrame.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include "platform/win/WinImpl.h"

#include <cwctype>

namespace kvwin {

bool IsMdiChildFrame(const WndData* d)
{
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a
    // child with only a border would pass a nonzero test.
    if (d == nullptr || (d->style & WS_CHILD) == 0 || (d->style & WS_CAPTION) != WS_CAPTION)
        return false;
    const WndData* parent = Data(d->parent);
    if (parent == nullptr || parent->cls == nullptr)
        return false;
    const std::wstring& name = parent->cls->name;
    // Must stay in upper case, because each character of the class name is raised before the
    // comparison.
    static const std::wstring mdi = L"MDICLIENT";
    if (name.size() != mdi.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (static_cast<wchar_t>(std::towupper(static_cast<wint_t>(name[i]))) != mdi[i])
            return false;
    return true;
}

QMargins MdiChildFrameInsets(const WndData* d)
{
    const int frame = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    (void)d;
    // With a frame of 8 and a caption of 23, the top inset is 31 and the others are 8.
    return QMargins(frame, frame + caption, frame, frame);
}

void PaintMdiChildFrame(WndData* d, QPainter& p)
{
    QWidget* w = d->widget;
    if (w == nullptr)
        return;
    const QMargins m = MdiChildFrameInsets(d);
    const QRect outer(0, 0, w->width(), w->height());
    // Asked anew at each paint, so a change of activation shows only once the frame is repainted.
    const bool active = reinterpret_cast<HWND>(SendMessage(d->parent, WM_MDIGETACTIVE, 0, 0)) == d->handle;
    const QPalette pal = QApplication::palette();
    const QColor border = pal.color(QPalette::Mid);
    const QColor band = active ? pal.color(QPalette::Highlight) : pal.color(QPalette::Mid);
    const QColor text = active ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::WindowText);
    // Border all round, caption band on top; the client is drawn inside.
    const QRegion nc = QRegion(outer) - QRegion(outer.marginsRemoved(m));
    p.save();
    // Keeps the fills below off the client area.
    p.setClipRegion(nc);
    p.fillRect(outer, pal.color(QPalette::Window));
    p.setPen(border);
    p.drawRect(outer.adjusted(0, 0, -1, -1));
    // The left inset doubles as the top border's thickness, so the band's height is the caption
    // alone: 31 - 8 = 23.
    const QRect caption(m.left(), m.left(), outer.width() - m.left() - m.right(), m.top() - m.left());
    p.fillRect(caption, band);
    p.setPen(text);
    QFont f = p.font();
    f.setBold(true);
    p.setFont(f);
    p.drawText(caption.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, ToQ(d->text));
    p.restore();
}

void RefreshMdiChildFrame(HWND h)
{
    if (WndData* d = Data(h); d != nullptr && d->widget != nullptr && IsMdiChildFrame(d))
        d->widget->update();
}

}  // namespace kvwin
