#pragma once

#include <QComboBox>

namespace programmer::app {

// A drop-down list that a screen reader calls by its accessible name, its current item
// being its value: Qt on Linux names a list by its current item ("Z", "Обычный"), which
// says nothing of what the list is for.
class NamedList : public QComboBox {
    Q_OBJECT
public:
    explicit NamedList(QWidget* parent = nullptr);
};

} // namespace programmer::app
