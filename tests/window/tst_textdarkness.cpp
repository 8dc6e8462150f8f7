#include "ProgramFixture.h"
#include "ScaledUnderWine.h"

#include "Uname.h"
#include "details/NameDetailsWindow.h"
#include "widgets/TMemo.h"

#include <QHelpEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>
#include <QtMath>

#include <map>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Of the pixels of ink (grey below 192) inside area, in the image's
// device-independent pixels, those darker than 64.
struct Ink
{
    int pixels = 0;
    int dark = 0;
};

Ink inkOf(const QImage &image, const QRect &area)
{
    const qreal ratio = image.devicePixelRatio();
    const QRect device(QPoint(qCeil(area.left() * ratio), qCeil(area.top() * ratio)),
                       QPoint(qFloor((area.right() + 1) * ratio) - 1, qFloor((area.bottom() + 1) * ratio) - 1));
    Ink ink;
    for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            ink.pixels += grey < 192;
            ink.dark += grey < 64;
        }
    }
    return ink;
}

// The contrast of two colours as the Web Content Accessibility Guidelines
// measure it, from 1 (alike) to 21 (black and white).
double contrast(QColor a, QColor b)
{
    const auto luminance = [](QColor c) {
        const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colours of a text drawn on a plain ground inside area: the ground is
// the commonest colour, the text the one that stands out from it most.
struct Colours
{
    QColor ground;
    QColor text;
};

Colours coloursOf(const QImage &image, const QRect &area)
{
    const qreal ratio = image.devicePixelRatio();
    const QRect device(QPoint(qCeil(area.left() * ratio), qCeil(area.top() * ratio)),
                       QPoint(qFloor((area.right() + 1) * ratio) - 1, qFloor((area.bottom() + 1) * ratio) - 1));
    std::map<QRgb, int> counts;
    for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000];
    }
    Colours colours;
    int most = 0;
    for (const auto &[rgb, count] : counts) {
        if (count > most) {
            most = count;
            colours.ground = QColor(rgb);
        }
    }
    colours.text = colours.ground;
    for (const auto &[rgb, count] : counts) {
        if (contrast(QColor(rgb), colours.ground) > contrast(colours.text, colours.ground))
            colours.text = QColor(rgb);
    }
    return colours;
}

QString describe(const QColor &c)
{
    return u"(%1, %2, %3)"_s.arg(c.red()).arg(c.green()).arg(c.blue());
}

QPalette toolTipColours(const QColor &text, const QColor &ground)
{
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::ToolTipBase, ground);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Window, ground);
    return palette;
}

} // namespace

// The texts of the boxes and buttons are as crisp on a scaled screen as the
// face's bitmaps make them at 1. At 1 every pixel of their ink is darker
// than 64. Drawn antialiased from the outline, 35 to 54 % were at 2, 10 to
// 24 % at 1.25 and 1.5, grey and soft: the threshold, three quarters, lies
// between those and the bitmaps' 100 %. Run at 1, 1.25, 1.5 and 2.
class TestTextDarkness : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textsAreCrisp_data();
    void textsAreCrisp();
    void toolTipTextIsReadable_data();
    void toolTipTextIsReadable();
    void filterHintIsInThePlaceholderColour();

private:
    std::unique_ptr<TForm1> form;
};

void TestTextDarkness::initTestCase()
{
#ifdef LUMIVEX_TEST_SCALE_FACTOR
    QCOMPARE(qApp->devicePixelRatio(), QByteArray(LUMIVEX_TEST_SCALE_FACTOR).toDouble());
#endif
    startLikeTheProgram();
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestTextDarkness::textsAreCrisp_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("box 1, 请") << u"cxTextEdit1"_s;
    QTest::newRow("box 9, 字") << u"cxTextEdit9"_s;
    QTest::newRow("访问我们") << u"dxButton2"_s;
    QTest::newRow("关闭窗口") << u"dxButton1"_s;
    QTest::newRow("开始起名, bold") << u"dxButton3"_s;
}

void TestTextDarkness::textsAreCrisp()
{
    QFETCH(QString, name);
    QWidget *widget = form->findChild<QWidget *>(name);
    QVERIFY(widget);
    // Away from the control's frame, whose lines are grey.
    const Ink ink = inkOf(widget->grab().toImage(), widget->rect().adjusted(3, 3, -3, -3));
    QVERIFY(ink.pixels > 0);
    QVERIFY2(ink.dark * 4 >= ink.pixels * 3,
             qPrintable(u"%1 of %2 pixels of ink darker than 64 at %3"_s.arg(ink.dark).arg(ink.pixels)
                            .arg(qApp->devicePixelRatio())));
}

// The memo's tooltip reads at least 4.5 : 1 whatever colours the theme
// gives tooltips, and keeps them where they reach it.
void TestTextDarkness::toolTipTextIsReadable_data()
{
    QTest::addColumn<QPalette>("palette");

    QTest::newRow("the platform's own") << QToolTip::palette();
    QTest::newRow("light grey on white, as Wine's built-in theme") << toolTipColours(QColor(166, 166, 166), Qt::white);
    QTest::newRow("dark grey on black") << toolTipColours(QColor(70, 70, 70), Qt::black);
    QTest::newRow("yellow on white") << toolTipColours(QColor(255, 255, 0), Qt::white);
    QTest::newRow("black on light yellow, readable as it is") << toolTipColours(Qt::black, QColor(255, 255, 225));
}

void TestTextDarkness::toolTipTextIsReadable()
{
    QFETCH(QPalette, palette);
    const QPalette before = QToolTip::palette();
    QToolTip::setPalette(palette);
    // Tooltips are for names: start naming puts some into the memo.
    form->dxButton3Click();
    auto *memo = form->findChild<TMemo *>(u"na"_s);
    const QRect name = memo->characterRect(0);
    QVERIFY(!name.isEmpty());
    QHelpEvent help(QEvent::ToolTip, name.center(), memo->mapToGlobal(name.center()));
    QCoreApplication::sendEvent(memo, &help);
    QWidget *label = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->inherits("QTipLabel") && window->isVisible())
            label = window;
    }
    QVERIFY(label);
    QVERIFY(QTest::qWaitForWindowExposed(label));
    // Inside the tooltip's frame.
    const Colours colours = coloursOf(label->grab().toImage(), label->rect().adjusted(3, 3, -3, -3));
    QToolTip::hideText();
    QToolTip::setPalette(before);
    const double ratio = contrast(colours.text, colours.ground);
    QVERIFY2(ratio >= 4.5, qPrintable(u"%1 on %2: %3 : 1"_s.arg(describe(colours.text), describe(colours.ground))
                                          .arg(ratio, 0, 'f', 2)));
    const QColor given = palette.color(QPalette::Inactive, QPalette::ToolTipText);
    const QColor ground = palette.color(QPalette::Inactive, QPalette::ToolTipBase);
    if (contrast(given, ground) >= 4.5)
        QCOMPARE(describe(colours.text), describe(given));
}

// The filter field's hint is drawn in the platform's placeholder colour, as
// Qt's own line edits draw theirs, not in the colour of typed text.
void TestTextDarkness::filterHintIsInThePlaceholderColour()
{
    form->dxButton3Click();
    form->showNameDetails();
    QLineEdit *filter = form->nameDetails()->filterField();
    QVERIFY(QTest::qWaitForWindowExposed(form->nameDetails()));
    QVERIFY(filter->text().isEmpty());
    QVERIFY(!filter->placeholderText().isEmpty());
    const QPalette colours = filter->palette();
    const QColor base = colours.color(QPalette::Base);
    const QColor hint = colours.color(QPalette::PlaceholderText);
    const double alpha = hint.alphaF();
    const QColor expected = QColor::fromRgbF(float(hint.redF() * alpha + base.redF() * (1 - alpha)),
                                             float(hint.greenF() * alpha + base.greenF() * (1 - alpha)),
                                             float(hint.blueF() * alpha + base.blueF() * (1 - alpha)));
    const Colours drawn = coloursOf(filter->grab().toImage(), filter->rect().adjusted(3, 3, -3, -3));
    form->nameDetails()->close();
    QCOMPARE(describe(drawn.ground), describe(base));
    QVERIFY2(std::abs(qGray(drawn.text.rgb()) - qGray(expected.rgb())) <= 8,
             qPrintable(u"drawn %1, the placeholder colour %2"_s.arg(describe(drawn.text), describe(expected))));
    QVERIFY(contrast(drawn.text, colours.color(QPalette::Text)) > 1.5);
}

QTEST_MAIN(TestTextDarkness)
#include "tst_textdarkness.moc"
