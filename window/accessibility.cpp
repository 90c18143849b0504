#include "accessibility.h"

#include "picturebox.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QMouseEvent>

namespace {

class PictureBoxAccessible : public QAccessibleWidget
{
public:
    explicit PictureBoxAccessible(PictureBox *box) : QAccessibleWidget(box, QAccessible::Graphic) {}

    // A picture box takes clicks exactly when it does not let the mouse through.
    bool clickable() const { return !widget()->testAttribute(Qt::WA_TransparentForMouseEvents); }

    QAccessible::Role role() const override
    {
        return clickable() ? QAccessible::Button : QAccessible::Graphic;
    }

    // Press, then what every focusable widget offers (setting the focus), as a push button.
    QStringList actionNames() const override
    {
        if (!clickable() || !widget()->isEnabled())
            return {};
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        if (!clickable() || !widget()->isEnabled())
            return;
        if (actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        // The same click a pupil makes with the mouse, at the arrow's centre.
        const QPointF centre = QRectF(widget()->rect()).center();
        const QPointF global = widget()->mapToGlobal(centre);
        QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(widget(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget(), &release);
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

} // namespace

QAccessibleInterface *exercise_accessible_factory(const QString &className, QObject *object)
{
    if (object == nullptr || !object->isWidgetType())
        return nullptr;
    if (className == u"PictureBox")
        return new PictureBoxAccessible(static_cast<PictureBox *>(object));
    // The exercise window is a plain widget, which would otherwise read as a bare pane.
    if (className == u"Form1")
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    // The instructions box reads as the alert it is, as a message box would.
    if (className == u"InstructionsBox")
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::AlertMessage);
    return nullptr;
}
