#include "ProgramFixture.h"

#include "CombineNames.h"
#include "Uname.h"
#include "widgets/TGradientLabel.h"
#include "widgets/TMemo.h"
#include "widgets/TRzMarqueeStatus.h"
#include "widgets/TcxTextEdit.h"
#include "widgets/TdxButton.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGroupBox>
#include <QMessageBox>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QtMath>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

// What a test does to a box.
using BoxChange = std::function<void(TcxTextEdit *)>;
// Makes the closure storable in a QVariant, so that a column of the test table can hold it and
// QFETCH can take it out again.
Q_DECLARE_METATYPE(BoxChange)

namespace {

// These texts are compared character for character. The window's title and its icon text differ,
// and the message box of visitReportsAMissingBrowser() must carry the second one.
const QString windowTitle = u"Vendaro--Lumivex名称生成器----Orvane软件荣誉出品"_s;
const QString applicationTitle = u"HalvoroTervik工具箱系列--Vendaro--Lumivex名称生成器"_s;
const QString marqueeText =
    u"使用方法：在下方的9个输入框中输入单个汉字(或英文)，Vendaro将组合出81种双字命名变化，"
    u"方便您的选择。本软件高效快速、绿色软件、免费无限制。Halvoro荣誉出品."_s;
// The line breaks are hard ones and part of the expected text: toPlainText() returns them as
// newlines, so moving one here fails controls().
const QString memoText = u"使用方法：在上方的9个输入框中输入汉字(或英文)，Vendaro将组合出81\n"
                         u"种命名变化，方便您的选择。本软件适用于为人名、公司名、商标名称\n"
                         u"等命名,只需要填入您喜爱的单字,立刻自动生成双字组合。本软件高效\n"
                         u"快速、绿色软件、免费无限制。"_s;
// The runs of glyphs text is drawn with, on one line.
QList<QGlyphRun> glyphRuns(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    // The line was given no width, so endLayout() lays the whole text out on it without wrapping.
    // Both callers turn newlines into spaces first, because a newline has no glyph of its own to
    // check.
    layout.endLayout();
    return layout.glyphRuns();
}

// Indexed from 0, while the boxes are numbered from 1: box k starts with entry k - 1, so box 9
// starts with 字.
const QStringList startupBoxes = {u"请"_s, u"在"_s, u"这"_s, u"九"_s, u"个"_s,
                                  u"框"_s, u"输"_s, u"入"_s, u"字"_s};

// One row of the expected design. The geometry is in the parent's coordinates, as
// QWidget::geometry() reports it, so a control inside GroupBox1 is measured from the group box and
// not from the window.
struct Control
{
    // These pointers are kept as they are, without a copy, so they must point to string literals.
    const char *name;
    const char *parent;
    const char *className;
    QRect geometry;
    QString text;
    bool stretches; // with the window's width
};

// Every control of the window as it is designed, in declaration order.
const QList<Control> &designedControls()
{
    // Built on the first call and shared from then on. The order of the rows matters:
    // declarationOrder() compares it with the order of the child widgets.
    static const QList<Control> controls = [] {
        QList<Control> list = {
            {"GroupBox1", "Form1", "TGroupBox", {0, 0, 542, 89}, u"Tervik系列"_s, true},
            {"GradientLabel1", "GroupBox1", "TGradientLabel", {2, 15, 538, 40},
             u"Lumivex名称生成器 Vendaro"_s, true},
            {"RzMarqueeStatus1", "GroupBox1", "TRzMarqueeStatus", {0, 59, 361, 25}, marqueeText, false},
            {"dxButton2", "GroupBox1", "TdxButton", {368, 61, 81, 21}, u"访问我们"_s, false},
            {"dxButton1", "GroupBox1", "TdxButton", {456, 61, 73, 21}, u"关闭窗口"_s, false},
        };
        static const char *const boxNames[] = {"cxTextEdit1", "cxTextEdit2", "cxTextEdit3",
                                               "cxTextEdit4", "cxTextEdit5", "cxTextEdit6",
                                               "cxTextEdit7", "cxTextEdit8", "cxTextEdit9"};
        // The boxes stand 48 pixels apart and are 33 wide, which leaves gaps of 15. The ninth
        // starts at 16 + 48 * 8 = 400 and ends at 433, again 15 before the button at 448.
        for (int k = 0; k < 9; ++k)
            list.append({boxNames[k], "Form1", "TcxTextEdit", {16 + 48 * k, 104, 33, 21}, startupBoxes.at(k), false});
        list.append({"dxButton3", "Form1", "TdxButton", {448, 104, 81, 21}, u"开始起名"_s, false});
        list.append({"na", "Form1", "TMemo", {16, 136, 513, 129}, memoText, false});
        return list;
    }();
    return controls;
}

// The visible text sits under a different property for different classes, so the known classes are
// asked first and the rest by property name.
QString textOf(const QWidget *widget)
{
    if (auto *memo = qobject_cast<const TMemo *>(widget))
        return memo->toPlainText();
    if (auto *group = qobject_cast<const QGroupBox *>(widget))
        return group->title();
    // property() returns an invalid QVariant for a name the widget doesn't have, so the first
    // property that exists decides, even if its value is empty. A widget with neither gives a null
    // string.
    for (const char *property : {"caption", "text"}) {
        const QVariant value = widget->property(property);
        if (value.isValid())
            return value.toString();
    }
    return QString();
}

// k runs from 1 to 9, unlike the index into startupBoxes.
QString boxName(int k)
{
    return u"cxTextEdit%1"_s.arg(k);
}

} // namespace

class TestUname : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Layout and start-up state
    void controls_data();
    void controls();
    void declarationOrder();
    void windowProperties();
    void fonts_data();
    void fonts();
    void everyTextHasGlyphs();
    void widening();
    void gradientEnds();
    void groupBoxFrame();
    void groupBoxFrameIsTheStylesWithoutAnImage();
    void boldTextsDrawBold_data();
    void boldTextsDrawBold();
    void marqueeSteps();
    void marqueeRestartsAtTheRightEdge();
    void tabOrderAndFirstFocus();
    void accessibleNames_data();
    void accessibleNames();

    // Commands
    void startNaming_data();
    void startNaming();
    void startNamingTwiceDropsMemoEdits();
    void memoTurnsBoldAndStaysBold();
    void mousePressEmptiesTheBox_data();
    void mousePressEmptiesTheBox();
    void doubleClickEmptiesTheBoxToo();
    void keyboardFocusKeepsTheBox();
    void longBoxShowsEveryChange_data();
    void longBoxShowsEveryChange();
    void focusedButtonClicks_data();
    void focusedButtonClicks();
    void noDefaultOrCancelButton();
    void enterRightAfterStartOpensTheHomePage();
    void visitOpensTheHomePage();
    void visitReportsAMissingBrowser();
    void closeButtonClosesTheWindow();

private:
    // findChild() searches the whole tree below the window, so controls inside GroupBox1 are found
    // too. The result is null if the name is unknown or the object isn't a T, and most callers use
    // it unchecked, so a renamed control crashes them instead of failing politely.
    template <typename T = QWidget>
    T *control(const QString &name) const
    {
        return form->findChild<T *>(name);
    }
    void showAndActivate();

    // Null between cleanup() and the next init().
    std::unique_ptr<TForm1> form;
    // The addresses the window asked to open, in order, since the last init().
    QList<QUrl> opened;
    // Read at the moment the window calls the opener, not when the opener is installed, so a test
    // can still set it to false after init().
    bool openerSucceeds = true;
};

// Runs once, before init() builds the first window.
void TestUname::initTestCase()
{
    startLikeTheProgram();
}

void TestUname::init()
{
    form = std::make_unique<TForm1>();
    opened.clear();
    openerSucceeds = true;
    // Stands in for the browser: a press of the visit button leaves an entry in opened and starts
    // nothing outside the test. The lambda captures this, so the window must not outlive the test
    // object; cleanup() sees to that.
    form->setUrlOpener([this](const QUrl &url) {
        opened.append(url);
        return openerSucceeds;
    });
}

void TestUname::cleanup()
{
    form.reset();
}

// QApplication::focusWidget() reports a widget only while its window is active, so tests that ask
// for the focus, or send keys to whatever has it, have to wait for the activation here.
void TestUname::showAndActivate()
{
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void TestUname::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    // One row per control, so a wrong control is reported under its own name and the others are
    // still checked.
    for (const Control &c : designedControls()) {
        QTest::newRow(c.name) << QString::fromLatin1(c.name) << QString::fromLatin1(c.parent)
                              << QString::fromLatin1(c.className) << c.geometry << c.text;
    }
}

void TestUname::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    // Shown first, so that the geometry compared is the one the control has on screen, after the
    // window's layout and resize events.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const QWidget *widget = control(name);
    QVERIFY2(widget, qPrintable(name));
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    // The class name comes from the metaobject and so takes part in the contract: a control
    // replaced by its Qt base class fails here even if it looks the same.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(textOf(widget), text);
}

void TestUname::declarationOrder()
{
    QStringList expectedOfWindow;
    QStringList expectedOfGroup;
    // Anything whose parent isn't Form1 counts as a child of GroupBox1. A second container in the
    // design would need a list of its own here.
    for (const Control &c : designedControls())
        (qstrcmp(c.parent, "Form1") == 0 ? expectedOfWindow : expectedOfGroup) << QString::fromLatin1(c.name);

    // children() holds the objects in the order they were given their parent, until raise() or
    // lower() moves one, so this also fixes the stacking order. Children that aren't widgets, such
    // as timers or layouts, are passed over.
    auto namesOfChildWidgets = [](const QObject *parent) {
        QStringList names;
        for (const QObject *child : parent->children()) {
            if (child->isWidgetType())
                names << child->objectName();
        }
        return names;
    };
    QCOMPARE(namesOfChildWidgets(form.get()), expectedOfWindow);
    QCOMPARE(namesOfChildWidgets(control(u"GroupBox1"_s)), expectedOfGroup);
}

void TestUname::windowProperties()
{
    QCOMPARE(form->objectName(), u"Form1"_s);
    QCOMPARE(form->windowTitle(), windowTitle);
    QCOMPARE(form->windowIconText(), applicationTitle);
    QCOMPARE(form->size(), QSize(542, 282));
    // Read without showing the window, so this is the position the form asks for, before a window
    // manager can move it.
    QCOMPARE(form->pos(), QPoint(171, 203));
    QCOMPARE(form->backgroundRole(), QPalette::Button);

    const QList<QSize> iconSizes = form->windowIcon().availableSizes();
    for (const QSize size : {QSize(16, 16), QSize(32, 32), QSize(48, 48)})
        QVERIFY2(iconSizes.contains(size), qPrintable(u"%1 px"_s.arg(size.width())));

    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags.testFlag(Qt::Window));
    // Together with the zero minimum size below, these say that the window keeps its frame and can
    // be resized; widening() depends on that.
    QVERIFY(!flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
    QVERIFY(!flags.testFlag(Qt::FramelessWindowHint));
    QCOMPARE(form->minimumSize(), QSize(0, 0));
}

// The last column says whether the font is expected to ask for one-bit drawing, which fonts()
// checks only when the installed face is the one named there.
void TestUname::fonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("bitmaps");

    // The Ming face's own bitmaps at 13 and 16 pixels; outlines for the banner.
    QTest::newRow("window") << u"Form1"_s << 13 << false << true;
    QTest::newRow("banner") << u"GradientLabel1"_s << 24 << false << false;
    QTest::newRow("start button") << u"dxButton3"_s << 13 << true << true;
    QTest::newRow("memo") << u"na"_s << 16 << false << true;
    for (const char *name : {"GroupBox1", "RzMarqueeStatus1", "dxButton2", "dxButton1", "cxTextEdit1", "cxTextEdit9"})
        QTest::newRow(name) << QString::fromLatin1(name) << 13 << false << true;
}

void TestUname::fonts()
{
    QFETCH(QString, name);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(bool, bitmaps);

    // findChild() never returns the object it is called on, so the window itself has to be picked
    // by its own name.
    const QWidget *widget = name == form->objectName() ? form.get() : control(name);
    QVERIFY(widget);
    const QFont font = widget->font();
    // This is the family the form asks for, not the one the system found for it; QFontInfo below
    // gives the latter. value(0) yields an empty string for an empty list, where at(0) would
    // assert.
    QCOMPARE(font.families().value(0), u"宋体"_s);
    // pixelSize() is -1 for a font set in points, so this also requires that the size was given in
    // pixels.
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(font.italic(), false);
    // The sizes with bitmaps are drawn in one bit at every scale: from the
    // bitmaps, or on a scaled screen, where the sizes are others in device
    // pixels, from the outline.
    if (QFontInfo(font).family() == u"AR PL UMing CN"_s)
        QCOMPARE(font.styleStrategy() == QFont::NoAntialias, bitmaps);
}

void TestUname::everyTextHasGlyphs()
{
    // The face that stands in for the form's must draw every character the
    // window shows, in Simplified Chinese forms, and by itself: a character
    // it lacked would come from another face, opened for it.
    const QStringList faces = {u"AR PL UMing CN"_s, u"Noto Serif CJK SC"_s, u"SimSun"_s, u"宋体"_s};
    for (const Control &c : designedControls()) {
        const QWidget *widget = control(QString::fromLatin1(c.name));
        const QFontInfo info(widget->font());
        QVERIFY2(faces.contains(info.family()), qPrintable(u"%1: %2"_s.arg(QString::fromLatin1(c.name), info.family())));
        // A copy, because replace() changes the string in place and the table is shared and const.
        QString text = c.text;
        for (const QGlyphRun &run : glyphRuns(text.replace(u'\n', u' '), widget->font())) {
            // Qt matches family names in any case, and keeps a substitute's in lower case.
            QCOMPARE(run.rawFont().familyName().toCaseFolded(), info.family().toCaseFolded());
            // Glyph index 0 is the font's sign for a missing character, usually drawn as an empty
            // box.
            QVERIFY2(!run.glyphIndexes().contains(0), qPrintable(QString::fromLatin1(c.name)));
        }
    }
}


void TestUname::widening()
{
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->resize(742, 282);
    // The resize may reach the children only after events have been handled, so this waits for the
    // group box before the others are compared.
    QTRY_COMPARE(control(u"GroupBox1"_s)->width(), 742);

    for (const Control &c : designedControls()) {
        // 742 - 542 = 200 extra pixels, added at the right edge only: the group box grows from 542
        // to 742 and the banner from 538 to 738, while the rest keep both place and size.
        const QRect expected = c.stretches ? c.geometry.adjusted(0, 0, 200, 0) : c.geometry;
        QCOMPARE(control(QString::fromLatin1(c.name))->geometry(), expected);
    }

    // Back at the first width, the banner must have its first geometry again, which a resize that
    // only ever adds width would miss.
    form->resize(542, 282);
    QTRY_COMPARE(control(u"GroupBox1"_s)->width(), 542);
    QCOMPARE(control(u"GradientLabel1"_s)->geometry(), QRect(2, 15, 538, 40));
}

void TestUname::gradientEnds()
{
    auto *banner = control<TGradientLabel>(u"GradientLabel1"_s);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const QImage image = banner->grab().toImage();
    const int x = image.width() - 3; // right of the caption
    // The outermost rows of a gradient needn't hold its end colours exactly, so 8 of 255 in each
    // channel are allowed.
    auto near = [](QColor actual, QColor expected) {
        return qAbs(actual.red() - expected.red()) <= 8 && qAbs(actual.green() - expected.green()) <= 8
            && qAbs(actual.blue() - expected.blue()) <= 8;
    };
    const QColor top = image.pixelColor(x, 0);
    const QColor bottom = image.pixelColor(x, image.height() - 1);
    QVERIFY2(near(top, QColor(166, 202, 240)), qPrintable(top.name()));
    // The lower end is taken from the palette and not from a fixed colour, so it follows the
    // system's colours.
    QVERIFY2(near(bottom, banner->palette().color(QPalette::Base)), qPrintable(bottom.name()));
    // Rules out a banner that keeps its top colour halfway down.
    QVERIFY(image.pixelColor(x, image.height() / 2) != top);
}

void TestUname::groupBoxFrame()
{
    auto *group = control<QGroupBox>(u"GroupBox1"_s);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // Describes the box to the style, with the title included because the style uses the label to
    // place the frame. The frame's rectangle is then asked for and not assumed, so the test holds
    // for styles that put it elsewhere.
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect frame = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, group);
    const QImage image = group->grab().toImage();
    // The middle of a one-pixel line, in device pixels at any scale.
    const qreal ratio = image.devicePixelRatio();
    // Takes the device pixel under the centre of a logical one. At 1.5, logical column 1 covers
    // device columns 1.5 to 3, and int(1.5 * 1.5) = 2 is the one that lies wholly inside it; int(1
    // * 1.5) = 1 would be half in column 0.
    const auto at = [&](int x, int y) { return image.pixel(int((x + 0.5) * ratio), int((y + 0.5) * ratio)); };
    // The left edge, away from the rounded corners: a mid-tone line with a
    // light one inside it.
    const int y = frame.center().y();
    // rgb() has full alpha and the comparison includes it, so the line has to match exactly,
    // without blending into the background.
    const QRgb mid = group->palette().color(QPalette::Mid).rgb();
    QCOMPARE(at(frame.left(), y), mid);
    QCOMPARE(at(frame.left() + 1, y), group->palette().color(QPalette::Light).rgb());
    QCOMPARE(at(frame.right(), y), mid);
}

// A style that draws the frame with lines of its own draws it as it would
// for any group box.
void TestUname::groupBoxFrameIsTheStylesWithoutAnImage()
{
    // setStyle() doesn't take ownership of a style, so the test holds it itself and lends it to
    // both boxes.
    const std::unique_ptr<QStyle> windows(QStyleFactory::create(u"windows"_s));
    QVERIFY(windows);
    auto *group = control<QGroupBox>(u"GroupBox1"_s);
    group->setStyle(windows.get());
    // An ordinary group box as the reference. It gets the same style, font, palette and size,
    // which leaves the drawing of the frame as the only thing that can differ. It is never shown;
    // grab() renders it all the same.
    QGroupBox plain(group->title());
    plain.setStyle(windows.get());
    plain.setFont(group->font());
    plain.setPalette(group->palette());
    plain.resize(group->size());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    // The two lines of the left edge, below the title, where the banner
    // leaves them uncovered.
    const QImage mine = group->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Both images are brought to the same format because images in different formats never compare
    // equal, and RGB32 leaves the alpha out of it.
    const QImage theirs = plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(mine.size(), theirs.size());
    const qreal ratio = mine.devicePixelRatio();
    // In device pixels: at 1.5 this takes columns 0 to 2 and rows 30 to 74, which are the logical
    // columns 0 and 1 and rows 20 to 49.
    const QRect edge(0, qCeil(20 * ratio), qCeil(2 * ratio), qCeil(30 * ratio));
    QCOMPARE(mine.copy(edge), theirs.copy(edge));
}

namespace {

// The pixels of dark ink (text) in image, inside area (in the image's
// device-independent pixels), and the rectangle they cover.
struct Ink
{
    int pixels = 0;
    // In device pixels, and null as long as no dark pixel has been found.
    QRect bounds;
};

// The device pixels that lie wholly inside area.
QRect devicePixels(const QRect &area, qreal ratio)
{
    // right() and bottom() name the last pixel inside, hence the + 1 before scaling and the - 1
    // after it. For a button 81 wide, looked at from 2 to 78, at 1.25: the left is 2.5 rounded up
    // to 3, the right 79 * 1.25 = 98.75 rounded down to 98, less 1, so columns 3 to 97.
    return QRect(QPoint(qCeil(area.left() * ratio), qCeil(area.top() * ratio)),
                 QPoint(qFloor((area.right() + 1) * ratio) - 1, qFloor((area.bottom() + 1) * ratio) - 1));
}

Ink darkInk(const QImage &image, const QRect &area)
{
    const QRect device = devicePixels(area, image.devicePixelRatio());
    Ink ink;
    for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 110) {
                ++ink.pixels;
                // Uniting with a null rectangle gives the other one, so the first dark pixel
                // starts the bounds and later ones widen them.
                ink.bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

} // namespace

void TestUname::boldTextsDrawBold_data()
{
    QTest::addColumn<QString>("name");
    // The memo's font becomes bold only when names are generated, so its row has to press the
    // start button first.
    QTest::addColumn<bool>("startNaming");

    QTest::newRow("start button") << u"dxButton3"_s << false;
    QTest::newRow("memo after start naming") << u"na"_s << true;
}

// At every scale of the screen (the test runs at 1, 1.25, 1.5 and 2) the bold
// texts draw visibly heavier than the same text in regular, from the face
// the regular text has, and inside their control.
void TestUname::boldTextsDrawBold()
{
    QFETCH(QString, name);
    QFETCH(bool, startNaming);

    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    if (startNaming)
        control<TdxButton>(u"dxButton3"_s)->click();
    QWidget *widget = control(name);
    const QFont bold = widget->font();
    QVERIFY(bold.bold());
    // Differs from the bold font in weight alone, so what is compared below isn't disturbed by
    // another size or face.
    QFont regular = bold;
    regular.setBold(false);

    const auto *memo = qobject_cast<TMemo *>(widget);
    // The beginning of the memo is enough to see which face it is drawn with; the button's text is
    // taken whole.
    QString text = memo ? memo->toPlainText().left(40) : qobject_cast<TdxButton *>(widget)->text();
    const QString face = QFontInfo(regular).family().toCaseFolded();
    for (const QGlyphRun &run : glyphRuns(text.replace(u'\n', u' '), bold))
        QCOMPARE(run.rawFont().familyName().toCaseFolded(), face);

    // Away from the control's frame, whose lines are not as dark as text.
    const QRect inside = widget->rect().adjusted(2, 2, -2, -2);
    const QImage boldImage = widget->grab().toImage();
    const Ink boldInk = darkInk(boldImage, inside);
    // The same widget is drawn again in regular, so text, size and scale are equal in both images.
    // The bold font is put back after the grab.
    widget->setFont(regular);
    const Ink regularInk = darkInk(widget->grab().toImage(), inside);
    widget->setFont(bold);
    QVERIFY(regularInk.pixels > 0);
    // With 200 dark pixels in regular, bold needs at least 260. The check above it matters: with
    // no regular ink at all, this one would pass for any picture.
    QVERIFY2(boldInk.pixels >= 1.3 * regularInk.pixels,
             qPrintable(u"%1 dark pixels in bold, %2 in regular"_s.arg(boldInk.pixels).arg(regularInk.pixels)));

    // Nothing cut off: the ink keeps clear of the edges of the area looked at.
    const QRect device = devicePixels(inside, boldImage.devicePixelRatio());
    // darkInk() sees nothing outside the area, so ink that is cut off or runs over shows up as ink
    // in the outermost pixels. With device columns 3 to 97, the bounds have to stay within 4 to
    // 96.
    QVERIFY2(device.adjusted(1, 1, -1, -1).contains(boldInk.bounds),
             qPrintable(u"ink %1,%2 %3×%4"_s.arg(boldInk.bounds.x()).arg(boldInk.bounds.y())
                            .arg(boldInk.bounds.width()).arg(boldInk.bounds.height())));
}

void TestUname::marqueeSteps()
{
    auto *marquee = control<TRzMarqueeStatus>(u"RzMarqueeStatus1"_s);
    // Scrolling is on from construction, without the window being shown. The timer can fire only
    // when events are handled, which doesn't happen before the wait at the end, so the single
    // steps in between are exact.
    QVERIFY(marquee->isScrolling());
    QCOMPARE(marquee->scrollDelay(), 100);
    QCOMPARE(marquee->offset(), 0);

    // It enters at the right edge, inside the one-pixel frame.
    const int start = marquee->captionX();
    // At the designed width of 361 this is 360, the column of the right frame line, so the first
    // step brings the caption's first column to 359, the last one inside the frame.
    QCOMPARE(start, marquee->width() - 1);
    marquee->step();
    QCOMPARE(marquee->captionX(), start - 1);
    marquee->step();
    QCOMPARE(marquee->captionX(), start - 2);

    // The running timer moves it without help.
    const int before = marquee->offset();
    // The limit is ten times the delay of 100 milliseconds, which leaves room for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(marquee->offset() != before, 1000);
}

void TestUname::marqueeRestartsAtTheRightEdge()
{
    auto *marquee = control<TRzMarqueeStatus>(u"RzMarqueeStatus1"_s);
    // Stops the timer so that the calls of step() are the only movement.
    marquee->setScrolling(false);
    // Makes sure the way back depends on the caption's own width: a marquee that restarted after
    // one width of the control would restart too early here.
    QVERIFY(marquee->captionWidth() > marquee->width());
    // The inner width, without the two frame lines, plus the caption. For a control of 361 and a
    // caption of, say, 1200 that is 359 + 1200 = 1559 steps. The loop makes 1558 of them, which
    // puts captionX() at 360 - 1558 = -1198 and the sum below at 2; the next step starts over at
    // 360.
    const int journey = (marquee->width() - 2) + marquee->captionWidth();
    for (int i = 1; i < journey; ++i)
        marquee->step();
    // The last pixel column of the caption has just left on the left.
    QCOMPARE(marquee->captionX() + marquee->captionWidth(), 2);
    marquee->step();
    QCOMPARE(marquee->offset(), 0);
    QCOMPARE(marquee->captionX(), marquee->width() - 1);
}

void TestUname::tabOrderAndFirstFocus()
{
    QCOMPARE(control(u"GroupBox1"_s)->focusPolicy(), Qt::NoFocus);
    showAndActivate();

    QStringList expected = {u"dxButton1"_s};
    for (int k = 1; k <= 9; ++k)
        expected << boxName(k);
    expected << u"dxButton3"_s << u"na"_s << u"dxButton2"_s;
    for (const QString &next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), next);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), u"na"_s);
}

void TestUname::accessibleNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessibleName");

    // The boxes and the memo have names that describe them, since their contents change; the other
    // controls are known by the text they show.
    for (int k = 1; k <= 9; ++k)
        QTest::newRow(qPrintable(boxName(k))) << boxName(k) << u"第%1个字"_s.arg(k);
    QTest::newRow("memo") << u"na"_s << u"名称列表"_s;
    QTest::newRow("visit") << u"dxButton2"_s << u"访问我们"_s;
    QTest::newRow("close") << u"dxButton1"_s << u"关闭窗口"_s;
    QTest::newRow("start") << u"dxButton3"_s << u"开始起名"_s;
    QTest::newRow("group") << u"GroupBox1"_s << u"Tervik系列"_s;
    QTest::newRow("banner") << u"GradientLabel1"_s << u"Lumivex名称生成器 Vendaro"_s;
    QTest::newRow("marquee") << u"RzMarqueeStatus1"_s << marqueeText;
}

void TestUname::accessibleNames()
{
    QFETCH(QString, name);
    QFETCH(QString, accessibleName);

    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control(name));
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
    // An interface without a parent would hang outside the window's tree, where a screen reader
    // walking down from the window doesn't reach it.
    QVERIFY(accessible->parent());
}

void TestUname::startNaming_data()
{
    QTest::addColumn<QStringList>("typed"); // a null entry leaves the box as it starts
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");

    QTest::newRow("start-up entries") << QStringList(9, QString()) << u"请请 请在 请这 请九 "_s
                                      << u"字个 字框 字输 字入 字字 "_s;
    // Changing the first and the last box shows in both ends of the result: box 1 leads the first
    // pairs, and the last two are box 9 with box 8 and box 9 with itself, 森入 and 森森.
    QStringList chinese(9, QString());
    chinese[0] = u"林"_s;
    chinese[8] = u"森"_s;
    QTest::newRow("typed in Chinese") << chinese << u"林林 林在 林这 "_s << u"森入 森森 "_s;
    // Whole words are combined, not just their first letters.
    QStringList latin(9, QString());
    latin[0] = u"Rain"_s;
    latin[1] = u"Wood"_s;
    QTest::newRow("typed latin words") << latin << u"RainRain RainWood Rain这 "_s << u"字入 字字 "_s;
    // An empty box still takes part: 请 paired with nothing gives 请 and the space after it, and the
    // other pairs keep their places.
    QStringList emptied(9, QString());
    emptied[2] = u""_s;
    QTest::newRow("an emptied box") << emptied << u"请请 请在 请 请九 "_s << u"字输 字入 字字 "_s;
}

void TestUname::startNaming()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, start);
    QFETCH(QString, end);

    showAndActivate();
    NameEntries entries;
    for (int k = 1; k <= 9; ++k) {
        auto *box = control<TcxTextEdit>(boxName(k));
        const QString text = typed.at(k - 1);
        // Null means that the box isn't touched. An empty text that isn't null means a click,
        // which empties the box, with nothing typed afterwards.
        if (!text.isNull()) {
            QTest::mouseClick(box, Qt::LeftButton);
            QVERIFY(box->text().isEmpty());
            // Sent as a single event that carries the whole text, as there is no key code for a
            // Chinese character.
            if (!text.isEmpty())
                QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text, Qt::NoModifier);
        }
        QCOMPARE(box->text(), text.isNull() ? startupBoxes.at(k - 1) : text);
        entries[size_t(k - 1)] = box->text();
    }

    QTest::mouseClick(control(u"dxButton3"_s), Qt::LeftButton);
    const QString memo = control<TMemo>(u"na"_s)->toPlainText();
    // The written-out ends pin the result independently of CombineNames(). The full comparison
    // after them shows that the window passed on exactly what stood in the boxes.
    QVERIFY2(memo.startsWith(start), qPrintable(memo.left(40)));
    QVERIFY2(memo.endsWith(end), qPrintable(memo.right(40)));
    QCOMPARE(memo, CombineNames(entries));
}

void TestUname::startNamingTwiceDropsMemoEdits()
{
    showAndActivate();
    auto *memo = control<TMemo>(u"na"_s);
    QTest::mouseClick(control(u"dxButton3"_s), Qt::LeftButton);
    const QString first = memo->toPlainText();

    memo->setFocus();
    // Moves the caret to the end of the text, so the typing is added there.
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(memo, u"typed"_s);
    // Proves that the edit took place; otherwise the comparison at the end would show nothing.
    QVERIFY(memo->toPlainText() != first);

    QTest::mouseClick(control(u"dxButton3"_s), Qt::LeftButton);
    QCOMPARE(memo->toPlainText(), first);
}

void TestUname::memoTurnsBoldAndStaysBold()
{
    showAndActivate();
    auto *memo = control<TMemo>(u"na"_s);
    const QFont before = memo->font();
    QVERIFY(!before.bold());

    QTest::mouseClick(control(u"dxButton3"_s), Qt::LeftButton);
    QFont after = memo->font();
    QVERIFY(after.bold());
    // With bold taken off again, the two fonts can be compared as a whole.
    after.setBold(false);
    QCOMPARE(after, before); // face, size and the rest unchanged

    memo->setFocus();
    QTest::keyClicks(memo, u"more"_s);
    QVERIFY(memo->font().bold());
    QTest::mouseClick(control(u"dxButton3"_s), Qt::LeftButton);
    QVERIFY(memo->font().bold());
}

void TestUname::mousePressEmptiesTheBox_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    const struct {
        const char *name;
        Qt::MouseButton button;
    } buttons[] = {{"left", Qt::LeftButton}, {"right", Qt::RightButton}, {"middle", Qt::MiddleButton}};
    const struct {
        const char *name;
        Qt::KeyboardModifiers modifiers;
    } modifiers[] = {{"", Qt::NoModifier}, {"+shift", Qt::ShiftModifier},
                     {"+ctrl", Qt::ControlModifier}, {"+alt", Qt::AltModifier}};
    // Twelve combinations are spread over nine boxes: box % 9 + 1 goes from 9 back to 1, so each
    // box is pressed at least once and the last row uses box 3.
    int box = 1;
    for (const auto &b : buttons) {
        for (const auto &m : modifiers) {
            QTest::newRow(qPrintable(u"box %1 %2%3"_s.arg(box).arg(QLatin1StringView(b.name), QLatin1StringView(m.name))))
                << box << b.button << m.modifiers;
            box = box % 9 + 1;
        }
    }
}

void TestUname::mousePressEmptiesTheBox()
{
    QFETCH(int, box);
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    showAndActivate();
    auto *pressed = control<TcxTextEdit>(boxName(box));
    // Press and release are sent separately, so the checks between them show that the press alone
    // empties the box and takes the focus, for the right and middle buttons too. The point lies
    // inside the 33 by 21 box.
    QTest::mousePress(pressed, button, modifiers, QPoint(20, 10));
    QCOMPARE(pressed->text(), QString());
    QCOMPARE(QApplication::focusWidget(), pressed);
    QTest::mouseRelease(pressed, button, modifiers, QPoint(20, 10));

    // The press must not reach beyond its own box.
    for (int k = 1; k <= 9; ++k) {
        if (k != box)
            QCOMPARE(control<TcxTextEdit>(boxName(k))->text(), startupBoxes.at(k - 1));
    }

    // What is typed after the press stays.
    QTest::sendKeyEvent(QTest::Click, pressed, Qt::Key_unknown, u"名"_s, Qt::NoModifier);
    QCOMPARE(pressed->text(), u"名"_s);
}

void TestUname::doubleClickEmptiesTheBoxToo()
{
    showAndActivate();
    auto *box = control<TcxTextEdit>(boxName(4));
    QTest::mouseClick(box, Qt::LeftButton);
    // The click before has emptied the box, so it is filled again to give the double click
    // something to remove.
    box->setText(u"word"_s);
    QTest::mouseDClick(box, Qt::LeftButton);
    QCOMPARE(box->text(), QString());
}

void TestUname::keyboardFocusKeepsTheBox()
{
    showAndActivate();
    // From the visit button, where the focus starts, three tabs lead over the close button and box
    // 1 to box 2.
    for (int k = 0; k < 3; ++k)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control(boxName(2)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), control(boxName(1)));
    for (int k = 1; k <= 9; ++k)
        QCOMPARE(control<TcxTextEdit>(boxName(k))->text(), startupBoxes.at(k - 1));
}

void TestUname::longBoxShowsEveryChange_data()
{
    QTest::addColumn<BoxChange>("change");

    // setText() leaves the caret at the end, so the end of the text is what a narrow box shows.
    // That's why the second half differs here while the length and the first half stay the same.
    QTest::newRow("other text of the same length")
        << BoxChange([](TcxTextEdit *box) { box->setText(u"木"_s.repeated(300) + u"水"_s.repeated(300)); });
    // The last ten of the 600 characters, which are the ones in view.
    QTest::newRow("selection") << BoxChange([](TcxTextEdit *box) { box->setSelection(590, 10); });
    // Scrolls from the second half of the text to the first, which is made of another character.
    QTest::newRow("caret moved to the start") << BoxChange([](TcxTextEdit *box) { box->setCursorPosition(0); });
    QTest::newRow("disabled") << BoxChange([](TcxTextEdit *box) { box->setEnabled(false); });
    QTest::newRow("narrower")
        << BoxChange([](TcxTextEdit *box) { box->resize(box->width() - 10, box->height()); });
}

void TestUname::longBoxShowsEveryChange()
{
    QFETCH(BoxChange, change);

    // A long box lays out only the characters it shows; no change may leave
    // the old ones on screen.
    showAndActivate();
    auto *box = control<TcxTextEdit>(boxName(2));
    const QString original = u"木"_s.repeated(300) + u"林"_s.repeated(300);
    box->setText(original);
    // The focus is still on the visit button, so the box is in the state that this test is about.
    QVERIFY(!box->hasFocus());
    // repaint() draws at once, without waiting for the event loop, so the box has been painted
    // with this state before the change comes.
    box->repaint();
    const QImage before = box->grab().toImage();

    change(box);
    box->repaint();
    const QImage after = box->grab().toImage();
    QVERIFY(after != before);
    // The changes keep the 600 characters, so a difference in the images can't come from a shorter
    // text.
    QCOMPARE(box->text().size(), original.size());
}

void TestUname::focusedButtonClicks_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");

    for (const char *button : {"dxButton1", "dxButton2", "dxButton3"}) {
        // Return is the main key and Enter the one on the number pad; Qt tells them apart, so both
        // are tried.
        for (const auto &[keyName, key] : {std::pair{"Return", Qt::Key_Return}, std::pair{"Enter", Qt::Key_Enter},
                                           std::pair{"Space", Qt::Key_Space}}) {
            QTest::newRow(qPrintable(u"%1 %2"_s.arg(QLatin1StringView(button), QLatin1StringView(keyName))))
                << QString::fromLatin1(button) << int(key);
        }
    }
}

void TestUname::focusedButtonClicks()
{
    QFETCH(QString, button);
    QFETCH(int, key);

    showAndActivate();
    auto *focused = control<TdxButton>(button);
    focused->setFocus();
    QCOMPARE(QApplication::focusWidget(), focused);
    // The count must be exactly one: neither nothing, nor one click for the press and another for
    // the release. The clicks have their real effect, closing the window or filling the opener's
    // list, and the next row gets a new window.
    QSignalSpy clicked(focused, &TdxButton::clicked);
    QTest::keyClick(focused, Qt::Key(key));
    QCOMPARE(clicked.count(), 1);
}

void TestUname::noDefaultOrCancelButton()
{
    showAndActivate();
    // Held by pointer because a QSignalSpy can't be copied into a list; they are deleted after the
    // counts have been read.
    QList<QSignalSpy *> spies;
    for (auto *button : form->findChildren<TdxButton *>()) {
        // A default button would answer Return from any box, and an autoDefault one can become the
        // default in a dialog, so both are excluded before the keys are tried.
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
        spies << new QSignalSpy(button, &TdxButton::clicked);
    }
    auto *box = control<TcxTextEdit>(boxName(5));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Enter);
    QTest::keyClick(box, Qt::Key_Escape);
    // Once more to the window itself, since Escape closes a dialog and must not close this window.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    for (QSignalSpy *spy : spies)
        QCOMPARE(spy->count(), 0);
    qDeleteAll(spies);
    QVERIFY(form->isVisible());
    QVERIFY(opened.isEmpty());
}

void TestUname::enterRightAfterStartOpensTheHomePage()
{
    showAndActivate();
    // Nothing sets the focus here: the key goes to the control that has it after the start, which
    // is the visit button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(opened, QList<QUrl>{TForm1::homePage()});
}

void TestUname::visitOpensTheHomePage()
{
    showAndActivate();
    QTest::mouseClick(control(u"dxButton2"_s), Qt::LeftButton);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().scheme(), u"https"_s);
    QVERIFY(opened.first().isValid());
    // When the opener succeeds, no message box may appear.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestUname::visitReportsAMissingBrowser()
{
    showAndActivate();
    openerSucceeds = false;
    control<TcxTextEdit>(boxName(1))->setText(u"林"_s);
    const QString memoBefore = control<TMemo>(u"na"_s)->toPlainText();

    QString title;
    QString text;
    QStringList buttonTexts;
    bool modal = false;
    QWidget *owner = nullptr;
    QRect frame;
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        title = box->windowTitle();
        text = box->text();
        for (QAbstractButton *button : box->buttons())
            buttonTexts << button->text();
        modal = box->isModal();
        owner = box->parentWidget();
        QTRY_VERIFY(box->isVisible());
        frame = box->frameGeometry();
        box->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(control(u"dxButton2"_s), Qt::LeftButton);

    QCOMPARE(opened.size(), 1);
    QCOMPARE(title, applicationTitle);
    QCOMPARE(text, u"浏览器无法定位。"_s);
    QCOMPARE(buttonTexts, QStringList{u"确定"_s});
    QVERIFY(modal);
    QCOMPARE(owner, form.get());
    // On the centre of the screen the window is on, not on the window.
    const QPoint offCentre = frame.center() - form->screen()->geometry().center();
    QVERIFY2(offCentre.manhattanLength() <= 2, qPrintable(u"%1,%2"_s.arg(offCentre.x()).arg(offCentre.y())));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(control<TcxTextEdit>(boxName(1))->text(), u"林"_s);
    QCOMPARE(control<TMemo>(u"na"_s)->toPlainText(), memoBefore);
    QVERIFY(form->isVisible());
}

void TestUname::closeButtonClosesTheWindow()
{
    showAndActivate();
    // Closing the last window that quits on close ends the event loop.
    QVERIFY(QApplication::quitOnLastWindowClosed());
    // Only the conditions for the end of the program are checked, together with the window's
    // closing, since really ending the event loop isn't part of this test.
    QVERIFY(form->testAttribute(Qt::WA_QuitOnClose));
    QTest::mouseClick(control(u"dxButton1"_s), Qt::LeftButton);
    QVERIFY(!form->isVisible());
}

// The class with Q_OBJECT is declared in a source file, so the code moc generates for it has to be
// included below, after the class.
QTEST_MAIN(TestUname)
#include "tst_uname.moc"
