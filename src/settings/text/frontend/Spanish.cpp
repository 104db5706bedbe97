// The front end's Spanish texts ("Español").
#include "settings/text/FrontEndTables.h"

namespace qm::text {
namespace {

// Keeps the front end's Spanish texts in a constant array of key and text rows, which the accessor
// exposes as one sequence. A translation may move a placeholder but must keep its name:
// ui.key.keypad is "{n} del teclado numérico" here and "Numpad {n}" in Indonesian, so with 5 they
// read "5 del teclado numérico" and "Numpad 5". The switch values are "Sí" and "No", which suit an
// option's label and not a sentence. In ui.web.keepProgress the first literal ends in a space,
// since the two halves are joined as they stand and would otherwise give "datosdel".
constexpr TextRow kRows[] = {
    // Buttons of several screens and the values of switches.
    {"ui.common.back", "Volver"},
    {"ui.common.close", "Cerrar"},
    {"ui.common.continue", "Continuar"},
    {"ui.common.share", "Compartir"},
    {"ui.common.on", "Sí"},
    {"ui.common.off", "No"},
    {"ui.common.percent", "{value}\u00a0%"},

    // The main menu.
    {"ui.game.title", "Quillmarsh"},
    {"ui.menu.options", "Opciones"},
    {"ui.menu.custom", "Pesadilla a medida"},
    {"ui.menu.night3", "3ra noche"},
    {"ui.menu.locked", "Bloqueada"},
    {"ui.menu.bestEndless", "Récord: {time}"},
    {"ui.menu.wonOn", "Superada en {difficulty}"},
    {"ui.menu.notWon", "Aún sin superar"},

    // The difficulty panel.
    {"ui.difficulty.title", "Elige la dificultad"},
    {"ui.difficulty.easy", "Fácil"},
    {"ui.difficulty.normal", "Normal"},
    {"ui.difficulty.hard", "Difícil"},

    // The custom night's panel.
    {"ui.custom.title", "Pesadilla a medida"},
    {"ui.custom.bert", "Bert"},
    {"ui.custom.ronald", "Ronald"},
    {"ui.custom.polly", "Polly"},
    {"ui.custom.garry", "Garry"},
    {"ui.custom.toys", "Juguetes"},
    {"ui.custom.aggression", "Agresividad"},
    {"ui.custom.value", "{value} / {max}"},
    {"ui.custom.start", "Empezar"},

    // The name card at the start of a night.
    {"ui.card.night1", "Noche 1"},
    {"ui.card.night2", "Noche 2"},
    {"ui.card.night3", "Noche 3"},
    {"ui.card.night4", "Noche 4"},
    {"ui.card.night5", "Noche 5"},
    {"ui.card.night6", "Noche 6"},
    {"ui.card.night7", "Noche 7"},
    {"ui.card.custom", "Pesadilla a medida"},
    {"ui.card.endless", "Pesadilla sin fin"},

    // The end of a night, and replays.
    {"ui.end.menu", "Menú principal"},
    {"ui.endless.timeSurvived", "Tiempo sobrevivido"},
    {"ui.replay.watchAgain", "Ver otra vez"},
    {"ui.replay.watching", "Repetición"},
    {"ui.replay.otherVersion", "Esta repetición se grabó con otra versión del juego y no se puede reproducir."},

    // The pause menu.
    {"ui.pause.title", "En pausa"},
    {"ui.pause.resume", "Reanudar"},
    {"ui.pause.options", "Opciones"},
    {"ui.pause.quit", "Salir al menú"},

    // The options panel.
    {"ui.options.title", "Opciones"},
    {"ui.options.masterVolume", "Volumen general"},
    {"ui.options.musicVolume", "Volumen de la música"},
    {"ui.options.effectsVolume", "Volumen de efectos"},
    {"ui.options.captions", "Subtítulos"},
    {"ui.options.reducedFlashing", "Reducir destellos"},
    {"ui.options.language", "Idioma"},
    {"ui.options.fullscreen", "Pantalla completa"},
    {"ui.options.brightness", "Brillo"},
    {"ui.options.languageInNight", "No se puede cambiar durante la noche"},
    {"ui.options.footer", "↑↓ elegir · ←→ cambiar · Enter activar · Esc o F2 cerrar"},

    // The warning on the first start.
    {"ui.warning.title", "Advertencia"},
    {"ui.warning.body", "Este juego contiene luces intermitentes, ruidos fuertes repentinos y sustos."},
    {"ui.warning.options", "Puedes reducir los destellos y ajustar el volumen en Opciones (F2)."},

    // The help (F1).
    {"ui.help.title", "Controles"},
    {"ui.help.pointer", "Mouse o pantalla táctil: toca un botón; arrastra para mirar por la oficina"},
    {"ui.help.focus", "Flechas o Tab: moverse entre botones"},
    {"ui.help.press", "Enter: pulsar el botón"},
    {"ui.help.back", "Esc: volver"},
    {"ui.help.pause", "Esc o P: pausa"},
    {"ui.help.fullscreen", "F11 o Alt+Enter: pantalla completa"},
    {"ui.help.help", "F1: esta ayuda"},
    {"ui.help.options", "F2: opciones"},
    {"ui.help.close", "F1 o Esc: cerrar"},
    {"ui.help.here", "En esta pantalla"},
    {"ui.help.binding", "{key}: {action}"},
    {"ui.help.range", "{first} a {last}: {action}"},
    {"ui.help.gamepad", "Control"},
    {"ui.help.padFocus", "Cruceta: moverse entre botones"},
    {"ui.help.padPress", "A: pulsar el botón"},
    {"ui.help.padBack", "B: volver"},
    {"ui.help.padHelp", "Start: esta ayuda"},
    {"ui.help.padPause", "Start: pausa"},
    {"ui.help.padLook", "Stick izquierdo: mirar alrededor"},
    {"ui.hint.help", "F1: controles"},
    {"ui.action.leftDoor", "puerta izquierda"},
    {"ui.action.rightDoor", "puerta derecha"},
    {"ui.action.leftLight", "luz izquierda"},
    {"ui.action.rightLight", "luz derecha"},
    {"ui.action.monitor", "monitor"},
    {"ui.action.camera", "cámara {room}"},
    {"ui.action.cameras", "cámaras {from} a {to}, en el orden del mapa"},
    {"ui.action.recharge", "recargar"},
    {"ui.action.transcript", "transcripción"},
    {"ui.action.look", "mirar a izquierda / derecha"},
    {"ui.key.space", "Espacio"},
    {"ui.key.enter", "Intro"},
    {"ui.key.escape", "Esc"},
    {"ui.key.backspace", "Retroceso"},
    {"ui.key.tab", "Tab"},
    {"ui.key.up", "Flecha arriba"},
    {"ui.key.down", "Flecha abajo"},
    {"ui.key.left", "Flecha izquierda"},
    {"ui.key.right", "Flecha derecha"},
    {"ui.key.pageUp", "Re Pág"},
    {"ui.key.pageDown", "Av Pág"},
    {"ui.key.home", "Inicio"},
    {"ui.key.end", "Fin"},
    {"ui.key.keypad", "{n} del teclado numérico"},
    {"ui.key.keypadEnter", "Intro del teclado numérico"},
    {"ui.pad.back", "Back"},
    {"ui.pad.start", "Start"},
    {"ui.pad.up", "Cruceta arriba"},
    {"ui.pad.down", "Cruceta abajo"},
    {"ui.pad.left", "Cruceta izquierda"},
    {"ui.pad.right", "Cruceta derecha"},

    // Captions of sounds.
    {"ui.caption.pollyRuns", "[Polly viene corriendo]"},
    {"ui.caption.servo", "[zumba un servo en el escenario]"},
    {"ui.caption.cry", "[un grito ronco en algún lugar]"},
    {"ui.caption.door", "[portazo]"},
    {"ui.caption.phone", "[suena el teléfono]"},
    {"ui.caption.laugh", "[alguien se ríe]"},
    {"ui.caption.movement", "[algo se mueve por los pasillos]"},
    {"ui.caption.scream", "[un grito desgarrador]"},
    {"ui.caption.chime", "[suenan campanadas]"},
    {"ui.caption.fanfare", "[una breve fanfarria]"},

    // The game's advertisement of itself.
    {"ui.ad.banner", "Quillmarsh — se busca guardia nocturno"},
    {"ui.ad.title", "QUILLMARSH"},
    {"ui.ad.tagline", "Seis horas. Cuatro pájaros. Dos puertas que se cierran."},
    {"ui.ad.invite", "El turno de noche empieza a medianoche."},
    {"ui.ad.house", "Anuncio del propio juego"},
    {"ui.ad.more", "Toca para saber más"},
    {"ui.ad.back", "Esc o Cerrar para volver"},

    // Notices.
    {"ui.notice.copied", "Copiado al portapapeles"},
    {"ui.notice.copyFailed", "No se pudo copiar al portapapeles"},
    {"ui.notice.shared", "Compartido"},
    {"ui.notice.shareUnavailable", "No se puede compartir con una conexión HTTP sin cifrar"},
    {"ui.notice.saveDelayed", "Hay otra copia del juego abierta. Se guardará cuando se cierre."},
    {"ui.notice.saveFailed", "No se pudo guardar. Puede que se pierda el último cambio."},

    // The browser and phone.
    {"ui.web.rotate", "Gira el teléfono en horizontal"},
    {"ui.web.tapToStart", "Toca para empezar"},
    {"ui.web.tapForSound", "Toca para activar el sonido"},
    {"ui.web.keepProgress",
     "Tu progreso se guarda en este navegador. No juegues en modo privado ni borres los datos "
     "del sitio; en el celular, agrega el juego a la pantalla de inicio para no perderlo."},
    {"ui.web.install", "Para instalar el juego, abre el menú del navegador y agrégalo a la pantalla de inicio."},
    {"ui.web.offline", "Listo para jugar sin conexión"},
};

}  // namespace

// Exposes the Spanish rows for reading, with the conversion from array to span done by the return
// statement itself. The const in the element type is required: kRows is constexpr and therefore
// const, and a span of plain TextRow couldn't be made from it. The result is never empty, as the
// table has rows fixed at compile time, and the call has no failure to report. A text that a
// caller finds through the span needs no copy to outlive the call, because the row stays in place
// until the program ends. A change of wording takes effect only after this file is compiled again.
std::span<const TextRow> spanishFrontEnd() { return kRows; }

}  // namespace qm::text
