// The native side of the check that compares the WebAssembly core with the native one: the
// same form interface, compiled natively, answering one request a line on standard input.
//
//   E <tab> value <tab> value ...   a form, one value per control in the table's order (a
//                                   list's index, a check box's 0 or 1, an edit box's text in
//                                   hexadecimal UTF-8); answers the image in hexadecimal
//   D <tab> 512 hexadecimal digits  an image decoded onto the initial form; answers the
//                                   values as JSON
//   T                               answers the control table as JSON
#include "form_api.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int nibble(char c) {
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t at = 0; at + 1 < hex.size(); at += 2)
        bytes += char(nibble(hex[at]) * 16 + nibble(hex[at + 1]));
    return bytes;
}

std::string toHex(const unsigned char* bytes, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (std::size_t k = 0; k < size; ++k) {
        hex += digits[bytes[k] >> 4];
        hex += digits[bytes[k] & 15];
    }
    return hex;
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> parts;
    std::stringstream in(line);
    std::string part;
    while (std::getline(in, part, '\t'))
        parts.push_back(part);
    if (!line.empty() && line.back() == '\t')
        parts.push_back({});
    return parts;
}

} // namespace

int main() {
    std::ios::sync_with_stdio(false);
    const std::string table = form_table_json();
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::vector<std::string> parts = fields(line);
        if (parts.empty())
            continue;
        form_reset();
        if (parts[0] == "T") {
            std::cout << table << '\n';
        } else if (parts[0] == "D" && parts.size() == 2) {
            const std::string bytes = fromHex(parts[1]);
            unsigned char* image = form_image();
            for (std::size_t k = 0; k < 256 && k < bytes.size(); ++k)
                image[k] = static_cast<unsigned char>(bytes[k]);
            form_decode();
            std::cout << form_values_json() << '\n';
        } else if (parts[0] == "E") {
            // Each value goes in through the setter of its kind; the one that fits is taken.
            for (std::size_t i = 1; i < parts.size(); ++i) {
                const int control = int(i - 1);
                const std::string text = fromHex(parts[i]);
                if (form_set_text(control, text.c_str()) != 0) {
                    const int number = std::atoi(parts[i].c_str());
                    if (form_set_index(control, number) != 0)
                        form_set_checked(control, number);
                }
            }
            form_encode();
            std::cout << toHex(form_image(), 256) << '\n';
        } else {
            std::cout << "?\n";
        }
        std::cout.flush();
    }
    return 0;
}
