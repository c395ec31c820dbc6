/*
 * Grabs a window's picture once, in the constructor, and answers size, pixel, ink and file
 * requests from that copy, so later drawing does not show in them. Pixel shifts client points by
 * the stored origin, and Ink and Write read through it. Without a widget the image stays null:
 * IsValid is false, both sizes are 0. ChildRect alone asks the live windows.
 */
#include "platform/testing/ShownPicture.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "platform/win/WinApi.h"
#include "platform/win/WinImpl.h"

#include <algorithm>
#include <fstream>
#include <map>

struct CShownPicture::Image {
    QImage pixels;
    QPoint origin;  // the client origin in the picture
};

CShownPicture::CShownPicture(HWND window) : m_hwnd(window), m_image(std::make_unique<Image>())
{
    kvwin::WndData* d = kvwin::Data(window);
    if (d == nullptr || d->widget == nullptr)
        return;
    // The toolkit paints the window and its children as it would show them.
    m_image->pixels = d->widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    m_image->origin = kvwin::ClientOriginInWidget(d);
}

CShownPicture::~CShownPicture() = default;

bool CShownPicture::IsValid() const { return !m_image->pixels.isNull(); }

int CShownPicture::Width() const { return m_image->pixels.width() - m_image->origin.x(); }

int CShownPicture::Height() const { return m_image->pixels.height() - m_image->origin.y(); }

COLORREF CShownPicture::Pixel(int x, int y) const
{
    const QPoint at = QPoint(x, y) + m_image->origin;
    if (!m_image->pixels.valid(at))
        return RGB(0, 0, 0);
    const QRgb c = m_image->pixels.pixel(at);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

int CShownPicture::Ink(const RECT& client) const
{
    std::map<COLORREF, int> counts;
    // Pixel would accept a negative point that still falls in the picture, left of or above the
    // client origin; starting at 0 keeps those out of the count.
    const int left = std::max<int>(client.left, 0), top = std::max<int>(client.top, 0);
    const int right = std::min<int>(client.right, Width()), bottom = std::min<int>(client.bottom, Height());
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            ++counts[Pixel(x, y)];
    int total = 0, most = 0;
    for (const auto& [colour, n] : counts) {
        total += n;
        most = std::max(most, n);
    }
    // In a 10 by 10 box with 88 grey and 12 black pixels this gives 100 - 88 = 12. An empty
    // rectangle gives 0.
    return total - most;
}

CRect CShownPicture::ChildRect(HWND child) const
{
    RECT r{};
    if (!::GetWindowRect(child, &r))
        return CRect();
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ::ScreenToClient(m_hwnd, &a);
    ::ScreenToClient(m_hwnd, &b);
    return CRect(a.x, a.y, b.x, b.y);
}

bool CShownPicture::Write(const char* path) const
{
    if (!IsValid())
        return false;
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << Width() << " " << Height() << "\n255\n";
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x) {
            const COLORREF c = Pixel(x, y);
            out.put(static_cast<char>(GetRValue(c))).put(static_cast<char>(GetGValue(c))).put(static_cast<char>(GetBValue(c)));
        }
    // A stream keeps its failure, so a path that did not open also ends as false here.
    return static_cast<bool>(out);
}
