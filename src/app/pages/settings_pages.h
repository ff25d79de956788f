#pragma once

#include <QObject>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QWidget;

namespace programmer::app {

class PageControl;

// The nine settings pages after the main page: inputs 1 to 4 and alarms 1 to 5.
// Their controls carry the form's names; the window binds them to the settings by name, and
// the form's visibility rules (image/visibility.h) find their widgets by name too. The rules
// follow the operator's pick or click only: setting a list's index from code runs none.
class SettingsPages : public QObject {
    Q_OBJECT
public:
    // Adds the pages "Вход 1" .. "Вход 4" and "Будильник 1" .. "Будильник 5" to `pages`.
    explicit SettingsPages(PageControl* pages);

    // The visibility rule of every action list, in the order a read or a load runs them after
    // a decode: input 1's seven, input 2's four, then alarms 1 to 5. Each shows the four
    // output group boxes of its list while it stands at "Выбрать действия" and hides them
    // otherwise; hiding keeps their values.
    void runVisibilityHandlers();
    // The enable rule of every alarm (time and weekday boxes enabled exactly when ticked);
    // part of every decode.
    void applyAlarmEnableRules();

private:
    struct OutputRule {
        QComboBox* action = nullptr;
        std::array<QWidget*, 4> boxes{};
        void apply() const;
    };
    struct AlarmRule {
        QCheckBox* enable = nullptr;
        std::array<QWidget*, 8> boxes{}; // the time, then Monday .. Sunday
        void apply() const;
    };

    std::array<QWidget*, 9> m_pages{};
    std::vector<OutputRule> m_outputRules;
    std::vector<AlarmRule> m_alarmRules;
};

} // namespace programmer::app
