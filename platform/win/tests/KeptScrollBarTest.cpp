// A window's scroll bar shown from kept pictures must show what the style
// draws: at every thumb place, and again after its look, size or range
// changed; and it must not draw more than it needs to.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QScrollBar>
#include <QWidget>

#include "platform/win/NonClient.h"
#include "platform/win/windows/KeptScrollBar.h"

#include <algorithm>
#include <memory>

namespace {

QImage Picture(QWidget& w)
{
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    w.render(&image);
    return image;
}

struct KsbPair {
    QWidget host;
    std::unique_ptr<QScrollBar> kept;
    std::unique_ptr<QScrollBar> plain;

    KsbPair(Qt::Orientation o, QSize size, int max, int page)
    {
        // Away from the pointer: a hovered part is drawn lit.
        host.setGeometry(400, 300, size.width() * 2 + 10, size.height() + 10);
        kept.reset(kvwin::NewScrollBar(o == Qt::Vertical, &host));
        plain = std::make_unique<QScrollBar>(o, &host);
        for (QScrollBar* s : {static_cast<QScrollBar*>(kept.get()), plain.get()}) {
            s->resize(size);
            s->setRange(0, max);
            s->setPageStep(page);
        }
        plain->move(size.width() + 5, 0);
        host.show();
        QApplication::processEvents();
    }
    void Set(int value)
    {
        kept->setValue(value);
        plain->setValue(value);
    }
};

TEST(KeptScrollBar, EveryThumbPlaceShowsWhatTheStyleDraws)
{
    struct Case {
        Qt::Orientation orientation;
        QSize size;
        int max, page, step;
    };
    const Case cases[] = {
        {Qt::Vertical, QSize(16, 600), 2000, 1000, 100},
        {Qt::Vertical, QSize(16, 300), 500, 30, 7},
        {Qt::Horizontal, QSize(500, 16), 3000, 800, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width() * 10000 + c.size.height());
        KsbPair pair(c.orientation, c.size, c.max, c.page);
        // Down from the top to the bottom and back: the ends, and the
        // places between them where the kept pictures are put together.
        int compared = 0;
        for (int value = 0; value <= c.max + c.step; value += c.step, ++compared) {
            pair.Set(std::min(value, c.max));
            ASSERT_EQ(Picture(*pair.kept), Picture(*pair.plain)) << "at " << value;
        }
        for (int value = c.max; value >= 0; value -= c.step) {
            pair.Set(value);
            ASSERT_EQ(Picture(*pair.kept), Picture(*pair.plain)) << "back at " << value;
        }
        EXPECT_GT(kvwin::PaintsFromKept(pair.kept.get()), compared / 2);
    }
}

TEST(KeptScrollBar, ANewLookSizeOrRangeIsNotDrawnFromOldPictures)
{
    KsbPair pair(Qt::Vertical, QSize(16, 400), 1000, 200);
    // Two places of one look take the pictures, the third is put together.
    pair.Set(300);
    Picture(*pair.kept);
    pair.Set(320);
    Picture(*pair.kept);
    pair.Set(350);
    ASSERT_EQ(Picture(*pair.kept), Picture(*pair.plain));
    const int fromKept = kvwin::PaintsFromKept(pair.kept.get());
    EXPECT_GT(fromKept, 0);

    struct Change {
        const char* name;
        void (*apply)(QScrollBar&);
    };
    const Change changes[] = {
        {"palette",
         [](QScrollBar& s) {
             QPalette p = s.palette();
             p.setColor(QPalette::Window, QColor(40, 120, 200));
             p.setColor(QPalette::Button, QColor(200, 80, 40));
             s.setPalette(p);
         }},
        {"size", [](QScrollBar& s) { s.resize(16, 260); }},
        {"page", [](QScrollBar& s) { s.setPageStep(450); }},
        {"range", [](QScrollBar& s) { s.setRange(0, 5000); }},
        {"disabled", [](QScrollBar& s) { s.setEnabled(false); }},
        {"enabled", [](QScrollBar& s) { s.setEnabled(true); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply(*pair.kept);
        c.apply(*pair.plain);
        QApplication::processEvents();
        for (int value : {400, 420, 100, 0, pair.kept->maximum(), 0}) {
            pair.Set(value);
            ASSERT_EQ(Picture(*pair.kept), Picture(*pair.plain)) << "at " << value;
        }
    }
    EXPECT_GT(kvwin::PaintsFromKept(pair.kept.get()), fromKept);
}

// Counts the bar drawings asked of the style, and the tallest surface one
// went to (a tall fill goes through the toolkit's thread pool).
class CountingStyle : public QProxyStyle {
public:
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w) const override
    {
        if (cc == CC_ScrollBar) {
            ++drawings;
            tallest = std::max(tallest, p->device()->height());
        }
        QProxyStyle::drawComplexControl(cc, opt, p, w);
    }
    mutable int drawings = 0;
    mutable int tallest = 0;
};

TEST(KeptScrollBar, AnOpenDrawsABarOnceInBandsAndAMovedThumbTakesItsPicturesOnce)
{
    CountingStyle style;
    QWidget host;
    host.setGeometry(400, 300, 120, 320);
    auto make = [&](int x) {
        QScrollBar* s = kvwin::NewScrollBar(true, &host);
        s->setStyle(&style);
        s->setGeometry(x, 0, 16, 300);
        s->setRange(0, 1000);
        s->setPageStep(100);
        s->setValue(500);
        return s;
    };
    QScrollBar* first = make(0);
    QScrollBar plain(Qt::Vertical, &host);
    plain.setGeometry(60, 0, 16, 300);
    plain.setRange(0, 1000);
    plain.setPageStep(100);
    plain.setValue(500);

    // The first paint of a new look: drawn once, in bands of a few rows.
    host.show();
    QApplication::processEvents();
    ASSERT_EQ(Picture(*first), Picture(plain));
    EXPECT_EQ(style.drawings, (300 + 63) / 64);
    EXPECT_GT(style.tallest, 0);
    EXPECT_LE(style.tallest, 64);

    // A new bar of a look already shown (the next view opened) draws nothing.
    const int drawn = style.drawings;
    QScrollBar* second = make(30);
    second->show();
    ASSERT_EQ(Picture(*second), Picture(plain));
    EXPECT_EQ(style.drawings, drawn);
    EXPECT_EQ(kvwin::PaintsByStyle(second), 0);

    // A second place takes the groove and thumb pictures, in bands too; from
    // then on the thumb moves without the style.
    first->setValue(540);
    plain.setValue(540);
    ASSERT_EQ(Picture(*first), Picture(plain));
    EXPECT_GT(style.drawings, drawn + (300 + 63) / 64);
    EXPECT_LE(style.tallest, 64);
    const int taken = style.drawings;
    for (int value : {560, 600, 700, 420}) {
        first->setValue(value);
        plain.setValue(value);
        ASSERT_EQ(Picture(*first), Picture(plain)) << "at " << value;
    }
    EXPECT_EQ(style.drawings, taken);
}

}  // namespace
