#include "platform/win/windows/KeptScrollBar.h"

#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include "platform/win/NonClient.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <list>
#include <utility>

namespace kvwin {

class KeptScrollBar : public QScrollBar {
public:
    KeptScrollBar(Qt::Orientation orientation, QWidget* parent);

    // Paints since the bar was made: from kept pictures, and drawn through
    // the style (each one that took new pictures counts here).
    int PaintsFromKept() const { return m_nFromKept; }
    int PaintsByStyle() const { return m_nByStyle; }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What the groove and thumb pictures were taken for.
    struct Look {
        QSize size;
        int orientation = 0;
        int direction = 0;
        int state = 0;
        qint64 palette = 0;
        const QStyle* style = nullptr;
        int thumbLength = 0;
        bool operator==(const Look&) const = default;
    };

    // The bar as the style draws it from opt, in bands, over nothing.
    QImage Draw(const QStyleOptionSlider& opt) const;
    // Take the pictures for opt's look from `whole`, the bar as drawn for
    // opt: the bar without its thumb, then the thumb; false where they
    // cannot stand for the style's drawing.
    bool KeepGroove(const QStyleOptionSlider& opt);
    bool KeepThumb(const QStyleOptionSlider& opt, const QRect& thumb, const QImage& whole);
    // The thumb with its margins lies where the groove's lines are alike.
    bool InEvenPart(const QRect& thumb) const;
    // The bar with the thumb starting at `at` along its length.
    QImage Compose(int at) const;
    int Along(const QRect& r) const;
    int LengthOf(const QRect& r) const;
    void Forget();

    enum class Kept { Nothing, Groove, Both, Refused };
    Look m_look;
    Kept m_nKept = Kept::Nothing;
    // Where the thumb was at the first paint of m_look, -1 for none yet.
    int m_nFirstAt = -1;
    QImage m_groove;  // the bar without its thumb
    QImage m_thumb;   // the thumb with the margin around it along the bar
    // Lines kept on both sides of the thumb: its edges and any shadow the
    // style draws beside it.
    int m_nMargin = 4;
    // Lines along the bar, all alike in m_groove, where the thumb may go.
    int m_nEvenFrom = 0;
    int m_nEvenTo = -1;
    bool m_bPressed = false;
    int m_nFromKept = 0;
    int m_nByStyle = 0;
};

namespace {

// Everything the style draws a bar at rest from.
struct WholeLook {
    const QStyle* style = nullptr;
    QSize size;
    qreal ratio = 1.0;
    qint64 palette = 0;
    int state = 0;
    int direction = 0;
    int orientation = 0;
    int minimum = 0;
    int maximum = 0;
    int position = 0;
    int value = 0;
    int singleStep = 0;
    int pageStep = 0;
    bool upsideDown = false;

    bool operator==(const WholeLook&) const = default;
};

// A few whole pictures, the last used first.
constexpr std::size_t kKeptWholeLooks = 8;
// Pictures above this many bytes are drawn each time.
constexpr qsizetype kMostKeptBytes = 1 << 20;

std::list<std::pair<WholeLook, QImage>>& KeptWholeLooks()
{
    static auto* kept = new std::list<std::pair<WholeLook, QImage>>();
    return *kept;
}

// The toolkit's raster engine hands a fill of 96 rows or more to its
// thread pool; a tall bar drawn in bands of fewer rows stays on this thread.
constexpr int kBandRows = 64;

bool IsOpaque(const QImage& img)
{
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return false;
    }
    return true;
}

bool SameLine(const QImage& a, int lineA, const QImage& b, int lineB, bool vertical)
{
    if (vertical)
        return std::memcmp(a.constScanLine(lineA), b.constScanLine(lineB), static_cast<std::size_t>(a.width()) * 4) == 0;
    for (int y = 0; y < a.height(); ++y)
        if (reinterpret_cast<const QRgb*>(a.constScanLine(y))[lineA] !=
            reinterpret_cast<const QRgb*>(b.constScanLine(y))[lineB])
            return false;
    return true;
}

}  // namespace

KeptScrollBar::KeptScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

int KeptScrollBar::Along(const QRect& r) const
{
    return orientation() == Qt::Vertical ? r.top() : r.left();
}

int KeptScrollBar::LengthOf(const QRect& r) const
{
    return orientation() == Qt::Vertical ? r.height() : r.width();
}

void KeptScrollBar::Forget()
{
    m_nKept = Kept::Nothing;
    m_nFirstAt = -1;
    m_groove = QImage();
    m_thumb = QImage();
}

bool KeptScrollBar::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_bPressed = true;
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::Hide:
        m_bPressed = false;
        break;
    default:
        break;
    }
    return QScrollBar::event(e);
}

QImage KeptScrollBar::Draw(const QStyleOptionSlider& opt) const
{
    const qreal ratio = devicePixelRatio();
    const QSize device = (QSizeF(opt.rect.size()) * ratio).toSize();
    QImage img(device, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(ratio);
    // Each band is drawn whole on an image of its own height: the style
    // sets clips of its own, so a clip could not hold it to the band.
    // A fractional ratio draws the bar at once: its bands would not meet
    // on whole rows.
    const int band = ratio == 1.0 ? kBandRows : opt.rect.height();
    for (int top = 0; top < opt.rect.height(); top += band) {
        const int rows = std::min(band, opt.rect.height() - top);
        QImage part((QSizeF(opt.rect.width(), rows) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        part.setDevicePixelRatio(ratio);
        part.fill(Qt::transparent);
        {
            QPainter p(&part);
            // As a painter begun on the widget starts.
            p.setPen(palette().color(foregroundRole()));
            p.setBackground(palette().brush(backgroundRole()));
            p.setFont(font());
            p.translate(0, -top);
            style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &p, this);
        }
        const int first = static_cast<int>(top * ratio);
        for (int y = 0; y < part.height() && first + y < img.height(); ++y)
            std::memcpy(img.scanLine(first + y), part.constScanLine(y),
                        static_cast<std::size_t>(std::min(part.bytesPerLine(), img.bytesPerLine())));
    }
    return img;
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
    QStyleOptionSlider bare = opt;
    bare.subControls &= ~QStyle::SC_ScrollBarSlider;
    m_groove = Draw(bare);
    // Only a bar the style covers wholly: the pictures go over what lies
    // below it unmixed.
    if (!IsOpaque(m_groove))
        return false;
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

bool KeptScrollBar::KeepThumb(const QStyleOptionSlider& opt, const QRect& thumb, const QImage& whole)
{
    const bool vertical = orientation() == Qt::Vertical;
    const int length = vertical ? height() : width();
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
        return Compose(Along(moved)) == Draw(other);
    }
    return false;
}

void KeptScrollBar::paintEvent(QPaintEvent* event)
{
    // A hovered or pressed bar shows which part is under the mouse: the
    // style draws it as it is.
    if (m_bPressed || underMouse() || isSliderDown() || width() <= 0 || height() <= 0) {
        ++m_nByStyle;
        QScrollBar::paintEvent(event);
        return;
    }
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    opt.subControls = QStyle::SC_All;
    opt.activeSubControls = QStyle::SC_None;
    const QRect thumb = style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, this);
    Look look;
    look.size = size();
    look.orientation = static_cast<int>(opt.orientation);
    look.direction = static_cast<int>(opt.direction);
    look.state = static_cast<int>(opt.state);
    look.palette = opt.palette.cacheKey();
    look.style = style();
    look.thumbLength = LengthOf(thumb);
    if (!(look == m_look)) {
        Forget();
        m_look = look;
    }
    // At an end the style may draw its arrows apart: the bar there is
    // never put together. Pictures of the thumb are whole pixels only.
    const bool between = opt.sliderPosition > opt.minimum && opt.sliderPosition < opt.maximum &&
                         devicePixelRatio() == 1.0 && !thumb.isEmpty();
    const bool firstPlace = between && m_nFirstAt < 0;
    if (firstPlace)
        m_nFirstAt = Along(thumb);

    WholeLook whole;
    whole.style = style();
    whole.size = opt.rect.size();
    whole.ratio = devicePixelRatio();
    whole.palette = opt.palette.cacheKey();
    whole.state = static_cast<int>(opt.state);
    whole.direction = static_cast<int>(opt.direction);
    whole.orientation = static_cast<int>(opt.orientation);
    whole.minimum = opt.minimum;
    whole.maximum = opt.maximum;
    whole.position = opt.sliderPosition;
    whole.value = opt.sliderValue;
    whole.singleStep = opt.singleStep;
    whole.pageStep = opt.pageStep;
    whole.upsideDown = opt.upsideDown;

    std::list<std::pair<WholeLook, QImage>>& kept = KeptWholeLooks();
    auto it = std::find_if(kept.begin(), kept.end(), [&whole](const auto& k) { return k.first == whole; });
    if (it != kept.end()) {
        kept.splice(kept.begin(), kept, it);
        QPainter p(this);
        p.drawImage(QPoint(0, 0), kept.front().second);
        ++m_nFromKept;
        return;
    }
    if (between && m_nKept == Kept::Both && InEvenPart(thumb)) {
        QPainter p(this);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, m_groove);
        const int from = Along(thumb) - m_nMargin;
        p.drawImage(orientation() == Qt::Vertical ? QPoint(0, from) : QPoint(from, 0), m_thumb);
        ++m_nFromKept;
        return;
    }

    ++m_nByStyle;
    const QImage picture = Draw(opt);
    const bool opaque = IsOpaque(picture);
    {
        QPainter p(this);
        if (opaque)
            p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(0, 0), picture);
    }
    if (picture.sizeInBytes() <= kMostKeptBytes) {
        // An opaque picture is copied onto the window, not blended.
        QImage keep = opaque ? picture.convertToFormat(QImage::Format_RGB32) : picture;
        kept.emplace_front(whole, std::move(keep));
        if (kept.size() > kKeptWholeLooks)
            kept.pop_back();
    }

    // The thumb moved within one look: from now on it is put together.
    if (!between || firstPlace || !opaque || Along(thumb) == m_nFirstAt || m_nKept == Kept::Refused)
        return;
    if (m_nKept == Kept::Nothing)
        m_nKept = KeepGroove(opt) ? Kept::Groove : Kept::Refused;
    if (m_nKept == Kept::Groove && InEvenPart(thumb))
        m_nKept = KeepThumb(opt, thumb, picture) ? Kept::Both : Kept::Refused;
    if (m_nKept == Kept::Refused) {
        m_groove = QImage();
        m_thumb = QImage();
    }
}

QScrollBar* NewScrollBar(bool vertical, QWidget* parent)
{
    return new KeptScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, parent);
}

int PaintsFromKept(const QScrollBar* bar)
{
    const auto* kept = dynamic_cast<const KeptScrollBar*>(bar);
    return kept != nullptr ? kept->PaintsFromKept() : 0;
}

int PaintsByStyle(const QScrollBar* bar)
{
    const auto* kept = dynamic_cast<const KeptScrollBar*>(bar);
    return kept != nullptr ? kept->PaintsByStyle() : 0;
}

}  // namespace kvwin
