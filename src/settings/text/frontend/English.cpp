// The front end's English texts. Also the fallback table: a key missing from another
// language shows the text given here. The notes above each group say where the texts
// are shown and how much room they have; a button fits about twelve Latin letters.
#include "settings/text/FrontEndTables.h"

namespace qm::text {
namespace {

constexpr TextRow kRows[] = {
    // Words on buttons of several screens.
    {"ui.common.back", "Back"},
    {"ui.common.close", "Close"},
    {"ui.common.continue", "Continue"},
    {"ui.common.share", "Share"},
    // The value of a switch in the options.
    {"ui.common.on", "On"},
    {"ui.common.off", "Off"},
    // A volume or the brightness, 0 to 100.
    {"ui.common.percent", "{value}%"},

    // The main menu. The title stands above the buttons; "night3" is the third night's
    // button; "locked" labels the lock on a night not reached yet.
    {"ui.game.title", "Quillmarsh"},
    {"ui.menu.options", "Options"},
    {"ui.menu.custom", "Custom Nightmare"},
    {"ui.menu.night3", "3rd Night"},
    {"ui.menu.locked", "Locked"},
    // Under the endless night's button; {time} is "01:38".
    {"ui.menu.bestEndless", "Best: {time}"},
    // A night's progress marks, one per difficulty; {difficulty} is one of the three
    // names below.
    {"ui.menu.wonOn", "Won on {difficulty}"},
    {"ui.menu.notWon", "Not won yet"},

    // The difficulty panel: a heading over three feather buttons, each with its name.
    {"ui.difficulty.title", "Choose the difficulty"},
    {"ui.difficulty.easy", "Easy"},
    {"ui.difficulty.normal", "Normal"},
    {"ui.difficulty.hard", "Hard"},

    // The custom night's panel: a heading, a row per bird and one for the office toys,
    // each with a switch; a heading over the sliders; a slider's value ({value} from 0
    // to {max}, which is 20); the button that saves the choice and starts the night.
    {"ui.custom.title", "Custom Nightmare"},
    {"ui.custom.bert", "Bert"},
    {"ui.custom.ronald", "Ronald"},
    {"ui.custom.polly", "Polly"},
    {"ui.custom.garry", "Garry"},
    {"ui.custom.toys", "Toys"},
    {"ui.custom.aggression", "Aggression"},
    {"ui.custom.value", "{value} / {max}"},
    {"ui.custom.start", "Start"},

    // The card that fades in over the first seconds of a night.
    {"ui.card.night1", "Night 1"},
    {"ui.card.night2", "Night 2"},
    {"ui.card.night3", "Night 3"},
    {"ui.card.night4", "Night 4"},
    {"ui.card.night5", "Night 5"},
    {"ui.card.night6", "Night 6"},
    {"ui.card.night7", "Night 7"},
    {"ui.card.custom", "Custom Nightmare"},
    {"ui.card.endless", "Endless Nightmare"},

    // The end of a night: the button back to the menu, the label beside the endless
    // night's final time, and the game-over button that plays the lost night's replay.
    {"ui.end.menu", "Main menu"},
    {"ui.endless.timeSurvived", "Time survived"},
    {"ui.replay.watchAgain", "Watch again"},
    // A mark in a corner while a replay plays, and the message when one is refused.
    {"ui.replay.watching", "Replay"},
    {"ui.replay.otherVersion", "This replay was recorded by another version of the game and cannot be played."},

    // The pause menu of a night: a heading and three buttons.
    {"ui.pause.title", "Paused"},
    {"ui.pause.resume", "Resume"},
    {"ui.pause.options", "Options"},
    {"ui.pause.quit", "Quit to menu"},

    // The options panel: its heading, the row names (half the panel's width), the note
    // on the language row during a night, and the keys along its bottom edge.
    {"ui.options.title", "Options"},
    {"ui.options.masterVolume", "Master volume"},
    {"ui.options.musicVolume", "Music volume"},
    {"ui.options.effectsVolume", "Effects volume"},
    {"ui.options.captions", "Captions"},
    {"ui.options.reducedFlashing", "Reduced flashing"},
    {"ui.options.language", "Language"},
    {"ui.options.fullscreen", "Full screen"},
    {"ui.options.brightness", "Brightness"},
    {"ui.options.languageInNight", "Not during a night"},
    {"ui.options.footer", "\u2191\u2193 choose \u00b7 \u2190\u2192 change \u00b7 Enter switch \u00b7 Esc or F2 close"},

    // The warning on the first start: a heading, two sentences, then Continue.
    {"ui.warning.title", "Warning"},
    {"ui.warning.body", "This game contains flashing lights, sudden loud sounds and jump scares."},
    {"ui.warning.options", "Reduced flashing and the volumes are in Options (F2)."},

    // The help (F1), one line each: key names as printed on the keys, then what they do.
    {"ui.help.title", "Keys"},
    {"ui.help.pointer", "Mouse or touch: tap a button, drag to look around the office"},
    {"ui.help.focus", "Arrows or Tab: move between buttons"},
    {"ui.help.press", "Enter: press the button"},
    {"ui.help.back", "Esc: back"},
    {"ui.help.pause", "Esc or P: pause"},
    {"ui.help.fullscreen", "F11 or Alt+Enter: full screen"},
    {"ui.help.help", "F1: this help"},
    {"ui.help.options", "F2: options"},
    {"ui.help.close", "F1 or Esc: close"},
    // The keys of the scene on show, under their own heading: {key} is a key's name
    // ("A", or ui.key.space), {action} one of the ui.action texts; a range runs over
    // the number keys.
    {"ui.help.here", "On this screen"},
    {"ui.help.binding", "{key}: {action}"},
    {"ui.help.range", "{first} to {last}: {action}"},
    {"ui.help.gamepad", "Gamepad"},
    {"ui.help.padFocus", "D-pad: move between buttons"},
    {"ui.help.padPress", "A: press the button"},
    {"ui.help.padBack", "B: back"},
    {"ui.help.padHelp", "Start: this help"},
    {"ui.help.padPause", "Start: pause"},
    {"ui.help.padLook", "Left stick: look around"},
    // The reminder in a corner at the start of a scene.
    {"ui.hint.help", "F1: keys"},
    // What a key does in the office, after "{key}: "; {room} is a camera's room such
    // as "2-A", {from} and {to} the first and last of them.
    {"ui.action.leftDoor", "left door"},
    {"ui.action.rightDoor", "right door"},
    {"ui.action.leftLight", "left light"},
    {"ui.action.rightLight", "right light"},
    {"ui.action.monitor", "monitor"},
    {"ui.action.camera", "camera {room}"},
    {"ui.action.cameras", "cameras {from} to {to}, in map order"},
    {"ui.action.recharge", "recharge"},
    {"ui.action.transcript", "transcript"},
    {"ui.action.look", "look left / right"},

    // Keys and gamepad buttons by name, for the help: what is printed on them, or a
    // word where nothing is (the space bar, the arrows, the D-pad).
    {"ui.key.space", "Space"},
    {"ui.key.enter", "Enter"},
    {"ui.key.escape", "Esc"},
    {"ui.key.backspace", "Backspace"},
    {"ui.key.tab", "Tab"},
    {"ui.key.up", "Up arrow"},
    {"ui.key.down", "Down arrow"},
    {"ui.key.left", "Left arrow"},
    {"ui.key.right", "Right arrow"},
    {"ui.key.pageUp", "Page Up"},
    {"ui.key.pageDown", "Page Down"},
    {"ui.key.home", "Home"},
    {"ui.key.end", "End"},
    {"ui.key.keypad", "Keypad {n}"},
    {"ui.key.keypadEnter", "Keypad Enter"},
    {"ui.pad.back", "Back"},
    {"ui.pad.start", "Start"},
    {"ui.pad.up", "D-pad up"},
    {"ui.pad.down", "D-pad down"},
    {"ui.pad.left", "D-pad left"},
    {"ui.pad.right", "D-pad right"},

    // Captions of sounds, one line over the bottom of the screen, as subtitles show
    // sounds for those who cannot hear them.
    {"ui.caption.pollyRuns", "[Polly comes running]"},
    {"ui.caption.servo", "[a servo whirrs on stage]"},
    {"ui.caption.cry", "[a rasping cry somewhere]"},
    {"ui.caption.door", "[a door slams]"},
    {"ui.caption.phone", "[the phone rings]"},
    {"ui.caption.laugh", "[someone laughs]"},
    {"ui.caption.movement", "[something moves in the halls]"},
    {"ui.caption.scream", "[a piercing scream]"},
    {"ui.caption.chime", "[a clock chimes]"},
    {"ui.caption.fanfare", "[a short fanfare]"},

    // The game's advertisement of itself: a banner line, and a full-screen card with
    // the title, two lines, and a footer of three parts joined by " · ".
    {"ui.ad.banner", "Quillmarsh \u2014 the night shift is hiring"},
    {"ui.ad.title", "QUILLMARSH"},
    {"ui.ad.tagline", "Six hours. Four birds. Two doors that close."},
    {"ui.ad.invite", "The night shift starts at midnight."},
    {"ui.ad.house", "A house advertisement"},
    {"ui.ad.more", "Tap to find out more"},
    {"ui.ad.back", "Esc or Close to go back"},

    // Short messages over the bottom of the screen, shown for a few seconds.
    {"ui.notice.copied", "Copied to the clipboard"},
    {"ui.notice.copyFailed", "Could not copy to the clipboard"},
    {"ui.notice.shared", "Shared"},
    {"ui.notice.shareUnavailable", "Sharing is unavailable over plain HTTP"},
    {"ui.notice.saveDelayed", "Another copy of the game is open. Saving will wait until it closes."},
    {"ui.notice.saveFailed", "Could not save. Your last change may be lost."},

    // The browser and phone: a full-screen notice in portrait, the first tap, the tap
    // that brings the sound back, and notes on keeping and installing the game.
    {"ui.web.rotate", "Rotate your phone to landscape"},
    {"ui.web.tapToStart", "Tap to start"},
    {"ui.web.tapForSound", "Tap to turn the sound on"},
    {"ui.web.keepProgress",
     "Your progress is kept in this browser. Do not play in private browsing or clear the site's data; on a phone, "
     "add the game to your home screen to keep it safe."},
    {"ui.web.install", "To install the game, open the browser's menu and add it to your home screen."},
    {"ui.web.offline", "Ready to play offline"},
};

}  // namespace

std::span<const TextRow> englishFrontEnd() { return kRows; }

}  // namespace qm::text
