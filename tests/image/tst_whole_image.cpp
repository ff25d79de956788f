// The whole image: the initial form byte for byte, and the stability of encode and decode.

#include "form.h"
#include "image/controls.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace programmer;

using testing::Form;

namespace {

// The image of the form right after start-up, written out from the layout of each region.
QByteArray initialImage() {
    const QByteArray record = QByteArray::fromHex("00010101010101");
    const QByteArray records = record.repeated(4);
    const QByteArray alarm =
        QByteArray::fromHex("00000080") + QByteArray::fromHex("00010101").repeated(4);
    QByteArray image = QByteArray::fromHex("0F0F0F0C80"); // 0..4
    image += QByteArray::fromHex("010188") + records;     // 5..35
    image += QByteArray(6, '\0');                         // 36..41
    image += QByteArray::fromHex("010188") + records;     // 42..72
    image += QByteArray::fromHex("020288") + records;     // 73..103
    image += QByteArray::fromHex("020288") + records;     // 104..134
    image += alarm.repeated(5);                           // 135..234
    image += QByteArray::fromHex("010101018888");         // 235..240
    image += QByteArray(15, '\0');                        // 241..255
    return image;
}

// A form with every control at a random value of its kind; texts from a pool of the
// interesting cases of number conversion. The alarm time boxes take digits only, so their
// hours and minutes stay within 0..99, which the box shows back unchanged.
Form randomForm(QRandomGenerator& random) {
    static const char* const kTexts[] = {"0",    "100",    "150",  "-100",      "25500", "25600",
                                         "300",  "$FF",    "0x10", "abc",       "",      " 7",
                                         "1000", "262144", "-5",   "2147483647"};
    static const char* const kTimes[] = {"  :  ", " 7:05", "07:30", "99:99", "23:  ", " 0: 0"};
    static const QRegularExpression alarmTime(QStringLiteral("Alrm\\d_t"));
    image::Settings settings;
    for (const image::ControlRef& control : image::controlsOf(settings)) {
        if (auto* index = std::get_if<int*>(&control.value))
            **index = static_cast<int>(random.bounded(3)); // fits every list
        else if (auto* state = std::get_if<bool*>(&control.value))
            **state = random.bounded(2) == 1;
        else if (alarmTime.match(QString::fromStdString(control.name)).hasMatch())
            *std::get<std::string*>(control.value) = kTimes[random.bounded(int(std::size(kTimes)))];
        else
            *std::get<std::string*>(control.value) = kTexts[random.bounded(int(std::size(kTexts)))];
    }
    return Form(settings);
}

} // namespace

class TestWholeImage : public QObject {
    Q_OBJECT

private slots:
    void initialFormGivesTheGoldenImage() {
        const QByteArray golden = initialImage();
        QCOMPARE(golden.size(), 256);
        QCOMPARE(testing::bytes(Form().encode(), 0, 255), golden);
    }

    void decodingTheGoldenImageChangesNothing() {
        Form form;
        form.decode(Form().encode());
        QCOMPARE(form.values(), Form().values());
    }

    // Encoding reads the form only: the same form gives the same bytes; and a form decoded
    // from its own image encodes to that image again.
    void encodeDecodeEncodeIsStable_data() {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed = 1; seed <= 40; ++seed)
            QTest::addRow("random form %u", seed) << seed;
    }
    void encodeDecodeEncodeIsStable() {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        Form form = randomForm(random);
        const image::Image image = form.encode();
        QCOMPARE(form.encode(), image);
        QCOMPARE(image[4] & 0x10, 0);
        QCOMPARE(testing::bytes(image, 243, 255), QByteArray(13, '\0'));

        form.decode(image);
        QCOMPARE(form.encode(), image);

        // Onto the initial form: the image that results is itself stable.
        Form fresh;
        fresh.decode(image);
        const image::Image once = fresh.encode();
        fresh.decode(once);
        QCOMPARE(fresh.encode(), once);
        // Input 2's times and action bytes always come through.
        QCOMPARE(testing::bytes(once, 42, 44), testing::bytes(image, 42, 44));
        QCOMPARE(testing::bytes(once, 104, 106), testing::bytes(image, 104, 106));
    }
};

QTEST_GUILESS_MAIN(TestWholeImage)
#include "tst_whole_image.moc"
