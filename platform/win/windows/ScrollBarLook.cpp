// The scroll bars of windows and scroll-bar controls. At rest (no pointer
// over the bar, no button held on it) a bar shows a picture kept by its
// look: the bars of every new view of one size look the same, and the
// style's first paint of a tall bar went through the toolkit's thread pool
// for its long fills (a quarter of opening a drawing).
#include <QEvent>
#include <QImage>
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

namespace {

// Everything the style draws a bar at rest from.
struct BarLook {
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

    bool operator==(const BarLook&) const = default;
};

// A few pictures, the last used first.
constexpr std::size_t kKeptLooks = 8;
// Pictures above this many bytes are drawn each time.
constexpr qsizetype kMostKeptBytes = 1 << 20;

std::list<std::pair<BarLook, QImage>>& KeptLooks()
{
    static auto* kept = new std::list<std::pair<BarLook, QImage>>();
    return *kept;
}

// The toolkit's raster engine hands a fill of 96 rows or more to its
// thread pool; a tall bar drawn in bands of fewer rows stays on this thread.
constexpr int kBandRows = 64;

class KvScrollBar : public QScrollBar {
public:
    KvScrollBar(Qt::Orientation o, QWidget* parent) : QScrollBar(o, parent) {}

protected:
    bool event(QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            pressed_ = true;
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::Hide:
            pressed_ = false;
            break;
        default:
            break;
        }
        return QScrollBar::event(e);
    }

    void paintEvent(QPaintEvent* e) override
    {
        // Hovered or pressed parts are drawn by the bar itself.
        if (pressed_ || underMouse() || isSliderDown() || width() <= 0 || height() <= 0) {
            QScrollBar::paintEvent(e);
            return;
        }
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        opt.subControls = QStyle::SC_All;
        opt.activeSubControls = QStyle::SC_None;
        BarLook look;
        look.style = style();
        look.size = opt.rect.size();
        look.ratio = devicePixelRatio();
        look.palette = opt.palette.cacheKey();
        look.state = static_cast<int>(opt.state);
        look.direction = static_cast<int>(opt.direction);
        look.orientation = static_cast<int>(opt.orientation);
        look.minimum = opt.minimum;
        look.maximum = opt.maximum;
        look.position = opt.sliderPosition;
        look.value = opt.sliderValue;
        look.singleStep = opt.singleStep;
        look.pageStep = opt.pageStep;
        look.upsideDown = opt.upsideDown;

        std::list<std::pair<BarLook, QImage>>& kept = KeptLooks();
        auto it = kept.begin();
        while (it != kept.end() && !(it->first == look))
            ++it;
        QImage picture;
        if (it != kept.end()) {
            kept.splice(kept.begin(), kept, it);
            picture = kept.front().second;
        } else {
            picture = Draw(opt, look.ratio);
            if (picture.sizeInBytes() <= kMostKeptBytes) {
                kept.emplace_front(look, picture);
                if (kept.size() > kKeptLooks)
                    kept.pop_back();
            }
        }
        QPainter p(this);
        p.drawImage(QPoint(0, 0), picture);
    }

private:
    QImage Draw(const QStyleOptionSlider& opt, qreal ratio)
    {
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
                p.translate(0, -top);
                style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &p, this);
            }
            const int first = static_cast<int>(top * ratio);
            for (int y = 0; y < part.height() && first + y < img.height(); ++y)
                std::memcpy(img.scanLine(first + y), part.constScanLine(y),
                            static_cast<std::size_t>(std::min(part.bytesPerLine(), img.bytesPerLine())));
        }
        // An opaque picture is copied onto the window, not blended.
        for (int y = 0; y < img.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(row[x]) != 255)
                    return img;
        }
        img.reinterpretAsFormat(QImage::Format_RGB32);
        return img;
    }

    bool pressed_ = false;
};

}  // namespace

QScrollBar* NewScrollBar(Qt::Orientation orientation, QWidget* parent)
{
    return new KvScrollBar(orientation, parent);
}

}  // namespace kvwin
