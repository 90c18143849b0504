// The exercise's own start-up, with a probe that reports its first painted frame.
#include "embeddedexercise.h"
#include "exercisefonts.h"
#include "firstframe.h"
#include "form1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    start_reading_font_configuration();
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    Form1 form1(embedded_exercise());
    report_first_frame(&form1);
    form1.show();
    return QApplication::exec();
}
