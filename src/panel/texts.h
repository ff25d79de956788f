#pragma once

#include "link/device.h"

#include <string>

// The words of the operator's faces (the window and the page): the status line after each
// device command, the boxes and their buttons.
namespace programmer::panel {

inline constexpr const char* kTitle = "Программатор";

// The main page's command buttons: the connection, the clock, the file and the device.
namespace button {
inline constexpr const char kConnect[] = "Подключить";
inline constexpr const char kDisconnect[] = "Отключить";
inline constexpr const char kSetClock[] = "Синхронизировать время";
inline constexpr const char kCheckClock[] = "Проверить время";
inline constexpr const char kSave[] = "Сохранить в файл";
inline constexpr const char kLoad[] = "Загрузить из файла";
inline constexpr const char kWrite[] = "Прошивка параметров";
inline constexpr const char kRead[] = "Чтение параметров";
} // namespace button

// The main page's connection frame: its labels, and the names a screen reader gives the port
// list and the progress bar, which show no caption of their own.
namespace connection {
inline constexpr const char kPortLabel[] = "Порт :";
inline constexpr const char kPortName[] = "Порт";
inline constexpr const char kStatusLabel[] = "Состояние :";
inline constexpr const char kProgressName[] = "Ход обмена";
// A port's tooltip in the port list: what the system tells about its adapter.
inline constexpr const char kPortMaker[] = "Изготовитель: ";
inline constexpr const char kPortSerialNumber[] = "Серийный номер: ";
} // namespace connection

// The name a screen reader gives the row of page tabs.
inline constexpr const char kPagesName[] = "Страницы";

namespace status {
inline constexpr const char* kConnected = "Подключено";
// The port opened but the device did not answer the probe: the commands stay offered, so that
// a device switched on later is used without connecting again.
inline constexpr const char* kNoAnswer = "Порт открыт, устройство не отвечает";
inline constexpr const char* kNoAnswerTip =
    "Устройство не ответило на проверку связи: проверьте питание и кабель. Команды можно "
    "давать, как только оно включится.";
inline constexpr const char* kConnectFailed = "Ошибка 0";
inline constexpr const char* kDisconnected = "Отключено";
inline constexpr const char* kDeviceGone = "Устройство отключено";
inline constexpr const char* kClockSet = "Синхронизировано";
// A clock set not confirmed, a clock query not answered.
inline constexpr const char* kFailed = "Ошибка";
// The page in a browser that cannot reach a serial port.
inline constexpr const char* kPortUnavailable = "Порт недоступен";

// The status line's tooltip for a clock reading: why a clock no clock shows is wrong and how
// to set it; empty for a valid one.
inline std::string clockTip(const link::ClockReading& reading) {
    if (link::isClockValid(reading))
        return {};
    return link::invalidClockText(reading) + "; установите время кнопкой «" + button::kSetClock +
           "».";
}
} // namespace status

// The completion message.
inline constexpr const char* kDoneTitle = "OK";
inline constexpr const char* kDone = "Готово";

inline constexpr const char* kCancel = "Отмена";

// The box before a write or a save of values that the device will not hold as typed: its
// title, the line above the values, and the button that goes on.
namespace held_values {
inline constexpr const char kTitle[] = "Проверка значений";
inline constexpr const char kIntro[] = "Устройство сохранит не то, что набрано:\n";
inline constexpr const char kWriteAsIs[] = "Записать как есть";
inline constexpr const char kSaveAsIs[] = "Сохранить как есть";
} // namespace held_values

// The box before the window closes with a form that holds changes.
namespace save_changes {
inline constexpr const char kQuestion[] = "Сохранить изменения?";
inline constexpr const char kSave[] = "Сохранить";
inline constexpr const char kDiscard[] = "Не сохранять";
} // namespace save_changes

// A file dropped on the window that is not a configuration file; %1 is its name.
inline constexpr const char kNotConfigFile[] =
    "«%1» не файл конфигурации: загружаются только файлы .cff.";

// The window's file dialogs: the type, size and unit words of their file lists.
namespace file_list {
inline constexpr const char kFolder[] = "Папка";
inline constexpr const char kConfigFile[] = "Файл конфигурации";
inline constexpr const char kFile[] = "Файл";
// A file of another type; %1 is its suffix in capitals.
inline constexpr const char kFileOfType[] = "Файл %1";
// "байт" after a count: 2, 3, 4, 22 … байта; 1, 5 … 21 байт.
inline constexpr const char kBytesFew[] = "байта";
inline constexpr const char kBytes[] = "байт";
inline constexpr const char kKilobytes[] = "КБ";
inline constexpr const char kMegabytes[] = "МБ";
inline constexpr const char kGigabytes[] = "ГБ";
inline constexpr const char kTerabytes[] = "ТБ";
} // namespace file_list

// The pictures of the pages that `programmer --screenshot` writes; %1 is a path.
namespace screenshots {
inline constexpr const char kNotDrawn[] = "Не удалось построить снимок %1";
inline constexpr const char kFolderNotCreated[] = "Не удалось создать папку %1";
} // namespace screenshots

// The window's command line: its --help, and the refusals before the window opens.
namespace command_line {
inline constexpr const char kDescription[] =
    "Программатор: настройки устройства-контроллера; записывает их в устройство через "
    "последовательный порт, читает обратно, сохраняет и загружает файлы конфигурации .cff.";
// %1 is the load button's caption.
inline constexpr const char kFileArgument[] =
    "Файл конфигурации, загружаемый при запуске, как командой «%1».";
inline constexpr const char kPortOption[] =
    "Добавляет последовательный порт в список и выбирает его; может повторяться.";
inline constexpr const char kTraceOption[] =
    "Записывает каждый байт линии в ФАЙЛ со временем в миллисекундах от открытия порта.";
inline constexpr const char kScreenshotOption[] =
    "Сохраняет снимок каждой страницы в КАТАЛОГ и завершается; дисплей не нужен.";
inline constexpr const char kExportLayoutOption[] =
    "Записывает раскладку окна (имена, виды, положения, подписи и списки элементов) в ФАЙЛ JSON "
    "и завершается; дисплей не нужен.";
// The values of the options, as the descriptions name them.
inline constexpr const char kNameValue[] = "ИМЯ";
inline constexpr const char kFileValue[] = "ФАЙЛ";
inline constexpr const char kFolderValue[] = "КАТАЛОГ";
inline constexpr const char kNoDisplay[] =
    "programmer: нет дисплея (не заданы DISPLAY и WAYLAND_DISPLAY); снимки страниц без дисплея: "
    "programmer --screenshot КАТАЛОГ\n";
inline constexpr const char kOneFileOnly[] =
    "programmer: при запуске загружается только один файл конфигурации\n";
} // namespace command_line

// The page's note where the browser cannot reach a serial port.
inline constexpr const char* kNoSecureContext =
    "Порт недоступен: страница открыта не по https:// и не с localhost; файлы загружаются, "
    "правятся и сохраняются.";
inline constexpr const char* kNoWebSerial =
    "Порт недоступен: этот браузер не поддерживает Web Serial (нужен Chrome или Edge); файлы "
    "загружаются, правятся и сохраняются.";

// The page's serial port (web/site/serial.js reads these through form_texts_json): why the
// browser refused to open it or why it stopped, and its name when the browser tells no USB ids.
namespace web_port {
inline constexpr const char kBusy[] = "порт занят другой программой";
inline constexpr const char kAlreadyOpen[] = "порт уже открыт";
inline constexpr const char kClosed[] = "порт закрылся";
inline constexpr const char kUnnamed[] = "порт";
// The answer to a request for low latency: the browser does not set an adapter's latency.
inline constexpr const char kNoLowLatency[] = "не настраивается в браузере";
} // namespace web_port

// The kind of file a save offers.
inline constexpr const char* kConfigFiles = "Файлы конфигурации";

} // namespace programmer::panel
