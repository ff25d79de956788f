#pragma once

#include "controls.h"
#include "held_value.h"
#include "settings.h"

#include <cstddef>
#include <string>
#include <vector>

// Settings as the window shows them, in words: for the command-line tool's dump and diff.
namespace programmer::image {

// A control's value as the window shows it: a list's item text, an edit box's text, a check
// box as "да" or "нет". A list index outside its items shows as the number.
std::string valueText(const ControlRef& control);

// The value with the unit the window shows after the edit box, if any: "100 ms".
std::string valueWithUnit(const ControlRef& control);

// A caption as it reads on its own: the trailing blanks and colons of the window's text
// dropped ("Выход 1 : " gives "Выход 1").
std::string plainCaption(std::string_view caption);

// The captions around a control, outermost first, joined by " › ":
// "Вход 2 › События 1 и 2 › Переход 1-->0 на время › Выход 1 › Длительность 1".
std::string captionPath(const ControlRef& control);

// The name a screen reader gives a control: the captions around it, outermost first, then
// what is said in their stead or before the label (Captions::spoken) and its own label, as
// they read on their own, joined by ", ":
// "Вход 2, События 1 и 2, Переход 1-->0 на время, Выход 1, Длительность 1". No two controls
// of the table share a name.
std::string spokenName(const ControlRef& control);

// One line of the question before a write or a save, for an edit box whose text the device
// will not hold: its captions, the text typed, the value stored and why:
// "Вход 1 › … › Длительность 1: «30000» → «4400» — больше наибольшего значения (…)".
// An impossible alarm time has no stored value to show: "…: «25:00» — reason".
std::string unheldLine(const UnheldValue& value);

// Whether two controls of the same kind hold the same value.
bool sameValue(const ControlRef& a, const ControlRef& b);

// The whole configuration as text: one section per page in the window's order under its tab
// caption, every value under the tabs, headings and group boxes the window shows it in,
// nested by two blanks a level.
std::string dumpText(const Settings& settings);

// The controls whose values differ between `a` and `b`, as indices into the controlsOf
// order, ascending.
std::vector<std::size_t> differingControls(const Settings& a, const Settings& b);

} // namespace programmer::image
