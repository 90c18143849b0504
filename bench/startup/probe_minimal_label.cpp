// The smallest window that shows text: like the minimal window, with one label. Any window
// with text pays for the font configuration's start-up, which an empty window never loads.
#include "firstframe.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QWidget window;
    window.resize(706, 493);
    QLabel label(QStringLiteral("J'ai fini"), &window);
    report_first_frame(&window);
    window.show();
    return QApplication::exec();
}
