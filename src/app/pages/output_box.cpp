/*
 * Builds the group box of an output, with a mode list and three rows for its pulse train, and
 * places four such boxes for one action list. Positions inside a box are relative to that box, so
 * callers decide just where the box itself goes.
 */
#include "output_box.h"

#include "app/widgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPoint>

namespace programmer::app {

namespace pages {

namespace {

constexpr int kLabelX = 8;
constexpr int kEditX = 100;
// An edit box ends at 100 + 57 = 157, level with the right edge of the mode list (8 + 149), and
// the unit follows at 160.
constexpr int kEditWidth = 57;
// Rows are 16 apart, so neighbouring edit boxes overlap by one pixel.
constexpr int kEditHeight = 17;
constexpr int kUnitX = 160;

// One row of the pulse train: a label, its edit box and an optional unit.
void addRow(QGroupBox* box, const QString& label, int labelY, const std::string& name,
            const std::string& text, int editY, const QString& unit = {}) {
    app::makeLabel(box, label, kLabelX, labelY);
    app::makeEdit(box, app::fromUtf8(name), kEditX, editY, kEditWidth, app::fromUtf8(text),
                  kEditHeight);
    // The count row passes no unit and gets no label here.
    if (!unit.isEmpty())
        app::makeLabel(box, unit, kUnitX, editY);
}

} // namespace

QGroupBox* makeOutputBox(QWidget* parent, int output, const image::OutputBoxNames& names,
                         const image::OutputAction& initial, const QPoint& at,
                         const OutputBoxLook& look) {
    namespace cap = image::captions;
    // The parent owns the box, and the box owns the controls created in it.
    auto* box = new QGroupBox(caption(cap::outputBox(output)), parent);
    box->setObjectName(app::fromUtf8(names.box));
    box->setGeometry(at.x(), at.y(), look.width, kOutputBoxHeight);
    app::makeCombo(box, app::fromUtf8(names.mode), 8, 16, 149, image::modeItems(), initial.mode);
    const QString ms = caption(cap::kMilliseconds);
    addRow(box, look.pulseOnLabel, 41, names.pulseOn, initial.pulseOn, 40, ms);
    addRow(box, caption(cap::kPulseOff), 58, names.pulseOff, initial.pulseOff, 56, ms);
    addRow(box, caption(cap::kCount), 74, names.count, initial.count, 72);
    return box;
}

void makeOutputBoxes(QWidget* parent, const image::OutputNaming& naming,
                     const image::OutputActions& initial, const std::array<QPoint, 4>& at,
                     const OutputBoxLook& look) {
    // Outputs are numbered from 1 in names and captions but from 0 in the arrays: output 4 takes
    // initial[3] and at[3].
    for (int n = 1; n <= 4; ++n)
        makeOutputBox(parent, n, naming.output(n), initial[n - 1], at[n - 1], look);
}

} // namespace pages

} // namespace programmer::app
