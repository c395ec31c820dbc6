/*
 * Draws prepared pages with one painter straight into a PDF file and returns the file's size. It
 * makes the Qt application object on the first call if the process has none, then walks the pages
 * in order, lines before texts. The size is read only after painter and writer are gone.
 */
#include "platform/bench/PdfBaseline.h"

#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QString>

#include <filesystem>

std::uintmax_t KvWritePdfPages(const std::string& path, const std::vector<KvPdfPage>& pages, int dpi)
{
    // Fonts need the application object; the benchmark has none of its own.
    static int argc = 1;
    // The application keeps referring to argc and argv, so they are static like the object itself.
    static char name[] = "bench_kvptr";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
    {
        // The inner scope ends the painter and then the writer, which completes the file before it
        // is measured.
        QPdfWriter pdf(QString::fromStdString(path));
        pdf.setResolution(dpi);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
        QPainter p(&pdf);
        QPen pen(QColor(0, 0, 0));
        pen.setWidth(0);
        QFont font(QStringLiteral("Noto Sans Mono CJK JP"));
        bool first = true;
        for (const KvPdfPage& page : pages) {
            // The writer starts with a page open, so only later pages ask for one.
            if (!first)
                pdf.newPage();
            first = false;
            p.setPen(pen);
            for (std::size_t i = 0; i + 3 < page.lines.size(); i += 4)
                p.drawLine(page.lines[i], page.lines[i + 1], page.lines[i + 2], page.lines[i + 3]);
            for (const KvPdfPage::Text& t : page.texts) {
                if (font.pixelSize() != t.height) {
                    font.setPixelSize(t.height);
                    p.setFont(font);
                }
                p.drawText(t.x, t.y, QString::fromStdWString(t.text));
            }
        }
    }
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    return error ? 0 : bytes;
}
