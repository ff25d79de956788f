// The order of the port list: by letters, then by the number at the end as a number, the
// same on Linux and Windows.

#include "link/port_order.h"

#include <QTest>

#include <algorithm>

using namespace programmer::link;

// Sorts port lists with portNameLess and checks that they come out in natural order. Each data row
// gives names out of order and the order expected; the test wraps the names in PortInfo records,
// sorts those and compares the names alone.
class TestPortOrder : public QObject {
    Q_OBJECT

private slots:
    void namesInNaturalOrder_data() {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("USB adapters") << QStringList{"ttyUSB10", "ttyUSB2", "ttyUSB1", "ttyUSB0"}
                                      << QStringList{"ttyUSB0", "ttyUSB1", "ttyUSB2", "ttyUSB10"};
        QTest::newRow("kinds of port") << QStringList{"ttyUSB0", "ttyS10", "ttyACM1", "ttyS2"}
                                       << QStringList{"ttyACM1", "ttyS2", "ttyS10", "ttyUSB0"};
        // "com3" has to land between COM2 and COM10, so letter case must not count; by character
        // code it would come last.
        QTest::newRow("COM ports") << QStringList{"COM10", "com3", "COM2", "COM1"}
                                   << QStringList{"COM1", "COM2", "com3", "COM10"};
        // ttyS09 and ttyS9 carry the same number, 9, yet need a fixed order: the one with the zero
        // goes first.
        QTest::newRow("leading zeros") << QStringList{"ttyS010", "ttyS9", "ttyS09"}
                                       << QStringList{"ttyS09", "ttyS9", "ttyS010"};
    }
    void namesInNaturalOrder() {
        QFETCH(QStringList, given);
        QFETCH(QStringList, sorted);
        QList<PortInfo> ports;
        for (const QString& name : given)
            ports << PortInfo{name, name, {}, {}, {}, std::nullopt, std::nullopt};
        std::sort(ports.begin(), ports.end(), portNameLess);
        QStringList names;
        for (const PortInfo& port : ports)
            names << port.name;
        QCOMPARE(names, sorted);
    }
};

QTEST_APPLESS_MAIN(TestPortOrder)
#include "tst_port_order.moc"
