// The image positions of the controls, as the codec itself stores them.

#include "image/controls.h"
#include "image/image.h"
#include "image/positions.h"

#include <QTest>

#include <algorithm>

using namespace programmer;

namespace {

// The names of the controls that image byte `k` stores, in table order.
QStringList namesAt(std::size_t k) {
    // controlsOf() needs a Settings object to refer to. Only the names are used here, so its
    // values do not matter.
    image::Settings scratch;
    const std::vector<image::ControlRef> refs = image::controlsOf(scratch);
    QStringList names;
    for (std::size_t c : image::controlsAtPositions().at(k))
        names << QString::fromStdString(refs.at(c).name);
    return names;
}

} // namespace

// Checks two maps against each other: from an image byte to the controls it stores, and from a
// control to its bytes. Selected bytes are compared by name, and the last tests check that the
// maps agree as a whole and are built once. Controls are identified by their index in
// controlsOf(), so both maps depend on the order of that list.
class TestPositions : public QObject {
    Q_OBJECT

private slots:
    void everyPositionIsMapped() {
        image::Settings scratch;
        // There is one entry for each image byte and one for each control, including those with
        // nothing to store. The other tests index both maps directly and rely on this.
        QCOMPARE(image::controlsAtPositions().size(), image::kImageSize);
        QCOMPARE(image::positionsOfControls().size(), image::controlsOf(scratch).size());
    }

    void knownBytes_data() {
        QTest::addColumn<int>("byte");
        // The lists are compared in order, so the names in a row must follow the control table,
        // not just contain the right set.
        QTest::addColumn<QStringList>("names");
        QTest::newRow("stop levels")
            << 0 << QStringList{"Port1_stop_st", "Port2_stop_st", "Port3_stop_st", "Port4_stop_st"};
        QTest::newRow("record levels")
            << 1 << QStringList{"Port1_wr_st", "Port2_wr_st", "Port3_wr_st", "Port4_wr_st"};
        QTest::newRow("transmit levels")
            << 2 << QStringList{"Port1_tr_st", "Port2_tr_st", "Port3_tr_st", "Port4_tr_st"};
        QTest::newRow("transmit duration") << 3 << QStringList{"Tr_len"};
        // Controls of both inputs share this byte, which is why the input 2 tests mask it or
        // expect its default bits.
        QTest::newRow("mode and enable flags")
            << 4 << QStringList{"Port1_mode", "Enable11l", "Enable11h", "Enable21l", "Enable21h"};
        // Input 1's first block: each mode puts its own controls into the same bytes.
        QTest::newRow("input 1 action byte")
            << 7
            << QStringList{"P1_act_l", "P1_act_h", "P1_act_fr_on", "P1_act_fr_off", "P1_act_PP"};
        QTest::newRow("input 1 record, 1-->0 side")
            << 9 << QStringList{"P1O1l_ll", "P1O1fr_off_ll", "P1O1PP_ll"};
        QTest::newRow("input 1 record, 0-->1 side") << 14 << QStringList{"P1O1h_n", "P1O1fr_on_n"};
        // Fr_l is listed here and again at 37: a control may span several bytes, just as a byte
        // may serve several controls.
        QTest::newRow("frequency low byte, packet count") << 36 << QStringList{"Fr_l", "PP_num"};
        QTest::newRow("frequency high byte, pulse") << 37 << QStringList{"Fr_l", "Pulse_l"};
        QTest::newRow("frequency off time") << 41 << QStringList{"Fr_off_l"};
        QTest::newRow("input 2 times") << 42 << QStringList{"P2_l_l"};
        QTest::newRow("input 1 events 3, 4 mode byte")
            << 76 << QStringList{"P3O1_mode_l", "P3O1_mode_h"};
        QTest::newRow("alarm 2 flags")
            << 155 << QStringList{"Alrm2_en", "Alrm2_d1", "Alrm2_d2", "Alrm2_d3",
                                  "Alrm2_d4", "Alrm2_d5", "Alrm2_d6", "Alrm2_d7"};
        QTest::newRow("alarm 2 hour") << 156 << QStringList{"Alrm2_t"};
        QTest::newRow("alarm 5 last count") << 234 << QStringList{"A5O4_n"};
        // Here the 0-->1 time comes first, while the input 2 block starts with its 1-->0 time at
        // 42.
        QTest::newRow("input 3 rise time") << 235 << QStringList{"P3_l_h"};
        QTest::newRow("input 4 actions") << 240 << QStringList{"P4_act_l", "P4_act_h"};
        QTest::newRow("record no-scan") << 242 << QStringList{"R_1ns", "R_2ns", "R_3ns", "R_4ns"};
    }
    void knownBytes() {
        QFETCH(int, byte);
        // QTEST compares the result with the "names" column of the current row, so no QFETCH is
        // needed for it.
        QTEST(namesAt(std::size_t(byte)), "names");
    }

    void reservedBytesStoreNothing() {
        // The no-scan byte 242 is the last one in use. On failure the message gives the position,
        // since the loop covers all the bytes after it.
        for (std::size_t k = 243; k < image::kImageSize; ++k)
            QVERIFY2(image::controlsAtPositions()[k].empty(), qPrintable(QString::number(k)));
    }

    // Every control but the three Sleep boxes travels in the image; the two directions of
    // the map agree.
    void everyImageControlHasAPlace() {
        image::Settings scratch;
        const std::vector<image::ControlRef> refs = image::controlsOf(scratch);
        const auto& positions = image::positionsOfControls();
        for (std::size_t c = 0; c < refs.size(); ++c) {
            const bool sleep = refs[c].name.ends_with("_sleep");
            // The equality works both ways: a Sleep box with a position fails, and so does any
            // other control without one.
            QVERIFY2(positions[c].empty() == sleep, refs[c].name.c_str());
            for (std::size_t k : positions[c]) {
                const auto& stored = image::controlsAtPositions()[k];
                // Each position a control claims must list that control in turn. This proves one
                // direction of the agreement only.
                QVERIFY(std::find(stored.begin(), stored.end(), c) != stored.end());
            }
        }
        // The other direction follows from counting. If some byte listed a control that does not
        // claim it, pairs would exceed places, although each check in the loop above had passed.
        std::size_t pairs = 0;
        for (const auto& stored : image::controlsAtPositions())
            pairs += stored.size();
        std::size_t places = 0;
        for (const auto& at : positions)
            places += at.size();
        QCOMPARE(pairs, places);
    }

    // Compares addresses, not contents: both calls must return the same object, so the map is not
    // rebuilt per call and a reference to it, such as the loops above take, stays valid between
    // calls.
    void computedOnce() { QCOMPARE(&image::controlsAtPositions(), &image::controlsAtPositions()); }
};

QTEST_GUILESS_MAIN(TestPositions)
#include "tst_positions.moc"
