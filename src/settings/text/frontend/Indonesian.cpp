// The front end's Indonesian texts ("Indonesia").
#include "settings/text/FrontEndTables.h"

namespace qm::text {
namespace {

// Holds the front end's Indonesian texts as a constant table of key and text pairs and hands the
// whole of it out through one accessor. The keys are the same, and in the same order, as in the
// Portuguese, Russian and Spanish tables, so a key added or renamed here has to change there too
// if the tables are to stay in step. Names in braces are placeholders and stay untranslated: with
// 70 for {value}, ui.common.percent reads 70%. Where a text spans two literals, the compiler joins
// them with nothing between, so the space before the first closing quote keeps "itu" and "ditutup"
// apart.
constexpr TextRow kRows[] = {
    // Buttons of several screens and the values of switches.
    {"ui.common.back", "Kembali"},
    {"ui.common.close", "Tutup"},
    {"ui.common.continue", "Lanjut"},
    {"ui.common.share", "Bagikan"},
    {"ui.common.on", "Nyala"},
    {"ui.common.off", "Mati"},
    {"ui.common.percent", "{value}%"},

    // The main menu.
    {"ui.game.title", "Quillmarsh"},
    {"ui.menu.options", "Pengaturan"},
    {"ui.menu.custom", "Mimpi buruk kustom"},
    {"ui.menu.night3", "Malam ke-3"},
    {"ui.menu.locked", "Terkunci"},
    {"ui.menu.bestEndless", "Rekor: {time}"},
    {"ui.menu.wonOn", "Menang di level {difficulty}"},
    {"ui.menu.notWon", "Belum dimenangkan"},

    // The difficulty panel.
    {"ui.difficulty.title", "Pilih tingkat kesulitan"},
    {"ui.difficulty.easy", "Mudah"},
    {"ui.difficulty.normal", "Normal"},
    {"ui.difficulty.hard", "Sulit"},

    // The custom night's panel.
    {"ui.custom.title", "Mimpi buruk kustom"},
    {"ui.custom.bert", "Bert"},
    {"ui.custom.ronald", "Ronald"},
    {"ui.custom.polly", "Polly"},
    {"ui.custom.garry", "Garry"},
    {"ui.custom.toys", "Mainan"},
    {"ui.custom.aggression", "Agresivitas"},
    {"ui.custom.value", "{value} / {max}"},
    {"ui.custom.start", "Mulai"},

    // The name card at the start of a night.
    {"ui.card.night1", "Malam ke-1"},
    {"ui.card.night2", "Malam ke-2"},
    {"ui.card.night3", "Malam ke-3"},
    {"ui.card.night4", "Malam ke-4"},
    {"ui.card.night5", "Malam ke-5"},
    {"ui.card.night6", "Malam ke-6"},
    {"ui.card.night7", "Malam ke-7"},
    {"ui.card.custom", "Mimpi buruk kustom"},
    {"ui.card.endless", "Mimpi buruk tak berujung"},

    // The end of a night, and replays.
    {"ui.end.menu", "Menu utama"},
    {"ui.endless.timeSurvived", "Waktu bertahan"},
    {"ui.replay.watchAgain", "Tonton lagi"},
    {"ui.replay.watching", "Tayangan ulang"},
    {"ui.replay.otherVersion", "Tayangan ulang ini direkam di versi game yang lain dan tidak bisa diputar."},

    // The pause menu.
    {"ui.pause.title", "Dijeda"},
    {"ui.pause.resume", "Lanjutkan"},
    {"ui.pause.options", "Pengaturan"},
    {"ui.pause.quit", "Keluar ke menu"},

    // The options panel.
    {"ui.options.title", "Pengaturan"},
    {"ui.options.masterVolume", "Volume utama"},
    {"ui.options.musicVolume", "Volume musik"},
    {"ui.options.effectsVolume", "Volume efek"},
    {"ui.options.captions", "Subtitel"},
    {"ui.options.reducedFlashing", "Kurangi kilatan"},
    {"ui.options.language", "Bahasa"},
    {"ui.options.fullscreen", "Layar penuh"},
    {"ui.options.brightness", "Kecerahan"},
    {"ui.options.languageInNight", "Tidak bisa diubah saat malam berlangsung"},
    {"ui.options.footer", "↑↓ pilih · ←→ ubah · Enter ganti · Esc atau F2 tutup"},

    // The warning on the first start.
    {"ui.warning.title", "Peringatan"},
    {"ui.warning.body", "Game ini berisi kilatan cahaya, suara keras yang tiba-tiba, dan jumpscare."},
    {"ui.warning.options", "Kilatan bisa dikurangi dan volume bisa diatur di Pengaturan (F2)."},

    // The help (F1).
    {"ui.help.title", "Kontrol"},
    {"ui.help.pointer", "Mouse atau sentuh: ketuk tombol, geser untuk melihat sekeliling kantor"},
    {"ui.help.focus", "Panah atau Tab: pindah dari tombol ke tombol"},
    {"ui.help.press", "Enter: tekan tombol"},
    {"ui.help.back", "Esc: kembali"},
    {"ui.help.pause", "Esc atau P: jeda"},
    {"ui.help.fullscreen", "F11 atau Alt+Enter: layar penuh"},
    {"ui.help.help", "F1: bantuan ini"},
    {"ui.help.options", "F2: pengaturan"},
    {"ui.help.close", "F1 atau Esc: tutup"},
    {"ui.help.here", "Di layar ini"},
    {"ui.help.binding", "{key}: {action}"},
    {"ui.help.range", "{first} sampai {last}: {action}"},
    {"ui.help.gamepad", "Kontroler"},
    {"ui.help.padFocus", "D-pad: pindah dari tombol ke tombol"},
    {"ui.help.padPress", "A: tekan tombol"},
    {"ui.help.padBack", "B: kembali"},
    {"ui.help.padHelp", "Start: bantuan ini"},
    {"ui.help.padPause", "Start: jeda"},
    {"ui.help.padLook", "Stik kiri: lihat sekeliling"},
    {"ui.hint.help", "F1: kontrol"},
    {"ui.action.leftDoor", "pintu kiri"},
    {"ui.action.rightDoor", "pintu kanan"},
    {"ui.action.leftLight", "lampu kiri"},
    {"ui.action.rightLight", "lampu kanan"},
    {"ui.action.monitor", "monitor"},
    {"ui.action.camera", "kamera {room}"},
    {"ui.action.cameras", "kamera {from} sampai {to}, sesuai urutan di peta"},
    {"ui.action.recharge", "isi daya"},
    {"ui.action.transcript", "transkrip"},
    {"ui.action.look", "lihat ke kiri / kanan"},
    {"ui.key.space", "Spasi"},
    {"ui.key.enter", "Enter"},
    {"ui.key.escape", "Esc"},
    {"ui.key.backspace", "Backspace"},
    {"ui.key.tab", "Tab"},
    {"ui.key.up", "Panah atas"},
    {"ui.key.down", "Panah bawah"},
    {"ui.key.left", "Panah kiri"},
    {"ui.key.right", "Panah kanan"},
    {"ui.key.pageUp", "Page Up"},
    {"ui.key.pageDown", "Page Down"},
    {"ui.key.home", "Home"},
    {"ui.key.end", "End"},
    {"ui.key.keypad", "Numpad {n}"},
    {"ui.key.keypadEnter", "Enter numpad"},
    {"ui.pad.back", "Back"},
    {"ui.pad.start", "Start"},
    {"ui.pad.up", "D-pad atas"},
    {"ui.pad.down", "D-pad bawah"},
    {"ui.pad.left", "D-pad kiri"},
    {"ui.pad.right", "D-pad kanan"},

    // Captions of sounds.
    {"ui.caption.pollyRuns", "[Polly berlari mendekat]"},
    {"ui.caption.servo", "[servo berdengung di panggung]"},
    {"ui.caption.cry", "[teriakan serak entah dari mana]"},
    {"ui.caption.door", "[pintu dibanting]"},
    {"ui.caption.phone", "[telepon berdering]"},
    {"ui.caption.laugh", "[seseorang tertawa]"},
    {"ui.caption.movement", "[ada yang bergerak di lorong]"},
    {"ui.caption.scream", "[jeritan melengking]"},
    {"ui.caption.chime", "[jam berdentang]"},
    {"ui.caption.fanfare", "[fanfare singkat]"},

    // The game's advertisement of itself.
    {"ui.ad.banner", "Quillmarsh — dicari penjaga malam"},
    {"ui.ad.title", "QUILLMARSH"},
    {"ui.ad.tagline", "Enam jam. Empat burung. Dua pintu yang bisa ditutup."},
    {"ui.ad.invite", "Shift malam dimulai tengah malam."},
    {"ui.ad.house", "Iklan dari game ini sendiri"},
    {"ui.ad.more", "Ketuk untuk info lebih lanjut"},
    {"ui.ad.back", "Esc atau Tutup untuk kembali"},

    // Notices.
    {"ui.notice.copied", "Disalin ke papan klip"},
    {"ui.notice.copyFailed", "Gagal menyalin ke papan klip"},
    {"ui.notice.shared", "Berhasil dibagikan"},
    {"ui.notice.shareUnavailable", "Tidak bisa berbagi lewat koneksi HTTP biasa"},
    {"ui.notice.saveDelayed",
     "Ada salinan game lain yang sedang terbuka. Penyimpanan menunggu sampai salinan itu "
     "ditutup."},
    {"ui.notice.saveFailed", "Gagal menyimpan. Perubahan terakhir mungkin hilang."},

    // The browser and phone.
    {"ui.web.rotate", "Putar ponsel ke posisi mendatar"},
    {"ui.web.tapToStart", "Ketuk untuk mulai"},
    {"ui.web.tapForSound", "Ketuk untuk menyalakan suara"},
    {"ui.web.keepProgress",
     "Progres disimpan di browser ini. Jangan bermain di mode penyamaran atau menghapus data "
     "situs; di ponsel, tambahkan game ke layar utama agar progres tetap aman."},
    {"ui.web.install", "Untuk memasang game, buka menu browser lalu tambahkan ke layar utama."},
    {"ui.web.offline", "Siap dimainkan tanpa internet"},
};

}  // namespace

// Returns a view of the table, not a copy: the std::span is built from the array itself and takes
// its length from the array's type, so adding or dropping a row needs no count to be updated here.
// The array has static storage, so the view stays valid for the whole run and the caller has
// nothing to free. Its elements are const, so the rows can't be changed through it. No key is
// looked up or checked on the way: a row with a mistyped or repeated key still compiles and is
// handed out like the rest, in the order written above.
std::span<const TextRow> indonesianFrontEnd() { return kRows; }

}  // namespace qm::text
