// The current interface language and the translation of text keys into it, by the
// language table (settings/Languages.h). There is one per run, made by
// Parameters::Localization() on first use; TranslatableText, the call subtitle, the
// extras screen and the front ends' own texts go through it.
#pragma once

#include <string>
#include <string_view>

namespace qm {

class SettingsStore;
class DeviceLanguage;
class Parameters;
struct Language;

class Localization {
public:
    // The voice of `languageName` (the folder of its recorded calls), or empty (the
    // English recordings) for a name that is none of the languages. Only the language
    // table's fixed folder names come out.
    static std::string_view voiceOf(std::string_view languageName);

    ~Localization();
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    // The current language name: exactly what was stored or set, even a name that is
    // none of the languages.
    const std::string& Language() const { return language; }
    // Makes `name` current and writes it under "Language" before returning. Translated
    // widgets keep their text until they are switched on again or re-keyed.
    void Language(std::string_view name);

    // The text of `key` in the current language, else its English text, else empty; a
    // language name that is none of the languages gives empty for every key. The view
    // points into the fixed tables and stays valid for the whole run.
    std::string_view localize(std::string_view key) const;

private:
    friend class Parameters;

    // Makes the first-start choice when "Language" is not stored, then reads it.
    Localization(SettingsStore& store, DeviceLanguage& deviceLanguage);
    void select(std::string_view name);

    // A language's texts sorted for lookup, made when the language first becomes current.
    class SortedTexts;
    static const SortedTexts& textsOf(const qm::Language& language);

    SettingsStore& store_;
    std::string language;
    // The current language's texts, and the English ones; null for an unknown name.
    const SortedTexts* current_ = nullptr;
    const SortedTexts* english_ = nullptr;
};

}  // namespace qm
