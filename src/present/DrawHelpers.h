// Small sums the drawer's parts share: rounding to pixels, scaling a packed colour, and a
// cheap hash for looks that change by steps (the noise's roll, a shake's direction).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qm::present {

inline int px(float v) { return static_cast<int>(std::lround(v)); }

// 0xAARRGGBB with its colour channels scaled by `rgb` and its alpha by `alpha`.
inline std::uint32_t scaleColor(std::uint32_t c, float rgb, float alpha) {
    auto ch = [&](int shift, float f) {
        const float v = static_cast<float>((c >> shift) & 0xff) * f;
        return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0l, 255l)) << shift;
    };
    return ch(24, alpha) | ch(16, rgb) | ch(8, rgb) | ch(0, rgb);
}

inline std::uint64_t mixBits(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    x ^= x >> 33;
    return x;
}

}  // namespace qm::present
