#include "browse/receptaccess.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace pottiva {

namespace {

// A recipe name speaks as a button that opens the recipe. Its press comes
// back at once: the opening runs afterwards, so a message box it may show
// does not hold up the screen reader's call.
class RecipeNameAccessible final : public QAccessibleWidget {
public:
    explicit RecipeNameAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Button) { }

    QString text(QAccessible::Text t) const override
    {
        // The whole name, also when the label shows it shortened.
        if (t == QAccessible::Name)
            return widget()->accessibleName();
        if (t == QAccessible::Description)
            return QStringLiteral("Recipe");
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = true;
        return s;
    }
    QStringList actionNames() const override { return {pressAction(), showMenuAction()}; }
    void doAction(const QString& action) override
    {
        QWidget* label = widget();
        if (action == pressAction()) {
            QTimer::singleShot(0, label, [label] {
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(label, &enter);
            });
        } else if (action == showMenuAction()) {
            QTimer::singleShot(0, label, [label] {
                QKeyEvent menu(QEvent::KeyPress, Qt::Key_Menu, Qt::NoModifier);
                QCoreApplication::sendEvent(label, &menu);
            });
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* RecipeNameFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("QLabel") && object != nullptr && object->property("recipeName").toBool())
        return new RecipeNameAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

void InstallRecipeNameAccess()
{
    static const bool installed = [] {
        QAccessible::installFactory(RecipeNameFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QString HeadingSpoken(const QString& caption)
{
    QString letters = caption;
    letters.remove(QLatin1Char('-'));
    return QStringLiteral("Heading ") + letters.trimmed();
}

}  // namespace pottiva
