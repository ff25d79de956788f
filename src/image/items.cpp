/*
 * Holds the texts of the drop-down lists, each built on the first call and then shared by
 * reference. A text's position is its index, so inserting or reordering items changes what a
 * stored index means; the constants in items.h rely on these positions too.
 */
#include "items.h"

namespace programmer::image {

const ItemList& levelItems() {
    static const ItemList items{"0", "1", "Z"};
    return items;
}

const ItemList& actionItems() {
    static const ItemList items{"Выбрать действия", "Перейти в режим \"стоп\"",
                                "Перейти в режим \"запись\"", "Перейти в режим \"передача\""};
    return items;
}

// Only the first text differs from actionItems(); indices 1 to 3 name the same switches in both.
const ItemList& simpleActionItems() {
    static const ItemList items{"Нет действий", "Перейти в режим \"стоп\"",
                                "Перейти в режим \"запись\"", "Перейти в режим \"передача\""};
    return items;
}

const ItemList& modeItems() {
    static const ItemList items{"Нет действия", "Перевести в 0", "Перевести в 1", "Перевести в Z",
                                "Формировать импульсы"};
    return items;
}

const ItemList& input1ModeItems() {
    static const ItemList items{"Обычный", "Измерение частоты", "Прием посылок"};
    return items;
}

} // namespace programmer::image
