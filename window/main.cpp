#include "accessibility.h"
#include "embeddedexercise.h"
#include "exercisefonts.h"
#include "form1.h"

#include <QAccessible>
#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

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

    // The compiled-in exercise always loads, as its test shows; should a faulty build ever
    // hold a file that does not, the program says so and stops.
    const exercise::Loaded &loaded = load_embedded_exercise();
    if (!loaded.exercise) {
        const QString errors = load_errors_text(loaded);
        std::fprintf(stderr,
                     "legender-schema: the exercise built into the program is faulty:\n%s\n",
                     qPrintable(errors));
        QMessageBox::critical(nullptr, QStringLiteral("Légender un schéma"),
                              QStringLiteral("L'exercice contenu dans le programme est "
                                             "défectueux :\n\n%1")
                                  .arg(errors));
        return EXIT_FAILURE;
    }

    QAccessible::installFactory(exercise_accessible_factory);
    Form1 form1(*loaded.exercise);
    form1.show();
    return QApplication::exec();
}
