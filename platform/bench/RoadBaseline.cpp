/*
 * Draws flat arrays of figures with one QPainter onto an image held in memory, and saves either
 * that image or the pixels of a layer window as PNG. The canvas owns its image from construction
 * to destruction, so calls of Draw without erase add to what is there.
 */
#include "platform/bench/RoadBaseline.h"

#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QScreen>
#include <QString>
#include <QWidget>

#include "platform/win/WinImpl.h"

struct KvRoadCanvas::Impl {
    QImage image;
    Impl(int w, int h) : image(w, h, QImage::Format_RGB32) { image.fill(Qt::white); }
};

KvRoadCanvas::KvRoadCanvas(int width, int height) : m_impl(new Impl(width, height)) {}

KvRoadCanvas::~KvRoadCanvas() { delete m_impl; }

void KvRoadCanvas::Draw(const KvRoadPrimitives& p, bool erase)
{
    QPainter painter(&m_impl->image);
    // Without erase the figures go on top of the earlier ones.
    if (erase)
        painter.fillRect(m_impl->image.rect(), Qt::white);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    for (std::size_t i = 0; i + 3 < p.lines.size(); i += 4)
        painter.drawLine(p.lines[i], p.lines[i + 1], p.lines[i + 2], p.lines[i + 3]);
    QPolygon poly;
    for (const auto& run : p.polylines) {
        // A run holds x and y in turn, so five numbers make two points and the odd one is dropped.
        // The polygon is reused between runs.
        poly.resize(static_cast<int>(run.size() / 2));
        for (std::size_t k = 0; k + 1 < run.size(); k += 2)
            poly.setPoint(static_cast<int>(k / 2), run[k], run[k + 1]);
        painter.drawPolyline(poly);
    }
    for (std::size_t i = 0; i + 3 < p.ellipses.size(); i += 4)
        painter.drawEllipse(p.ellipses[i], p.ellipses[i + 1], p.ellipses[i + 2], p.ellipses[i + 3]);
    // Six numbers per arc: the rectangle, then start and span angle in sixteenths of a degree.
    for (std::size_t i = 0; i + 5 < p.arcs.size(); i += 6)
        painter.drawArc(p.arcs[i], p.arcs[i + 1], p.arcs[i + 2], p.arcs[i + 3], p.arcs[i + 4], p.arcs[i + 5]);
    // One font per height, as a direct loop would keep it.
    QFont font(QStringLiteral("Sans"));
    int height = -1;
    for (const auto& t : p.texts) {
        if (t.height != height) {
            height = t.height;
            // Qt accepts only pixel sizes above zero, so smaller heights become 1.
            font.setPixelSize(height > 0 ? height : 1);
            painter.setFont(font);
        }
        painter.drawText(t.x, t.y, QString::fromStdWString(t.text));
    }
}

bool KvRoadCanvas::Save(const char* path) const { return m_impl->image.save(QString::fromUtf8(path), "PNG"); }

bool KvRoadSaveWindow(void* hwnd, const char* path)
{
    kvwin::WndData* d = kvwin::Data(static_cast<HWND>(hwnd));
    // grab has the widget paint itself into a pixmap, so nothing is read from the screen.
    return d != nullptr && d->widget != nullptr && d->widget->grab().save(QString::fromUtf8(path), "PNG");
}

bool KvRoadSaveScreen(void* hwnd, const char* path)
{
    kvwin::WndData* d = kvwin::Data(static_cast<HWND>(hwnd));
    if (d == nullptr || d->widget == nullptr || d->widget->screen() == nullptr)
        return false;
    // Lets pending paints happen before the screen is read.
    QCoreApplication::processEvents();
    QWidget* top = d->widget->window();
    // grabWindow counts from the corner of the top-level window, so the client origin is
    // translated to it.
    const QPoint at = d->widget->mapTo(top, kvwin::ClientOriginInWidget(d));
    return d->widget->screen()
        ->grabWindow(top->winId(), at.x(), at.y(), d->backing->width(), d->backing->height())
        .save(QString::fromUtf8(path), "PNG");
}
