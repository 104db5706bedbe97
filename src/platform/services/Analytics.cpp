/*
 * Builds compact JSON text for analytics events; eventToJson() wraps the object that
 * eventValuesToJson() makes from the named values.
 */
#include "platform/services/Analytics.h"

#include "platform/engine/JsonString.h"

namespace qm {

std::string eventValuesToJson(const EventValues& values) {
    std::string out = "{";
    bool first = true;
    // The items are a list, not a map: a name added twice is written twice. No items give "{}".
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
            // Only the name is written; the enumeration's number is dropped.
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
