#pragma once

#include "page_rules.h"

#include <QObject>

#include <array>

class QWidget;

namespace programmer::app {

class PageControl;

// The nine settings pages after the main page: inputs 1 to 4 and alarms 1 to 5.
// Their controls carry the form's names; the window binds them to the settings by name.
// The handlers below run on the operator's pick or click only: setting a list's index or a
// box's state from code runs none of the visibility handlers.
class SettingsPages : public QObject {
    Q_OBJECT
public:
    // Adds the pages "Вход 1" .. "Вход 4" and "Будильник 1" .. "Будильник 5" to `pages`.
    explicit SettingsPages(PageControl* pages);

    // The visibility handlers of every action list, in the order a read or a load runs them
    // after a decode: input 1's seven, input 2's four, then alarms 1 to 5.
    void runVisibilityHandlers();
    // The enable rule of every alarm (time and weekday boxes enabled exactly when ticked);
    // part of every decode.
    void applyAlarmEnableRules();

    // Visibility handlers: each shows the four output group boxes of its action list when the
    // list stands at "Выбрать действия" and hides them otherwise.
    void P1_act_lChange();
    void P1_act_hChange();
    void P11_act_lChange();
    void P11_act_hChange();
    void P1_act_fr_onChange();
    void P1_act_fr_offChange();
    void P1_act_PPChange();
    void P2_act_lChange();
    void P2_act_hChange();
    void P21_act_lChange();
    void P21_act_hChange();
    void Alrm1_actChange();
    void Alrm2_actChange();
    void Alrm3_actChange();
    void Alrm4_actChange();
    void Alrm5_actChange();

    // Enable handlers of the alarms' "Включить" boxes.
    void Alrm1_enClick();
    void Alrm2_enClick();
    void Alrm3_enClick();
    void Alrm4_enClick();
    void Alrm5_enClick();

private:
    // The action lists with their group boxes, in the order of the visibility handlers.
    enum List {
        kP1Fall,
        kP1Rise,
        kP11Fall,
        kP11Rise,
        kFreqOn,
        kFreqOff,
        kPacket,
        kP2Fall,
        kP2Rise,
        kP21Fall,
        kP21Rise,
        kAlarm1,
        kAlarm2,
        kAlarm3,
        kAlarm4,
        kAlarm5,
        kListCount
    };
    static constexpr int kAlarmCount = 5;
    using Handler = void (SettingsPages::*)();
    static const std::array<Handler, kListCount> kVisibilityHandlers;
    static const std::array<Handler, kAlarmCount> kEnableHandlers;

    std::array<QWidget*, 9> m_pages{};
    std::array<pages::OutputVisibility, kListCount> m_visibility{};
    std::array<pages::AlarmEnabling, kAlarmCount> m_enabling{};
};

} // namespace programmer::app
