#pragma once
// The standard scroll bar of a WS_HSCROLL/WS_VSCROLL window. The style
// draws a bar with gradients and lines that cost as much as a scroll
// step's whole band; a bar whose thumb alone moved is put together from
// two kept pictures instead: the bar without its thumb and the thumb with
// what lies under it. The pictures are taken from the style itself and
// used only where a check when they were taken showed that putting them
// together gives the style's own pixels. At either end of the range the
// whole bar is kept as the style drew it. Anything else (a hovered or
// pressed bar, a changed look, size or thumb length) paints through the
// style again.

#include <QImage>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>

class QStyleOptionSlider;

namespace kvwin {

class KeptScrollBar : public QScrollBar {
public:
    KeptScrollBar(Qt::Orientation orientation, QWidget* parent);

    // Paints since the bar was made: through the kept pictures, and
    // through the style (each one that took new pictures counts here).
    int PaintsFromKept() const { return m_nFromKept; }
    int PaintsByStyle() const { return m_nByStyle; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What the kept pictures were taken for.
    struct Look {
        QSize size;
        Qt::Orientation orientation = Qt::Vertical;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        int state = 0;
        qint64 palette = 0;
        const QStyle* style = nullptr;
        int thumbLength = 0;
        bool operator==(const Look& o) const;
    };

    Look LookOf(const QStyleOptionSlider& opt, const QRect& thumb) const;
    QImage Render(const QStyleOptionSlider& opt, QRgb under) const;
    // Take the pictures for opt's look: the bar without its thumb, then the
    // thumb; false where they cannot stand for the style's drawing.
    bool KeepGroove(const QStyleOptionSlider& opt);
    bool KeepThumb(const QStyleOptionSlider& opt, const QRect& thumb);
    // The thumb with its margins lies where the groove's lines are alike.
    bool InEvenPart(const QRect& thumb) const;
    // The bar with the thumb starting at `at` along its length.
    QImage Compose(int at) const;
    int Along(const QRect& r) const;
    int LengthOf(const QRect& r) const;

    enum class Kept { Nothing, Groove, Both, Refused };
    // The whole bar at either end of its range, with the thumb it had.
    struct EndPicture {
        QImage whole;
        QRect thumb;
    };
    EndPicture m_ends[2];
    Look m_look;
    Kept m_nKept = Kept::Nothing;
    QImage m_groove;  // the bar without its thumb
    QImage m_thumb;   // the thumb with the margin around it along the bar
    // Lines kept on both sides of the thumb: its edges and any shadow the
    // style draws beside it.
    int m_nMargin = 4;
    // Lines along the bar, all alike in m_groove, where the thumb may go.
    int m_nEvenFrom = 0;
    int m_nEvenTo = -1;
    int m_nFromKept = 0;
    int m_nByStyle = 0;
};

}  // namespace kvwin
