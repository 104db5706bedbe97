// The analytics service: named events, alone or with named values in the order they
// were added. The desktop appends JSON lines to a file, the runner prints them in its
// trace, tests record them in memory.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace qm {

// A value of an enumeration, recorded by its name ("Normal") with its number.
struct EnumValue {
    std::string name;
    std::int32_t value = 0;
    bool operator==(const EnumValue&) const = default;
};

using EventValue = std::variant<std::int32_t, bool, std::string, EnumValue>;

class EventValues {
public:
    EventValues& add(std::string name, EventValue value) {
        values_.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    const std::vector<std::pair<std::string, EventValue>>& items() const { return values_; }
    bool empty() const { return values_.empty(); }

private:
    std::vector<std::pair<std::string, EventValue>> values_;
};

struct AnalyticsEvent {
    std::string name;
    EventValues values;
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void customEvent(const std::string& name) = 0;
    virtual void customEvent(const std::string& name, const EventValues& values) = 0;
};

// Keeps every event in memory; tests read `events`.
class RecordingAnalytics : public AnalyticsService {
public:
    void customEvent(const std::string& name) override { events.push_back({name, {}}); }
    void customEvent(const std::string& name, const EventValues& values) override { events.push_back({name, values}); }
    std::vector<AnalyticsEvent> events;
};

// JSON: one event as {"name":..,"values":{..}} (no time field); the values alone, in
// the order they were added (an enumeration by its name). Texts go through the game's
// one escaper (platform/engine/JsonString.h), as in the runner's trace.
std::string eventToJson(const std::string& name, const EventValues& values);
std::string eventValuesToJson(const EventValues& values);

}  // namespace qm
