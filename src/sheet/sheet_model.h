#pragma once

#include "image/image.h"
#include "image/settings.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// What the sheet says, as plain values: built from the codec without painting, so that tests
// read which lines appear without a PDF.
namespace programmer::sheet {

// Where the configuration came from and when the sheet was made.
struct SheetHead {
    QString source; // a file path, "port:NAME", or the window's form
    QDateTime created;
    QString version; // of the program that made the sheet
};

// A value typed on the form that the device will hold differently.
struct UnheldValue {
    QString captions; // where the window shows it, outermost first
    QString text;     // as typed
    QString held;     // what the device will hold
    QString reason;
};

// A pulse train: level 1 for `onMs`, level 0 for `offMs`, `count` times.
struct PulseTrain {
    int onMs = 0;
    int offMs = 0;
    int count = 0;
};

// One output of a per-output action, in the window's words; pulses with their train.
struct OutputLine {
    QString text;   // «Выход 2: Перевести в 1»
    QString detail; // the numbers of a pulse train, else empty
    std::optional<PulseTrain> pulses;
};

// An event that takes effect: "Переход 1-->0 на время 100 ms: Перейти в режим "стоп"", and
// for "Выбрать действия" its outputs whose mode is not "Нет действия".
struct EventEntry {
    QString text;
    QList<OutputLine> outputs;
};

struct InputSection {
    QString title;     // «Вход 1»
    QStringList facts; // the mode, the frequency band, the packet limits
    QList<EventEntry> events;
    QString idle; // said when no event takes effect
};

struct StateColumn {
    // the state's caption, e.g. «Состояние "стоп"»
    QString caption;
    std::array<QString, 4> levels; // per output: "0", "1" or "Z"
    QString duration;              // the transmit state's «Длительность: 60 мин»
    QStringList notes;             // inputs not scanned, Sleep
};

struct AlarmEntry {
    int number = 0; // 1..5
    QString title;  // «Будильник 1»
    bool enabled = false;
    bool fires = false;         // enabled, on some day, at a time of day
    int minuteOfDay = 0;        // when it fires
    QString time;               // "07:30", or the time as the device holds it
    std::array<bool, 7> days{}; // Monday .. Sunday
    QString summary;            // «07:30; Пн, Ср», or why it will not fire
    QString action;             // the action list's item
    QList<OutputLine> outputs;
};

struct Sheet {
    QString title;
    QStringList head; // «Источник: ...», ...
    QList<UnheldValue> unheld;
    std::array<QString, 4> outputRows; // «Выход 1» ..
    std::array<StateColumn, 3> states; // stop, transmit, record, as the main page shows them
    QList<InputSection> inputs;
    std::array<QString, 7> weekdays; // «Пн» .. «Вс»
    QList<AlarmEntry> alarms;
};

// The sheet of `image` decoded onto `base` (the form as it stands, or the initial form).
Sheet buildSheet(const image::Image& image, const image::Settings& base, const SheetHead& head,
                 const QList<UnheldValue>& unheld = {});

// The edit boxes of `settings` whose text the device will hold differently, in the words of
// the sheet's box (from the image layer's judgement of each control).
QList<UnheldValue> unheldValuesOf(const image::Settings& settings);

// The first 16 hex digits of the image's SHA-256.
QString imageHash(const image::Image& image);

} // namespace programmer::sheet
