/*
 * Hashes text keys and computes where a measured text sits in its box, using only the values
 * passed in.
 */
#include "present/Backend.h"

#include <functional>

namespace qm::present {

std::size_t TextKeyHash::operator()(const TextKey& k) const {
    std::size_t h = std::hash<std::string>()(k.text);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(static_cast<std::size_t>(k.pixelSize));
    mix(static_cast<std::size_t>(k.wrapWidth + 1));
    mix(static_cast<std::size_t>(k.align));
    mix(k.bold ? 1 : 0);
    return h;
}

RasterInfo measuredText(const TextKey& key, const TextMetrics& metrics, int boxWidth) {
    RasterInfo info;
    info.width = metrics.width;
    info.height = metrics.height;
    // A positive wrap width takes precedence over the box. With 200 to fill and a text 80 wide,
    // centring gives 60 and right alignment 120; left stays 0.
    const int within = key.wrapWidth > 0 ? key.wrapWidth : boxWidth;
    if (key.align == TextAlign::Center) info.offsetX = (within - metrics.width) / 2;
    if (key.align == TextAlign::Right) info.offsetX = within - metrics.width;
    return info;
}

}  // namespace qm::present
