#include "platform/win/windows/KeptScrollBar.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionSlider>

#include <cstring>
#include <utility>

namespace kvwin {

namespace {

bool SameLine(const QImage& a, int lineA, const QImage& b, int lineB, bool vertical)
{
    if (vertical)
        return std::memcmp(a.constScanLine(lineA), b.constScanLine(lineB), static_cast<size_t>(a.width()) * 4) == 0;
    for (int y = 0; y < a.height(); ++y)
        if (reinterpret_cast<const QRgb*>(a.constScanLine(y))[lineA] !=
            reinterpret_cast<const QRgb*>(b.constScanLine(y))[lineB])
            return false;
    return true;
}

}  // namespace

KeptScrollBar::KeptScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

bool KeptScrollBar::Look::operator==(const Look& o) const
{
    return size == o.size && orientation == o.orientation && direction == o.direction && state == o.state &&
           palette == o.palette && style == o.style && thumbLength == o.thumbLength;
}

int KeptScrollBar::Along(const QRect& r) const
{
    return orientation() == Qt::Vertical ? r.top() : r.left();
}

int KeptScrollBar::LengthOf(const QRect& r) const
{
    return orientation() == Qt::Vertical ? r.height() : r.width();
}

KeptScrollBar::Look KeptScrollBar::LookOf(const QStyleOptionSlider& opt, const QRect& thumb) const
{
    Look look;
    look.size = size();
    look.orientation = orientation();
    look.direction = opt.direction;
    look.state = static_cast<int>(opt.state);
    look.palette = opt.palette.cacheKey();
    look.style = style();
    look.thumbLength = LengthOf(thumb);
    return look;
}

QImage KeptScrollBar::Render(const QStyleOptionSlider& opt, QRgb under) const
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(under);
    QPainter p(&image);
    // As a painter begun on the widget starts.
    p.setPen(palette().color(foregroundRole()));
    p.setBackground(palette().brush(backgroundRole()));
    p.setFont(font());
    style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &p, this);
    return image;
}

QImage KeptScrollBar::Compose(int at) const
{
    QImage image(m_groove.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, m_groove);
    const int from = at - m_nMargin;
    p.drawImage(orientation() == Qt::Vertical ? QPoint(0, from) : QPoint(from, 0), m_thumb);
    return image;
}

bool KeptScrollBar::KeepGroove(const QStyleOptionSlider& opt)
{
    const bool vertical = orientation() == Qt::Vertical;
    const int length = vertical ? height() : width();
    // Only a bar the style covers wholly: the pictures go over what lies
    // below it unmixed.
    const QImage whole = Render(opt, qRgb(0, 0, 0));
    if (Render(opt, qRgb(255, 255, 255)) != whole)
        return false;
    QStyleOptionSlider bare = opt;
    bare.subControls &= ~QStyle::SC_ScrollBarSlider;
    m_groove = Render(bare, qRgb(0, 0, 0));
    // The lines like the groove's middle, around it.
    const QRect groove = style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarGroove, this);
    const int middle = Along(groove) + LengthOf(groove) / 2;
    if (middle < 0 || middle >= length)
        return false;
    m_nEvenFrom = middle;
    while (m_nEvenFrom > 0 && SameLine(m_groove, m_nEvenFrom - 1, m_groove, middle, vertical))
        --m_nEvenFrom;
    m_nEvenTo = middle;
    while (m_nEvenTo + 1 < length && SameLine(m_groove, m_nEvenTo + 1, m_groove, middle, vertical))
        ++m_nEvenTo;
    return true;
}

bool KeptScrollBar::InEvenPart(const QRect& thumb) const
{
    return !thumb.isEmpty() && Along(thumb) - m_nMargin >= m_nEvenFrom &&
           Along(thumb) + LengthOf(thumb) + m_nMargin - 1 <= m_nEvenTo;
}

bool KeptScrollBar::KeepThumb(const QStyleOptionSlider& opt, const QRect& thumb)
{
    const bool vertical = orientation() == Qt::Vertical;
    const int length = vertical ? height() : width();
    const QImage whole = Render(opt, qRgb(0, 0, 0));
    const int from = Along(thumb) - m_nMargin;
    const int to = Along(thumb) + LengthOf(thumb) + m_nMargin;  // past the end
    // The thumb changes nothing of the bar beyond its margins.
    for (int line = 0; line < length; ++line)
        if ((line < from || line >= to) && !SameLine(m_groove, line, whole, line, vertical))
            return false;
    m_thumb = vertical ? whole.copy(0, from, whole.width(), to - from) : whole.copy(from, 0, to - from, whole.height());
    // Put together at another place of the even part, the pictures must
    // give what the style draws there.
    for (const int value : {opt.minimum + (opt.maximum - opt.minimum) / 2, opt.minimum + (opt.maximum - opt.minimum) / 4,
                            opt.maximum - (opt.maximum - opt.minimum) / 4}) {
        if (value <= opt.minimum || value >= opt.maximum)
            continue;
        QStyleOptionSlider other = opt;
        other.sliderPosition = value;
        other.sliderValue = value;
        const QRect moved = style()->subControlRect(QStyle::CC_ScrollBar, &other, QStyle::SC_ScrollBarSlider, this);
        if (LengthOf(moved) != LengthOf(thumb) || Along(moved) == Along(thumb) || !InEvenPart(moved))
            continue;
        return Compose(Along(moved)) == Render(other, qRgb(0, 0, 0));
    }
    return false;
}

void KeptScrollBar::paintEvent(QPaintEvent* event)
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    opt.subControls = QStyle::SC_All;
    opt.activeSubControls = QStyle::SC_None;
    // A hovered or pressed bar shows which part is under the mouse: the
    // style draws it as it is.
    const bool plain = isVisible() && !isSliderDown() && !underMouse() &&
                       QGuiApplication::mouseButtons() == Qt::NoButton && devicePixelRatio() == 1.0 && width() > 0 &&
                       height() > 0;
    if (!plain) {
        ++m_nByStyle;
        m_nKept = Kept::Nothing;
        QScrollBar::paintEvent(event);
        return;
    }
    const QRect thumb = style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, this);
    const Look look = LookOf(opt, thumb);
    if (m_nKept == Kept::Nothing || !(look == m_look)) {
        m_look = look;
        m_nKept = Kept::Nothing;
        m_groove = QImage();
        m_thumb = QImage();
        for (EndPicture& end : m_ends)
            end = EndPicture();
    }
    // At an end the style may draw its arrows apart: the bar there is kept
    // whole, as the style drew it.
    const bool atMinimum = opt.sliderPosition <= opt.minimum;
    if (atMinimum || opt.sliderPosition >= opt.maximum) {
        EndPicture& end = m_ends[atMinimum ? 0 : 1];
        if (!end.whole.isNull() && end.thumb == thumb) {
            QPainter p(this);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, end.whole);
            ++m_nFromKept;
            return;
        }
        ++m_nByStyle;
        QScrollBar::paintEvent(event);
        QImage whole = Render(opt, qRgb(0, 0, 0));
        if (Render(opt, qRgb(255, 255, 255)) == whole) {
            end.whole = std::move(whole);
            end.thumb = thumb;
        }
        return;
    }
    if (m_nKept == Kept::Both && InEvenPart(thumb)) {
        QPainter p(this);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, m_groove);
        const int from = Along(thumb) - m_nMargin;
        p.drawImage(orientation() == Qt::Vertical ? QPoint(0, from) : QPoint(from, 0), m_thumb);
        ++m_nFromKept;
        return;
    }
    ++m_nByStyle;
    QScrollBar::paintEvent(event);
    if (m_nKept == Kept::Refused || thumb.isEmpty())
        return;
    if (m_nKept == Kept::Nothing)
        m_nKept = KeepGroove(opt) ? Kept::Groove : Kept::Refused;
    if (m_nKept == Kept::Groove && InEvenPart(thumb))
        m_nKept = KeepThumb(opt, thumb) ? Kept::Both : Kept::Refused;
    if (m_nKept == Kept::Refused) {
        m_groove = QImage();
        m_thumb = QImage();
    }
}

}  // namespace kvwin
