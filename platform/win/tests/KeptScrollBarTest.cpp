// A window's scroll bar put together from kept pictures must show what the
// style draws: at every thumb place, and again after its look, size or
// range changed.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QScrollBar>
#include <QWidget>

#include "platform/win/windows/KeptScrollBar.h"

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
    std::unique_ptr<kvwin::KeptScrollBar> kept;
    std::unique_ptr<QScrollBar> plain;

    KsbPair(Qt::Orientation o, QSize size, int max, int page)
    {
        // Away from the pointer: a hovered part is drawn lit.
        host.setGeometry(400, 300, size.width() * 2 + 10, size.height() + 10);
        kept = std::make_unique<kvwin::KeptScrollBar>(o, &host);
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
        EXPECT_GT(pair.kept->PaintsFromKept(), compared / 2);
    }
}

TEST(KeptScrollBar, ANewLookSizeOrRangeIsNotDrawnFromOldPictures)
{
    KsbPair pair(Qt::Vertical, QSize(16, 400), 1000, 200);
    pair.Set(300);
    Picture(*pair.kept);
    pair.Set(350);
    ASSERT_EQ(Picture(*pair.kept), Picture(*pair.plain));
    const int fromKept = pair.kept->PaintsFromKept();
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
    EXPECT_GT(pair.kept->PaintsFromKept(), fromKept);
}

}  // namespace
