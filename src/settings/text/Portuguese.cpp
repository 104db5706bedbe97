// Portuguese texts (Brazilian usage). The room, night and menu names are fixed wording;
// the table has no "4-A" row, so that room falls back to its English name.
#include "settings/text/TextTables.h"

namespace qm::text {
namespace {

// Supplies the Portuguese wording of the rooms, nights, menu words, character descriptions and
// calls as constant data that takes no work at start-up. A caller gets a view of the whole table
// from the function at the end and searches it by key; nothing here searches, copies or changes a
// row. Keys are identifiers shared with the other languages, while the second string of a row is
// what the player reads. A key left out is therefore a fact the caller has to notice, as a search
// for it simply runs off the end of the view.
constexpr TextRow kRows[] = {
    // Camera rooms.
    {"1-A", "1-A Cena"},
    {"1-B", "1-B Cena 2"},
    {"2-A", "2-A O salão principal"},
    {"2-B", "2-B Entrada"},
    {"3-A", "3-A Despensa"},
    {"3-B", "3-B Armazenar"},
    {"4-B", "4-B Cozinha"},
    {"4-C", "4-C Algum tipo de quarto"},

    // Night names.
    {"1st night", "1ª noite"},
    {"2nd night", "2ª Noite"},
    {"3th night", "3ª Noite"},
    {"4th night", "4ª Noite"},
    {"5th night", "5ª Noite"},
    {"6th night", "6ª Noite"},
    {"7th night", "7ª Noite"},

    // Menu words.
    {"Endless Nightmare", "Pesadelo sem fim"},
    {"info", "Informações"},

    // Character descriptions for the extras screen.
    {"BertDescription",
     "Bert é um ganso enorme de cartola, gravata azul e microfone na asa, sempre pronto para o "
     "próximo número. Tem o mau hábito de morder a cabeça dos vigias noturnos, mas para se "
     "proteger dele basta fechar a porta. Até hoje nenhum vigia reclamou do Bert. Nenhum ficou "
     "com cabeça para isso."},
    {"RonaldDescription",
     "Ronald é um pinguim de olhos vermelhos que vive arrancando pedaços do próprio corpo. É o "
     "mais agressivo dos quatro e não desiste fácil, mas para diante de uma porta fechada. Um "
     "conselho da equipe de manutenção: nunca se ofereça para ajudá-lo a procurar as peças que "
     "faltam. Ele costuma completar o que falta com as suas."},
    {"PollyDescription",
     "Polly é uma pata sem o olho direito e sem alguns pedaços do corpo, o que não a impede de "
     "correr. De vez em quando ela entra correndo no escritório pela porta da direita, mas dá "
     "para ouvir os passos dela chegando. Polly guarda com todo o carinho a sua coleção de "
     "brinquedos. Dizem que o último vigia que mexeu nela hoje faz parte da coleção."},
    {"GarryDescription",
     "Garry é um pato robusto e antropomórfico, convencido de que as sombras o escondem. Não "
     "escondem, mas escondem muito bem o que ele deixa dos vigias. Ele ataca pela porta da "
     "esquerda sem antes espiar o escritório, então, se você o vir na sala 3-A, fique preparado. "
     "Uma porta fechada o manda embora. E cuidado: quanto mais você usa as câmeras, mais "
     "agressivo ele fica."},

    // Phone-call transcripts, one per night scene.
    {"call1",
     "Alô, alô? Oi, bem-vindo ao seu primeiro turno no Quillmarsh! Eu trabalhei nesse escritório "
     "antes de você, então vou explicar rapidinho como as coisas funcionam. Tem uma porta de "
     "cada lado. O botão branco liga e desliga a luz da porta, e o botão vermelho fecha a porta. "
     "Simples, né? Ah, e se você vir um ganso de três metros parado na porta... bom, "
     "provavelmente é alucinação, o cansaço faz isso com a gente. Mas feche a porta mesmo assim, "
     "tá? Só por garantia. Boa noite. Assinado: o vigia do turno anterior."},
    {"call2",
     "Alô? Se você está ouvindo isso, parabéns, sobreviveu à primeira noite! Então, você já deve "
     "ter reparado que os animatrônicos andam meio estranhos. Mudam de lugar sozinhos, ficam "
     "encarando a câmera... Mas relaxa: se você só ficar de olho neles pelas câmeras, eles são "
     "inofensivos. Outra coisa importante: a energia é limitada. Tudo o que você liga gasta um "
     "pouco, e quando ela acaba, todos os sistemas se desligam. Todos. Então economize, tá bom? "
     "Boa sorte."},
    {"call3",
     "Alô? Terceira noite, hein! Olha, tive uma ideia. Tem uma fantasia de pato-almiscarado "
     "guardada numa caixa. Se você vestir, talvez os mascotes achem que você é um deles e te "
     "deixem em paz. Talvez. Pra ser sincero, ninguém nunca testou isso. Mas, se a coisa ficar "
     "feia, é melhor do que nada, né? Depois me conta se funcionou. Se der."},
    {"call4",
     "Alô? Hoje é rapidinho. Você deve ter ganhado uns bonequinhos dos nossos pássaros, presente "
     "da casa. Fofos, né? Pode deixar em cima da mesa, esses não mordem. Bom, era só isso. Boa "
     "sorte hoje à noite, você vai precisar."},
    {"call5",
     "Alô? Oi, sou eu de novo. Sabe aquelas regras de segurança na parede do escritório? Pode "
     "esquecer quase todas. A única que importa de verdade é a da limpeza. Mantenha tudo limpo, "
     "sério, e não me pergunte por quê. E olha... aqui onde eu estou, o ganso e o pinguim estão "
     "muito mais agitados do que o normal. Não sei o que deu neles. Eu te ligo depois."},
    {"call6",
     "Alô? Alô, você está aí? Desculpa, eu tô meio nervoso. Agora me puseram para vigiar o pato, "
     "acredita? Passo a noite toda olhando para ele, e ele olhando para mim. Sabe, eu sempre "
     "quis saber para onde vai aquele elevador à direita do meu escritório. Ninguém nunca me "
     "contou. Vai ver ele leva direto pra casa, ha... Enfim, onde eu estava? Ah, sim, as portas. "
     "Espera. Tem alguém na porta da direita. É o ganso. Ele está entrando! E na esquerda... o "
     "pinguim! Não, não, não..."},
    {"call7",
     "Prezado vigia, esta é uma mensagem da administração. Informamos que, por conduta não "
     "profissional, o senhor será desligado da empresa ao fim desta noite, que será o seu último "
     "turno. Pedimos que cumpra o horário até o fim. Informamos também que o pinguim sofreu "
     "danos e está em manutenção. Agradecemos a compreensão."},
    {"call8",
     "Alô? Vai aqui uma dica que pode salvar a sua vida. No computador, à direita do indicador "
     "de energia, tem um botão que restaura a carga. Aperte sempre que puder. Sem ele ninguém "
     "sobrevive aqui, pode acreditar. Bom, é isso. Bons sonhos... e cuidado com os pássaros."},
};

}  // namespace

// The array converts to a span of a pointer and a length, here 29, so a call costs next to nothing
// and copies no text. The rows and their literals live as long as the program, which lets a caller
// keep the span or a string_view from it. The length comes from the array's type, so an added row
// is included without a count to update here, though the count in the header's comment is kept by
// hand. The function stands outside the unnamed namespace because other files must link to it.
std::span<const TextRow> portugueseTable() { return kRows; }

}  // namespace qm::text
