#include "ProgramFixture.h"

#include "Uname.h"

#include <QGroupBox>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// The group box's caption is never crossed by its frame, whichever style
// places it: Fusion above the top line, the Windows styles on it.
class TestGroupBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void captionStandsInAGapOfTheFrame_data();
    void captionStandsInAGapOfTheFrame();
};

void TestGroupBox::initTestCase()
{
    startLikeTheProgram();
}

void TestGroupBox::captionStandsInAGapOfTheFrame_data()
{
    QTest::addColumn<QString>("styleName");

    QTest::newRow("Fusion: the caption above the top line") << u"Fusion"_s;
    QTest::newRow("Windows: the top line through the caption") << u"Windows"_s;
}

void TestGroupBox::captionStandsInAGapOfTheFrame()
{
    QFETCH(QString, styleName);
    std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
    QVERIFY(style);

    TForm1 form;
    auto *group = form.findChild<QGroupBox *>(u"GroupBox1"_s);
    QVERIFY(group);
    group->setStyle(style.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect label = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
    const QRect frame = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, group);
    QVERIFY(group->rect().contains(label));

    const QImage image = group->grab().toImage();
    const QRgb mid = group->palette().color(QPalette::Mid).rgb();
    // The frame is there beside the caption ...
    QCOMPARE(image.pixel(label.right() + 4, frame.top()), mid);
    // ... and nowhere in it.
    for (int y = label.top(); y <= label.bottom(); ++y) {
        for (int x = label.left(); x <= label.right(); ++x) {
            if (image.pixel(x, y) == mid)
                QFAIL(qPrintable(u"the frame crosses the caption at %1,%2"_s.arg(x).arg(y)));
        }
    }
    group->setStyle(nullptr);
}

QTEST_MAIN(TestGroupBox)
#include "tst_groupbox.moc"
