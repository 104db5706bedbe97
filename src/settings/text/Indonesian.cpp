// Indonesian texts. The room, night and menu names are fixed wording (the "2-A" text
// keeps its trailing blank); the table has no "4-A" row, so that room falls back to
// its English name.
#include "settings/text/TextTables.h"

namespace qm::text {
namespace {

// Keys stay exactly as the English table spells them, "3th night" included; a translated or
// respelled key would not be found, and the player would read the English text. For "4-A" the
// binary search over the sorted rows stops at "4-B", the first key not ordered before it. The keys
// differ, so this table gives no result, the front-end table is asked next, and then the English
// row answers with "4-A Room for defecation". An "4-A" row with empty text would stop that and
// show a blank name. Lookup trims nothing, so blanks at the end of a text reach the widget.
constexpr TextRow kRows[] = {
    // Camera rooms.
    {"1-A", "1-A Tempat kejadian"},
    {"1-B", "1-B Adegan 2"},
    {"2-A", "2-A Adegan "},
    {"2-B", "2-B Pintu masuk"},
    {"3-A", "3-A Sepen"},
    {"3-B", "3-B Penyimpanan"},
    {"4-B", "4-B Dapur"},
    {"4-C", "4-C Beberapa jenis ruangan"},

    // Night names.
    {"1st night", "malam pertama"},
    {"2nd night", "Malam ke-2"},
    {"3th night", "Malam ke-3"},
    {"4th night", "Malam ke-4"},
    {"5th night", "Malam ke-5"},
    {"6th night", "Malam ke-6"},
    {"7th night", "Malam ke-7"},

    // Menu words.
    {"Endless Nightmare", "mimpi buruk tak berujung"},
    {"info", "Info"},

    // Character descriptions for the extras screen.
    {"BertDescription",
     "Bert adalah angsa raksasa bertopi tinggi dengan dasi biru dan mikrofon di sayapnya, seolah "
     "setiap malam adalah malam pertunjukannya. Ia punya kebiasaan buruk menggigit kepala para "
     "penjaga malam. Untuk berlindung darinya cukup satu hal: tutup pintunya. Sejauh ini belum "
     "ada penjaga yang mengeluh tentang Bert. Tanpa kepala, mengeluh memang agak sulit."},
    {"RonaldDescription",
     "Ronald adalah penguin bermata merah yang terus saja merobek bagian-bagian tubuhnya "
     "sendiri. Dari keempat burung, dialah yang paling agresif dan paling gigih, tetapi ia "
     "selalu berhenti di depan pintu yang tertutup. Catatan dari tim perawatan: jangan pernah "
     "menawarkan diri untuk membantunya mencari bagian yang hilang. Biasanya ia lebih suka "
     "menggantinya dengan bagian tubuhmu."},
    {"PollyDescription",
     "Polly adalah bebek betina yang kehilangan mata kanan dan beberapa bagian tubuhnya, tetapi "
     "itu tidak membuatnya lambat. Sesekali ia berlari masuk ke kantor lewat pintu kanan, dan "
     "derap langkahnya sudah terdengar sebelum ia tiba. Polly sangat menyayangi koleksi "
     "mainannya. Konon, penjaga terakhir yang berani menyentuh koleksi itu kini ikut menjadi "
     "bagian darinya."},
    {"GarryDescription",
     "Garry adalah bebek jantan antropomorfis bertubuh kekar yang yakin bahwa bayangan "
     "menyembunyikan dirinya. Sebenarnya tidak, tetapi bayangan memang pandai menyembunyikan apa "
     "yang ia sisakan dari para penjaga. Garry menyerang lewat pintu kiri tanpa mengintip ke "
     "dalam kantor lebih dulu, jadi kalau kamu melihatnya di ruang 3-A, bersiaplah. Pintu yang "
     "tertutup akan membuatnya pergi. Hati-hati: semakin sering kamu memakai kamera, semakin "
     "agresif dia."},

    // Phone-call transcripts, one per night scene.
    {"call1",
     "Halo? Halo, halo! Selamat datang di shift pertamamu di Quillmarsh. Saya yang dulu jaga di "
     "kantor ini sebelum kamu, jadi saya mau jelasin sedikit cara kerjanya. Kantor ini punya dua "
     "pintu, satu di kiri dan satu di kanan. Tombol putih buat menyalakan dan mematikan lampu "
     "pintu, tombol merah buat menutup pintunya. Gampang, kan? Oh iya, kalau nanti kamu lihat "
     "angsa setinggi tiga meter berdiri di depan pintu... ya, mungkin itu cuma halusinasi karena "
     "kecapekan. Tapi tutup saja pintunya, ya. Buat jaga-jaga. Selamat malam. Salam, penjaga "
     "malam yang sebelumnya."},
    {"call2",
     "Halo? Kalau kamu dengar rekaman ini, berarti kamu berhasil melewati malam pertama. "
     "Selamat! Nah, mungkin kamu sudah sadar kalau animatronik di sini kelakuannya agak aneh. "
     "Kadang pindah tempat sendiri, kadang menatap kamera lama sekali. Tapi tenang saja, selama "
     "kamu cuma mengawasi mereka lewat kamera, mereka tidak berbahaya. Satu hal lagi yang "
     "penting: energinya terbatas. Semua yang kamu nyalakan menghabiskan energi, dan kalau "
     "energinya habis, semua sistem bakal mati. Semuanya. Jadi hemat-hemat, ya. Semoga berhasil."},
    {"call3",
     "Halo? Wah, sudah malam ketiga saja. Dengar, saya punya ide. Ada kostum bebek kesturi yang "
     "disimpan di dalam kotak. Kalau kamu pakai, mungkin maskot-maskot itu bakal mengira kamu "
     "salah satu dari mereka dan tidak mengganggumu. Mungkin, ya. Jujur saja, belum pernah ada "
     "yang mencobanya. Tapi kalau keadaan sudah gawat, lebih baik daripada tidak sama sekali, "
     "kan? Nanti ceritakan ke saya apakah berhasil. Kalau sempat."},
    {"call4",
     "Halo? Singkat saja malam ini. Harusnya kamu sudah dapat hadiah, mainan kecil yang mirip "
     "burung-burung kita. Lucu, kan? Taruh saja di meja, yang ini tidak menggigit. Ya, itu saja. "
     "Semoga beruntung malam ini, kamu bakal butuh keberuntungan itu."},
    {"call5",
     "Halo? Ini saya lagi. Kamu tahu peraturan keselamatan yang ditempel di dinding kantor? "
     "Lupakan saja hampir semuanya. Yang benar-benar penting cuma satu, yaitu aturan soal "
     "kebersihan. Jaga semuanya tetap bersih. Serius, jangan tanya kenapa. Terus... di tempat "
     "saya sekarang, angsa dan penguinnya aktif sekali, jauh lebih aktif dari biasanya. Saya "
     "tidak tahu mereka kenapa. Nanti saya telepon lagi."},
    {"call6",
     "Halo? Halo, kamu di situ? Maaf, saya agak gugup. Sekarang saya ditugaskan menjaga si bebek "
     "jantan, bisa bayangkan? Semalaman saya menatap dia, dan dia balas menatap saya. Kamu tahu, "
     "dari dulu saya penasaran lift di sebelah kanan kantor saya itu sebenarnya ke mana. Tidak "
     "ada yang pernah kasih tahu. Mungkin langsung ke rumah, haha... Eh, tadi saya sampai mana? "
     "Oh iya, pintu. Tunggu. Ada yang datang dari pintu kanan. Itu angsanya. Dia masuk! Dan di "
     "kiri... penguinnya! Jangan, jangan, jangan..."},
    {"call7",
     "Kepada petugas jaga malam, ini pesan dari pihak manajemen. Dengan ini kami memberitahukan "
     "bahwa karena perilaku yang tidak profesional, Anda diberhentikan setelah malam ini, yang "
     "merupakan shift terakhir Anda. Kami harap Anda tetap menjalankan tugas hingga pagi. Selain "
     "itu, kami sampaikan bahwa penguin mengalami kerusakan dan saat ini sedang dalam perbaikan. "
     "Terima kasih atas perhatian Anda."},
    {"call8",
     "Halo? Ada satu tips yang bisa menyelamatkan nyawamu. Di komputer, di sebelah kanan "
     "indikator energi, ada tombol untuk mengisi ulang energi. Tekan setiap kali ada kesempatan. "
     "Tanpa tombol itu, tidak ada yang bisa bertahan hidup di sini, percaya deh. Ya sudah, itu "
     "saja. Mimpi indah... dan hati-hati dengan burung-burung itu."},
};

}  // namespace

// Localization::textsOf() calls a language's table function when that language first becomes
// current, and keeps the result for later switches back to it. Only the span is stored at that
// point; the rows are copied and sorted at the first lookup, which can come much later. The span
// must therefore view storage that outlives the call, as this array does; a table built in a local
// variable would leave it dangling. The signature has to match the gameTexts pointer in the
// Language struct, which takes no arguments, so a table cannot depend on anything passed in at run
// time.
std::span<const TextRow> indonesianTable() { return kRows; }

}  // namespace qm::text
