// The current interface language and the translation of text keys into it. There is
// one per run, made by Parameters::Localization() on first use; the menus' language
// lists, TranslatableText, the call subtitle and the extras screen go through it.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qm {

class SettingsStore;
class DeviceLanguage;
class Parameters;

class Localization {
public:
    // The eight language names in the order the language lists show them. Each is at
    // once the option's text, the value stored under "Language" and a table's name.
    static constexpr std::array<std::string_view, 8> kLanguageNames = {
        "English", "Українська", "русский", "Español", "Português", "Indonesia", "中文", "हिन्दी",
    };

    // The voice of the recorded calls for each language, in the order of kLanguageNames:
    // the name of the folder of its recordings.
    static constexpr std::array<std::string_view, 8> kVoices = {"en", "uk", "ru", "es", "pt", "id", "zh", "hi"};
    // The voice of `languageName`, or empty (the English recordings) for a name that is
    // none of the eight. Only fixed folder names come out.
    static std::string_view voiceOf(std::string_view languageName);

    ~Localization();
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    // The current language name: exactly what was stored or set, even a name that is
    // none of the eight.
    const std::string& Language() const { return language; }
    // Makes `name` current and writes it under "Language" before returning. Translated
    // widgets keep their text until they are switched on again or re-keyed.
    void Language(std::string_view name);

    // The text of `key` in the current language, else its English text, else empty; a
    // language name that is none of the eight gives empty for every key. The view points
    // into the fixed tables and stays valid for the whole run.
    std::string_view localize(std::string_view key) const;

private:
    friend class Parameters;
    using Lookup = std::string_view (Localization::*)(std::string_view) const;

    // Makes the first-start choice when "Language" is not stored, then reads it.
    Localization(SettingsStore& store, DeviceLanguage& deviceLanguage);
    void select(std::string_view name);

    // One lookup per table; each answers a miss with the English text (English itself
    // with the empty text).
    std::string_view enLocalize(std::string_view key) const;
    std::string_view uaLocalize(std::string_view key) const;
    std::string_view RULocalize(std::string_view key) const;
    std::string_view ESLocalize(std::string_view key) const;
    std::string_view PTLocalize(std::string_view key) const;
    std::string_view INLocalize(std::string_view key) const;
    std::string_view ZHLocalize(std::string_view key) const;
    std::string_view HILocalize(std::string_view key) const;

    SettingsStore& store_;
    std::string language;
    Lookup lookup_ = nullptr;  // the current language's table; null for an unknown name
};

}  // namespace qm
