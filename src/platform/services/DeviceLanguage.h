// The device's language as an enumeration of our own, for the first-start choice of
// the interface language. The headless implementation reads the usual locale variables;
// the desktop backend asks SDL for the preferred locales.
#pragma once

#include <optional>
#include <string_view>

namespace qm {

enum class SystemLanguage {
    Unknown,
    English,
    French,
    German,
    Italian,
    Japanese,
    Korean,
    Ukrainian,
    Russian,
    Spanish,
    Portuguese,
    Indonesian,
    Chinese,             // generic Chinese, no region or script given
    ChineseSimplified,   // zh-Hans, zh-CN, zh-SG
    ChineseTraditional,  // zh-Hant, zh-TW, zh-HK, zh-MO
    Hindi,
    Polish,
    Turkish,
    Arabic,
};

class DeviceLanguage {
public:
    virtual ~DeviceLanguage() = default;
    virtual SystemLanguage language() const = 0;
};

// A fixed answer, for tests and the scenario runner.
class FixedDeviceLanguage : public DeviceLanguage {
public:
    explicit FixedDeviceLanguage(SystemLanguage language) : language_(language) {}
    SystemLanguage language() const override { return language_; }
    void set(SystemLanguage language) { language_ = language; }

private:
    SystemLanguage language_;
};

// Maps a POSIX or BCP 47 locale code ("uk_UA.UTF-8", "pt-BR", "zh_TW", "C") onto the
// enumeration; "C" and "POSIX" are English.
SystemLanguage languageFromLocale(std::string_view locale);

// Reads LANGUAGE, LC_ALL, LC_MESSAGES and LANG in that order; the first non-empty wins.
class EnvironmentDeviceLanguage : public DeviceLanguage {
public:
    SystemLanguage language() const override;
};

// The enumeration's spelling ("ChineseSimplified") and back; nullopt for an unknown name.
std::string_view systemLanguageName(SystemLanguage language);
std::optional<SystemLanguage> systemLanguageFromName(std::string_view name);

}  // namespace qm
