#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace programmer::image {

// The device's parameter block: the same 256 bytes on the serial line, in the device's
// memory and in a configuration file.
inline constexpr std::size_t kImageSize = 256;
using Image = std::array<std::uint8_t, kImageSize>;

} // namespace programmer::image
