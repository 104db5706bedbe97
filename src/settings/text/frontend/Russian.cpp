// The front end's Russian texts ("русский").
#include "settings/text/FrontEndTables.h"

namespace qm::text {
namespace {

constexpr TextRow kRows[] = {
    // Buttons of several screens and the values of switches.
    {"ui.common.back", "Назад"},
    {"ui.common.close", "Закрыть"},
    {"ui.common.continue", "Далее"},
    {"ui.common.share", "Поделиться"},
    {"ui.common.on", "Вкл."},
    {"ui.common.off", "Выкл."},
    {"ui.common.percent", "{value}\u00a0%"},

    // The main menu.
    {"ui.game.title", "Quillmarsh"},
    {"ui.menu.options", "Настройки"},
    {"ui.menu.custom", "Свой кошмар"},
    {"ui.menu.night3", "3-я ночь"},
    {"ui.menu.locked", "Заблокировано"},
    {"ui.menu.bestEndless", "Рекорд: {time}"},
    {"ui.menu.wonOn", "Пройдено: {difficulty}"},
    {"ui.menu.notWon", "Ещё не пройдено"},

    // The difficulty panel.
    {"ui.difficulty.title", "Выберите сложность"},
    {"ui.difficulty.easy", "Легко"},
    {"ui.difficulty.normal", "Нормально"},
    {"ui.difficulty.hard", "Сложно"},

    // The custom night's panel.
    {"ui.custom.title", "Свой кошмар"},
    {"ui.custom.bert", "Берт"},
    {"ui.custom.ronald", "Рональд"},
    {"ui.custom.polly", "Полли"},
    {"ui.custom.garry", "Гарри"},
    {"ui.custom.toys", "Игрушки"},
    {"ui.custom.aggression", "Агрессивность"},
    {"ui.custom.value", "{value} / {max}"},
    {"ui.custom.start", "Начать"},

    // The name card at the start of a night.
    {"ui.card.night1", "Ночь 1"},
    {"ui.card.night2", "Ночь 2"},
    {"ui.card.night3", "Ночь 3"},
    {"ui.card.night4", "Ночь 4"},
    {"ui.card.night5", "Ночь 5"},
    {"ui.card.night6", "Ночь 6"},
    {"ui.card.night7", "Ночь 7"},
    {"ui.card.custom", "Свой кошмар"},
    {"ui.card.endless", "Бесконечный кошмар"},

    // The end of a night, and replays.
    {"ui.end.menu", "Главное меню"},
    {"ui.endless.timeSurvived", "Вы продержались"},
    {"ui.replay.watchAgain", "Посмотреть ещё раз"},
    {"ui.replay.watching", "Повтор"},
    {"ui.replay.otherVersion", "Этот повтор записан в другой версии игры, поэтому его нельзя воспроизвести."},

    // The pause menu.
    {"ui.pause.title", "Пауза"},
    {"ui.pause.resume", "Продолжить"},
    {"ui.pause.options", "Настройки"},
    {"ui.pause.quit", "Выйти в меню"},

    // The options panel.
    {"ui.options.title", "Настройки"},
    {"ui.options.masterVolume", "Общая громкость"},
    {"ui.options.musicVolume", "Громкость музыки"},
    {"ui.options.effectsVolume", "Громкость эффектов"},
    {"ui.options.captions", "Субтитры"},
    {"ui.options.reducedFlashing", "Меньше вспышек"},
    {"ui.options.language", "Язык"},
    {"ui.options.fullscreen", "Полный экран"},
    {"ui.options.brightness", "Яркость"},
    {"ui.options.languageInNight", "Нельзя менять во время ночи"},
    {"ui.options.footer", "↑↓ выбор · ←→ изменить · Enter переключить · Esc или F2 закрыть"},

    // The warning on the first start.
    {"ui.warning.title", "Внимание"},
    {"ui.warning.body", "В игре есть вспышки света, внезапные громкие звуки и скримеры."},
    {"ui.warning.options", "Вспышки можно приглушить, а громкость изменить в настройках (F2)."},

    // The help (F1).
    {"ui.help.title", "Управление"},
    {"ui.help.pointer", "Мышь или касание: нажмите кнопку; потяните, чтобы осмотреть офис"},
    {"ui.help.focus", "Стрелки или Tab: переход между кнопками"},
    {"ui.help.press", "Enter: нажать кнопку"},
    {"ui.help.back", "Esc: назад"},
    {"ui.help.pause", "Esc или P: пауза"},
    {"ui.help.fullscreen", "F11 или Alt+Enter: полный экран"},
    {"ui.help.help", "F1: эта справка"},
    {"ui.help.options", "F2: настройки"},
    {"ui.help.close", "F1 или Esc: закрыть"},
    {"ui.help.here", "На этом экране"},
    {"ui.help.binding", "{key}: {action}"},
    {"ui.help.range", "{first}–{last}: {action}"},
    {"ui.help.gamepad", "Геймпад"},
    {"ui.help.padFocus", "Крестовина: переход между кнопками"},
    {"ui.help.padPress", "A: нажать кнопку"},
    {"ui.help.padBack", "B: назад"},
    {"ui.help.padHelp", "Start: эта справка"},
    {"ui.help.padPause", "Start: пауза"},
    {"ui.help.padLook", "Левый стик: осмотреться"},
    {"ui.hint.help", "F1: управление"},
    {"ui.action.leftDoor", "левая дверь"},
    {"ui.action.rightDoor", "правая дверь"},
    {"ui.action.leftLight", "свет слева"},
    {"ui.action.rightLight", "свет справа"},
    {"ui.action.monitor", "монитор"},
    {"ui.action.camera", "камера {room}"},
    {"ui.action.cameras", "камеры {from}–{to} по порядку на карте"},
    {"ui.action.recharge", "подзарядка"},
    {"ui.action.transcript", "текст звонка"},
    {"ui.action.look", "смотреть влево / вправо"},
    {"ui.key.space", "Пробел"},
    {"ui.key.enter", "Enter"},
    {"ui.key.escape", "Esc"},
    {"ui.key.backspace", "Backspace"},
    {"ui.key.tab", "Tab"},
    {"ui.key.up", "Стрелка вверх"},
    {"ui.key.down", "Стрелка вниз"},
    {"ui.key.left", "Стрелка влево"},
    {"ui.key.right", "Стрелка вправо"},
    {"ui.key.pageUp", "Page Up"},
    {"ui.key.pageDown", "Page Down"},
    {"ui.key.home", "Home"},
    {"ui.key.end", "End"},
    {"ui.key.keypad", "{n} на цифровом блоке"},
    {"ui.key.keypadEnter", "Enter на цифровом блоке"},
    {"ui.pad.back", "Back"},
    {"ui.pad.start", "Start"},
    {"ui.pad.up", "Крестовина вверх"},
    {"ui.pad.down", "Крестовина вниз"},
    {"ui.pad.left", "Крестовина влево"},
    {"ui.pad.right", "Крестовина вправо"},

    // Captions of sounds.
    {"ui.caption.pollyRuns", "[Полли бежит]"},
    {"ui.caption.servo", "[на сцене жужжит сервопривод]"},
    {"ui.caption.cry", "[где-то раздаётся хриплый крик]"},
    {"ui.caption.door", "[хлопает дверь]"},
    {"ui.caption.phone", "[звонит телефон]"},
    {"ui.caption.laugh", "[кто-то смеётся]"},
    {"ui.caption.movement", "[в коридорах что-то движется]"},
    {"ui.caption.scream", "[пронзительный крик]"},
    {"ui.caption.chime", "[бьют часы]"},
    {"ui.caption.fanfare", "[короткие фанфары]"},

    // The game's advertisement of itself.
    {"ui.ad.banner", "Quillmarsh — ищем ночного охранника"},
    {"ui.ad.title", "QUILLMARSH"},
    {"ui.ad.tagline", "Шесть часов. Четыре птицы. Две двери, которые закрываются."},
    {"ui.ad.invite", "Ночная смена начинается в полночь."},
    {"ui.ad.house", "Реклама самой игры"},
    {"ui.ad.more", "Нажмите, чтобы узнать больше"},
    {"ui.ad.back", "Esc или «Закрыть» — вернуться"},

    // Notices.
    {"ui.notice.copied", "Скопировано в буфер обмена"},
    {"ui.notice.copyFailed", "Не удалось скопировать в буфер обмена"},
    {"ui.notice.shared", "Отправлено"},
    {"ui.notice.shareUnavailable", "Поделиться нельзя: страница открыта по незащищённому HTTP"},
    {"ui.notice.saveDelayed", "Открыта ещё одна копия игры. Сохранение подождёт, пока её не закроют."},
    {"ui.notice.saveFailed", "Не удалось сохранить. Последнее изменение может пропасть."},

    // The browser and phone.
    {"ui.web.rotate", "Поверните телефон горизонтально"},
    {"ui.web.tapToStart", "Нажмите, чтобы начать"},
    {"ui.web.tapForSound", "Нажмите, чтобы включить звук"},
    {"ui.web.keepProgress",
     "Прогресс хранится в этом браузере. Не играйте в режиме инкогнито и не очищайте данные "
     "сайта; на телефоне добавьте игру на главный экран, чтобы прогресс не пропал."},
    {"ui.web.install", "Чтобы установить игру, откройте меню браузера и добавьте её на главный экран."},
    {"ui.web.offline", "Можно играть без интернета"},
};

}  // namespace

// Wraps the Russian rows in a span, which holds just a pointer and a count, so returning it by
// value is cheap however long the table grows. Because the array is constexpr, its rows are ready
// before any code runs, and the function can be called even while another file's static objects
// are being set up. It changes no state, so repeated calls give the same view and calls from
// several threads need no lock. The span is in row order and isn't sorted by key:
// ui.common.percent comes before ui.game.title, but ui.menu.options before ui.menu.custom, so a
// binary search over it would miss rows.
std::span<const TextRow> russianFrontEnd() { return kRows; }

}  // namespace qm::text
