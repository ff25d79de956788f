#pragma once

#include "image/controls.h"
#include "image/items.h"

#include <QString>

#include <array>
#include <string>

class QComboBox;
class QWidget;

namespace programmer::app {

namespace pages {

// The two columns of an input's tab: the 1-->0 transition on the left (names ending in l),
// the 0-->1 transition on the right (names ending in h).
enum class Side { Fall = 0, Rise = 1 };
inline constexpr std::array<Side, 2> kSides{Side::Fall, Side::Rise};

// Where the columns of a tab stand. The transition label and the time edit have the same x on
// every tab; the action list (and whatever sits under it) starts at the column's x.
struct ColumnLayout {
    std::array<int, 2> x; // left and right column
    int textY;            // the transition label; the time edit sits 2 px higher
    int actionY;
};

// The controls of one transition header, named by the control table's naming of the tab:
// P2 gives P2_l_l and P2_act_l on the left, P2_l_h and P2_act_h on the right.
struct TransitionNames {
    QString label; // objectName of the captions::transition() label; empty when it has none
    QString time;
    QString action;
};
TransitionNames transitionNames(const image::TransitionNaming& naming, Side side,
                                const QString& label = {});

// The label "Переход 1-->0 на время" (or 0-->1), the transition time edit with its unit "ms",
// and the action list of one transition. Returns the action list.
QComboBox* makeTransitionHeader(QWidget* parent, const ColumnLayout& layout, Side side,
                                const TransitionNames& names, const std::string& time,
                                const image::ItemList& items, int action);

} // namespace pages

} // namespace programmer::app
