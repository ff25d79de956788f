#pragma once

#include <QWidget>

class QButtonGroup;
class QStackedWidget;

namespace programmer::app {

// A page control whose tabs wrap into several rows when they do not fit in one, as a
// multi-line tab control does: rows fill the whole width, and the row of the current page
// sits next to the page. Pages are plain widgets; each keeps its own objectName (TabSheet...).
class PageControl : public QWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);

    void addPage(QWidget* page, const QString& caption);
    int count() const;
    QWidget* page(int index) const;
    QString tabText(int index) const;
    // The tab of page `index`, for a test or a screenshot to find.
    QWidget* tab(int index) const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    // Shows the page `step` away from the current one (wrapping around when `wrap`), its tab
    // taking the focus.
    void stepPage(int step, bool wrap);
    // Number of tab rows at the current width.
    int rowCount() const { return m_rowCount; }

signals:
    void currentChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutTabs();

    QWidget* m_tabs;
    QStackedWidget* m_stack;
    QButtonGroup* m_group;
    int m_rowCount = 0;
};

} // namespace programmer::app
