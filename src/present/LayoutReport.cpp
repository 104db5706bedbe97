/*
 * Turns a layout report into JSON text that stays stable enough to compare between runs.
 * layoutJson() appends everything to one string, through small helpers that write numbers, arrays
 * and field names. Members holding their usual value are left out, so a reader has to supply the
 * default itself.
 */
#include "present/LayoutReport.h"

#include <cmath>
#include <cstdint>

#include "platform/engine/JsonString.h"

namespace qm::present {

namespace {

const char* kindName(LayoutItem::Kind kind) {
    switch (kind) {
    case LayoutItem::Kind::Picture: return "picture";
    case LayoutItem::Kind::Text: return "text";
    case LayoutItem::Kind::Fill: return "fill";
    }
    // Reached only for a value outside the enumeration.
    return "fill";
}

// A logical coordinate to a hundredth of a pixel, as "12", "-0.5" or "106.67": finer
// than any output shows, and the same text in every build.
void number(std::string& out, float v) {
    // JSON has no way to write NaN or infinity.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    // Working in whole hundredths keeps float formatting and locale out of the result. 106.6667
    // becomes 10667 and is written "106.67"; -0.004 rounds to 0 and is written "0", never "-0".
    const auto hundredths = static_cast<std::int64_t>(std::llround(static_cast<double>(v) * 100));
    if (hundredths < 0) out += '-';
    const std::uint64_t magnitude =
        hundredths < 0 ? static_cast<std::uint64_t>(-hundredths) : static_cast<std::uint64_t>(hundredths);
    out += std::to_string(magnitude / 100);
    // Trailing zeros are dropped but a leading one is kept: 50 hundredths gives ".5", 5 gives
    // ".05".
    if (const std::uint64_t cents = magnitude % 100; cents != 0) {
        out += '.';
        out += static_cast<char>('0' + cents / 10);
        if (cents % 10 != 0) out += static_cast<char>('0' + cents % 10);
    }
}

void numbers(std::string& out, std::initializer_list<float> values) {
    out += '[';
    bool first = true;
    for (float v : values) {
        if (!first) out += ',';
        first = false;
        number(out, v);
    }
    out += ']';
}

// Starts with a comma, so it can only follow a member already written; layoutJson() writes "kind"
// by hand for that reason. The name is not escaped and must be plain.
void field(std::string& out, const char* name) {
    out += ",\"";
    out += name;
    out += "\":";
}

}  // namespace

// Compares sizes only, not positions: a text 102 wide fits a box 100 wide, one 102.5 wide does
// not.
bool fitsWithin(Vec2 measured, Rect box) {
    constexpr float kRounding = 2;
    return measured.x <= box.w + kRounding && measured.y <= box.h + kRounding;
}

std::string layoutJson(const LayoutReport& report) {
    // One item a line, so a report reads and compares well as text.
    std::string out = "[";
    for (std::size_t i = 0; i < report.size(); ++i) {
        const LayoutItem& item = report[i];
        // The comma goes before each item but the first, so none trails; an empty report comes out
        // as "[", a line break and "]".
        out += i == 0 ? "\n{\"kind\":" : ",\n{\"kind\":";
        appendJsonString(out, kindName(item.kind));
        field(out, "path");
        appendJsonString(out, item.path);
        field(out, "layer");
        appendJsonString(out, item.layer);
        // Left out when 0, as "control" and "scrolls" are when false; "fits" is written for a text
        // either way.
        if (item.drawLayer != 0) {
            field(out, "drawLayer");
            out += std::to_string(item.drawLayer);
        }
        field(out, "rect");
        numbers(out, {item.rect.x, item.rect.y, item.rect.w, item.rect.h});
        if (item.control) out += ",\"control\":true";
        if (item.kind == LayoutItem::Kind::Text) {
            field(out, "text");
            appendJsonString(out, item.text);
            field(out, "box");
            numbers(out, {item.box.x, item.box.y, item.box.w, item.box.h});
            field(out, "measured");
            numbers(out, {item.measured.x, item.measured.y});
            field(out, "size");
            number(out, item.size);
            out += item.fits ? ",\"fits\":true" : ",\"fits\":false";
            if (item.scrolls) out += ",\"scrolls\":true";
        }
        out += '}';
    }
    out += "\n]\n";
    return out;
}

}  // namespace qm::present
