#pragma once

#include <QAbstractButton>
#include <QStyleOptionTab>

namespace programmer::app {

// One tab of the page control, drawn by the style as a tab of a tab bar. Only the tab of the
// current page takes the keyboard focus (as one tab bar would): Left and Right, Home and End
// move to another page and take the focus with them. A screen reader sees a page tab.
class PageTab : public QAbstractButton {
    Q_OBJECT
public:
    PageTab(const QString& caption, QWidget* parent);

    QSize sizeHint() const override;
    void setPosition(QStyleOptionTab::TabPosition position);

    // Makes the accessibility layer describe every PageTab as a page tab; once per program.
    static void installAccessibility();

signals:
    // Left, Right, Home or End on the focused tab: the page `step` away (-1, +1), or the
    // first (Home, `step` < -1) or the last (End, `step` > 1).
    void stepRequested(int step);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QStyleOptionTab styleOption() const;

    QStyleOptionTab::TabPosition m_position = QStyleOptionTab::Middle;
};

} // namespace programmer::app
