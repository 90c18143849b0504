#include "accessibility.h"
#include "embeddedexercise.h"
#include "exercisefonts.h"
#include "form1.h"

#include <QAccessible>
#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    start_reading_font_configuration();
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The menu entry's name, so a Wayland desktop matches the window with its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("fr.legender.schema"));
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icon/%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);

    QAccessible::installFactory(exercise_accessible_factory);
    Form1 form1(embedded_exercise());
    form1.show();
    return QApplication::exec();
}
