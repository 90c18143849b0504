#pragma once

#include <QAccessibleInterface>

class QObject;
class QString;

// Tells assistive technology what the exercise's own widgets are: the window is a window, a
// clickable picture box (an arrow) a focusable button with a "press" action (a click at its
// centre) and a "setFocus" one, the diagram a graphic. Names and descriptions are the widgets'
// own accessible name and description.
// Install it once, before the window:
//   QAccessible::installFactory(exercise_accessible_factory);
QAccessibleInterface *exercise_accessible_factory(const QString &className, QObject *object);
