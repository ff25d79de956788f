// The binding between the settings table and the form's widgets.
#include "app_fixture.h"

#include "app/form_binding.h"

#include "image/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <variant>

using namespace programmer;
using namespace programmer::app;

namespace {

// Every control away from its initial value: the next list item, another number, the
// other check state; a time box gets a full time.
image::Settings changedSettings() {
    // A default Settings is the starting point, so each change below is a step away from what a
    // new form shows.
    image::Settings settings;
    int n = 0;
    // Each reference holds a pointer into settings, so writing through it changes this object, and
    // settings has to outlive the references.
    for (const image::ControlRef& ref : image::controlsOf(settings)) {
        ++n;
        // The step to the next item wraps round: a level list of three that starts on index 2 (Z)
        // goes to 0, so the index stays valid. Number boxes take the running count, so each gets
        // its own text and a mix-up of two of them shows in the comparison.
        if (auto* index = std::get_if<int*>(&ref.value))
            **index = (**index + 1) % int(ref.items->size());
        else if (auto* state = std::get_if<bool*>(&ref.value))
            **state = !**state;
        else if (auto* text = std::get_if<std::string*>(&ref.value))
            **text = (*text)->find(':') != std::string::npos ? "12:34" : std::to_string(n);
    }
    return settings;
}

// An edit box that keeps its value apart from its shown text, as a masked box does.
class FormTextEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString formText READ formText WRITE setFormText)
public:
    using QLineEdit::QLineEdit;
    QString formText() const { return m_value; }
    // Value and shown text differ after each write: setting 45 stores 45 and shows "shown 45". A
    // binding that used text() instead of the property would read the prefix back.
    void setFormText(const QString& value) {
        m_value = value;
        setText(QStringLiteral("shown ") + value);
    }

private:
    QString m_value;
};

} // namespace

// Each test builds its own form. Three take the full window from Shell; the other two use a bare
// QWidget with one or two children, named after entries of the settings table.
class TestFormBinding : public QObject {
    Q_OBJECT
private slots:
    void initialFormReadsAsInitialSettings();
    void writtenSettingsReadBack();
    void writingIsNotTheOperatorsChoice();
    void editWithFormTextGoesThroughIt();
    void missingAndWrongWidgetsAreReported();
};

void TestFormBinding::initialFormReadsAsInitialSettings() {
    Shell shell;
    QCOMPARE(describe(shell.window.binding().read()), describe(image::Settings{}));
}

void TestFormBinding::writtenSettingsReadBack() {
    Shell shell;
    const image::Settings changed = changedSettings();
    shell.window.binding().write(changed);
    QCOMPARE(describe(shell.window.binding().read()), describe(changed));
    // The widgets themselves show the values.
    QCOMPARE(shell.find<QComboBox>("Port2_wr_st")->currentIndex(), 0);
    QCOMPARE(shell.find<QCheckBox>("S_3ns")->isChecked(), true);
    QCOMPARE(shell.find<QCheckBox>("Rec_sleep")->isChecked(), true);
}

void TestFormBinding::writingIsNotTheOperatorsChoice() {
    Shell shell;
    int activations = 0;
    // Qt sends activated for a choice made by the user, not for an index set from code. The
    // connections come before the write, or an emission during it would go uncounted.
    for (QComboBox* combo : shell.window.findChildren<QComboBox*>())
        connect(combo, &QComboBox::activated, this, [&] { ++activations; });
    shell.window.binding().write(changedSettings());
    QCOMPARE(activations, 0);
}

void TestFormBinding::editWithFormTextGoesThroughIt() {
    QWidget form;
    auto* edit = new FormTextEdit(&form);
    edit->setObjectName(QStringLiteral("Tr_len"));
    // The warning has to be announced before the call that emits it; Qt Test also fails the test
    // if it never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Form controls without a widget"));
    const FormBinding binding(&form);

    image::Settings settings;
    settings.main.transmitMinutes = "45";
    binding.write(settings);
    QCOMPARE(edit->formText(), QStringLiteral("45"));
    QCOMPARE(edit->text(), QStringLiteral("shown 45"));
    // The new value goes straight into the box, so read() has to fetch it from formText; text()
    // would give "shown 90".
    edit->setFormText(QStringLiteral("90"));
    QCOMPARE(binding.read().main.transmitMinutes, std::string("90"));
}

void TestFormBinding::missingAndWrongWidgetsAreReported() {
    QWidget form;
    (new QCheckBox(&form))->setObjectName(QStringLiteral("Tr_len"));
    auto* level = new QComboBox(&form);
    level->setObjectName(QStringLiteral("Port1_stop_st"));
    level->addItems({"0", "1", "Z"});
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Form controls without a widget"));
    const FormBinding binding(&form);

    image::Settings scratch;
    const auto tableSize = image::controlsOf(scratch).size();
    // Port1_stop_st is the one entry with a widget of the right type. Tr_len has a widget of the
    // wrong type and still counts as a problem, hence the table size less one.
    QCOMPARE(binding.problems().size(), qsizetype(tableSize - 1));
    QVERIFY(binding.problems().contains(QStringLiteral("Tr_len: QCheckBox instead of QLineEdit")));
    QVERIFY(binding.problems().contains(QStringLiteral("Port2_stop_st: no widget")));
    // What is bound still works; the rest keeps its initial value.
    image::Settings settings;
    settings.main.stopLevels[0] = image::kLevel1;
    // Tr_len has no usable box here, so this 5 is dropped and the read below gives the default 60.
    settings.main.transmitMinutes = "5";
    binding.write(settings);
    QCOMPARE(binding.read().main.stopLevels[0], int(image::kLevel1));
    QCOMPARE(binding.read().main.transmitMinutes, std::string("60"));
}

QTEST_MAIN(TestFormBinding)
#include "tst_form_binding.moc"
