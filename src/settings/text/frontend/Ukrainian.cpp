// The front end's Ukrainian texts ("Українська").
#include "settings/text/FrontEndTables.h"

namespace qm::text {
namespace {

constexpr TextRow kRows[] = {
    // Buttons of several screens and the values of switches.
    {"ui.common.back", "Назад"},
    {"ui.common.close", "Закрити"},
    {"ui.common.continue", "Далі"},
    {"ui.common.share", "Поділитися"},
    {"ui.common.on", "Увімк."},
    {"ui.common.off", "Вимк."},
    {"ui.common.percent", "{value}\u00a0%"},

    // The main menu.
    {"ui.game.title", "Quillmarsh"},
    {"ui.menu.options", "Налаштування"},
    {"ui.menu.custom", "Власний кошмар"},
    {"ui.menu.night3", "3-я ніч"},
    {"ui.menu.locked", "Заблоковано"},
    {"ui.menu.bestEndless", "Рекорд: {time}"},
    {"ui.menu.wonOn", "Пройдено: {difficulty}"},
    {"ui.menu.notWon", "Ще не пройдено"},

    // The difficulty panel.
    {"ui.difficulty.title", "Оберіть складність"},
    {"ui.difficulty.easy", "Легко"},
    {"ui.difficulty.normal", "Нормально"},
    {"ui.difficulty.hard", "Складно"},

    // The custom night's panel.
    {"ui.custom.title", "Власний кошмар"},
    {"ui.custom.bert", "Берт"},
    {"ui.custom.ronald", "Рональд"},
    {"ui.custom.polly", "Поллі"},
    {"ui.custom.garry", "Гаррі"},
    {"ui.custom.toys", "Іграшки"},
    {"ui.custom.aggression", "Агресивність"},
    {"ui.custom.value", "{value} / {max}"},
    {"ui.custom.start", "Почати"},

    // The name card at the start of a night.
    {"ui.card.night1", "Ніч 1"},
    {"ui.card.night2", "Ніч 2"},
    {"ui.card.night3", "Ніч 3"},
    {"ui.card.night4", "Ніч 4"},
    {"ui.card.night5", "Ніч 5"},
    {"ui.card.night6", "Ніч 6"},
    {"ui.card.night7", "Ніч 7"},
    {"ui.card.custom", "Власний кошмар"},
    {"ui.card.endless", "Нескінченний кошмар"},

    // The end of a night, and replays.
    {"ui.end.menu", "Головне меню"},
    {"ui.endless.timeSurvived", "Ви протрималися"},
    {"ui.replay.watchAgain", "Переглянути ще раз"},
    {"ui.replay.watching", "Повтор"},
    {"ui.replay.otherVersion", "Цей повтор записано в іншій версії гри, тому відтворити його не можна."},

    // The pause menu.
    {"ui.pause.title", "Пауза"},
    {"ui.pause.resume", "Продовжити"},
    {"ui.pause.options", "Налаштування"},
    {"ui.pause.quit", "Вийти в меню"},

    // The options panel.
    {"ui.options.title", "Налаштування"},
    {"ui.options.masterVolume", "Загальна гучність"},
    {"ui.options.musicVolume", "Гучність музики"},
    {"ui.options.effectsVolume", "Гучність ефектів"},
    {"ui.options.captions", "Субтитри"},
    {"ui.options.reducedFlashing", "Менше спалахів"},
    {"ui.options.language", "Мова"},
    {"ui.options.fullscreen", "Повний екран"},
    {"ui.options.brightness", "Яскравість"},
    {"ui.options.languageInNight", "Не можна змінити під час ночі"},
    {"ui.options.footer", "↑↓ вибір · ←→ змінити · Enter перемкнути · Esc або F2 закрити"},

    // The warning on the first start.
    {"ui.warning.title", "Увага"},
    {"ui.warning.body", "У грі є спалахи світла, раптові гучні звуки та скримери."},
    {"ui.warning.options", "Спалахи можна зменшити, а гучність — змінити в налаштуваннях (F2)."},

    // The help (F1).
    {"ui.help.title", "Керування"},
    {"ui.help.pointer", "Миша або дотик: натисніть кнопку; тягніть, щоб оглянути офіс"},
    {"ui.help.focus", "Стрілки або Tab: перехід між кнопками"},
    {"ui.help.press", "Enter: натиснути кнопку"},
    {"ui.help.back", "Esc: назад"},
    {"ui.help.pause", "Esc або P: пауза"},
    {"ui.help.fullscreen", "F11 або Alt+Enter: повний екран"},
    {"ui.help.help", "F1: ця довідка"},
    {"ui.help.options", "F2: налаштування"},
    {"ui.help.close", "F1 або Esc: закрити"},
    {"ui.help.here", "На цьому екрані"},
    {"ui.help.binding", "{key}: {action}"},
    {"ui.help.range", "{first}–{last}: {action}"},
    {"ui.help.gamepad", "Геймпад"},
    {"ui.help.padFocus", "Хрестовина: перехід між кнопками"},
    {"ui.help.padPress", "A: натиснути кнопку"},
    {"ui.help.padBack", "B: назад"},
    {"ui.help.padHelp", "Start: ця довідка"},
    {"ui.help.padPause", "Start: пауза"},
    {"ui.help.padLook", "Лівий стік: озирнутися"},
    {"ui.hint.help", "F1: керування"},
    {"ui.action.leftDoor", "ліві двері"},
    {"ui.action.rightDoor", "праві двері"},
    {"ui.action.leftLight", "світло ліворуч"},
    {"ui.action.rightLight", "світло праворуч"},
    {"ui.action.monitor", "монітор"},
    {"ui.action.camera", "камера {room}"},
    {"ui.action.cameras", "камери {from}–{to} у порядку на мапі"},
    {"ui.action.recharge", "підзарядка"},
    {"ui.action.transcript", "текст дзвінка"},
    {"ui.action.look", "огляд ліворуч / праворуч"},
    {"ui.key.space", "Пробіл"},
    {"ui.key.enter", "Enter"},
    {"ui.key.escape", "Esc"},
    {"ui.key.backspace", "Backspace"},
    {"ui.key.tab", "Tab"},
    {"ui.key.up", "Стрілка вгору"},
    {"ui.key.down", "Стрілка вниз"},
    {"ui.key.left", "Стрілка вліво"},
    {"ui.key.right", "Стрілка вправо"},
    {"ui.key.pageUp", "Page Up"},
    {"ui.key.pageDown", "Page Down"},
    {"ui.key.home", "Home"},
    {"ui.key.end", "End"},
    {"ui.key.keypad", "{n} на цифровому блоці"},
    {"ui.key.keypadEnter", "Enter на цифровому блоці"},
    {"ui.pad.back", "Back"},
    {"ui.pad.start", "Start"},
    {"ui.pad.up", "Хрестовина вгору"},
    {"ui.pad.down", "Хрестовина вниз"},
    {"ui.pad.left", "Хрестовина вліво"},
    {"ui.pad.right", "Хрестовина вправо"},

    // Captions of sounds.
    {"ui.caption.pollyRuns", "[Поллі біжить]"},
    {"ui.caption.servo", "[на сцені дзижчить сервопривід]"},
    {"ui.caption.cry", "[десь лунає хрипкий крик]"},
    {"ui.caption.door", "[грюкають двері]"},
    {"ui.caption.phone", "[дзвонить телефон]"},
    {"ui.caption.laugh", "[хтось сміється]"},
    {"ui.caption.movement", "[у коридорах щось рухається]"},
    {"ui.caption.scream", "[пронизливий крик]"},
    {"ui.caption.chime", "[б’є годинник]"},
    {"ui.caption.fanfare", "[короткі фанфари]"},

    // The game's advertisement of itself.
    {"ui.ad.banner", "Quillmarsh — шукаємо нічного охоронця"},
    {"ui.ad.title", "QUILLMARSH"},
    {"ui.ad.tagline", "Шість годин. Чотири птахи. Двоє дверей, що зачиняються."},
    {"ui.ad.invite", "Нічна зміна починається опівночі."},
    {"ui.ad.house", "Реклама самої гри"},
    {"ui.ad.more", "Торкніться, щоб дізнатися більше"},
    {"ui.ad.back", "Esc або «Закрити» — повернутися"},

    // Notices.
    {"ui.notice.copied", "Скопійовано в буфер обміну"},
    {"ui.notice.copyFailed", "Не вдалося скопіювати в буфер обміну"},
    {"ui.notice.shared", "Надіслано"},
    {"ui.notice.shareUnavailable", "Поділитися не можна: сторінку відкрито через незахищений HTTP"},
    {"ui.notice.saveDelayed", "Відкрито ще одну копію гри. Збереження зачекає, доки її не закриють."},
    {"ui.notice.saveFailed", "Не вдалося зберегти. Остання зміна може загубитися."},

    // The browser and phone.
    {"ui.web.rotate", "Поверніть телефон горизонтально"},
    {"ui.web.tapToStart", "Торкніться, щоб почати"},
    {"ui.web.tapForSound", "Торкніться, щоб увімкнути звук"},
    {"ui.web.keepProgress",
     "Прогрес зберігається в цьому браузері. Не грайте в приватному режимі й не очищайте дані "
     "сайту; на телефоні додайте гру на головний екран, щоб прогрес не загубився."},
    {"ui.web.install", "Щоб установити гру, відкрийте меню браузера й додайте її на головний екран."},
    {"ui.web.offline", "Можна грати без інтернету"},
};

}  // namespace

// The span is built from the array itself, so its length follows the table and a new row needs no
// count updated. No row is copied: the caller looks straight into kRows, which has static storage,
// so the view stays valid for the rest of the program and may be kept. Because kRows is constexpr,
// it is filled before any code runs, and a call from another file's static initializer already
// finds every row. The table's name is private to this file, so other files reach the rows through
// this function.
std::span<const TextRow> ukrainianFrontEnd() { return kRows; }

}  // namespace qm::text
