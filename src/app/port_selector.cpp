/*
 * Keeps a combo box of serial ports in step with the system. Each fill asks the lister for ports,
 * merges in the given and kept names and stores a tooltip with every entry; the caller then sets
 * the selection. Signals stay blocked while entries and index change, so the tooltip of the closed
 * box is refreshed by a direct call afterwards.
 */
#include "port_selector.h"

#include "port_list.h"

#include <QSignalBlocker>

#include <algorithm>

#include <utility>

namespace programmer::app {

PortSelector::PortSelector(QWidget* parent) : NamedList(parent) {
    connect(this, &QComboBox::currentIndexChanged, this, &PortSelector::showCurrentTip);
}

void PortSelector::setPorts(link::PortLister listPorts, const QStringList& givenPorts) {
    m_listPorts = std::move(listPorts);
    m_givenPorts = givenPorts;
    fill({});
    const QSignalBlocker quiet(this);
    QStringList entries;
    for (int i = 0; i < count(); ++i)
        entries << itemText(i);
    setCurrentIndex(app::initialPortEntry(entries, m_givenPorts));
    showCurrentTip();
}

void PortSelector::refill() {
    // Read before fill() clears the list, which would lose the selection.
    const QString selected = currentText();
    fill(selected.isEmpty() ? QStringList() : QStringList{selected});
    // The blocker inside fill() ended with that call, so setting the index needs its own.
    const QSignalBlocker quiet(this);
    setCurrentIndex(findText(selected));
    showCurrentTip();
}

void PortSelector::showPopup() {
    refill();
    QComboBox::showPopup();
}

// Replaces the entries; the system's ports, then the given names and `keep`, which the
// system may not list (pseudo-terminals, a selected adapter that was unplugged).
void PortSelector::fill(const QStringList& keep) {
    // Without a lister, just the given and kept names are shown.
    const QList<link::PortInfo> system = m_listPorts ? m_listPorts() : QList<link::PortInfo>();
    const QStringList entries = app::portEntries(app::portNames(system), m_givenPorts + keep);
    // clear() and the first addItem() both move the current index, which would otherwise be
    // signalled as a change.
    const QSignalBlocker quiet(this);
    clear();
    for (const QString& name : entries) {
        // A name the system does not list keeps an empty description, and its path is derived from
        // the name for the access check.
        const auto listed = std::find_if(system.begin(), system.end(),
                                         [&](const link::PortInfo& p) { return p.name == name; });
        link::PortInfo info;
        if (listed != system.end())
            info = *listed;
        info.name = name;
        if (info.path.isEmpty())
            info.path = link::portPath(name);
        addItem(name);
        setItemData(count() - 1, app::portTip(info, link::portAccessProblem(info.path)),
                    Qt::ToolTipRole);
    }
}

// The closed selector shows the tooltip of its selected entry.
void PortSelector::showCurrentTip() {
    setToolTip(currentIndex() >= 0 ? itemData(currentIndex(), Qt::ToolTipRole).toString()
                                   : QString());
}

} // namespace programmer::app
