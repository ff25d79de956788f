#include "settings_pages.h"

#include "alarm_page.h"
#include "caption_text.h"
#include "input1_page.h"
#include "input2_page.h"
#include "simple_input_page.h"

#include "app/page_control.h"
#include "image/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QWidget>

#include <algorithm>

namespace programmer::app {

namespace {
// The form names of the pages; page i is the main page control's page i + 1, under its
// caption from the shared captions.
constexpr std::array<const char*, 9> kPageNames{"TabSheet2", "TabSheet3", "TabSheet4",
                                                "TabSheet5", "TabSheet6", "TabSheet7",
                                                "TabSheet8", "TabSheet9", "TabSheet11"};
enum Page { kInput1, kInput2, kInput3, kInput4, kFirstAlarm };
} // namespace

const std::array<SettingsPages::Handler, SettingsPages::kListCount>
    SettingsPages::kVisibilityHandlers{
        &SettingsPages::P1_act_lChange,     &SettingsPages::P1_act_hChange,
        &SettingsPages::P11_act_lChange,    &SettingsPages::P11_act_hChange,
        &SettingsPages::P1_act_fr_onChange, &SettingsPages::P1_act_fr_offChange,
        &SettingsPages::P1_act_PPChange,    &SettingsPages::P2_act_lChange,
        &SettingsPages::P2_act_hChange,     &SettingsPages::P21_act_lChange,
        &SettingsPages::P21_act_hChange,    &SettingsPages::Alrm1_actChange,
        &SettingsPages::Alrm2_actChange,    &SettingsPages::Alrm3_actChange,
        &SettingsPages::Alrm4_actChange,    &SettingsPages::Alrm5_actChange};

const std::array<SettingsPages::Handler, SettingsPages::kAlarmCount> SettingsPages::kEnableHandlers{
    &SettingsPages::Alrm1_enClick, &SettingsPages::Alrm2_enClick, &SettingsPages::Alrm3_enClick,
    &SettingsPages::Alrm4_enClick, &SettingsPages::Alrm5_enClick};

SettingsPages::SettingsPages(PageControl* pages) {
    for (std::size_t i = 0; i < kPageNames.size(); ++i) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(kPageNames[i]));
        pages->addPage(page, pages::caption(image::captions::page(int(i) + 1)));
        m_pages[i] = page;
    }

    const image::Settings initial;
    const pages::Input1Rules input1 = pages::buildInput1Page(m_pages[kInput1], initial.input1);
    const pages::Input2Rules input2 = pages::buildInput2Page(m_pages[kInput2], initial.input2);
    std::copy(input1.begin(), input1.end(), m_visibility.begin() + kP1Fall);
    std::copy(input2.begin(), input2.end(), m_visibility.begin() + kP2Fall);
    pages::buildSimpleInputPage(m_pages[kInput3], 3,
                                {QStringLiteral("Label205"), QStringLiteral("Label206")},
                                initial.inputs34[0]);
    pages::buildSimpleInputPage(m_pages[kInput4], 4,
                                {QStringLiteral("Label270"), QStringLiteral("Label271")},
                                initial.inputs34[1]);
    for (int k = 0; k < kAlarmCount; ++k) {
        const pages::AlarmRules alarm =
            pages::buildAlarmPage(m_pages[kFirstAlarm + k], k + 1, initial.alarms[k]);
        m_visibility[kAlarm1 + k] = alarm.visibility;
        m_enabling[k] = alarm.enabling;
    }

    // The operator's pick only: the window sets indexes from code without running these.
    for (int i = 0; i < kListCount; ++i)
        connect(m_visibility[i].action, &QComboBox::activated, this, kVisibilityHandlers[i]);
    // A tick from code runs the enable rule as well, so the boxes always follow it.
    for (int k = 0; k < kAlarmCount; ++k)
        connect(m_enabling[k].enable, &QCheckBox::toggled, this, kEnableHandlers[k]);
}

void SettingsPages::runVisibilityHandlers() {
    for (Handler handler : kVisibilityHandlers)
        (this->*handler)();
}

void SettingsPages::applyAlarmEnableRules() {
    for (Handler handler : kEnableHandlers)
        (this->*handler)();
}

void SettingsPages::P1_act_lChange() {
    m_visibility[kP1Fall].apply();
}
void SettingsPages::P1_act_hChange() {
    m_visibility[kP1Rise].apply();
}
void SettingsPages::P11_act_lChange() {
    m_visibility[kP11Fall].apply();
}
void SettingsPages::P11_act_hChange() {
    m_visibility[kP11Rise].apply();
}
void SettingsPages::P1_act_fr_onChange() {
    m_visibility[kFreqOn].apply();
}
void SettingsPages::P1_act_fr_offChange() {
    m_visibility[kFreqOff].apply();
}
void SettingsPages::P1_act_PPChange() {
    m_visibility[kPacket].apply();
}
void SettingsPages::P2_act_lChange() {
    m_visibility[kP2Fall].apply();
}
void SettingsPages::P2_act_hChange() {
    m_visibility[kP2Rise].apply();
}
void SettingsPages::P21_act_lChange() {
    m_visibility[kP21Fall].apply();
}
void SettingsPages::P21_act_hChange() {
    m_visibility[kP21Rise].apply();
}
void SettingsPages::Alrm1_actChange() {
    m_visibility[kAlarm1].apply();
}
void SettingsPages::Alrm2_actChange() {
    m_visibility[kAlarm2].apply();
}
void SettingsPages::Alrm3_actChange() {
    m_visibility[kAlarm3].apply();
}
void SettingsPages::Alrm4_actChange() {
    m_visibility[kAlarm4].apply();
}
void SettingsPages::Alrm5_actChange() {
    m_visibility[kAlarm5].apply();
}

void SettingsPages::Alrm1_enClick() {
    m_enabling[0].apply();
}
void SettingsPages::Alrm2_enClick() {
    m_enabling[1].apply();
}
void SettingsPages::Alrm3_enClick() {
    m_enabling[2].apply();
}
void SettingsPages::Alrm4_enClick() {
    m_enabling[3].apply();
}
void SettingsPages::Alrm5_enClick() {
    m_enabling[4].apply();
}

} // namespace programmer::app
