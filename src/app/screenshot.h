#pragma once

#include <QString>

namespace programmer::app {

class MainWindow;

// Writes a picture of the whole window for each page, DIR/NN-<page>.png, and one for every
// tab of every tab widget inside a page, DIR/NN-<page>-<tabs>-MM.png, so that each part of
// the form can be looked at. Returns an error message, or an empty string.
QString writeScreenshots(MainWindow& window, const QString& dir);

} // namespace programmer::app
