// The front end's Portuguese texts ("Português").
#include "settings/text/FrontEndTables.h"

namespace qm::text {
namespace {

// Supplies the front end's wording in Portuguese, as key and text rows fixed at compile time and
// reached through the accessor below them. Several keys share one text on purpose of meaning:
// ui.menu.custom, ui.custom.title and ui.card.custom all read "Pesadelo personalizado", so a new
// wording has to be made in all three rows. Texts also quote one another: ui.ad.back names
// "Fechar", the text of ui.common.close, and ui.warning.options names "Opções", the title of the
// options panel. "Bloqueada" and "Concluída" are feminine to agree with "noite", so they don't
// suit a masculine noun.
constexpr TextRow kRows[] = {
    // Buttons of several screens and the values of switches.
    {"ui.common.back", "Voltar"},
    {"ui.common.close", "Fechar"},
    {"ui.common.continue", "Continuar"},
    {"ui.common.share", "Compartilhar"},
    {"ui.common.on", "Ligado"},
    {"ui.common.off", "Desligado"},
    {"ui.common.percent", "{value}%"},

    // The main menu.
    {"ui.game.title", "Quillmarsh"},
    {"ui.menu.options", "Opções"},
    {"ui.menu.custom", "Pesadelo personalizado"},
    {"ui.menu.night3", "3ª Noite"},
    {"ui.menu.locked", "Bloqueada"},
    {"ui.menu.bestEndless", "Recorde: {time}"},
    {"ui.menu.wonOn", "Concluída no {difficulty}"},
    {"ui.menu.notWon", "Ainda não concluída"},

    // The difficulty panel.
    {"ui.difficulty.title", "Escolha a dificuldade"},
    {"ui.difficulty.easy", "Fácil"},
    {"ui.difficulty.normal", "Normal"},
    {"ui.difficulty.hard", "Difícil"},

    // The custom night's panel.
    {"ui.custom.title", "Pesadelo personalizado"},
    {"ui.custom.bert", "Bert"},
    {"ui.custom.ronald", "Ronald"},
    {"ui.custom.polly", "Polly"},
    {"ui.custom.garry", "Garry"},
    {"ui.custom.toys", "Brinquedos"},
    {"ui.custom.aggression", "Agressividade"},
    {"ui.custom.value", "{value} / {max}"},
    {"ui.custom.start", "Começar"},

    // The name card at the start of a night.
    {"ui.card.night1", "Noite 1"},
    {"ui.card.night2", "Noite 2"},
    {"ui.card.night3", "Noite 3"},
    {"ui.card.night4", "Noite 4"},
    {"ui.card.night5", "Noite 5"},
    {"ui.card.night6", "Noite 6"},
    {"ui.card.night7", "Noite 7"},
    {"ui.card.custom", "Pesadelo personalizado"},
    {"ui.card.endless", "Pesadelo sem fim"},

    // The end of a night, and replays.
    {"ui.end.menu", "Menu principal"},
    {"ui.endless.timeSurvived", "Tempo sobrevivido"},
    {"ui.replay.watchAgain", "Ver de novo"},
    {"ui.replay.watching", "Replay"},
    {"ui.replay.otherVersion", "Este replay foi gravado em outra versão do jogo e não pode ser reproduzido."},

    // The pause menu.
    {"ui.pause.title", "Pausado"},
    {"ui.pause.resume", "Retomar"},
    {"ui.pause.options", "Opções"},
    {"ui.pause.quit", "Sair para o menu"},

    // The options panel.
    {"ui.options.title", "Opções"},
    {"ui.options.masterVolume", "Volume geral"},
    {"ui.options.musicVolume", "Volume da música"},
    {"ui.options.effectsVolume", "Volume dos efeitos"},
    {"ui.options.captions", "Legendas"},
    {"ui.options.reducedFlashing", "Menos flashes"},
    {"ui.options.language", "Idioma"},
    {"ui.options.fullscreen", "Tela cheia"},
    {"ui.options.brightness", "Brilho"},
    {"ui.options.languageInNight", "Não dá para mudar durante a noite"},
    {"ui.options.footer", "↑↓ escolher · ←→ mudar · Enter alternar · Esc ou F2 fechar"},

    // The warning on the first start.
    {"ui.warning.title", "Aviso"},
    {"ui.warning.body", "Este jogo tem luzes piscando, sons altos repentinos e sustos."},
    {"ui.warning.options", "Você pode reduzir os flashes e ajustar o volume em Opções (F2)."},

    // The help (F1).
    {"ui.help.title", "Controles"},
    {"ui.help.pointer", "Mouse ou toque: toque num botão; arraste para olhar pelo escritório"},
    {"ui.help.focus", "Setas ou Tab: navegar entre os botões"},
    {"ui.help.press", "Enter: apertar o botão"},
    {"ui.help.back", "Esc: voltar"},
    {"ui.help.pause", "Esc ou P: pausar"},
    {"ui.help.fullscreen", "F11 ou Alt+Enter: tela cheia"},
    {"ui.help.help", "F1: esta ajuda"},
    {"ui.help.options", "F2: opções"},
    {"ui.help.close", "F1 ou Esc: fechar"},
    {"ui.help.here", "Nesta tela"},
    {"ui.help.binding", "{key}: {action}"},
    {"ui.help.range", "{first} a {last}: {action}"},
    {"ui.help.gamepad", "Controle"},
    {"ui.help.padFocus", "Direcional: navegar entre os botões"},
    {"ui.help.padPress", "A: apertar o botão"},
    {"ui.help.padBack", "B: voltar"},
    {"ui.help.padHelp", "Start: esta ajuda"},
    {"ui.help.padPause", "Start: pausar"},
    {"ui.help.padLook", "Analógico esquerdo: olhar em volta"},
    {"ui.hint.help", "F1: controles"},
    {"ui.action.leftDoor", "porta esquerda"},
    {"ui.action.rightDoor", "porta direita"},
    {"ui.action.leftLight", "luz esquerda"},
    {"ui.action.rightLight", "luz direita"},
    {"ui.action.monitor", "monitor"},
    {"ui.action.camera", "câmera {room}"},
    {"ui.action.cameras", "câmeras {from} a {to}, na ordem do mapa"},
    {"ui.action.recharge", "recarregar"},
    {"ui.action.transcript", "transcrição"},
    {"ui.action.look", "olhar para a esquerda / direita"},
    {"ui.key.space", "Espaço"},
    {"ui.key.enter", "Enter"},
    {"ui.key.escape", "Esc"},
    {"ui.key.backspace", "Backspace"},
    {"ui.key.tab", "Tab"},
    {"ui.key.up", "Seta para cima"},
    {"ui.key.down", "Seta para baixo"},
    {"ui.key.left", "Seta para a esquerda"},
    {"ui.key.right", "Seta para a direita"},
    {"ui.key.pageUp", "Page Up"},
    {"ui.key.pageDown", "Page Down"},
    {"ui.key.home", "Home"},
    {"ui.key.end", "End"},
    {"ui.key.keypad", "{n} do teclado numérico"},
    {"ui.key.keypadEnter", "Enter do teclado numérico"},
    {"ui.pad.back", "Back"},
    {"ui.pad.start", "Start"},
    {"ui.pad.up", "Direcional para cima"},
    {"ui.pad.down", "Direcional para baixo"},
    {"ui.pad.left", "Direcional para a esquerda"},
    {"ui.pad.right", "Direcional para a direita"},

    // Captions of sounds.
    {"ui.caption.pollyRuns", "[Polly vem correndo]"},
    {"ui.caption.servo", "[um servo zumbe no palco]"},
    {"ui.caption.cry", "[um grito rouco em algum lugar]"},
    {"ui.caption.door", "[porta bate com força]"},
    {"ui.caption.phone", "[telefone tocando]"},
    {"ui.caption.laugh", "[alguém ri]"},
    {"ui.caption.movement", "[algo se mexe nos corredores]"},
    {"ui.caption.scream", "[grito estridente]"},
    {"ui.caption.chime", "[relógio badalando]"},
    {"ui.caption.fanfare", "[fanfarra curta]"},

    // The game's advertisement of itself.
    {"ui.ad.banner", "Quillmarsh — vaga para vigia noturno"},
    {"ui.ad.title", "QUILLMARSH"},
    {"ui.ad.tagline", "Seis horas. Quatro aves. Duas portas que fecham."},
    {"ui.ad.invite", "O turno da noite começa à meia-noite."},
    {"ui.ad.house", "Anúncio do próprio jogo"},
    {"ui.ad.more", "Toque para saber mais"},
    {"ui.ad.back", "Esc ou Fechar para voltar"},

    // Notices.
    {"ui.notice.copied", "Copiado para a área de transferência"},
    {"ui.notice.copyFailed", "Não foi possível copiar para a área de transferência"},
    {"ui.notice.shared", "Compartilhado"},
    {"ui.notice.shareUnavailable", "Não dá para compartilhar numa conexão HTTP sem segurança"},
    {"ui.notice.saveDelayed", "Outra cópia do jogo está aberta. O progresso será salvo quando ela fechar."},
    {"ui.notice.saveFailed", "Não foi possível salvar. A última alteração pode se perder."},

    // The browser and phone.
    {"ui.web.rotate", "Gire o celular para a horizontal"},
    {"ui.web.tapToStart", "Toque para começar"},
    {"ui.web.tapForSound", "Toque para ativar o som"},
    {"ui.web.keepProgress",
     "Seu progresso fica salvo neste navegador. Não jogue em aba anônima nem apague os dados do "
     "site; no celular, adicione o jogo à tela inicial para não perdê-lo."},
    {"ui.web.install", "Para instalar o jogo, abra o menu do navegador e adicione-o à tela inicial."},
    {"ui.web.offline", "Pronto para jogar offline"},
};

}  // namespace

// Gives other files their way to the rows above. The array sits in an unnamed namespace, so its
// name is private to this source file and doesn't clash with the kRows of the Indonesian, Russian
// and Spanish tables; the function stands outside that namespace and so can be linked from
// elsewhere, which is why its own name has to differ from language to language. Moving the array
// into the function as an ordinary local variable would leave the returned span pointing at
// storage that ends with the call. As it stands, a caller may keep the span as long as it likes.
std::span<const TextRow> portugueseFrontEnd() { return kRows; }

}  // namespace qm::text
