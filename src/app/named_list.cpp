/*
 * Gives NamedList, a QComboBox, its own accessibility interface, so that assistive tools get its
 * name, its current choice and whether its list is open. The first list constructed registers a
 * factory with QAccessible; Qt later calls that factory when an interface is asked for, and the
 * interface reads the widget afresh on each query.
 */
#include "named_list.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>

namespace programmer::app {

namespace {

class NamedListAccessible : public QAccessibleWidget {
public:
    explicit NamedListAccessible(NamedList* list)
        : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            // Only the explicitly set accessible name is used, without the base class's fallbacks
            // such as a buddy label; if none is set, the name is empty.
            return list()->accessibleName();
        case QAccessible::Value:
            return list()->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = list()->view() && list()->view()->isVisible();
        return s;
    }
    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    // Both names open the list and neither closes it; other actions, such as setting focus, go to
    // the base class.
    void doAction(const QString& name) override {
        if (name == showMenuAction() || name == pressAction())
            list()->showPopup();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    // The cast holds because the constructor accepts only a NamedList.
    NamedList* list() const { return static_cast<NamedList*>(widget()); }
};

// Qt tries the class names from the most derived upwards, so a subclass also ends up here; null
// leaves the object to other factories.
QAccessibleInterface* namedListFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(NamedList::staticMetaObject.className()))
        if (auto* list = qobject_cast<NamedList*>(object))
            return new NamedListAccessible(list);
    return nullptr;
}

} // namespace

NamedList::NamedList(QWidget* parent) : QComboBox(parent) {
    // The static initializer runs once per process, however many lists are built.
    static const bool installed = [] {
        QAccessible::installFactory(&namedListFactory);
        return true;
    }();
    (void)installed;
}

} // namespace programmer::app
