// The yardstick for start-up and memory: the least a Qt Widgets program
// can be that shows a window of Lumivex's size where Lumivex puts its own.

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(542, 282);
    window.move(171, 203);
    window.show();
    return QApplication::exec();
}
