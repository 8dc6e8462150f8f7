// The yardstick for start-up with text: the bare window showing one line of
// 13-pixel 宋体 in a QLabel, set up as any Qt program would set it. A program
// that shows Chinese text cannot start faster than this.

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(542, 282);
    window.move(171, 203);
    QFont font(u"宋体"_s);
    font.setPixelSize(13);
    QLabel line(u"使用方法：在下方的9个输入框中输入单个汉字(或英文)"_s, &window);
    line.setFont(font);
    line.move(16, 104);
    window.show();
    return QApplication::exec();
}
