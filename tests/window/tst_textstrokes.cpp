#include "ProgramFixture.h"

#include "Uname.h"

#include <QGroupBox>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QtMath>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// One character in font, black on white, drawn as a widget draws it on the
// screen (through the screen's scale) with its top left at (2, 2).
QImage drawn(const QFont &font, const QString &text, qreal ratio)
{
    const QFontMetrics metrics(font);
    const QSize size(metrics.horizontalAdvance(text) + 4, metrics.height() + 4);
    QImage image(qCeil(size.width() * ratio), qCeil(size.height() * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(2, 2 + metrics.ascent()), text);
    return image;
}

bool inked(const QImage &image, int x, int y, int level)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < level;
}

// Where the antialiased character has a pixel at least half covered (darker
// than 128), the character as the window draws it has ink (below 192) in
// that pixel's row and in its column, give or take one pixel, within the
// character's box: a stroke that the one-bit raster drops leaves its row
// (a horizontal) or its column (a vertical) without ink. Returns the first
// such row or column, or an empty text.
QString lostStroke(const QImage &used, const QImage &antialiased)
{
    QList<bool> rowHasInk(used.height() + 2), columnHasInk(used.width() + 2);
    for (int y = 0; y < used.height(); ++y) {
        for (int x = 0; x < used.width(); ++x) {
            if (inked(used, x, y, 192)) {
                for (int near = 0; near < 3; ++near) {
                    rowHasInk[y + near] = true;
                    columnHasInk[x + near] = true;
                }
            }
        }
    }
    for (int y = 0; y < antialiased.height(); ++y) {
        for (int x = 0; x < antialiased.width(); ++x) {
            if (!inked(antialiased, x, y, 128))
                continue;
            if (!rowHasInk[y + 1])
                return u"row %1"_s.arg(y);
            if (!columnHasInk[x + 1])
                return u"column %1"_s.arg(x);
        }
    }
    return QString();
}

// The first and last rows of image with ink darker than 64 in area: the
// text's, not the group box frame's grey line.
std::pair<int, int> inkRows(const QImage &image, const QRect &area)
{
    std::pair<int, int> rows{-1, -1};
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (inked(image, x, y, 64)) {
                if (rows.first < 0)
                    rows.first = y;
                rows.second = y;
                break;
            }
        }
    }
    return rows;
}

} // namespace

// On a scaled screen the window's 13 and 16 pixel texts are drawn in one bit
// from the outline (the face's bitmaps serve only where the size in device
// pixels is one of theirs). One bit keeps a stroke thinner than a pixel only
// where the rasteriser's dropout control restores it, and the Ming face's
// horizontals (一, 二, 三, the top of T) are that thin at 1.25 and 1.5. Every
// character of every text the window shows is compared with the same
// character antialiased. Run at 1, 1.25, 1.5 and 2.
class TestTextStrokes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void noStrokeIsLost_data();
    void noStrokeIsLost();
    void captionIsWhole();

private:
    std::unique_ptr<TForm1> form;
};

void TestTextStrokes::initTestCase()
{
    startLikeTheProgram();
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestTextStrokes::noStrokeIsLost_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("property");

    QTest::newRow("group box caption") << u"GroupBox1"_s << u"title"_s;
    QTest::newRow("marquee") << u"RzMarqueeStatus1"_s << u"caption"_s;
    QTest::newRow("访问我们") << u"dxButton2"_s << u"text"_s;
    QTest::newRow("关闭窗口") << u"dxButton1"_s << u"text"_s;
    QTest::newRow("开始起名, bold") << u"dxButton3"_s << u"text"_s;
    for (int box = 1; box <= 9; ++box) {
        const QString name = u"cxTextEdit%1"_s.arg(box);
        QTest::newRow(qPrintable(u"box %1"_s.arg(box))) << name << u"text"_s;
    }
    QTest::newRow("memo's usage lines") << u"na"_s << u"plainText"_s;
}

void TestTextStrokes::noStrokeIsLost()
{
    QFETCH(QString, name);
    QFETCH(QString, property);
    if (qFuzzyCompare(qApp->devicePixelRatio(), 1.0))
        QSKIP("Unscaled, the texts come from the face's hand-drawn bitmaps.");
    QWidget *widget = form->findChild<QWidget *>(name);
    QVERIFY(widget);
    const QString text = widget->property(qPrintable(property)).toString();
    QVERIFY(!text.isEmpty());
    const qreal ratio = widget->devicePixelRatioF();
    const QFont used = widget->font();
    QFont antialiased = used;
    antialiased.setStyleStrategy(QFont::PreferAntialias);
    antialiased.setHintingPreference(QFont::PreferNoHinting);
    QStringList lost;
    for (const QChar character : text) {
        if (character.isSpace())
            continue;
        const QString where = lostStroke(drawn(used, character, ratio), drawn(antialiased, character, ratio));
        if (!where.isEmpty() && !lost.contains(character))
            lost += u"%1 (%2)"_s.arg(character).arg(where);
    }
    QVERIFY2(lost.isEmpty(), qPrintable(u"at %1 strokes lost in %2"_s.arg(ratio).arg(lost.join(u", "_s))));
}

// The caption stands at the very top of the group box, drawn there by the
// box itself on a screen scaled by a fraction. Its ink touches neither the
// box's top row nor the label's bottom row, which it would if cut off; and
// its first letter reads as a T, not an I: serifs hang from both ends of its
// bar, as in the face's bitmaps. In one bit the outline at 19.5 pixels (13
// at 1.5), hinted or not, puts them in the bar's own row, and with a foot
// as wide as an I's the caption read "Iervik".
void TestTextStrokes::captionIsWhole()
{
    auto *box = form->findChild<QGroupBox *>(u"GroupBox1"_s);
    QVERIFY(box);
    QCOMPARE(box->title().front(), u'T');
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const qreal ratio = box->devicePixelRatioF();
    const QImage grabbed = box->grab().toImage();
    const QRect area(QPoint(qFloor(label.left() * ratio), 0),
                     QPoint(qCeil((label.right() + 1) * ratio) - 1, qCeil((label.bottom() + 1) * ratio) - 1));
    const auto rows = inkRows(grabbed, area);
    QVERIFY(rows.first >= 0);
    QVERIFY2(rows.first > 0, "the caption's ink touches the group box's top edge");
    QVERIFY2(rows.second < area.bottom(), "the caption's ink touches the label's bottom edge");

    // The T: the columns of its advance and one more, where its bar may
    // reach; the next letters are lower.
    const int left = area.left();
    const int right = left + qCeil(QFontMetricsF(box->font()).horizontalAdvance(u'T') * ratio);
    int top = rows.first;
    const auto inkOfRow = [&](int y) {
        std::pair<int, int> ink{-1, -1};
        for (int x = left; x <= right; ++x) {
            if (inked(grabbed, x, y, 64)) {
                ink.first = ink.first < 0 ? x : ink.first;
                ink.second = x;
            }
        }
        return ink;
    };
    while (top < rows.second && inkOfRow(top).first < 0)
        ++top;
    const auto [barLeft, barRight] = inkOfRow(top);
    // Under an end of the bar, or a pixel either side of it.
    const auto serif = [&](int end) {
        return inked(grabbed, end - 1, top + 1, 64) || inked(grabbed, end, top + 1, 64)
               || inked(grabbed, end + 1, top + 1, 64);
    };
    QVERIFY2(barRight - barLeft >= 4 && serif(barLeft) && serif(barRight),
             qPrintable(u"at %1 the T's bar (columns %2 to %3) has no serif hanging from each end"_s.arg(ratio)
                            .arg(barLeft)
                            .arg(barRight)));
}

QTEST_MAIN(TestTextStrokes)
#include "tst_textstrokes.moc"
