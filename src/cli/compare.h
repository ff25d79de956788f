#pragma once

#include "image/image.h"

#include <QByteArray>
#include <QStringList>

namespace programmer::cli {

// The image bytes that differ, one line each: the position, both values, and the controls
// whose values that byte stores, with their captions. Empty when the images are equal.
QStringList byteDifferences(const image::Image& expected, const image::Image& actual,
                            const QString& expectedName, const QString& actualName);

// The controls whose values differ after decoding both images onto the initial form.
struct SettingsDifference {
    QString control;         // the form's control name
    QString page;            // its page's tab caption
    QString caption;         // the captions around it, outermost first
    QString a, b;            // both values as the window shows them
    QByteArray jsonA, jsonB; // both values as decode writes them
};
QList<SettingsDifference> settingsDifferences(const image::Image& a, const image::Image& b);

} // namespace programmer::cli
