#include "settings_pages.h"

#include "alarm_page.h"
#include "caption_text.h"
#include "input1_page.h"
#include "input2_page.h"
#include "simple_input_page.h"

#include "app/page_control.h"
#include "app/widgets.h"
#include "image/settings.h"
#include "image/visibility.h"

#include <QCheckBox>
#include <QComboBox>
#include <QWidget>

namespace programmer::app {

namespace {
// The form names of the pages; page i is the main page control's page i + 1, under its
// caption from the shared captions.
constexpr std::array<const char*, 9> kPageNames{"TabSheet2", "TabSheet3", "TabSheet4",
                                                "TabSheet5", "TabSheet6", "TabSheet7",
                                                "TabSheet8", "TabSheet9", "TabSheet11"};
enum Page { kInput1, kInput2, kInput3, kInput4, kFirstAlarm };
constexpr int kAlarmCount = 5;

// The widget of a rule, by its control name; every name of the rules is built on a page.
template <typename Widget> Widget* named(const QObject* root, const std::string& name) {
    auto* widget = root->findChild<Widget*>(app::fromUtf8(name));
    Q_ASSERT_X(widget, "SettingsPages", name.c_str());
    return widget;
}
} // namespace

void SettingsPages::OutputRule::apply() const {
    const bool perOutput = image::outputBoxesShown(action->currentIndex());
    for (QWidget* box : boxes)
        box->setVisible(perOutput);
}

void SettingsPages::AlarmRule::apply() const {
    for (QWidget* box : boxes)
        box->setEnabled(enable->isChecked());
}

SettingsPages::SettingsPages(PageControl* pages) {
    for (std::size_t i = 0; i < kPageNames.size(); ++i) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(kPageNames[i]));
        pages->addPage(page, pages::caption(image::captions::page(int(i) + 1)));
        m_pages[i] = page;
    }

    const image::Settings initial;
    pages::buildInput1Page(m_pages[kInput1], initial.input1);
    pages::buildInput2Page(m_pages[kInput2], initial.input2);
    pages::buildSimpleInputPage(m_pages[kInput3], 3,
                                {QStringLiteral("Label205"), QStringLiteral("Label206")},
                                initial.inputs34[0]);
    pages::buildSimpleInputPage(m_pages[kInput4], 4,
                                {QStringLiteral("Label270"), QStringLiteral("Label271")},
                                initial.inputs34[1]);
    for (int k = 0; k < kAlarmCount; ++k)
        pages::buildAlarmPage(m_pages[kFirstAlarm + k], k + 1, initial.alarms[k]);

    for (const image::OutputVisibilityRule& rule : image::outputVisibilityRules()) {
        OutputRule found{named<QComboBox>(pages, rule.action), {}};
        for (std::size_t n = 0; n < rule.boxes.size(); ++n)
            found.boxes[n] = named<QWidget>(pages, rule.boxes[n]);
        m_outputRules.push_back(found);
    }
    for (const image::AlarmEnableRule& rule : image::alarmEnableRules()) {
        AlarmRule found{named<QCheckBox>(pages, rule.enable), {named<QWidget>(pages, rule.time)}};
        for (std::size_t d = 0; d < rule.days.size(); ++d)
            found.boxes[d + 1] = named<QWidget>(pages, rule.days[d]);
        m_alarmRules.push_back(found);
    }
    // The alarms' boxes start as their enable boxes stand; no action list's rule runs.
    applyAlarmEnableRules();

    // The operator's pick only: the window sets indexes from code without running these.
    for (const OutputRule& rule : m_outputRules)
        connect(rule.action, &QComboBox::activated, this, [rule] { rule.apply(); });
    // A tick from code runs the enable rule as well, so the boxes always follow it.
    for (const AlarmRule& rule : m_alarmRules)
        connect(rule.enable, &QCheckBox::toggled, this, [rule] { rule.apply(); });
}

void SettingsPages::runVisibilityHandlers() {
    for (const OutputRule& rule : m_outputRules)
        rule.apply();
}

void SettingsPages::applyAlarmEnableRules() {
    for (const AlarmRule& rule : m_alarmRules)
        rule.apply();
}

} // namespace programmer::app
