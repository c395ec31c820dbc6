#include "platform/testing/ShownTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QWidget>

#include "platform/core/CodePage.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinImpl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

QWidget* WidgetOf(HWND h)
{
    kvwin::WndData* d = kvwin::Data(h);
    return d != nullptr ? d->widget.data() : nullptr;
}

// Where a control draws its text, in its own widget's coordinates, and the
// size the text needs there. A null room: the control shows no text.
struct TextRoom {
    QRect room;
    QSizeF need;
};

// The size a text takes as a painting with flags lays it out in room: the
// lines of a wrapped text down and its longest unbreakable piece across,
// which the layout lets stick out of the room.
QSizeF Needed(const QFont& font, const QRect& room, int flags, const QString& text)
{
    const QFontMetricsF fm(font);
    if ((flags & Qt::TextWordWrap) == 0)
        return fm.boundingRect(QRectF(), flags & ~(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask), text).size();
    return fm.boundingRect(QRectF(0, 0, room.width(), 0), Qt::AlignLeft | Qt::AlignTop | flags, text).size();
}

TextRoom RoomOf(HWND h, QWidget* w)
{
    TextRoom r;
    kvwin::WndData* d = kvwin::Data(h);
    if (d == nullptr)
        return r;
    const QString text = QString::fromStdWString(KvGetWindowText(h).str());
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text().isEmpty() || !l->pixmap().isNull())
            return r;
        r.room = l->contentsRect();
        // As the label lays it out: a mnemonic's ampersand is not drawn.
        const int flags = ((d->style & SS_NOPREFIX) != 0 ? 0 : Qt::TextShowMnemonic) |
                          (l->wordWrap() ? Qt::TextWordWrap : 0);
        r.need = Needed(l->font(), r.room, flags, text);
        return r;
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        if (g->title().isEmpty())
            return r;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        opt.textAlignment = g->alignment();
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        // The caption is placed from its text; the frame's ends stay beside it.
        r.room = QRect(label.left(), label.top(), std::max(0, g->width() - 2 * label.left()), label.height());
        r.need = Needed(g->font(), r.room, Qt::TextShowMnemonic, g->title());
        return r;
    }
    auto* b = qobject_cast<QAbstractButton*>(w);
    // An owner-drawn button's text names it; its owner draws a picture.
    if (b == nullptr || b->text().isEmpty() || !b->icon().isNull() || (d->style & BS_TYPEMASK) == BS_OWNERDRAW || (d->style & (BS_ICON | BS_BITMAP)) != 0)
        return r;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    int flags = Qt::TextShowMnemonic | Qt::AlignCenter;
    QStyle::SubElement room = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(b) != nullptr || qobject_cast<QRadioButton*>(b) != nullptr) {
        room = qobject_cast<QCheckBox*>(b) != nullptr ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
        flags = kvwin::ButtonTextFlags(d);
    }
    r.room = b->style()->subElementRect(room, &opt, b);
    r.need = Needed(b->font(), r.room, flags, b->text());
    return r;
}

int Distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// A pixel of the text: at least halfway from the background towards the
// colour the text is drawn in (a greyed text's too), not a face's shade.
bool Ink(QRgb p, QRgb background, QRgb text)
{
    const int apart = Distance(background, text);
    return apart >= 12 && 2 * Distance(p, text) <= apart;
}

// The most common colour of a part of a picture, from a sample of its pixels.
QRgb Background(const QImage& image, const QRect& r)
{
    std::vector<QRgb> sample;
    const int step = std::max(1, std::max(r.width(), r.height()) / 48);
    for (int y = r.top(); y <= r.bottom(); y += step) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = r.left(); x <= r.right(); x += step)
            sample.push_back(line[x]);
    }
    std::sort(sample.begin(), sample.end());
    QRgb background = 0;
    size_t most = 0;
    for (size_t i = 0; i < sample.size();) {
        size_t j = i;
        while (j < sample.size() && sample[j] == sample[i])
            ++j;
        if (j - i > most)
            most = j - i, background = sample[i];
        i = j;
    }
    return background;
}

// Whether a part of a picture shows ink of the text colour on its
// background.
bool ShowsInk(const QImage& image, const QRect& part, QRgb text)
{
    const QRect r = part & image.rect();
    if (r.isEmpty())
        return false;
    const QRgb background = Background(image, r);
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            if (Ink(line[x], background, text))
                return true;
    }
    return false;
}

std::string Px(const QSize& s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); }

std::string Named(HWND c, const std::wstring& text)
{
    return "control " + std::to_string(::GetDlgCtrlID(c)) + " \"" + WideToUtf8(text) + "\"";
}

// The part of a window's client area, in the top widget's coordinates.
QRect ClientInTop(HWND h, QWidget* top)
{
    kvwin::WndData* d = kvwin::Data(h);
    QWidget* w = WidgetOf(h);
    if (d == nullptr || w == nullptr)
        return {};
    RECT rc{};
    ::GetClientRect(h, &rc);
    return QRect(w->mapTo(top, kvwin::ClientOriginInWidget(d)), QSize(rc.right, rc.bottom));
}

struct TextWalk {
    QWidget* top = nullptr;
    QImage picture;
    std::vector<std::string> faults;

    // The column heads of a list's header: each text beside the margins its
    // painting keeps.
    void Heads(HWND header, QWidget* w)
    {
        const int count = static_cast<int>(::SendMessage(header, HDM_GETITEMCOUNT, 0, 0));
        const QFontMetrics fm = w->fontMetrics();
        for (int i = 0; i < count; ++i) {
            wchar_t text[260] = {};
            HDITEM item{};
            item.mask = HDI_TEXT | HDI_WIDTH;
            item.pszText = text;
            item.cchTextMax = 259;
            if (::SendMessage(header, HDM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)) == 0 ||
                text[0] == 0)
                continue;
            const int need = fm.horizontalAdvance(QString::fromWCharArray(text)) + 8;
            if (need > item.cxy)
                faults.push_back("list " + std::to_string(::GetDlgCtrlID(::GetParent(header))) + " column " +
                                 std::to_string(i) + " \"" + WideToUtf8(text) + "\" needs " + std::to_string(need) +
                                 " px, has " + std::to_string(item.cxy));
        }
    }

    // window and what lies inside it; seen: what its parents leave visible
    // of it, in the top widget's coordinates.
    void Window(HWND window, const QRect& seen)
    {
        for (HWND c = ::GetWindow(window, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
            QWidget* w = WidgetOf(c);
            kvwin::WndData* d = kvwin::Data(c);
            if (w == nullptr || d == nullptr)
                continue;
            if (d->cls->kind == kvwin::Kind::Header) {
                if (::IsWindowVisible(c))
                    Heads(c, w);
                continue;
            }
            Control(c, w, seen);
            if (::GetWindow(c, GW_CHILD) != nullptr)
                Window(c, seen & ClientInTop(c, top));
        }
    }

    void Control(HWND c, QWidget* w, const QRect& parentSeen)
    {
        const std::wstring text = KvGetWindowText(c).str();
        if (text.empty())
            return;
        const TextRoom t = RoomOf(c, w);
        if (t.room.isNull())
            return;
        const QPoint at = w->mapTo(top, QPoint(0, 0));
        const QRect room = t.room.translated(at);
        const QRect seen = room & parentSeen;
        // A control wholly outside its window's client area is not shown
        // at all (a dialog folded to hide its details).
        if (seen.isEmpty() && !room.isEmpty())
            return;
        // Lines are laid out at fractional heights: a pixel of the last
        // line's foot below the room cuts nothing that is drawn.
        const QSize need(static_cast<int>(std::ceil(t.need.width() - 0.01)), static_cast<int>(std::ceil(t.need.height())));
        if (need.width() > seen.width() || t.need.height() > seen.height() + 1) {
            faults.push_back(Named(c, text) + " needs " + Px(need) + " px, has " + Px(seen.size()) +
                             (seen != room ? " of " + Px(room.size()) + " inside its window" : std::string()));
            return;
        }
        const QRgb ink = w->palette()
                             .color(w->isEnabled() ? QPalette::Active : QPalette::Disabled, w->foregroundRole())
                             .rgb();
        if (::IsWindowVisible(c) && !ShowsInk(picture, seen, ink))
            faults.push_back(Named(c, text) + " shows no ink");
    }
};

}  // namespace

KvShownTexts KvCheckShownTexts(HWND window, const char* picturePath)
{
    KvShownTexts out;
    TextWalk walk;
    walk.top = WidgetOf(window);
    if (walk.top == nullptr) {
        out.faults.push_back("no window to look at");
        return out;
    }
    walk.picture = QImage(walk.top->size(), QImage::Format_RGB32);
    walk.picture.fill(Qt::white);
    walk.top->render(&walk.picture);
    if (picturePath != nullptr && *picturePath != '\0') {
        const QString path = QString::fromLocal8Bit(picturePath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        walk.picture.save(path);
    }
    walk.Window(window, ClientInTop(window, walk.top));
    out.faults = std::move(walk.faults);
    return out;
}
