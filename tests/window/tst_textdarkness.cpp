#include "ProgramFixture.h"
#include "ScaledUnderWine.h"

#include "Uname.h"

#include <QTest>
#include <QtMath>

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

QTEST_MAIN(TestTextDarkness)
#include "tst_textdarkness.moc"
