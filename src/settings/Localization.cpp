#include "settings/Localization.h"

#include <algorithm>
#include <span>
#include <vector>

#include "platform/services/DeviceLanguage.h"
#include "platform/store/SettingsStore.h"
#include "settings/SettingsKeys.h"
#include "settings/text/FrontEndTables.h"
#include "settings/text/TextTables.h"

namespace qm {
namespace {

// Orders keys by length first: most keys differ in length, so most steps of a search
// compare two sizes and never touch the characters.
bool shorterOrBefore(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

// A language's rows sorted by key, built once on first use from its game table and its
// front-end table; a lookup is a binary search over string views and allocates nothing.
class SortedTable {
public:
    SortedTable(std::span<const text::TextRow> game, std::span<const text::TextRow> frontEnd) {
        rows_.reserve(game.size() + frontEnd.size());
        rows_.insert(rows_.end(), game.begin(), game.end());
        rows_.insert(rows_.end(), frontEnd.begin(), frontEnd.end());
        // Stable, so that a key written twice by mistake answers with its first row: a
        // game text is never hidden by a front-end one.
        std::stable_sort(rows_.begin(), rows_.end(),
                         [](const text::TextRow& a, const text::TextRow& b) { return shorterOrBefore(a.key, b.key); });
    }

    // The row's text, or nullptr when the table has no row for `key`.
    const std::string_view* find(std::string_view key) const {
        const auto it =
            std::lower_bound(rows_.begin(), rows_.end(), key,
                             [](const text::TextRow& row, std::string_view k) { return shorterOrBefore(row.key, k); });
        if (it == rows_.end() || it->key != key) return nullptr;
        return &it->text;
    }

private:
    std::vector<text::TextRow> rows_;
};

const SortedTable& english() {
    static const SortedTable table(text::englishTable(), text::englishFrontEnd());
    return table;
}

// A row of the language's own table, else the English row, else the empty text.
std::string_view withFallback(const SortedTable& table, std::string_view key) {
    if (const std::string_view* found = table.find(key)) return *found;
    if (const std::string_view* found = english().find(key)) return *found;
    return {};
}

// The name stored on the first start for the device's language. Only the generic
// Chinese value picks "中文"; simplified and traditional Chinese, Hindi and every other
// language start in English.
std::string_view firstStartLanguage(SystemLanguage device) {
    switch (device) {
    case SystemLanguage::Ukrainian: return "Українська";
    case SystemLanguage::Russian: return "русский";
    case SystemLanguage::Spanish: return "Español";
    case SystemLanguage::Portuguese: return "Português";
    case SystemLanguage::Indonesian: return "Indonesia";
    case SystemLanguage::Chinese: return "中文";
    default: return "English";
    }
}

}  // namespace

Localization::Localization(SettingsStore& store, DeviceLanguage& deviceLanguage) : store_(store) {
    if (!store_.hasKey(keys::kLanguage)) {
        store_.setString(keys::kLanguage, firstStartLanguage(deviceLanguage.language()));
    }
    select(store_.getString(keys::kLanguage));
}

Localization::~Localization() = default;

void Localization::Language(std::string_view name) {
    // A copy first: `name` may view the current language, which select() replaces.
    const std::string chosen(name);
    select(chosen);
    store_.setString(keys::kLanguage, chosen);
}

void Localization::select(std::string_view name) {
    static constexpr Lookup kLookups[] = {
        &Localization::enLocalize, &Localization::uaLocalize, &Localization::RULocalize, &Localization::ESLocalize,
        &Localization::PTLocalize, &Localization::INLocalize, &Localization::ZHLocalize, &Localization::HILocalize,
    };
    static_assert(std::size(kLookups) == kLanguageNames.size());

    lookup_ = nullptr;
    for (std::size_t i = 0; i < kLanguageNames.size(); ++i) {
        if (kLanguageNames[i] == name) lookup_ = kLookups[i];
    }
    language = std::string(name);
}

std::string_view Localization::localize(std::string_view key) const {
    if (!lookup_) return {};
    return (this->*lookup_)(key);
}

std::string_view Localization::enLocalize(std::string_view key) const {
    if (const std::string_view* found = english().find(key)) return *found;
    return {};
}

std::string_view Localization::uaLocalize(std::string_view key) const {
    static const SortedTable table(text::ukrainianTable(), text::ukrainianFrontEnd());
    return withFallback(table, key);
}

std::string_view Localization::RULocalize(std::string_view key) const {
    static const SortedTable table(text::russianTable(), text::russianFrontEnd());
    return withFallback(table, key);
}

std::string_view Localization::ESLocalize(std::string_view key) const {
    static const SortedTable table(text::spanishTable(), text::spanishFrontEnd());
    return withFallback(table, key);
}

std::string_view Localization::PTLocalize(std::string_view key) const {
    static const SortedTable table(text::portugueseTable(), text::portugueseFrontEnd());
    return withFallback(table, key);
}

std::string_view Localization::INLocalize(std::string_view key) const {
    static const SortedTable table(text::indonesianTable(), text::indonesianFrontEnd());
    return withFallback(table, key);
}

std::string_view Localization::ZHLocalize(std::string_view key) const {
    static const SortedTable table(text::chineseTable(), text::chineseFrontEnd());
    return withFallback(table, key);
}

std::string_view Localization::HILocalize(std::string_view key) const {
    static const SortedTable table(text::hindiTable(), text::hindiFrontEnd());
    return withFallback(table, key);
}

std::string_view Localization::voiceOf(std::string_view languageName) {
    for (std::size_t i = 0; i < kLanguageNames.size(); ++i) {
        if (kLanguageNames[i] == languageName) return kVoices[i];
    }
    return {};
}

}  // namespace qm
