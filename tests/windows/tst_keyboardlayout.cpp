#include "ProgramFixture.h"

#include "Uname.h"
#include "platform/Win32Calls.h"

#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

HKL layoutId(quintptr id)
{
    return reinterpret_cast<HKL>(id);
}

// The layouts the tests install, as Windows describes them.
struct Layout
{
    HKL id;
    QString description;
};
const QList<Layout> knownLayouts = {
    {layoutId(0x04090409), u"美式键盘"_s},
    {layoutId(0xE00E0804), u"微软拼音输入法 2007"_s},
    {layoutId(0xE0010804), u"中文 (简体) - 全拼"_s},
    {layoutId(0xE0200804), u"微软拼音输入法 2010"_s},
};
const QString userLayout = u"美式键盘"_s;

QString describe(HKL id)
{
    for (const Layout &layout : knownLayouts) {
        if (layout.id == id)
            return layout.description;
    }
    return u"unknown layout 0x%1"_s.arg(quintptr(id), 0, 16);
}

HKL idOf(const QString &description)
{
    for (const Layout &layout : knownLayouts) {
        if (layout.description == description)
            return layout.id;
    }
    return nullptr;
}

// What the stand-ins answer and what they were asked to do.
QList<HKL> installed;
QStringList activated;

HKL WINAPI fakeGetKeyboardLayout(DWORD)
{
    return idOf(userLayout);
}

int WINAPI fakeGetKeyboardLayoutList(int count, HKL *layouts)
{
    if (count == 0)
        return int(installed.size());
    const int filled = std::min(count, int(installed.size()));
    std::copy_n(installed.cbegin(), filled, layouts);
    return filled;
}

// As ImmGetDescriptionW: with room, the description without its terminator
// and its length; without, the length it needs.
UINT WINAPI fakeImmGetDescription(HKL layout, LPWSTR description, UINT size)
{
    const std::wstring text = describe(layout).toStdWString();
    if (size == 0)
        return UINT(text.size());
    const size_t copied = std::min(text.size(), size_t(size) - 1);
    std::copy_n(text.cbegin(), copied, description);
    description[copied] = L'\0';
    return UINT(copied);
}

HKL WINAPI fakeActivateKeyboardLayout(HKL layout, UINT)
{
    activated.append(describe(layout));
    return idOf(userLayout);
}

} // namespace

// The keyboard layout follows the focus: the nine boxes and the memo ask for
// 微软拼音输入法 2007, and leaving one gives the user's own layout back.
class TestKeyboardLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void followsTheFocus_data();
    void followsTheFocus();

private:
    bool focus(const QString &name);

    std::unique_ptr<TForm1> form;
};

void TestKeyboardLayout::initTestCase()
{
    Platform::Win32::keyboardLayoutCalls() = {fakeGetKeyboardLayout, fakeGetKeyboardLayoutList, fakeImmGetDescription,
             fakeActivateKeyboardLayout};
    startLikeTheProgram();
}

void TestKeyboardLayout::init()
{
    form = std::make_unique<TForm1>();
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void TestKeyboardLayout::cleanup()
{
    form.reset();
    activated.clear();
}

// A click on the named control, which then holds the focus.
bool TestKeyboardLayout::focus(const QString &name)
{
    auto *widget = form->findChild<QWidget *>(name);
    if (!widget)
        return false;
    QTest::mouseClick(widget, Qt::LeftButton);
    return QApplication::focusWidget() == widget;
}

void TestKeyboardLayout::followsTheFocus_data()
{
    QTest::addColumn<QStringList>("installed");
    // The layouts made active after each step: into box 1, on to 开始起名,
    // into the memo, into box 9.
    QTest::addColumn<QStringList>("afterBox1");
    QTest::addColumn<QStringList>("afterButton");
    QTest::addColumn<QStringList>("afterMemo");
    QTest::addColumn<QStringList>("afterBox9");

    const QString pinyin = u"微软拼音输入法 2007"_s;
    QTest::newRow("pinyin 2007 among other layouts")
        << QStringList{userLayout, u"中文 (简体) - 全拼"_s, pinyin, u"微软拼音输入法 2010"_s}
        << QStringList{pinyin} << QStringList{pinyin, userLayout}
        << QStringList{pinyin, userLayout, pinyin}
        << QStringList{pinyin, userLayout, pinyin, userLayout, pinyin};
    QTest::newRow("pinyin 2007 alone") << QStringList{pinyin} << QStringList{pinyin}
                                       << QStringList{pinyin, userLayout}
                                       << QStringList{pinyin, userLayout, pinyin}
                                       << QStringList{pinyin, userLayout, pinyin, userLayout, pinyin};
    // Nothing to switch to: leaving an editor still puts the user's layout back.
    QTest::newRow("only a later pinyin") << QStringList{userLayout, u"微软拼音输入法 2010"_s}
                                         << QStringList{} << QStringList{userLayout}
                                         << QStringList{userLayout}
                                         << QStringList{userLayout, userLayout};
    QTest::newRow("no layouts at all") << QStringList{} << QStringList{} << QStringList{userLayout}
                                       << QStringList{userLayout} << QStringList{userLayout, userLayout};
}

void TestKeyboardLayout::followsTheFocus()
{
    QFETCH(QStringList, installed);
    QFETCH(QStringList, afterBox1);
    QFETCH(QStringList, afterButton);
    QFETCH(QStringList, afterMemo);
    QFETCH(QStringList, afterBox9);

    ::installed.clear();
    for (const QString &description : installed)
        ::installed.append(idOf(description));
    // Showing the window focused 访问我们, which names no input method.
    QCOMPARE(activated, QStringList{});

    QVERIFY(focus(u"cxTextEdit1"_s));
    QCOMPARE(activated, afterBox1);
    QVERIFY(focus(u"dxButton3"_s));
    QCOMPARE(activated, afterButton);
    QVERIFY(focus(u"na"_s));
    QCOMPARE(activated, afterMemo);
    QVERIFY(focus(u"cxTextEdit9"_s));
    QCOMPARE(activated, afterBox9);
}

QTEST_MAIN(TestKeyboardLayout)
#include "tst_keyboardlayout.moc"
