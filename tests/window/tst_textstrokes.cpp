#include "ProgramFixture.h"
#include "ScaledUnderWine.h"

#include "Uname.h"
#include "text/BitmapStrikes.h"

#include <QAccessible>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QPainter>
#include <QRawFont>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QtMath>

#include <algorithm>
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

// Where the antialiased character has half a pixel of ink or more in a row
// or a column (its coverage summed along it, a pixel darker than 128
// counting whole), the character as the window draws it has ink (below 192)
// in that row or column, give or take one pixel. The antialiased pixel
// (x, y) stands at (x, y) + shift in used. Returns the first row or column
// without, or an empty text.
QString lostInk(const QImage &used, const QImage &antialiased, QPoint shift)
{
    const int margin = 4;
    QList<bool> rowHasInk(used.height() + 2 * margin), columnHasInk(used.width() + 2 * margin);
    for (int y = 0; y < used.height(); ++y) {
        for (int x = 0; x < used.width(); ++x) {
            if (inked(used, x, y, 192)) {
                for (int near = -1; near <= 1; ++near) {
                    rowHasInk[y + near + margin] = true;
                    columnHasInk[x + near + margin] = true;
                }
            }
        }
    }
    QList<qreal> rowInk(antialiased.height()), columnInk(antialiased.width());
    for (int y = 0; y < antialiased.height(); ++y) {
        for (int x = 0; x < antialiased.width(); ++x) {
            const qreal coverage = (255 - qGray(antialiased.pixel(x, y))) / 255.0;
            rowInk[y] += coverage > 0.5 ? 1.0 : coverage;
            columnInk[x] += coverage > 0.5 ? 1.0 : coverage;
        }
    }
    const auto hasInk = [](const QList<bool> &ink, int at) { return at >= 0 && at < ink.size() && ink[at]; };
    for (int y = 0; y < rowInk.size(); ++y) {
        if (rowInk[y] >= 0.5 && !hasInk(rowHasInk, y + shift.y() + margin))
            return u"row %1"_s.arg(y);
    }
    for (int x = 0; x < columnInk.size(); ++x) {
        if (columnInk[x] >= 0.5 && !hasInk(columnHasInk, x + shift.x() + margin))
            return u"column %1"_s.arg(x);
    }
    return QString();
}

// Whether the first letter in area of image, a T, reads as one and not as
// an I: serifs hang from both ends of its bar, as in the face's bitmaps. In
// one bit the outline at 19.5 pixels (13 at 1.5) puts them in the bar's
// own row, or loses the bar but for a head as wide as the foot. Returns
// what is wrong, or an empty text.
QString tIsNotWhole(const QImage &image, const QRect &area, int advance)
{
    int top = area.top();
    const int left = area.left();
    const int right = left + advance;
    const auto inkOfRow = [&](int y) {
        std::pair<int, int> ink{-1, -1};
        for (int x = left; x <= right; ++x) {
            if (inked(image, x, y, 64)) {
                ink.first = ink.first < 0 ? x : ink.first;
                ink.second = x;
            }
        }
        return ink;
    };
    while (top < area.bottom() && inkOfRow(top).first < 0)
        ++top;
    const auto [barLeft, barRight] = inkOfRow(top);
    // Under an end of the bar, or a pixel either side of it.
    const auto serif = [&](int end) {
        return inked(image, end - 1, top + 1, 64) || inked(image, end, top + 1, 64) || inked(image, end + 1, top + 1, 64);
    };
    if (barRight - barLeft >= 4 && serif(barLeft) && serif(barRight))
        return QString();
    return u"the T's bar (columns %1 to %2) has no serif hanging from each end"_s.arg(barLeft).arg(barRight);
}

// As lostInk(), for two pictures of a character cut from different places,
// the antialiased one laid where most of its ink falls on ink.
QString lostInkWhereBestPlaced(const QImage &used, const QImage &antialiased)
{
    // Nearer placements first, so that a tie keeps the nearest.
    QList<QPoint> shifts;
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx)
            shifts.append(QPoint(dx, dy));
    }
    std::stable_sort(shifts.begin(), shifts.end(),
                     [](QPoint a, QPoint b) { return a.manhattanLength() < b.manhattanLength(); });
    QPoint best;
    int bestOverlap = -1;
    for (const QPoint shift : shifts) {
        int overlap = 0;
        for (int y = 0; y < antialiased.height(); ++y) {
            for (int x = 0; x < antialiased.width(); ++x)
                overlap += inked(antialiased, x, y, 128) && inked(used, x + shift.x(), y + shift.y(), 192);
        }
        if (overlap > bestOverlap) {
            bestOverlap = overlap;
            best = shift;
        }
    }
    return lostInk(used, antialiased, best);
}

// The smallest rectangle of area that holds every pixel of image darker
// than level.
QRect inkBounds(const QImage &image, const QRect &area, int level)
{
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (inked(image, x, y, level))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// The ink of area in image (pixels darker than level), on white, with a
// margin of two pixels.
QImage inkOnly(const QImage &image, const QRect &area, int level)
{
    const QRect bounds = inkBounds(image, area, level);
    QImage ink(bounds.width() + 4, bounds.height() + 4, QImage::Format_RGB32);
    ink.fill(Qt::white);
    QImage pixels = image;
    pixels.setDevicePixelRatio(1); // copied pixel for pixel
    QPainter painter(&ink);
    painter.drawImage(QPoint(2, 2), pixels, bounds);
    return ink;
}

// Types text where the widget's caret is, as a user does: Latin with keys,
// Chinese as an input method commits it.
void type(QWidget *widget, const QString &text)
{
    for (const QChar character : text) {
        if (character.unicode() < 0x80) {
            QTest::keyClick(widget, char(character.unicode()));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(character);
            QCoreApplication::sendEvent(widget, &commit);
        }
    }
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
// character antialiased. Run at 1, 1.25, 1.5, 1.75 and 2.
class TestTextStrokes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void noStrokeIsLost_data();
    void noStrokeIsLost();
    void captionIsWhole();
    void typedTextKeepsEveryStroke_data();
    void typedTextKeepsEveryStroke();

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
    if (!box->style()->inherits("QFusionStyle"))
        QSKIP("Only Fusion sets the caption above the frame; Windows' style sets it on the frame's line.");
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
    const QString t = tIsNotWhole(grabbed, QRect(QPoint(area.left(), rows.first), QPoint(area.right(), rows.second)),
                                  qCeil(QFontMetricsF(box->font()).horizontalAdvance(u'T') * ratio));
    QVERIFY2(t.isEmpty(), qPrintable(u"at %1 %2"_s.arg(ratio).arg(t)));
}

void TestTextStrokes::typedTextKeepsEveryStroke_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("text");

    const std::pair<const char *, QString> texts[] = {
        {"Latin capitals", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s},
        {"digits", u"0123456789"_s},
        {"T as pasted", u"TIT Tom TEST Tiger"_s},
        {"common Han", u"的一是不了人我在有他这中大来上国个到说们为子和你地出道也时年工王三二十丰"_s},
    };
    for (const auto &[widget, name] : {std::pair{"box", u"cxTextEdit1"_s}, std::pair{"memo", u"na"_s}}) {
        for (const bool bold : {false, true}) {
            for (const auto &[kind, text] : texts)
                QTest::addRow("%s, %s, %s", widget, bold ? "bold" : "regular", kind) << name << bold << text;
        }
    }
}

// What the user types into a box or the memo, each character as the widget
// draws it, against the same character antialiased: in the box a 13 pixel
// face on a screen scaled by a fraction is the outline at 16.25, 19.5 or
// 22.75 pixels, where one bit drops the thinnest strokes. The memo is bold
// once start naming has run; the boxes are bold here as a font of theirs
// could be.
void TestTextStrokes::typedTextKeepsEveryStroke()
{
    QFETCH(QString, name);
    QFETCH(bool, bold);
    QFETCH(QString, text);
    if (qFuzzyCompare(qApp->devicePixelRatio(), 1.0))
        QSKIP("Unscaled, the texts come from the face's hand-drawn bitmaps.");

    TForm1 window;
    QVERIFY(showActive(window));
    auto *widget = window.findChild<QWidget *>(name);
    QVERIFY(widget);
    const bool memo = name == u"na"_s;
    if (memo && bold) {
        QTest::mouseClick(window.findChild<QWidget *>(u"dxButton3"_s), Qt::LeftButton);
        QVERIFY(widget->font().bold());
    } else if (bold) {
        QFont font = widget->font();
        font.setBold(true);
        widget->setFont(font);
    }
    // Compared with the outline antialiased at the whole number of device
    // pixels nearest the font's, which is the size the glyphs are drawn at
    // wherever the scale makes a fraction of a pixel, without the scale and
    // so hinted as the font is (fully on Windows); through a whole scale a
    // glyph is unhinted. At a size the face has bitmaps for, they are its
    // own hand-drawn glyphs, as at 1.
    const qreal ratio = widget->devicePixelRatioF();
    const int devicePixels = qRound(widget->font().pixelSize() * ratio);
    QFont probe = widget->font();
    probe.setPixelSize(devicePixels);
    if (bitmapStrikeHeights(QRawFont::fromFont(probe).fontTable("EBLC")).contains(devicePixels))
        QSKIP("drawn from the face's hand-drawn bitmaps");
    QFont antialiased = probe;
    antialiased.setStyleStrategy(QFont::PreferAntialias);
    if (qFuzzyCompare(widget->font().pixelSize() * ratio, qreal(devicePixels)))
        antialiased.setHintingPreference(QFont::PreferNoHinting);
    QAccessibleTextInterface *accessible = QAccessible::queryAccessibleInterface(widget)->textInterface();
    QVERIFY(accessible);
    // One character at a time, so that no neighbour's ink comes into its
    // picture; each typed over the last.
    QStringList lost;
    for (const QChar character : text) {
        if (character.isSpace() || lost.contains(character))
            continue;
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(widget, Qt::Key_Delete);
        type(widget, character);
        QCOMPARE(widget->property(memo ? "plainText" : "text").toString(), QString(character));
        widget->clearFocus(); // no caret in the picture
        const QImage grabbed = widget->grab().toImage();
        const QRect global = accessible->characterRect(0);
        const QRect box(widget->mapFromGlobal(global.topLeft()), global.size());
        QVERIFY2(widget->rect().contains(box), qPrintable(u"%1 is not in view"_s.arg(character)));
        // Its box and a little more, for a glyph that reaches past its box;
        // the black of the text, not the grey of the frame.
        const QRect device = QRectF(QPointF(box.topLeft()) * ratio, QSizeF(box.size()) * ratio)
                                 .toAlignedRect()
                                 .adjusted(-8, -3, 8, 3)
                                 .intersected(grabbed.rect());
        const QImage used = inkOnly(grabbed, device, 96);
        const QImage reference = drawn(antialiased, character, 1);
        const QImage antialiasedInk = inkOnly(reference, reference.rect(), 250);
        QString where = lostInkWhereBestPlaced(used, antialiasedInk);
        if (character == u'T' && where.isEmpty()) {
            const QRect ink = inkBounds(grabbed, device, 96);
            where = tIsNotWhole(grabbed, ink, ink.width());
        }
        if (!where.isEmpty())
            lost += u"%1 (%2)"_s.arg(character).arg(where);
    }
    QVERIFY2(lost.isEmpty(), qPrintable(u"at %1 strokes lost in %2"_s.arg(ratio).arg(lost.join(u", "_s))));
}

QTEST_MAIN(TestTextStrokes)
#include "tst_textstrokes.moc"
