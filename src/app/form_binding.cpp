/*
 * Carries values between the settings table and a form's widgets. The constructor finds the widget
 * for each table row by object name, checks its class and stores it at the row's index. read() and
 * write() build the table again over their own settings and walk it beside that list, so the table
 * must give the same rows in the same order every time. A row whose widget is absent or of the
 * wrong class holds null and is skipped both ways.
 */
#include "form_binding.h"

#include "image/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMetaObject>
#include <QVariant>

namespace programmer::app {

namespace {

// Joins several lambdas into one object with all their call operators, so that std::visit picks
// the one for the pointer type a row holds.
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
// Clang 14 does not deduce an aggregate's arguments by itself yet.
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

QString qtText(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool hasTextProperty(const QLineEdit* edit) {
    // indexOfProperty finds properties declared by the widget's class, not dynamic ones set at run
    // time; a plain QLineEdit without the property goes through text() and setText().
    return edit->metaObject()->indexOfProperty(FormBinding::kTextProperty) >= 0;
}

QString editText(const QLineEdit* edit) {
    return hasTextProperty(edit) ? edit->property(FormBinding::kTextProperty).toString()
                                 : edit->text();
}

void setEditText(QLineEdit* edit, const QString& text) {
    if (hasTextProperty(edit))
        edit->setProperty(FormBinding::kTextProperty, text);
    else
        edit->setText(text);
}

// The widget class that a table entry needs, and its name for a problem report.
template <class Widget> const char* kindName();
template <> const char* kindName<QComboBox>() {
    return "QComboBox";
}
template <> const char* kindName<QLineEdit>() {
    return "QLineEdit";
}
template <> const char* kindName<QCheckBox>() {
    return "QCheckBox";
}

// Left undefined for other types, so a new kind of value in the table does not compile until it is
// given a widget class here.
template <class Value> struct WidgetFor;
template <> struct WidgetFor<int*> { using type = QComboBox; };
template <> struct WidgetFor<std::string*> { using type = QLineEdit; };
template <> struct WidgetFor<bool*> { using type = QCheckBox; };

} // namespace

FormBinding::FormBinding(QWidget* form) {
    // Needed for the rows' names and value types alone; no pointer into it is kept.
    image::Settings scratch;
    for (const image::ControlRef& ref : image::controlsOf(scratch)) {
        const QString name = QString::fromStdString(ref.name);
        QWidget* widget = form->findChild<QWidget*>(name);
        // Uses just the type of the pointer, never the value behind it: an int* row wants a
        // QComboBox.
        const char* wanted = std::visit(
            [](auto* value) { return kindName<typename WidgetFor<decltype(value)>::type>(); },
            ref.value);
        if (!widget) {
            m_problems << name + QStringLiteral(": no widget");
        } else if (!widget->inherits(wanted)) {
            // inherits() accepts subclasses too, so a form may use its own kind of combo box or
            // line edit.
            m_problems << name + QStringLiteral(": %1 instead of %2")
                                     .arg(QLatin1String(widget->metaObject()->className()),
                                          QLatin1String(wanted));
            widget = nullptr;
        }
        // Null is stored as well; leaving it out would shift every later row onto the wrong
        // widget.
        m_widgets.push_back(widget);
    }
    if (!m_problems.isEmpty())
        qWarning("Form controls without a widget of their kind: %s",
                 qPrintable(m_problems.join(QStringLiteral(", "))));
}

image::Settings FormBinding::read() const {
    // Rows without a widget keep the defaults set here.
    image::Settings settings;
    const std::vector<image::ControlRef> refs = image::controlsOf(settings);
    for (std::size_t i = 0; i < refs.size(); ++i) {
        QWidget* widget = m_widgets[i];
        if (!widget)
            continue;
        // The static casts rely on the class check in the constructor. A combo box with nothing
        // selected gives -1.
        std::visit(
            Overloaded{
                [&](int* index) { *index = static_cast<QComboBox*>(widget)->currentIndex(); },
                [&](std::string* text) {
                    *text = editText(static_cast<QLineEdit*>(widget)).toStdString();
                },
                [&](bool* state) { *state = static_cast<QCheckBox*>(widget)->isChecked(); },
            },
            refs[i].value);
    }
    return settings;
}

void FormBinding::write(const image::Settings& settings) const {
    // The table hands out pointers to non-const values, so it is built over a copy; the lambdas
    // below just read through them.
    image::Settings copy = settings;
    const std::vector<image::ControlRef> refs = image::controlsOf(copy);
    for (std::size_t i = 0; i < refs.size(); ++i) {
        QWidget* widget = m_widgets[i];
        if (!widget)
            continue;
        std::visit(
            Overloaded{
                [&](int* index) { static_cast<QComboBox*>(widget)->setCurrentIndex(*index); },
                [&](std::string* text) {
                    setEditText(static_cast<QLineEdit*>(widget), qtText(*text));
                },
                [&](bool* state) { static_cast<QCheckBox*>(widget)->setChecked(*state); },
            },
            refs[i].value);
    }
}

} // namespace programmer::app
