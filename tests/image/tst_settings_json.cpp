// Settings files as every program reads them: the values they set, the faults of text that is
// not JSON named by line and column, and the refusals of JSON that is no settings file. A
// refused file leaves the form as it was.
#include "image/controls.h"
#include "image/settings_json.h"

#include <QtTest/QTest>

using namespace programmer;

namespace {

// The value of the named control as a settings file writes it.
QString valueOf(image::Settings& settings, const std::string& name) {
    // controlsOf hands out pointers into the given settings, so what is read through them is the
    // form's present state.
    for (const image::ControlRef& control : image::controlsOf(settings))
        if (control.name == name) {
            if (auto* index = std::get_if<int*>(&control.value))
                return QString::number(**index);
            if (auto* text = std::get_if<std::string*>(&control.value))
                return QString::fromStdString(**text);
            // The kind left over is bool*. std::get throws std::bad_variant_access for anything
            // else, so a new kind of control needs a branch of its own above.
            return *std::get<bool*>(control.value) ? "true" : "false";
        }
    // No control has this name. The mark differs from the literal values the tests expect, so a
    // misspelt name fails such a comparison.
    return "?";
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table for the slot of
// the same name without the ending, which then runs once per row and fetches the columns by their
// names.
class TestSettingsJson : public QObject {
    Q_OBJECT

private slots:
    void writtenFormIsReadBack() {
        image::Settings changed;
        // An empty string means that the text was accepted; otherwise the function returns the
        // message that names the fault.
        QCOMPARE(image::readSettingsJson(R"({"Port2_wr_st": 2, "R_4ns": true, "P2_l_h": "700"})",
                                         changed),
                 std::string());
        for (const bool compact : {false, true}) {
            image::Settings read;
            QCOMPARE(image::readSettingsJson(image::settingsJson(changed, compact), read),
                     std::string());
            // Both sides are written in the default layout, whichever layout was read, so the
            // comparison is about the values and not about the white space.
            QCOMPARE(image::settingsJson(read), image::settingsJson(changed));
        }
        QCOMPARE(valueOf(changed, "Port2_wr_st"), "2");
        QCOMPARE(valueOf(changed, "R_4ns"), "true");
        QCOMPARE(valueOf(changed, "P2_l_h"), "700");
    }

    // A file is a whole configuration: opened onto a changed form, what it does not name
    // goes back to its initial value; a refused file leaves the form as it was.
    void aFileOpensWhole() {
        image::Settings form;
        QCOMPARE(image::readSettingsJson(R"({"Port2_wr_st": 2, "P2_l_h": "700"})", form),
                 std::string());
        QCOMPARE(image::readSettingsFile(R"({"R_4ns": true})", form), std::string());
        QCOMPARE(valueOf(form, "R_4ns"), "true");
        // The expected values come from a fresh Settings, so this test holds no copy of the
        // initial values.
        image::Settings initial;
        QCOMPARE(valueOf(form, "Port2_wr_st"), valueOf(initial, "Port2_wr_st"));
        QCOMPARE(valueOf(form, "P2_l_h"), valueOf(initial, "P2_l_h"));

        const std::string before = image::settingsJson(form);
        QVERIFY(!image::readSettingsFile(R"({"R_4ns": true, "Nope": 1})", form).empty());
        QCOMPARE(image::settingsJson(form), before);
    }

    void accepted_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("value");
        // The bytes EF BB BF are the UTF-8 byte-order mark. This is an ordinary literal because
        // the escapes must become real bytes; a raw string would pass them on as backslashes and
        // letters.
        QTest::newRow("byte-order mark, white space")
            << QByteArray("\xEF\xBB\xBF \r\n\t{ \"Port2_wr_st\" : 1 }\n") << "Port2_wr_st"
            << "1";
        QTest::newRow("an index as 1.0e0")
            << QByteArray(R"({"Port2_wr_st": 1.0e0})") << "Port2_wr_st"
            << "1";
        QTest::newRow("escapes in a name and a text")
            << QByteArray(R"({"P2_\u006c_h": "\u0037\u00300"})") << "P2_l_h"
            << "700";
        // The file names nothing, so the value is the one a fresh form starts with.
        QTest::newRow("empty object") << QByteArray("{}") << "Port2_wr_st"
                                      << "2";
    }
    void accepted() {
        QFETCH(QByteArray, json);
        QFETCH(QString, control);
        QFETCH(QString, value);
        image::Settings settings;
        QCOMPARE(image::readSettingsJson(json.toStdString(), settings), std::string());
        QCOMPARE(valueOf(settings, control.toStdString()), value);
    }

    void refused_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        // Lines and columns count from 1. The reason is put in last because arg() fills the lowest
        // marker left in the string, so no later call can replace anything inside the reason.
        const auto notJson = [](int line, int column, const char* reason) {
            return QStringLiteral("неверный JSON (строка %1, столбец %2): %3")
                .arg(line)
                .arg(column)
                .arg(QString::fromUtf8(reason));
        };
        QTest::newRow("empty") << QByteArray() << notJson(1, 1, "текст оборвался");
        QTest::newRow("no value") << QByteArray(R"({"Port2_wr_st": })")
                                  << notJson(1, 17, "ожидается значение");
        // Columns count characters and not bytes: the Cyrillic letter takes two bytes in UTF-8 but
        // one column, so the 2 stands at column 7 and not 8.
        QTest::newRow("no colon, third line, after Cyrillic")
            << QByteArray("{\n  \"R_4ns\": true,\n  \"ы\" 2}")
            << notJson(3, 7, "ожидается «:» после имени");
        // The fault is placed at the opening quote, column 11, and not at the end of the text
        // where the closing one was missed.
        QTest::newRow("open string")
            << QByteArray("{\"R_4ns\": \"abc}") << notJson(1, 11, "строка не закрыта кавычкой");
        QTest::newRow("text after the object")
            << QByteArray("{} {}") << notJson(1, 4, "после значения идёт лишний текст");
        QTest::newRow("trailing comma")
            << QByteArray(R"({"R_4ns": true,})") << notJson(1, 16, "ожидается имя в кавычках");
        // A number that starts with 0 ends there, so the reader stops at the 1 in column 18 and
        // asks for a separator instead of calling the number wrong.
        QTest::newRow("leading zero")
            << QByteArray(R"({"Port2_wr_st": 01})") << notJson(1, 18, "ожидается «,» или «}»");
        QTest::newRow("bare point")
            << QByteArray(R"({"Port2_wr_st": 1.})") << notJson(1, 19, "неверное число");
        QTest::newRow("bytes not UTF-8") << QByteArray("{\"P2_l_h\": \"\xC3\x28\"}")
                                         << notJson(1, 13, "байты не в кодировке UTF-8");
        // C0 AF would be "/" spread over two bytes. UTF-8 allows only the shortest form, so this
        // is refused like any other bad byte sequence.
        QTest::newRow("overlong UTF-8") << QByteArray("{\"P2_l_h\": \"\xC0\xAF\"}")
                                        << notJson(1, 13, "байты не в кодировке UTF-8");
        QTest::newRow("tab inside a string") << QByteArray("{\"P2_l_h\": \"a\tb\"}")
                                             << notJson(1, 14, "управляющий символ внутри строки");
        QTest::newRow("unknown escape") << QByteArray(R"({"P2_l_h": "\x41"})")
                                        << notJson(1, 13, "неверная escape-последовательность");
        QTest::newRow("lone surrogate") << QByteArray(R"({"P2_l_h": "\ud800"})")
                                        << notJson(1, 13, "одиночная половина суррогатной пары");
        // The first bracket stands at column 11, so column 75 is the 65th: the limit is met on the
        // way in, long before the thousandth bracket.
        QTest::newRow("nested a thousand deep")
            << "{\"R_4ns\": " + QByteArray(1000, '[') + QByteArray(1000, ']') + "}"
            << notJson(1, 75, "слишком глубокая вложенность");
        QTest::newRow("a word cut short")
            << QByteArray(R"({"R_4ns": tru})") << notJson(1, 11, "ожидается значение");
        // The column is that of the first character that is no hex digit, the G at 17, while an
        // unknown escape is placed at its backslash.
        QTest::newRow("a short \\u escape")
            << QByteArray(R"({"P2_l_h": "\u12G4"})")
            << notJson(1, 17, "неверная escape-последовательность \\u");
        QTest::newRow("a lone low surrogate")
            << QByteArray(R"({"P2_l_h": "x\udc00"})")
            << notJson(1, 14, "одиночная половина суррогатной пары");
        // The second escape is well formed but is no low surrogate, so the fault stays with the
        // first one at column 13.
        QTest::newRow("a high surrogate before a letter")
            << QByteArray(R"({"P2_l_h": "\ud800\u0041"})")
            << notJson(1, 13, "одиночная половина суррогатной пары");
        QTest::newRow("an array not closed")
            << QByteArray(R"({"R_4ns": [1 2]})") << notJson(1, 14, "ожидается «,» или «]»");
        // This and the next row are correct JSON, so the message gives no line or column; it is
        // the kind of the outermost value that is refused.
        QTest::newRow("an array") << QByteArray("[1, 2]")
                                  << "ожидается JSON-объект вида {\"имя элемента\": значение}";
        QTest::newRow("null") << QByteArray("null")
                              << "ожидается JSON-объект вида {\"имя элемента\": значение}";
        QTest::newRow("a name twice, spelt two ways")
            << QByteArray(R"({"R_4ns": true, "R_4n\u0073": false})")
            << "элемент R_4ns задан дважды";
        QTest::newRow("unknown name")
            << QByteArray(R"({"Nope": 1})") << "неизвестный элемент формы: Nope";
        // A name that would drive the terminal is shown escaped.
        QTest::newRow("unknown name holding control characters")
            << QByteArray("{\"\\u001b[31mred\\u0007\\u009b\": 1}")
            << "неизвестный элемент формы: \\u001b[31mred\\u0007\\u009b";
        // Both values are of the wrong kind. R_4ns comes first in the text, but P2_l_h sorts
        // before it and is the one reported.
        QTest::newRow("the first fault by name order")
            << QByteArray(R"({"R_4ns": 3, "P2_l_h": 5})")
            << "элемент P2_l_h: ожидается текст поля ввода (строка), а задано 5";
        // White space between the tokens goes, while the space inside the string "b c" stays.
        QTest::newRow("a value quoted as written, without white space")
            << QByteArray(R"({"R_4ns": [ 1, {"a" : "b c"} ]})")
            << "элемент R_4ns: ожидается состояние флажка (true или false), а задано "
               "[1,{\"a\":\"b c\"}]";
        // 1e2 is 100, a whole number but above 2. The message quotes the number as the file spells
        // it, not as it was converted.
        QTest::newRow("an index beyond its list") << QByteArray(R"({"Port2_wr_st": 1e2})")
                                                  << "элемент Port2_wr_st: номер пункта 1e2 вне "
                                                     "списка (0..2)";
        QTest::newRow("an index beyond a double") << QByteArray(R"({"Port2_wr_st": -1e999})")
                                                  << "элемент Port2_wr_st: номер пункта -1e999 "
                                                     "вне списка (0..2)";
    }
    void refused() {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        image::Settings settings;
        // Puts two texts into the form first, so that the comparison at the end is made on a form
        // that has been written to.
        QCOMPARE(image::readSettingsJson(R"({"Tr_len": "5", "P2_l_h": "300"})", settings),
                 std::string());
        const std::string before = image::settingsJson(settings);
        QCOMPARE(QString::fromStdString(image::readSettingsJson(json.toStdString(), settings)),
                 message);
        QCOMPARE(image::settingsJson(settings), before);
    }
};

// Creates no application object; these tests work on strings and values and need no event loop.
QTEST_APPLESS_MAIN(TestSettingsJson)
#include "tst_settings_json.moc"
