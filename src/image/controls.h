#pragma once

#include "items.h"
#include "settings.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace programmer::image {

// Where the window shows a control: each caption exactly as the window writes it (see
// captions.h), empty where the control has none.
struct Captions {
    std::string_view page{}; // tab caption of its page, e.g. "Вход 1"
    std::string_view tab{};  // tab on its page, e.g. "В режиме обычного входа"
    std::string_view subtab{};  // tab within that tab, e.g. "События 1 и 2"
    std::string_view heading{}; // frame heading, transition column or row it sits under
    std::string_view group{};   // title of its group box, e.g. "Выход 1 : "
    std::string_view label{};   // its own label or check box text
    std::string_view unit{};    // the unit after an edit box, e.g. "ms"
};

// One form control bound to its field of a Settings value, under the control's name.
// A list refers to its index, an edit box to its text, a check box to its state.
struct ControlRef {
    std::string name;
    std::variant<int*, std::string*, bool*> value;
    const ItemList* items = nullptr; // lists only
    // Edit boxes that hold only some texts (the masked time box) say which.
    bool (*accepts)(std::string_view text) = nullptr;
    Captions captions{};
};

// Every control that Settings holds, bound to the fields of `settings`, in the window's order:
// page by page, and within a page tab by tab and column by column. This one table serves the
// window's binding and the command-line tool's JSON alike.
std::vector<ControlRef> controlsOf(Settings& settings);

// Names of the controls of one output group box, as the form spells them.
struct OutputBoxNames {
    std::string box;      // group box, e.g. "P1_O1lA"
    std::string mode;     // mode list, e.g. "P1O1_mode_l"
    std::string pulseOn;  // e.g. "P1O1l_ll"
    std::string pulseOff; // e.g. "P1O1l_lh"
    std::string count;    // e.g. "P1O1l_n"
};

// The naming pattern of a set of four output group boxes: for output n,
// box = boxPrefix + "O" + n + boxSuffix, mode = prefix + n + modeSuffix,
// edits = prefix + n + infix + "_ll" / "_lh" / "_n".
struct OutputNaming {
    std::string boxPrefix;              // "P1_", "P11_", "A1_"
    std::string boxSuffix;              // "lA", "fr_on_A", "_PP_A", "A"
    std::string prefix;                 // "P1O", "P3O", "A1O"
    std::string modeSuffix;             // "_mode_l", "_mode_fron", "_mode"
    std::string infix;                  // "l", "fr_on", "PP", ""
    OutputBoxNames output(int n) const; // n = 1..4
};

// The naming of every group of output boxes of the form, so that the pages and the
// table above use the same names.
namespace naming {
OutputNaming input1Events12(bool rise);
OutputNaming input1Events34(bool rise);
OutputNaming input1FreqOn();
OutputNaming input1FreqOff();
OutputNaming input1Packet();
OutputNaming input2Events12(bool rise);
OutputNaming input2Events34(bool rise);
OutputNaming alarm(int k); // k = 1..5
} // namespace naming

} // namespace programmer::image
