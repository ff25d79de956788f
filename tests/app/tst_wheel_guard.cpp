// The mouse wheel changes only a control that has the keyboard focus.
#include "app/wheel_guard.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

using namespace programmer;
using namespace programmer::app;

namespace {

// One notch down, over the middle of `widget`.
void turnWheel(QWidget* widget) {
    const QPointF pos = QRectF(widget->rect()).center();
    // The angle delta counts eighths of a degree, so -120 is 15 degrees. The pixel delta stays
    // null, leaving the angle to carry the turn.
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Delivery is synchronous and passes through event filters, so the caller can read the
    // control's value right after this returns.
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestWheelGuard : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void wheelNeedsFocus_data();
    void wheelNeedsFocus();

private:
    std::unique_ptr<QWidget> m_window;
    QComboBox* m_combo = nullptr;
    QSpinBox* m_spin = nullptr;
    QLineEdit* m_other = nullptr;
};

void TestWheelGuard::init() {
    m_window = std::make_unique<QWidget>();
    // The guard goes on the window before the controls exist, so the test also depends on it
    // reaching children added later.
    WheelGuard::install(m_window.get());
    auto* layout = new QVBoxLayout(m_window.get());
    m_combo = new QComboBox;
    // Filling the empty list selects index 0, which leaves a notch down room to move to index 1.
    m_combo->addItems({"0", "1", "Z"});
    // StrongFocus takes focus from Tab and clicks but not from the wheel, so the turn itself
    // cannot focus the control under test.
    m_combo->setFocusPolicy(Qt::StrongFocus);
    m_spin = new QSpinBox;
    m_spin->setFocusPolicy(Qt::StrongFocus);
    // Starting at 0, the default minimum, a notch down would change nothing and the focused row
    // would fail.
    m_spin->setValue(5);
    m_other = new QLineEdit;
    // The layout gives the widgets to the window as parent, so cleanup() deletes them and these
    // pointers are dead until the next init().
    layout->addWidget(m_combo);
    layout->addWidget(m_spin);
    layout->addWidget(m_other);
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestWheelGuard::cleanup() {
    m_window.reset();
}

void TestWheelGuard::wheelNeedsFocus_data() {
    QTest::addColumn<bool>("spinBox");
    QTest::addColumn<bool>("focused");
    QTest::newRow("list without focus") << false << false;
    QTest::newRow("list with focus") << false << true;
    QTest::newRow("spin box without focus") << true << false;
    QTest::newRow("spin box with focus") << true << true;
}

void TestWheelGuard::wheelNeedsFocus() {
    QFETCH(bool, spinBox);
    QFETCH(bool, focused);
    QWidget* target = spinBox ? static_cast<QWidget*>(m_spin) : m_combo;
    const auto value = [&] { return spinBox ? m_spin->value() : m_combo->currentIndex(); };
    // In the unfocused rows the line edit takes the focus, so the target is certain not to hold
    // it.
    QWidget* focus = focused ? target : m_other;
    focus->setFocus();
    QTRY_VERIFY(focus->hasFocus());

    const int before = value();
    turnWheel(target);
    if (focused)
        QVERIFY(value() != before);
    else
        QCOMPARE(value(), before);
}

QTEST_MAIN(TestWheelGuard)
#include "tst_wheel_guard.moc"
