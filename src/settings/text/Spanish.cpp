// Spanish texts ("Español"). This table has no "4-A" row on purpose; that room shows
// its English name.
#include "settings/text/TextTables.h"

namespace qm::text {
namespace {

// Holds the Spanish wording for the same set of keys as the Portuguese table and hands it out as
// one read-only view. The strings are built into the program, so there is no file to load, no
// failure to handle and no call that must come first. Control passes through here only when the
// accessor at the end is called; choosing this language and matching a key are the caller's work.
// The array has the same name as those of the other languages, and the unnamed namespace keeps it
// private to this file so that they do not clash.
constexpr TextRow kRows[] = {
    // Camera rooms.
    {"1-A", "1-A Escena"},
    {"1-B", "1-B Escena 2"},
    {"2-A", "2-A el salón principal"},
    {"2-B", "2-B Entrada"},
    {"3-A", "3-A Despensa"},
    {"3-B", "3-B Almacenamiento"},
    {"4-B", "4-B Cocina"},
    {"4-C", "4-C Algún tipo de habitación"},

    // Night names.
    {"1st night", "1ra noche"},
    {"2nd night", "2da noche"},
    {"3th night", "3ra noche"},
    {"4th night", "4ta noche"},
    {"5th night", "5ta noche"},
    {"6th night", "6ta noche"},
    {"7th night", "7ma noche"},

    // Menu words.
    {"Endless Nightmare", "Pesadilla sin fin"},
    {"info", "Información"},

    // Character cards of the extras screen.
    {"BertDescription",
     "Bert. Un ganso enorme con sombrero de copa, corbata azul y un micrófono del que no se "
     "separa ni de noche. Tiene la mala costumbre de morderles la cabeza a los guardias "
     "nocturnos. Por suerte, para protegerse de él basta con cerrar la puerta. Dicen que uno "
     "de los guardias anteriores lo entendió con media cabeza de retraso."},
    {"RonaldDescription",
     "Ronald. Un pingüino de ojos rojos que no deja de arrancarse partes de su propio cuerpo, "
     "y nadie sabe dónde las guarda después. Es el más agresivo de los cuatro y, aun así, se "
     "detiene ante una puerta cerrada. Manténgala cerrada: mejor que siga arrancándose "
     "pedazos a sí mismo que a usted."},
    {"PollyDescription",
     "Polly. Una pata a la que le faltan el ojo derecho y varias partes del cuerpo. De vez en "
     "cuando entra corriendo en la oficina por la puerta derecha, y sus pasos se oyen mucho "
     "antes de que llegue, así que preste atención. Lo que más aprecia en el mundo es su "
     "colección de juguetes. Los guardias todavía no forman parte de ella, aunque en la "
     "estantería siempre queda sitio."},
    {"GarryDescription",
     "Garry. Un pato robusto y antropomorfo, convencido de que las sombras lo ocultan. No lo "
     "ocultan. Ataca por la puerta izquierda sin asomarse antes a la oficina, así que si lo "
     "ve en la sala 3-A, prepárese. Una puerta cerrada lo ahuyenta. Además, odia que lo "
     "observen: cuanto más use las cámaras, más agresivo se vuelve."},

    // Phone calls, one per night; "call8" plays in the scene after the seven nights.
    {"call1",
     "¿Hola? ¿Hola, me oyes? Te doy la bienvenida a tu primera noche en Quillmarsh. Yo hacía "
     "este turno antes que tú, así que te dejo unos consejos. Vamos a lo básico. La oficina "
     "tiene una puerta a cada lado. El botón blanco enciende la luz de la puerta y el rojo "
     "cierra la puerta. Si ves un ganso de tres metros en la puerta, puede que sea solo una "
     "alucinación por el cansancio. Cierra la puerta de todos modos. Hazme caso. Buenas "
     "noches. Se despide tu predecesor."},
    {"call2",
     "Hola, soy yo otra vez. Así que la primera noche ya pasó. Nada mal. Oye, seguro que ya "
     "te diste cuenta de que los animatrónicos se comportan de forma extraña por la noche. "
     "Deambulan, se quedan quietos, te miran fijamente. Que yo sepa, son inofensivos si solo "
     "los vigilas por las cámaras. Pero no olvides que la energía es limitada. Las puertas, "
     "las luces y el monitor la gastan, y cuando se acaba, se apagan todos los sistemas. "
     "Créeme, no te conviene."},
    {"call3",
     "Oye, ya es la tercera noche, ¿eh? Escucha, encontré algo en el cuarto del fondo. Hay "
     "una caja con un viejo disfraz de pato almizclero. La idea es que, si te lo pones, las "
     "mascotas te tomen por uno de los suyos y te dejen en paz. Pero te seré sincero: nadie "
     "lo ha probado nunca. Ni yo ni nadie. Así que yo no me jugaría la vida con él. Y ten "
     "siempre las puertas a mano."},
    {"call4",
     "¿Hola? Ya es la cuarta noche. A estas alturas deberías haber recibido un pequeño "
     "regalo: versiones de juguete de nuestros pájaros. Son adorables, ¿verdad? No me "
     "preguntes quién los mandó, porque no tengo ni idea. En fin, solo quería desearte suerte "
     "esta noche. La vas a necesitar. Adiós."},
    {"call5",
     "Hola, soy yo. Quinta noche. ¿Ves las normas de seguridad en la pared de la oficina? "
     "Puedes olvidarte de casi todas. Solo importa una, la de la limpieza. En serio, mantén "
     "la oficina limpia. Ah, y otra cosa. El ganso y el pingüino están inusualmente activos "
     "esta noche. Aquí, donde estoy yo, quiero decir. Los oigo en el pasillo. Voy a revisar "
     "mis puertas. Hablamos luego."},
    {"call6",
     "¿Hola? Hola. Perdón, hoy estoy un poco disperso. Ahora me tienen vigilando al pato, en "
     "la otra ala. Aquí hay silencio. Demasiado silencio. ¿Sabías que hay un ascensor a la "
     "derecha de mi oficina? Nunca me había fijado. No dejo de preguntarme adónde lleva. "
     "Bueno, ¿por dónde iba? Ay. Espera. Algo acaba de entrar por mi puerta derecha. Es el "
     "ganso. Y a la izquierda... el pingüino está en mi puerta izquierda. No. No, no, no..."},
    {"call7",
     "Este es un mensaje de la dirección de Quillmarsh. Tras el turno de esta noche, que será "
     "el último, su contrato quedará rescindido por conducta poco profesional. Le rogamos que "
     "entregue sus llaves y su credencial por la mañana. Le informamos además de que el "
     "pingüino sufrió daños y se encuentra en reparación. Cualquier nuevo daño a la propiedad "
     "de la empresa se descontará de su último sueldo. Gracias por sus servicios."},
    {"call8",
     "¿Hola? Hola, soy yo, por última vez. Escucha bien, esto es importante. En la "
     "computadora, a la derecha del indicador de energía, hay un botón. Presiónalo y la carga "
     "se recupera. Poco a poco, pero se recupera. Ese botón es vital para sobrevivir aquí, "
     "así que no te olvides de él. Bueno, eso es todo de mi parte. Dulces sueños. Y cuidado "
     "con los pájaros. Nunca duermen del todo."},
};

}  // namespace

// Returns a view of the array above, not a copy, and the view stays valid until the program ends
// because the array has static storage. Its elements are const, so a caller cannot change a text
// for the others. The rows are grouped by use and not sorted: "4-C" is followed by "1st night",
// which compares lower, so a binary search over this span would miss keys. Neither the array nor
// this function checks for duplicates; a second row with the same key would compile, and which one
// is shown would depend on the direction of the search.
std::span<const TextRow> spanishTable() { return kRows; }

}  // namespace qm::text
