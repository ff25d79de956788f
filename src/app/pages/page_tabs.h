#pragma once

#include <QString>

class QRect;
class QTabWidget;
class QWidget;

namespace programmer::app {

namespace pages {

// An inner page control at `geometry` within `parent`.
QTabWidget* makeTabs(QWidget* parent, const QString& name, const QRect& geometry);
// An inner page control that fills `parent`.
QTabWidget* makeFillingTabs(QWidget* parent, const QString& name);
// A new empty tab of `tabs`, named `name`, under `caption`.
QWidget* addTab(QTabWidget* tabs, const QString& name, const QString& caption);

} // namespace pages

} // namespace programmer::app
