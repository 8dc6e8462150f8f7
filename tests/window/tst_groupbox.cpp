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

    // In the grab's own pixels, which are devicePixelRatio() to a unit.
    const QImage image = group->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const int top = int(frame.top() * ratio);
    const int left = int(label.left() * ratio);
    const int right = int((label.right() + 1) * ratio) - 1;
    // The frame is there beside the caption, in the style's own colours ...
    const QRgb line = image.pixel(int((label.right() + 4) * ratio), top);
    QVERIFY(line != group->palette().color(QPalette::Window).rgb());
    // ... and its top line does not run on through the caption: a glyph may
    // share the line's colour in a pixel or two, a line fills the row.
    if (label.top() <= frame.top() && frame.top() <= label.bottom()) {
        int crossed = 0;
        for (int x = left; x <= right; ++x)
            crossed += image.pixel(x, top) == line;
        QVERIFY2(crossed < (right - left + 1) / 2, qPrintable(u"the frame crosses the caption: %1 of %2 pixels"_s
                                                                  .arg(crossed)
                                                                  .arg(right - left + 1)));
    }
    group->setStyle(nullptr);
}

QTEST_MAIN(TestGroupBox)
#include "tst_groupbox.moc"
