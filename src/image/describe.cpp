#include "describe.h"

#include "words/form_messages.h"

#include <type_traits>
#include <variant>

namespace programmer::image {

namespace {

constexpr std::string_view kPathSeparator = " › ";
constexpr std::size_t kIndent = 2;

// The captions of the places around a control, outermost first, as they read on their own;
// empty captions are skipped, and a caption that repeats the one before it (a transition
// time under the heading it is labelled with) is given once.
std::vector<std::string> placeCaptions(const Captions& c) {
    std::vector<std::string> chain;
    for (std::string_view caption : {c.page, c.tab, c.subtab, c.heading, c.group}) {
        std::string plain = plainCaption(caption);
        if (!plain.empty() && (chain.empty() || chain.back() != plain))
            chain.push_back(std::move(plain));
    }
    return chain;
}

} // namespace

std::string valueText(const ControlRef& control) {
    return std::visit(
        [&control](auto* field) -> std::string {
            using Field = std::remove_pointer_t<decltype(field)>;
            if constexpr (std::is_same_v<Field, int>) {
                const int index = *field;
                if (control.items && index >= 0 && std::size_t(index) < control.items->size())
                    return (*control.items)[std::size_t(index)];
                return std::to_string(index);
            } else if constexpr (std::is_same_v<Field, bool>) {
                return std::string(*field ? words::kChecked : words::kUnchecked);
            } else {
                return *field;
            }
        },
        control.value);
}

std::string valueWithUnit(const ControlRef& control) {
    std::string text = valueText(control);
    if (!control.captions.unit.empty())
        text.append(" ").append(control.captions.unit);
    return text;
}

std::string plainCaption(std::string_view caption) {
    const std::size_t end = caption.find_last_not_of(" :");
    return std::string(end == std::string_view::npos ? std::string_view()
                                                     : caption.substr(0, end + 1));
}

namespace {

// The captions of the places, then `extra` and the label, each given once.
std::vector<std::string> labelledChain(const ControlRef& control, std::string_view extra) {
    std::vector<std::string> chain = placeCaptions(control.captions);
    for (std::string_view caption : {extra, control.captions.label}) {
        std::string plain = plainCaption(caption);
        if (!plain.empty() && (chain.empty() || chain.back() != plain))
            chain.push_back(std::move(plain));
    }
    return chain;
}

std::string joined(const std::vector<std::string>& chain, std::string_view separator) {
    std::string text;
    for (const std::string& caption : chain) {
        if (!text.empty())
            text += separator;
        text += caption;
    }
    return text;
}

} // namespace

std::string captionPath(const ControlRef& control) {
    return joined(labelledChain(control, {}), kPathSeparator);
}

std::string spokenName(const ControlRef& control) {
    return joined(labelledChain(control, control.captions.spoken), ", ");
}

std::string unheldLine(const UnheldValue& value) {
    static Settings scratch;
    static const std::vector<ControlRef> controls = controlsOf(scratch);
    const ControlRef& control = controls.at(value.index);
    std::string line = captionPath(control) + ": «" + value.text + "»";
    if (value.value.reason != HeldReason::ImpossibleTime)
        line += " → «" + value.value.held + "»";
    return line + " — " + reasonText(value.value, control.captions.unit);
}

bool sameValue(const ControlRef& a, const ControlRef& b) {
    return std::visit(
        [&b](auto* field) {
            using Pointer = decltype(field);
            const Pointer* other = std::get_if<Pointer>(&b.value);
            return other && *field == **other;
        },
        a.value);
}

// Walks the controls in table order, printing a caption line each time the chain of places
// changes. A control without a label of its own (a mode list under its group box title) or
// labelled like its place (a transition time under its heading) that comes first in a newly
// printed place shares that place's line: "Выход 1: Нет действия".
std::string dumpText(const Settings& settings) {
    Settings copy = settings; // the control table binds to a mutable value
    std::string out;
    std::vector<std::string> printed;
    for (const ControlRef& control : controlsOf(copy)) {
        const std::vector<std::string> chain = placeCaptions(control.captions);
        std::size_t common = 0;
        while (common < chain.size() && common < printed.size() && chain[common] == printed[common])
            ++common;
        if (common == 0 && !out.empty())
            out += '\n'; // a blank line between pages
        for (std::size_t i = common; i < chain.size(); ++i)
            out.append(kIndent * i, ' ').append(chain[i]).append("\n");
        const bool freshPlace = chain.size() > common;
        printed = chain;

        const std::string label = plainCaption(control.captions.label);
        const std::string value = valueWithUnit(control);
        if (freshPlace && !chain.empty() && (label.empty() || label == chain.back())) {
            out.pop_back();
            out.append(": ").append(value).append("\n");
            continue;
        }
        out.append(kIndent * chain.size(), ' ');
        if (!label.empty())
            out.append(label).append(": ");
        out.append(value).append("\n");
    }
    return out;
}

std::vector<std::size_t> differingControls(const Settings& a, const Settings& b) {
    Settings left = a, right = b; // the control table binds to mutable values
    const std::vector<ControlRef> leftControls = controlsOf(left);
    const std::vector<ControlRef> rightControls = controlsOf(right);
    std::vector<std::size_t> differing;
    for (std::size_t i = 0; i < leftControls.size(); ++i)
        if (!sameValue(leftControls[i], rightControls[i]))
            differing.push_back(i);
    return differing;
}

} // namespace programmer::image
