#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The operator's messages about files (UTF-8), for every program that saves or loads them:
// the window, the command-line tool and the page in the browser.
namespace programmer::file {

// "Не удалось сохранить файл «NAME»: REASON"
std::string saveFailedMessage(std::string_view name, std::string_view reason);
// "Не удалось загрузить файл «NAME»: REASON"
std::string loadFailedMessage(std::string_view name, std::string_view reason);
// The reason a file larger than `limit` bytes is refused: "файл больше 1048576 байт".
std::string tooLargeReason(std::size_t limit);
// The reason a configuration file of `size` bytes is refused: "в нём 12 байт, а нужно 256".
std::string shortConfigFileReason(std::size_t size);

} // namespace programmer::file
