#pragma once

#include "named_list.h"

#include "link/ports.h"

#include <QComboBox>
#include <QStringList>

namespace programmer::app {

// The port selector ("ComSelect"). Its entries are the ports the system lists and the
// names given on the command line; they are listed anew each time the list is opened, so
// that an adapter plugged in meanwhile shows up and an unplugged one goes. A refill keeps
// the selected entry and the given names and emits no change of selection: it never
// touches the link. Each entry's tooltip says what the adapter is and, when the current
// user may not open it, why and what to do.
class PortSelector : public NamedList {
    Q_OBJECT
public:
    explicit PortSelector(QWidget* parent = nullptr);

    // Where the system's ports come from and the names given on the command line; fills
    // the list and selects the entry initialPortEntry() chooses, without a change signal.
    void setPorts(link::PortLister listPorts, const QStringList& givenPorts);

    // Lists the ports again, keeping the selected entry and the given names.
    void refill();

    void showPopup() override;

private:
    void fill(const QStringList& keep);
    void showCurrentTip();

    link::PortLister m_listPorts;
    QStringList m_givenPorts;
};

} // namespace programmer::app
