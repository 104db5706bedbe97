// English texts. Also the fallback table: a key missing from another language shows
// the text given here.
#include "settings/text/TextTables.h"

namespace qm::text {
namespace {

// Each row pairs a key with its text. The order of rows is free, because Localization sorts its
// own copy by key length and then by characters, so "info" comes before "call1" there. Keys match
// exactly, capitals included, and when a key occurs twice the first row answers. A row with an
// empty text still counts as found and shows nothing. Long texts are adjacent literals that the
// compiler joins with nothing between them, so each piece carries its own blank at the end;
// without it two words run together. A key that is also missing here comes out of localize() as
// empty text.
constexpr TextRow kRows[] = {
    // Camera rooms.
    {"1-A", "1-A Scene"},
    {"1-B", "1-B Scene 2"},
    {"2-A", "2-A Main hall"},
    {"2-B", "2-B Exit"},
    {"3-A", "3-A Pantry"},
    {"3-B", "3-B Storage"},
    {"4-A", "4-A Room for defecation"},
    {"4-B", "4-B Kitchen"},
    {"4-C", "4-C Some room"},

    // Night names. The third night's key really is "3th night".
    {"1st night", "1st Night"},
    {"2nd night", "2nd Night"},
    {"3th night", "3th Night"},
    {"4th night", "4th Night"},
    {"5th night", "5th Night"},
    {"6th night", "6th Night"},
    {"7th night", "7th Night"},

    // Menu words.
    {"Endless Nightmare", "Endless Nightmare"},
    {"info", "Info"},

    // Character cards of the extras screen.
    {"BertDescription",
     "Bert. A huge goose in a top hat, with a blue tie and a microphone he never puts down, "
     "not even at night. He has the bad habit of biting night guards' heads. Luckily, closing "
     "the door is all the protection you need against him. One of your predecessors is said "
     "to have worked that out about half a head too late."},
    {"RonaldDescription",
     "Ronald. A red-eyed penguin who keeps tearing parts off his own body, and nobody knows "
     "where he puts them afterwards. He is the most aggressive of the four, and yet he stops "
     "in front of a closed door. Keep it closed. Better he goes on tearing pieces off himself "
     "than off you."},
    {"PollyDescription",
     "Polly. A duck missing her right eye and several parts of her body. Now and then she "
     "runs into the office through the right door, and you can hear her running long before "
     "she arrives, so keep your ears open. She treasures her toy collection above everything "
     "else. Night guards are not part of it yet, but there is always room on the shelf."},
    {"GarryDescription",
     "Garry. A sturdy anthropomorphic drake who truly believes the shadows hide him. They do "
     "not. He attacks through the left door without first looking into the office, so if you "
     "see him in room 3-A, be ready. A closed door sends him away. He also hates being "
     "watched: the more often you use the cameras, the more aggressive he gets."},

    // Phone calls, one per night; "call8" plays in the scene after the seven nights.
    {"call1",
     "Hello? Hello, hello? Hi, and welcome to your first night at Quillmarsh. I had this "
     "shift before you, so I'm leaving you a few pointers. Okay, the basics. The office has "
     "a door on each side. The white button switches the light in a doorway, and the red "
     "button closes the door. If you see a three-metre goose standing in the doorway, it "
     "might just be a hallucination from fatigue. Close the door anyway. Trust me on that. "
     "Good night. This was the guy before you, signing off."},
    {"call2",
     "Hi, it's me again. So, the first night is behind you. Not bad. Listen, you've probably "
     "noticed by now that the animatronics act strangely at night. They wander, they freeze, "
     "they stare. As far as I know they're harmless as long as you only watch them through "
     "the cameras. Just remember that the energy is limited. The doors, the lights and the "
     "monitor all use it up, and when it runs out, every system shuts down. Trust me, you "
     "don't want that."},
    {"call3",
     "Hey, third night already, huh? Listen, I found something in the back room. There's a "
     "box with an old musk-duck costume in it. The idea is that if you put it on, the mascots "
     "might take you for one of their own and leave you alone. I'll be honest, though, nobody "
     "has ever tested it. Not me, not anyone. So I wouldn't bet my life on it. And keep the "
     "doors close at hand."},
    {"call4",
     "Hello? Fourth night already. By now you should have received a little gift: toy "
     "versions of our birds. Cute, right? Don't ask me who sent them, because I have no idea. "
     "Anyway, I just wanted to wish you luck tonight. You're going to need it. Bye."},
    {"call5",
     "Hi, it's me. Fifth night. You see those safety rules on the office wall? You can forget "
     "almost all of them. Only one really matters, the one about cleanliness. Seriously, keep "
     "the office clean. Oh, and one more thing. The goose and the penguin are unusually "
     "active tonight. Over here, I mean, where I am. I can hear them in the hallway. I'd "
     "better go check my doors. Talk later."},
    {"call6",
     "Hello? Hi. Sorry, I'm a bit scattered today. They've got me guarding the drake now, "
     "over in the other wing. It's quiet here. Too quiet. Did you know there's a lift to the "
     "right of my office? I never noticed it before. I keep wondering where it goes. Anyway, "
     "where was I. Oh. Hold on. Something just came in through my right door. It's the goose. "
     "And on the left... the penguin is in my left door. No. No, no, no..."},
    {"call7",
     "This is a message from the management of Quillmarsh. After tonight's shift, which will "
     "be your last, your employment is terminated for unprofessional conduct. Please hand in "
     "your keys and your pass in the morning. We would also like to inform you that the "
     "penguin was damaged and is currently under repair. The cost of any further damage to "
     "company property will be deducted from your final pay. Thank you for your service."},
    {"call8",
     "Hello? Hi, it's me, one last time. Listen carefully, this is important. On the "
     "computer, to the right of the energy indicator, there's a button. Press it and it "
     "restores the charge. Slowly, bit by bit, but it does. That button is vital if you want "
     "to survive here, so don't forget about it. Well, that's all from me. Sweet dreams. And "
     "watch out for the birds. They never really sleep."},
};

}  // namespace

// The array converts to a span that takes its length from kRows, so a new row needs no count
// changed. Nothing is copied here: the span views an array that lives as long as the program, and
// so do the literals behind its rows. Localization::localize() relies on that when it hands out
// views that stay valid for the whole run, even though its sorted tables hold copies of the rows.
// This function is the one way to the rows from outside, since kRows is local to this source file
// and the Indonesian table uses the same name for its own array.
std::span<const TextRow> englishTable() { return kRows; }

}  // namespace qm::text
