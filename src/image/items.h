#pragma once

#include <string>
#include <vector>

namespace programmer::image {

// Item texts of the drop-down lists, in index order (UTF-8). Shared by the window and
// the command-line tool so that both agree on what an index means.
using ItemList = std::vector<std::string>;

const ItemList& levelItems();  // "0", "1", "Z"
const ItemList& actionItems(); // "Выбрать действия", then the three state switches
const ItemList& simpleActionItems(); // inputs 3 and 4: "Нет действий", then the state switches
const ItemList& modeItems(); // "Нет действия" .. "Формировать импульсы"
const ItemList& input1ModeItems(); // "Обычный", "Измерение частоты", "Прием посылок"

// The items that rules and steps look for, by index.
namespace item {
inline constexpr int kPerOutput = 0;  // actionItems(): "Выбрать действия"
inline constexpr int kNoActions = 0;  // simpleActionItems(): "Нет действий"
inline constexpr int kNoAction = 0;   // modeItems(): "Нет действия"
inline constexpr int kModePulses = 4; // modeItems(): "Формировать импульсы"
} // namespace item

} // namespace programmer::image
