// Decoding any image onto any settings and encoding the result gives an image that a further
// decode and encode leave unchanged.
//
// Input: 256 image bytes, then optional triples (control high, control low, value) that
// change the starting settings before the decode; a text control takes its text from the
// bytes that follow.

#include "image/codec.h"
#include "image/controls.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <variant>

using namespace programmer;

namespace {

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_pos >= m_size; }
    std::uint8_t next() { return empty() ? 0 : m_data[m_pos++]; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// A text as a user could type it: mostly digits, signs, blanks, hex prefixes and the colon.
std::string textFrom(Reader& in, std::uint8_t length) {
    static const char kAlphabet[] = "0123456789 -+$xX:abcdefABCDEF";
    std::string text;
    for (int i = 0; i < length % 12; ++i) {
        const std::uint8_t b = in.next();
        text += b & 0x80 ? static_cast<char>(b) : kAlphabet[b % (sizeof kAlphabet - 1)];
    }
    return text;
}

void perturb(image::Settings& settings, Reader& in) {
    std::vector<image::ControlRef> controls = image::controlsOf(settings);
    while (!in.empty()) {
        const std::size_t which = (in.next() << 8 | in.next()) % controls.size();
        const std::uint8_t value = in.next();
        const image::ControlRef& control = controls[which];
        if (auto* index = std::get_if<int*>(&control.value)) {
            // One index past each end too: a list may have no item selected.
            **index = static_cast<int>(value % (control.items->size() + 2)) - 1;
        } else if (auto* text = std::get_if<std::string*>(&control.value)) {
            **text = textFrom(in, value);
        } else if (auto* state = std::get_if<bool*>(&control.value)) {
            **state = value & 1;
        }
    }
}

void dump(const char* what, const image::Image& image) {
    std::fprintf(stderr, "%s:", what);
    for (std::uint8_t b : image)
        std::fprintf(stderr, " %02X", b);
    std::fprintf(stderr, "\n");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < image::kImageSize)
        return 0;
    image::Image image;
    std::memcpy(image.data(), data, image::kImageSize);
    image::Settings settings;
    Reader extra(data + image::kImageSize, size - image::kImageSize);
    perturb(settings, extra);

    image::decode(image, settings);
    const image::Image first = image::encode(settings);
    image::decode(first, settings);
    const image::Image second = image::encode(settings);
    if (first != second) {
        dump("first ", first);
        dump("second", second);
        for (std::size_t k = 0; k < image::kImageSize; ++k)
            if (first[k] != second[k])
                std::fprintf(stderr, "byte %zu: %02X then %02X\n", k, first[k], second[k]);
        std::abort();
    }
    return 0;
}
