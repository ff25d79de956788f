#pragma once

#include <QWidget>

class QButtonGroup;
class QStackedWidget;
class QVBoxLayout;

// A page control whose tabs wrap into several rows when they do not fit in one.
// Pages are plain widgets; each keeps its own objectName (TabSheet...).
class PageControl : public QWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);

    void addPage(QWidget* page, const QString& caption);
    int count() const;
    QWidget* page(int index) const;
    QString tabText(int index) const;
    int currentIndex() const;
    void setCurrentIndex(int index);

signals:
    void currentChanged(int index);

private:
    void layoutTabs();

    QWidget* m_tabs;
    QStackedWidget* m_stack;
    QButtonGroup* m_group;
};
