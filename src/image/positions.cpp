#include "positions.h"

#include "codec.h"
#include "controls.h"
#include "describe.h"

#include <bitset>
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

namespace programmer::image {

namespace {

// A byte stores a control when, from some starting form, changing the control changes the
// byte in the encoded image AND changing the byte changes the control when the image is
// decoded. Either direction alone says too much: the mode list of input 1 changes what the
// encoder writes into bytes 36..41 without being stored there, and the mode bits of byte 4
// change which bytes the decoder reads for the frequency and packet controls.

using Positions = std::bitset<kImageSize>;

// Texts that differ from every initial text in what number conversion makes of them, in
// each byte they touch (the frequency limits take two). The alarm time box takes only times.
const std::vector<std::string>& otherTexts(const ControlRef& control) {
    static const std::vector<std::string> numbers{"0", "300", "4000"};
    static const std::vector<std::string> times{"07:30", "12:45", kEmptyAlarmTime};
    return control.accepts ? times : numbers;
}

// Calls `changed()` after setting the control to each other value it can hold, then puts
// its value back.
template <class F> void tryOtherValues(const ControlRef& control, F changed) {
    std::visit(
        [&](auto* field) {
            using Field = std::remove_pointer_t<decltype(field)>;
            const Field kept = *field;
            if constexpr (std::is_same_v<Field, int>) {
                for (std::size_t i = 0; i < control.items->size(); ++i)
                    if (int(i) != kept) {
                        *field = int(i);
                        changed();
                    }
            } else if constexpr (std::is_same_v<Field, bool>) {
                *field = !kept;
                changed();
            } else {
                for (const std::string& text : otherTexts(control))
                    if (text != kept && (!control.accepts || control.accepts(text))) {
                        *field = text;
                        changed();
                    }
            }
            *field = kept;
        },
        control.value);
}

// Per control, the bytes whose value changes when the control changes, from `start`.
std::vector<Positions> bytesWritten(const Settings& start) {
    Settings form = start;
    const std::vector<ControlRef> controls = controlsOf(form);
    const Image base = encode(start);
    std::vector<Positions> written(controls.size());
    for (std::size_t c = 0; c < controls.size(); ++c)
        tryOtherValues(controls[c], [&] {
            const Image image = encode(form);
            for (std::size_t k = 0; k < kImageSize; ++k)
                if (image[k] != base[k])
                    written[c].set(k);
        });
    return written;
}

// Per control, the bytes whose change (any one bit) changes the control when the image of
// `start` is decoded onto `start`.
std::vector<Positions> bytesRead(const Settings& start) {
    Settings reference = start, form = start;
    const std::vector<ControlRef> expected = controlsOf(reference);
    const std::vector<ControlRef> controls = controlsOf(form); // bound to `form` throughout
    const Image base = encode(start);
    std::vector<Positions> read(controls.size());
    for (std::size_t k = 0; k < kImageSize; ++k)
        for (int bit = 0; bit < 8; ++bit) {
            Image image = base;
            image[k] ^= static_cast<std::uint8_t>(1u << bit);
            form = start;
            decode(image, form);
            for (std::size_t c = 0; c < controls.size(); ++c)
                if (!sameValue(controls[c], expected[c]))
                    read[c].set(k);
        }
    return read;
}

struct PositionMap {
    std::vector<std::vector<std::size_t>> controlsAt;
    std::vector<std::vector<std::size_t>> positionsOf;
};

PositionMap derive() {
    Settings scratch;
    const std::size_t count = controlsOf(scratch).size();
    std::vector<Positions> stored(count);
    for (const Settings& start : decodingForms()) {
        const std::vector<Positions> written = bytesWritten(start);
        const std::vector<Positions> read = bytesRead(start);
        for (std::size_t c = 0; c < count; ++c)
            stored[c] |= written[c] & read[c];
    }
    PositionMap map{std::vector<std::vector<std::size_t>>(kImageSize),
                    std::vector<std::vector<std::size_t>>(count)};
    for (std::size_t c = 0; c < count; ++c)
        for (std::size_t k = 0; k < kImageSize; ++k)
            if (stored[c].test(k)) {
                map.controlsAt[k].push_back(c);
                map.positionsOf[c].push_back(k);
            }
    return map;
}

const PositionMap& positionMap() {
    static const PositionMap map = derive();
    return map;
}

} // namespace

const std::vector<Settings>& decodingForms() {
    static const std::vector<Settings> forms = [] {
        std::vector<Settings> made;
        for (const int mode : {kNormalMode, kFrequencyMode, kPacketMode}) {
            Settings form;
            form.input1.mode = mode;
            for (Alarm& alarm : form.alarms)
                alarm.enabled = true;
            made.push_back(form);
        }
        return made;
    }();
    return forms;
}

const std::vector<std::vector<std::size_t>>& controlsAtPositions() {
    return positionMap().controlsAt;
}

const std::vector<std::vector<std::size_t>>& positionsOfControls() {
    return positionMap().positionsOf;
}

} // namespace programmer::image
