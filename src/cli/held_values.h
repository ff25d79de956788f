#pragma once

#include "environment.h"

#include "image/held_value.h"
#include "image/image.h"
#include "image/settings.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace programmer::cli {

// How a command takes settings whose values the device will not hold as written: refused;
// taken as the window's "Записать как есть" takes them, each one named on stderr; or taken
// so without a word, by a command that shows them itself (the sheet lists them on the page).
enum class Unheld { Refuse, AsForm, Silently };

// One value the device will not hold as written, in the tool's words.
struct HeldIssue {
    QString control; // the control's name
    QString caption; // the captions around it, outermost first
    QString line; // P1_l_l (Вход 1 › …): «30000» → «4400»: больше наибольшего значения …
    QByteArray json; // the same as one JSON object
};

// The edit boxes of `settings` whose values the device will not hold as written, and the
// impossible times of its enabled alarms.
QList<HeldIssue> settingsIssues(const image::Settings& settings);
// The enabled alarms of an image whose stored time no clock shows, with the stored bytes.
QList<HeldIssue> imageIssues(const image::Image& image);

// Applies `unheld` to the settings read from `path`: with Refuse and any issue, says what the
// device would hold instead and gives false; with AsForm names each issue on stderr and
// gives true.
bool acceptHeldValues(Console& console, const QString& path, const image::Settings& settings,
                      Unheld unheld);

} // namespace programmer::cli
