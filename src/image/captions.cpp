/*
 * Supplies the captions that depend on a number or a state. Each numbered family is an array built
 * once, on the first call of its function, and nth() hands out views into it. The arrays are
 * static because a view into a local string would dangle on return.
 */
#include "captions.h"

#include <array>
#include <cstddef>
#include <string>

namespace programmer::image::captions {

namespace {

// `before` + n + `after` for n = 1..N.
template <std::size_t N>
std::array<std::string, N> numbered(std::string_view before, std::string_view after) {
    std::array<std::string, N> texts;
    for (std::size_t i = 0; i < N; ++i)
        texts[i] = std::string(before) + std::to_string(i + 1) + std::string(after);
    return texts;
}

// Entry n (1-based) of a numbered family; out of range gives an empty view.
template <std::size_t N> std::string_view nth(const std::array<std::string, N>& texts, int n) {
    // Numbers start at 1 and slots at 0: with N = 4, n = 4 reads texts[3], while 0 and 5 give an
    // empty view.
    return n >= 1 && n <= int(N) ? std::string_view(texts[std::size_t(n - 1)]) : std::string_view();
}

constexpr std::string_view kMainPage = "Основные параметры";

} // namespace

std::string_view inputPage(int input) {
    static const auto texts = numbered<4>("Вход ", "");
    return nth(texts, input);
}

std::string_view alarmPage(int k) {
    static const auto texts = numbered<5>("Будильник ", "");
    return nth(texts, k);
}

std::string_view page(int index) {
    if (index == 0)
        return kMainPage;
    // Index 4 is input 4, 5 is alarm 1 and 9 is alarm 5. A negative index or 10 falls through to
    // nth() and comes back empty.
    return index <= 4 ? inputPage(index) : alarmPage(index - 4);
}

std::string_view levelRow(int output) {
    static const auto texts = numbered<4>("Выход ", " :");
    return nth(texts, output);
}

std::string_view noScan(int input) {
    static const auto texts = numbered<4>("Не сканировать вход ", "");
    return nth(texts, input);
}

std::string_view transition(bool rise) {
    return rise ? "Переход 0-->1 на время" : "Переход 1-->0 на время";
}

std::string_view outputBox(int output) {
    // Unlike levelRow(), these texts end with a blank after the colon, so the two families keep
    // separate arrays.
    static const auto texts = numbered<4>("Выход ", " : ");
    return nth(texts, output);
}

std::string_view weekday(int day) {
    static constexpr std::array<std::string_view, 7> kDays{"Пн", "Вт", "Ср", "Чт",
                                                           "Пт", "Сб", "Вс"};
    return day >= 0 && day < int(kDays.size()) ? kDays[std::size_t(day)] : std::string_view();
}

} // namespace programmer::image::captions
