// The smallest Qt Widgets window of the same size, built and started the same way.
#include "firstframe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QWidget window;
    window.resize(706, 493);
    report_first_frame(&window);
    window.show();
    return QApplication::exec();
}
