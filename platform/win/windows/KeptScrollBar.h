#pragma once
// The scroll bar of WS_HSCROLL/WS_VSCROLL windows and of scroll-bar
// controls. The style draws a bar with gradients and long fills that cost a
// quarter of opening a drawing and a fifth of a scroll step, so a bar at rest
// (nothing hovers or presses it) shows kept pictures instead:
// - a whole picture kept process-wide by everything the style draws the bar
//   from, position included: the bars of every new view of one size find it;
// - where only the thumb moved, the bar put together from two pictures of its
//   own (the bar without its thumb, the thumb with what lies beside it),
//   taken when a second place of one look is shown (an open never pays for
//   them) and used only where a check when they were taken showed that
//   putting them together gives the style's own pixels. At either end of the
//   range the style may draw its arrows apart: the bar there is whole.
// A new picture is drawn in bands of rows that keep the toolkit's raster
// engine from handing tall fills to its thread pool. A hovered or pressed bar
// draws through the style.

#include <QImage>
#include <QScrollBar>
#include <QStyle>

class QStyleOptionSlider;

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

}  // namespace kvwin
