// Pictures of a few dialogs of the program, as they are shown, in both
// languages: none is blank and no control cuts its caption. With
// KV_DIALOG_SCREENSHOTS naming a folder, the pictures are kept there as PNG
// files for people to look at.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include "platform/core/CodePage.h"
#include "platform/core/ResourceTable.h"
#include "platform/win/Dialog.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinImpl.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

QWidget* WidgetOf(HWND h)
{
    kvwin::WndData* d = kvwin::Data(h);
    return d != nullptr ? d->widget.data() : nullptr;
}

// A caption as drawn: a mnemonic's ampersand is not.
QString Drawn(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        out += text[i];
    }
    return out;
}

// What a control cuts of its caption, empty when it shows it whole.
std::string Clipped(QWidget* w, const QString& caption)
{
    const QFontMetrics fm = w->fontMetrics();
    auto says = [&](int need, int have, const char* unit) {
        return "\"" + caption.toStdString() + "\" needs " + std::to_string(need) + unit + ", has " +
               std::to_string(have);
    };
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text().isEmpty() || !l->pixmap().isNull())
            return {};
        const int width = l->contentsRect().width();
        const int lines = l->contentsRect().height() / std::max(1, fm.height());
        if (lines < 1)
            return says(fm.height(), l->contentsRect().height(), " px down");
        if (!l->wordWrap()) {
            const int need = l->sizeHint().width();
            return need > width ? says(need, width, " px") : std::string();
        }
        // A wrapped label needs its longest word across and its lines
        // down. Lines count in whole cells, as the dialog units do: the
        // layout's own line height is the fractional cell rounded up.
        if (l->minimumSizeHint().width() > width)
            return says(l->minimumSizeHint().width(), width, " px");
        const int need = static_cast<int>(std::lround(l->heightForWidth(width) / QFontMetricsF(l->font()).height()));
        return need > lines ? says(need, lines, " lines") : std::string();
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        const int need = fm.horizontalAdvance(Drawn(g->title())) + 16;
        return need > g->width() ? says(need, g->width(), " px") : std::string();
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (b->text().isEmpty())
            return {};
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        QStyle::SubElement room = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(b) != nullptr)
            room = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton*>(b) != nullptr)
            room = QStyle::SE_RadioButtonContents;
        const int have = b->style()->subElementRect(room, &opt, b).width();
        const int need = fm.horizontalAdvance(Drawn(b->text()));
        if (b->height() < fm.height())
            return says(fm.height(), b->height(), " px down");
        return need > have ? says(need, have, " px") : std::string();
    }
    return {};
}

// Every control of a shown dialog that cuts its caption, by control id.
std::vector<std::string> ClippedControls(HWND dialog)
{
    std::vector<std::string> out;
    for (HWND c = ::GetWindow(dialog, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
        QWidget* w = WidgetOf(c);
        if (w == nullptr || !::IsWindowVisible(c))
            continue;
        const std::string cut = Clipped(w, QString::fromStdWString(KvGetWindowText(c).str()));
        if (!cut.empty())
            out.push_back("control " + std::to_string(::GetDlgCtrlID(c)) + " " + cut);
    }
    return out;
}

// True when the picture shows something: more than a background with a
// few stray pixels.
bool ShowsSomething(const QImage& image)
{
    if (image.isNull() || image.width() < 10 || image.height() < 10)
        return false;
    std::map<QRgb, int> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++colours[image.pixel(x, y)];
    int most = 0;
    for (const auto& [c, n] : colours)
        most = std::max(most, n);
    const int total = image.width() * image.height();
    return colours.size() >= 3 && total - most > total / 200;
}

// Shows a dialog of module, takes its picture, keeps it where asked.
struct Shot {
    QImage image;
    std::vector<std::string> clipped;
    bool created = false;
};

Shot TakeShot(HINSTANCE module, UINT id, const std::string& name)
{
    Shot shot;
    AfxSetResourceHandle(module);
    CDialog dlg(id);
    shot.created = dlg.Create(id, nullptr) != FALSE;
    AfxSetResourceHandle(AfxGetInstanceHandle());
    if (!shot.created)
        return shot;
    dlg.ShowWindow(SW_SHOW);
    dlg.UpdateWindow();
    QApplication::processEvents();
    QWidget* w = WidgetOf(dlg.m_hWnd);
    if (w != nullptr) {
        shot.image = w->grab().toImage();
        shot.clipped = ClippedControls(dlg.m_hWnd);
    }
    if (const char* dir = std::getenv("KV_DIALOG_SCREENSHOTS"); dir != nullptr && *dir != '\0') {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        shot.image.save(QString::fromLocal8Bit(dir) + u'/' + QString::fromStdString(name) + QStringLiteral(".png"));
    }
    dlg.DestroyWindow();
    return shot;
}

TEST(DialogScreenshot, DialogsOfBothLanguagesShowWholeCaptions)
{
    const struct {
        const wchar_t* module;
        UINT id;
        const char* name;
    } dialogs[] = {
        {L"KVFILE", 129, "directory"},           // tree, combo, the network button
        {L"KVFILE", 132, "authentication"},      // the seal icon, a read-only edit
        {L"KorvaneG", 47310, "text-property"},   // labels with mnemonics, check boxes
        {L"KorvaneG", 600, "warning"},           // long labels and check boxes
        {L"KorvaneG", 282, "grid"},              // radio group, owner-drawn colour combos
    };
    const struct {
        LANGID language;
        const char* tag;
    } languages[] = {{1041, "ja"}, {1033, "en"}};
    for (const auto& language : languages) {
        KvSetResourceLanguage(language.language);
        for (const auto& d : dialogs) {
            const std::string name = std::string(d.name) + "-" + language.tag;
            const Shot shot = TakeShot(KvModuleHandle(d.module), d.id, name);
            ASSERT_TRUE(shot.created) << name;
            EXPECT_TRUE(ShowsSomething(shot.image)) << name << " is blank";
            for (const std::string& cut : shot.clipped)
                ADD_FAILURE() << name << ": " << cut;
        }
    }
    KvSetResourceLanguage(0);
}

TEST(DialogScreenshot, TheCheckSeesACutCaptionAndABlankPicture)
{
    // A button far too narrow for its caption beside one that holds it.
    CDialogTemplate t;
    t.m_cx = 160;
    t.m_cy = 60;
    t.m_style |= DS_SETFONT;
    t.m_fontFace = L"Meiryo";
    t.m_fontSize = 9;
    t.m_caption = L"Check";
    KvDialogItem narrow, wide, label, low;
    narrow.className = wide.className = L"Button";
    narrow.style = wide.style = BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP;
    narrow.text = wide.text = L"ネットワーク(&W)...";
    narrow.id = 10;
    narrow.x = 4, narrow.y = 4, narrow.cx = 20, narrow.cy = 14;
    wide.id = 11;
    wide.x = 4, wide.y = 24, wide.cx = 120, wide.cy = 14;
    label.className = L"Static";
    label.style = SS_LEFTNOWORDWRAP | WS_VISIBLE;
    label.text = L"A label much wider than its place";
    label.id = 12;
    label.x = 4, label.y = 44, label.cx = 30, label.cy = 8;
    // A label lower than its line.
    low = label;
    low.text = L"Low";
    low.id = 13;
    low.x = 100, low.y = 44, low.cx = 40, low.cy = 4;
    t.m_items = {narrow, wide, label, low};
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
    dlg.ShowWindow(SW_SHOW);
    QApplication::processEvents();
    const std::vector<std::string> cut = ClippedControls(dlg.m_hWnd);
    QWidget* w = WidgetOf(dlg.m_hWnd);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(ShowsSomething(w->grab().toImage()));
    dlg.DestroyWindow();
    ASSERT_EQ(cut.size(), 3u) << (cut.empty() ? std::string() : cut.front());
    EXPECT_EQ(cut[0].rfind("control 10 \"ネットワーク(&W)...\" needs ", 0), 0u) << cut[0];
    EXPECT_EQ(cut[1].rfind("control 12 ", 0), 0u) << cut[1];
    EXPECT_EQ(cut[2].rfind("control 13 \"Low\" needs ", 0), 0u) << cut[2];
    EXPECT_NE(cut[2].find(" down"), std::string::npos) << cut[2];

    QImage blank(200, 100, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_FALSE(ShowsSomething(blank));
    blank.setPixel(3, 3, qRgb(0, 0, 0));
    blank.setPixel(4, 3, qRgb(0, 0, 255));
    EXPECT_FALSE(ShowsSomething(blank));
}

}  // namespace
