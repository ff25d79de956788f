#pragma once

#include "caption_text.h"

#include "image/controls.h"

#include <QString>

#include <array>

class QGroupBox;
class QPoint;
class QWidget;

namespace programmer::app {

namespace pages {

inline constexpr int kOutputBoxWidth = 217;
inline constexpr int kOutputBoxHeight = 101;

// How a group box looks where pages differ: its width and the label of "Длительность 1".
struct OutputBoxLook {
    int width = kOutputBoxWidth;
    QString pulseOnLabel = caption(image::captions::kPulseOn);
};

// The group box "Выход n : " of output n: its mode list and the two durations and the count
// of its pulse train, named after `names` and holding `initial`.
QGroupBox* makeOutputBox(QWidget* parent, int output, const image::OutputBoxNames& names,
                         const image::OutputAction& initial, const QPoint& at,
                         const OutputBoxLook& look = {});

// The four group boxes of one action list, output n at `at[n - 1]`.
void makeOutputBoxes(QWidget* parent, const image::OutputNaming& naming,
                     const image::OutputActions& initial, const std::array<QPoint, 4>& at,
                     const OutputBoxLook& look = {});

} // namespace pages

} // namespace programmer::app
