#include "settings/Localization.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "platform/services/DeviceLanguage.h"
#include "platform/store/SettingsStore.h"
#include "settings/Languages.h"
#include "settings/SettingsKeys.h"
#include "settings/text/TextTables.h"

namespace qm {
namespace {

// Orders keys by length first: most keys differ in length, so most steps of a search
// compare two sizes and never touch the characters.
bool shorterOrBefore(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

}  // namespace

// A language's rows by key: its game table, then its front-end table, each sorted on the
// first lookup that reaches it, so a run that only ever asks for game texts (a headless
// night) never sorts the front end's. Once sorted, a lookup is a binary search over
// string views and allocates nothing.
class Localization::SortedTexts {
public:
    SortedTexts(std::span<const text::TextRow> game, std::span<const text::TextRow> frontEnd)
        : parts_{Part{game}, Part{frontEnd}} {}

    // The row's text, or nullptr when neither table has a row for `key`; a game text is
    // never hidden by a front-end one.
    const std::string_view* find(std::string_view key) const {
        for (const Part& part : parts_) {
            if (const std::string_view* found = part.find(key)) return found;
        }
        return nullptr;
    }

private:
    struct Part {
        std::span<const text::TextRow> source;
        mutable std::vector<text::TextRow> rows = {};
        mutable bool sorted = false;

        const std::string_view* find(std::string_view key) const {
            if (!sorted) {
                rows.assign(source.begin(), source.end());
                // Stable, so that a key written twice by mistake answers with its first row.
                std::stable_sort(rows.begin(), rows.end(), [](const text::TextRow& a, const text::TextRow& b) {
                    return shorterOrBefore(a.key, b.key);
                });
                sorted = true;
            }
            const auto it = std::lower_bound(
                rows.begin(), rows.end(), key,
                [](const text::TextRow& row, std::string_view k) { return shorterOrBefore(row.key, k); });
            if (it == rows.end() || it->key != key) return nullptr;
            return &it->text;
        }
    };

    Part parts_[2];
};

const Localization::SortedTexts& Localization::textsOf(const qm::Language& language) {
    static std::vector<std::unique_ptr<const SortedTexts>> sorted(languages().size());
    auto& table = sorted[static_cast<std::size_t>(&language - languages().data())];
    if (!table) table = std::make_unique<const SortedTexts>(language.gameTexts(), language.frontEndTexts());
    return *table;
}

Localization::Localization(SettingsStore& store, DeviceLanguage& deviceLanguage) : store_(store) {
    if (!store_.hasKey(keys::kLanguage)) {
        store_.setString(keys::kLanguage, firstStartLanguage(deviceLanguage.language()).name);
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
    const qm::Language* row = languageNamed(name);
    current_ = row ? &textsOf(*row) : nullptr;
    english_ = &textsOf(languages().front());
    language = std::string(name);
}

std::string_view Localization::localize(std::string_view key) const {
    // No English either for a name that is none of the languages.
    if (!current_) return {};
    if (const std::string_view* found = current_->find(key)) return *found;
    if (const std::string_view* found = english_->find(key)) return *found;
    return {};
}

std::string_view Localization::voiceOf(std::string_view languageName) {
    const qm::Language* language = languageNamed(languageName);
    return language ? language->voice : std::string_view();
}

}  // namespace qm
