#pragma once

#include <array>

class PageControl;
class QWidget;

// The nine settings pages after the main page: inputs 1 to 4 and alarms 1 to 5.
// Their controls carry the form's names; the window binds them to the settings by name.
class SettingsPages {
public:
    // Adds the pages "Вход 1" .. "Вход 4" and "Будильник 1" .. "Будильник 5" to `pages`.
    explicit SettingsPages(PageControl* pages);

    // The visibility handlers of every action list, in the order a read or a load runs them
    // after a decode: input 1's seven, input 2's four, then alarms 1 to 5.
    void runVisibilityHandlers();
    // The enable rule of every alarm (time and weekday boxes enabled exactly when ticked);
    // part of every decode.
    void applyAlarmEnableRules();

private:
    std::array<QWidget*, 9> m_pages{};
};
