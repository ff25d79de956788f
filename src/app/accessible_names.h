#pragma once

namespace programmer::app {

class FormBinding;

// Names every control of the settings table for a screen reader, in this one place, from
// the table's captions (image::spokenName): "Вход 1, В режиме обычного входа, События 1 и
// 2, Переход 1-->0 на время, Выход 1, Длительность 1". An edit box followed by a unit is
// described by it ("ms"). A control added to the table is named by its row.
void nameForScreenReaders(const FormBinding& binding);

} // namespace programmer::app
