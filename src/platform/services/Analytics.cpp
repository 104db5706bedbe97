#include "platform/services/Analytics.h"

#include <cstdio>

namespace qm {

namespace {

void appendJsonString(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

}  // namespace

std::string jsonString(const std::string& s) {
    std::string out;
    appendJsonString(out, s);
    return out;
}

std::string eventValuesToJson(const EventValues& values) {
    std::string out = "{";
    bool first = true;
    for (const auto& [name, value] : values.items()) {
        if (!first) out += ',';
        first = false;
        appendJsonString(out, name);
        out += ':';
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            out += std::to_string(*i);
        } else if (const auto* b = std::get_if<bool>(&value)) {
            out += *b ? "true" : "false";
        } else if (const auto* s = std::get_if<std::string>(&value)) {
            appendJsonString(out, *s);
        } else if (const auto* e = std::get_if<EnumValue>(&value)) {
            appendJsonString(out, e->name);
        }
    }
    out += '}';
    return out;
}

std::string eventToJson(const std::string& name, const EventValues& values) {
    std::string out = "{\"name\":";
    appendJsonString(out, name);
    out += ",\"values\":";
    out += eventValuesToJson(values);
    out += '}';
    return out;
}

}  // namespace qm
