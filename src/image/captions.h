#pragma once

#include <string_view>

// The texts that the window shows around its settings controls (UTF-8): page and tab
// captions, frame headings, group box titles, labels, check box texts and units. The window's
// builders and the control table (and through it the command-line tool) read them from here,
// so each text is written once. Every view refers to storage that lives as long as the program.
namespace programmer::image::captions {

// Tab captions of the main page control, first to last.
inline constexpr int kPageCount = 10;
std::string_view page(int index); // 0 = "Основные параметры", 1..4 inputs, 5..9 alarms
std::string_view inputPage(int input); // input 1..4: "Вход 1" ..
std::string_view alarmPage(int k);     // alarm 1..5: "Будильник 1" ..

// Main page: the three device-state frames.
inline constexpr std::string_view kStopState = "Состояние \"стоп\" : ";
inline constexpr std::string_view kTransmitState = "Состояние \"передача\" : ";
inline constexpr std::string_view kRecordState = "Состояние \"запись\" : ";
std::string_view levelRow(int output); // "Выход 1 :" .. "Выход 4 :"
std::string_view noScan(int input);    // "Не сканировать вход 1" ..
inline constexpr std::string_view kSleep = "Перейти в Sleep";
inline constexpr std::string_view kTransmitDuration = "Длительность:";
inline constexpr std::string_view kMinutes = "мин";

// Inputs: the tabs of input 1's modes and of the event pairs.
inline constexpr std::string_view kInput1Mode = "Режим :";
inline constexpr std::string_view kNormalModeTab = "В режиме обычного входа";
inline constexpr std::string_view kFrequencyModeTab = "В режиме измерения частоты";
inline constexpr std::string_view kPacketModeTab = "Прием посылок";
inline constexpr std::string_view kEvents12Tab = "События 1 и 2";
inline constexpr std::string_view kEvents34Tab = "События 3 и 4";
inline constexpr std::string_view kEnableEvent = "Разрешить событие";
// The heading of a transition column: "Переход 1-->0 на время" or "Переход 0-->1 на время".
std::string_view transition(bool rise);
inline constexpr std::string_view kMilliseconds = "ms";
// An action list shows no caption: a screen reader calls it by this word.
inline constexpr std::string_view kAction = "Действие";

// An output group box: its title and the labels of its three numbers. Input 1's first event
// tab writes the first label without the blank before the colon.
std::string_view outputBox(int output); // "Выход 1 : " ..
inline constexpr std::string_view kPulseOn = "Длительность 1 :";
inline constexpr std::string_view kPulseOnTight = "Длительность 1:";
inline constexpr std::string_view kPulseOff = "Длительность 0 :";
inline constexpr std::string_view kCount = "Количество :";

// Input 1's frequency mode.
inline constexpr std::string_view kFrequencyFrom = "Частота от :";
inline constexpr std::string_view kFrequencyTo = "до :";
inline constexpr std::string_view kHertz = "Гц";
inline constexpr std::string_view kFrequencyOnTab = "При появлении";
inline constexpr std::string_view kFrequencyOffTab = "При пропадании";
inline constexpr std::string_view kHoldTime = "Длительность :";
inline constexpr std::string_view kQuarterSeconds = "x250ms";

// Input 1's packet mode: two rows "<caption> от" [lower] "до" [upper], then the count.
inline constexpr std::string_view kPulseLimits = "Длительность посылки : от";
inline constexpr std::string_view kPauseLimits = "Длительность паузы : от";
inline constexpr std::string_view kUpTo = "до";

// Alarm pages.
inline constexpr std::string_view kAlarmEnable = "Включить";
inline constexpr std::string_view kAlarmTime = "Время :";
inline constexpr std::string_view kAlarmDays = "Дни :";
std::string_view weekday(int day); // 0 = "Пн" .. 6 = "Вс"

} // namespace programmer::image::captions
