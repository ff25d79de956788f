/*
 * Changes of edit boxes and check boxes start a zero-interval timer, whose timeout reads the whole
 * form, asks image::unheldValues about it and marks or unmarks each bound edit box. Results are
 * matched to widgets by control index, so the binding and the controls table must keep one order.
 * Whether a box is marked is stored on the box itself, as a dynamic property.
 */
#include "held_marks.h"

#include "form_binding.h"

#include "image/controls.h"
#include "image/describe.h"
#include "image/held_value.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>
#include <QVariant>

#include <vector>

namespace programmer::app {

namespace {

const QColor kMarkTint(255, 214, 214);

QString utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The captions of the control at `index`, and its unit.
const image::ControlRef& controlAt(std::size_t index) {
    // Static like the table built from it, so that whatever the table refers to in it stays alive.
    static image::Settings scratch;
    static const std::vector<image::ControlRef> controls = image::controlsOf(scratch);
    return controls.at(index);
}

void mark(QLineEdit* edit, const QString& why) {
    // The palette changes only on the first mark; the tooltip is renewed each time, as the reason
    // can change while the box stays marked.
    if (!edit->property(HeldMarks::kMarkedProperty).toBool()) {
        QPalette tinted = edit->palette();
        tinted.setColor(QPalette::Base, kMarkTint);
        edit->setPalette(tinted);
        edit->setProperty(HeldMarks::kMarkedProperty, true);
    }
    edit->setToolTip(why);
}

void unmark(QLineEdit* edit) {
    // A box that carries no mark keeps its own palette and tooltip.
    if (!edit->property(HeldMarks::kMarkedProperty).toBool())
        return;
    // An empty palette makes the box inherit its colours again, which also drops a palette set on
    // it elsewhere.
    edit->setPalette(QPalette());
    edit->setToolTip(QString());
    edit->setProperty(HeldMarks::kMarkedProperty, false);
}

} // namespace

HeldMarks::HeldMarks(const FormBinding& binding, QObject* parent)
    : QObject(parent), m_binding(binding), m_timer(new QTimer(this)) {
    m_timer->setSingleShot(true);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &HeldMarks::update);
    for (std::size_t i = 0; i < binding.size(); ++i) {
        QWidget* widget = binding.widget(i);
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            connect(edit, &QLineEdit::textChanged, this, &HeldMarks::schedule);
        else if (auto* check = qobject_cast<QCheckBox*>(widget))
            connect(check, &QCheckBox::toggled, this, &HeldMarks::schedule);
    }
}

void HeldMarks::schedule() {
    if (!m_timer->isActive())
        m_timer->start();
}

void HeldMarks::update() {
    m_timer->stop();
    const std::vector<image::UnheldValue> unheld = image::unheldValues(m_binding.read());
    // Holds pointers into unheld, which must not change until the loop below ends.
    std::vector<const image::UnheldValue*> byControl(m_binding.size(), nullptr);
    for (const image::UnheldValue& value : unheld)
        byControl.at(value.index) = &value;
    for (std::size_t i = 0; i < m_binding.size(); ++i) {
        auto* edit = qobject_cast<QLineEdit*>(m_binding.widget(i));
        if (!edit)
            continue;
        if (const image::UnheldValue* value = byControl[i])
            mark(edit,
                 utf8(image::heldSentence(value->value, controlAt(value->index).captions.unit)));
        else
            unmark(edit);
    }
}

} // namespace programmer::app
