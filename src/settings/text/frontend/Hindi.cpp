// The front end's Hindi texts ("हिन्दी").
#include "settings/text/FrontEndTables.h"

namespace qm::text {
namespace {

// Provides the Hindi side of the front end: fixed texts and fill-in patterns under the keys the
// English table uses, all of them present and in the same order. The data goes one way, from the
// constant array through the accessor at the end to a caller that finds a row and replaces any
// names in braces. No state is kept between calls, so the language can be asked for at any time
// and as often as needed. Only the wording is decided here; which screen shows a text and when is
// decided by the code that asks for its key.
constexpr TextRow kRows[] = {
    // Buttons of several screens and the values of switches.
    {"ui.common.back", "वापस"},
    {"ui.common.close", "बंद करें"},
    {"ui.common.continue", "आगे बढ़ें"},
    {"ui.common.share", "शेयर करें"},
    {"ui.common.on", "चालू"},
    {"ui.common.off", "बंद"},
    {"ui.common.percent", "{value}%"},

    // The main menu.
    {"ui.game.title", "Quillmarsh"},
    {"ui.menu.options", "सेटिंग्स"},
    {"ui.menu.custom", "कस्टम दुःस्वप्न"},
    {"ui.menu.night3", "तीसरी रात"},
    {"ui.menu.locked", "लॉक है"},
    {"ui.menu.bestEndless", "रिकॉर्ड: {time}"},
    {"ui.menu.wonOn", "{difficulty} पर जीती"},
    {"ui.menu.notWon", "अभी जीती नहीं"},

    // The difficulty panel.
    {"ui.difficulty.title", "कठिनाई चुनें"},
    {"ui.difficulty.easy", "आसान"},
    {"ui.difficulty.normal", "सामान्य"},
    {"ui.difficulty.hard", "कठिन"},

    // The custom night's panel.
    {"ui.custom.title", "कस्टम दुःस्वप्न"},
    {"ui.custom.bert", "बर्ट"},
    {"ui.custom.ronald", "रोनाल्ड"},
    {"ui.custom.polly", "पॉली"},
    {"ui.custom.garry", "गैरी"},
    {"ui.custom.toys", "खिलौने"},
    {"ui.custom.aggression", "आक्रामकता"},
    {"ui.custom.value", "{value} / {max}"},
    {"ui.custom.start", "शुरू करें"},

    // The name card at the start of a night.
    {"ui.card.night1", "पहली रात"},
    {"ui.card.night2", "दूसरी रात"},
    {"ui.card.night3", "तीसरी रात"},
    {"ui.card.night4", "चौथी रात"},
    {"ui.card.night5", "पाँचवीं रात"},
    {"ui.card.night6", "छठी रात"},
    {"ui.card.night7", "सातवीं रात"},
    {"ui.card.custom", "कस्टम दुःस्वप्न"},
    {"ui.card.endless", "अंतहीन दुःस्वप्न"},

    // The end of a night, and replays.
    {"ui.end.menu", "मुख्य मेनू"},
    {"ui.endless.timeSurvived", "आप इतनी देर टिके"},
    {"ui.replay.watchAgain", "फिर से देखें"},
    {"ui.replay.watching", "रीप्ले"},
    {"ui.replay.otherVersion", "यह रीप्ले गेम के किसी दूसरे वर्ज़न में रिकॉर्ड हुआ था, इसलिए इसे चलाया नहीं जा सकता।"},

    // The pause menu.
    {"ui.pause.title", "गेम रुका है"},
    {"ui.pause.resume", "जारी रखें"},
    {"ui.pause.options", "सेटिंग्स"},
    {"ui.pause.quit", "मेनू पर लौटें"},

    // The options panel.
    {"ui.options.title", "सेटिंग्स"},
    {"ui.options.masterVolume", "मुख्य वॉल्यूम"},
    {"ui.options.musicVolume", "संगीत का वॉल्यूम"},
    {"ui.options.effectsVolume", "इफ़ेक्ट का वॉल्यूम"},
    {"ui.options.captions", "सबटाइटल"},
    {"ui.options.reducedFlashing", "कम फ़्लैश"},
    {"ui.options.language", "भाषा"},
    {"ui.options.fullscreen", "फ़ुल स्क्रीन"},
    {"ui.options.brightness", "चमक"},
    {"ui.options.languageInNight", "रात के दौरान नहीं बदल सकते"},
    {"ui.options.footer", "↑↓ चुनें · ←→ बदलें · Enter चालू/बंद · Esc या F2 बंद करें"},

    // The warning on the first start.
    {"ui.warning.title", "चेतावनी"},
    {"ui.warning.body", "इस गेम में चमकती रोशनी, अचानक तेज़ आवाज़ें और डराने वाले दृश्य हैं।"},
    {"ui.warning.options", "फ़्लैश कम करने और वॉल्यूम बदलने के लिए सेटिंग्स (F2) खोलें।"},

    // The help (F1).
    {"ui.help.title", "कंट्रोल"},
    {"ui.help.pointer", "माउस या टच: बटन पर टैप करें, ऑफ़िस में इधर-उधर देखने के लिए खींचें"},
    {"ui.help.focus", "ऐरो या Tab: एक बटन से दूसरे पर जाएँ"},
    {"ui.help.press", "Enter: बटन दबाएँ"},
    {"ui.help.back", "Esc: वापस"},
    {"ui.help.pause", "Esc या P: गेम रोकें"},
    {"ui.help.fullscreen", "F11 या Alt+Enter: फ़ुल स्क्रीन"},
    {"ui.help.help", "F1: यह मदद"},
    {"ui.help.options", "F2: सेटिंग्स"},
    {"ui.help.close", "F1 या Esc: बंद करें"},
    {"ui.help.here", "इस स्क्रीन पर"},
    {"ui.help.binding", "{key}: {action}"},
    {"ui.help.range", "{first} से {last}: {action}"},
    {"ui.help.gamepad", "गेमपैड"},
    {"ui.help.padFocus", "D-पैड: एक बटन से दूसरे पर जाएँ"},
    {"ui.help.padPress", "A: बटन दबाएँ"},
    {"ui.help.padBack", "B: वापस"},
    {"ui.help.padHelp", "Start: यह मदद"},
    {"ui.help.padPause", "Start: गेम रोकें"},
    {"ui.help.padLook", "बायाँ स्टिक: इधर-उधर देखें"},
    {"ui.hint.help", "F1: कंट्रोल"},
    {"ui.action.leftDoor", "बायाँ दरवाज़ा"},
    {"ui.action.rightDoor", "दायाँ दरवाज़ा"},
    {"ui.action.leftLight", "बाईं लाइट"},
    {"ui.action.rightLight", "दाईं लाइट"},
    {"ui.action.monitor", "मॉनिटर"},
    {"ui.action.camera", "कैमरा {room}"},
    {"ui.action.cameras", "कैमरे {from} से {to}, नक्शे के क्रम में"},
    {"ui.action.recharge", "चार्ज करें"},
    {"ui.action.transcript", "कॉल का ट्रांसक्रिप्ट"},
    {"ui.action.look", "बाएँ / दाएँ देखें"},
    {"ui.key.space", "स्पेस"},
    {"ui.key.enter", "एंटर"},
    {"ui.key.escape", "Esc"},
    {"ui.key.backspace", "बैकस्पेस"},
    {"ui.key.tab", "Tab"},
    {"ui.key.up", "ऊपर वाला ऐरो"},
    {"ui.key.down", "नीचे वाला ऐरो"},
    {"ui.key.left", "बायाँ ऐरो"},
    {"ui.key.right", "दायाँ ऐरो"},
    {"ui.key.pageUp", "Page Up"},
    {"ui.key.pageDown", "Page Down"},
    {"ui.key.home", "Home"},
    {"ui.key.end", "End"},
    {"ui.key.keypad", "न्यूमपैड {n}"},
    {"ui.key.keypadEnter", "न्यूमपैड एंटर"},
    {"ui.pad.back", "Back"},
    {"ui.pad.start", "Start"},
    {"ui.pad.up", "D-पैड ऊपर"},
    {"ui.pad.down", "D-पैड नीचे"},
    {"ui.pad.left", "D-पैड बाएँ"},
    {"ui.pad.right", "D-पैड दाएँ"},

    // Captions of sounds.
    {"ui.caption.pollyRuns", "[पॉली दौड़ती आ रही है]"},
    {"ui.caption.servo", "[स्टेज पर सर्वो मोटर घरघराती है]"},
    {"ui.caption.cry", "[कहीं से कर्कश चीख]"},
    {"ui.caption.door", "[दरवाज़ा धड़ाम से बंद होता है]"},
    {"ui.caption.phone", "[फ़ोन बज रहा है]"},
    {"ui.caption.laugh", "[कोई हँस रहा है]"},
    {"ui.caption.movement", "[गलियारों में कुछ हिल रहा है]"},
    {"ui.caption.scream", "[तीखी चीख]"},
    {"ui.caption.chime", "[घड़ी के घंटे बजते हैं]"},
    {"ui.caption.fanfare", "[जीत की छोटी-सी धुन]"},

    // The game's advertisement of itself.
    {"ui.ad.banner", "Quillmarsh — रात की शिफ़्ट के लिए भर्ती जारी"},
    {"ui.ad.title", "QUILLMARSH"},
    {"ui.ad.tagline", "छह घंटे। चार पक्षी। दो दरवाज़े, जो बंद होते हैं।"},
    {"ui.ad.invite", "रात की शिफ़्ट आधी रात से शुरू होती है।"},
    {"ui.ad.house", "गेम का अपना विज्ञापन"},
    {"ui.ad.more", "और जानने के लिए टैप करें"},
    {"ui.ad.back", "वापस जाने के लिए Esc या “बंद करें”"},

    // Notices.
    {"ui.notice.copied", "क्लिपबोर्ड पर कॉपी हो गया"},
    {"ui.notice.copyFailed", "क्लिपबोर्ड पर कॉपी नहीं हो सका"},
    {"ui.notice.shared", "शेयर हो गया"},
    {"ui.notice.shareUnavailable", "सादे HTTP कनेक्शन पर शेयर नहीं हो सकता"},
    {"ui.notice.saveDelayed", "गेम की एक और कॉपी खुली है। उसके बंद होने पर ही सेव होगा।"},
    {"ui.notice.saveFailed", "सेव नहीं हो सका। आख़िरी बदलाव खो सकता है।"},

    // The browser and phone.
    {"ui.web.rotate", "फ़ोन को घुमाकर आड़ा करें"},
    {"ui.web.tapToStart", "शुरू करने के लिए टैप करें"},
    {"ui.web.tapForSound", "आवाज़ चालू करने के लिए टैप करें"},
    {"ui.web.keepProgress",
     "आपकी प्रगति इसी ब्राउज़र में सेव होती है। प्राइवेट मोड में न खेलें और साइट का डेटा न "
     "मिटाएँ; फ़ोन पर गेम को होम स्क्रीन पर जोड़ लें, ताकि प्रगति सुरक्षित रहे।"},
    {"ui.web.install", "गेम इंस्टॉल करने के लिए ब्राउज़र का मेनू खोलें और उसे होम स्क्रीन पर जोड़ें।"},
    {"ui.web.offline", "अब बिना इंटरनेट के खेल सकते हैं"},
};

}  // namespace

// Exposes the private array as a read-only span; the texts stay where they are and remain valid
// for the whole run, so string_views taken from the rows may be kept after a change of language.
// The result is never empty, and a missing key shows only as a search that finds nothing. Texts
// are returned exactly as written, so "ui.custom.value" still reads "{value} / {max}" and becomes
// "7 / 20" only once the caller has put in 7 and 20.
std::span<const TextRow> hindiFrontEnd() { return kRows; }

}  // namespace qm::text
