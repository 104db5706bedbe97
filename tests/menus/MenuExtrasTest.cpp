// The extras screen: the character shown, its description in the chosen language, its
// picture, and the way back to the menu.
#include "menus/MenuExtras.h"

#include "MenuTestSupport.h"

namespace qm::test {
namespace {

// Drives the extras screen headlessly and checks the name, description and picture it shows. Tests
// that need a stored language or a missing picture set that up first, then openExtras loads the
// scene and returns its script, through which chooseLanguage works the list; characters are chosen
// by tapping their buttons. Text and picture are read back from the scene's own objects, so the
// checks see what the player would.
class Extras : public MenuTest {
protected:
    MenuExtras& openExtras() {
        startScene("MenuExtras");
        return script<MenuExtras>("MenuExtras");
    }
    void chooseLanguage(MenuExtras& extras, const std::string& name) {
        // select takes a position, so the name is looked up first; it has to be spelled as the
        // list shows it, such as Español.
        extras.dropdown->select(extras.dropdown->indexOf(name));
    }
    bool descriptionStartsWith(std::string_view start) const { return text("Description").starts_with(start); }
    const std::string& picture() const { return object("Image").picture()->path; }
};

TEST_F(Extras, opensOnBert) {
    openExtras();
    EXPECT_EQ(text("Name"), "Bert");
    EXPECT_TRUE(descriptionStartsWith("Bert. A huge goose in a top hat")) << text("Description");
    EXPECT_EQ(picture(), "Images/Info/Bert2");
    EXPECT_EQ(ads.showing(), Banners{BannerAnchor::BottomCenter});
}

struct Character {
    const char* name;
    const char* description;  // how the English text starts
};

void PrintTo(const Character& c, std::ostream* os) { *os << c.name; }

class CharacterButton : public Extras, public ::testing::WithParamInterface<Character> {};

TEST_P(CharacterButton, showsThatCharacter) {
    openExtras();
    ASSERT_TRUE(tap(GetParam().name));
    EXPECT_EQ(text("Name"), GetParam().name);
    EXPECT_TRUE(descriptionStartsWith(GetParam().description)) << text("Description");
    // For Polly this expects Images/Info/Polly2: the button, the name shown and the picture file
    // share one word.
    EXPECT_EQ(picture(), std::string("Images/Info/") + GetParam().name + "2");
}

// Bert comes up on opening anyway, so his case checks that tapping the character already shown
// keeps him.
INSTANTIATE_TEST_SUITE_P(Extras, CharacterButton,
                         ::testing::Values(Character{"Ronald", "Ronald. A red-eyed penguin"},
                                           Character{"Polly", "Polly. A duck missing her right eye"},
                                           Character{"Garry", "Garry. A sturdy anthropomorphic drake"},
                                           Character{"Bert", "Bert. A huge goose"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Extras, choosingALanguageTranslatesTheDescriptionAtOnceButNotTheName) {
    MenuExtras& extras = openExtras();
    tap("Garry");
    chooseLanguage(extras, "Español");
    EXPECT_EQ(text("Name"), "Garry");
    EXPECT_TRUE(descriptionStartsWith("Garry. Un pato robusto")) << text("Description");
    EXPECT_EQ(picture(), "Images/Info/Garry2");
    EXPECT_EQ(store.getString(keys::kLanguage), "Español");

    // The second change starts from Spanish, and Garry must stay chosen through both. The Russian
    // text opens with his translated name while the Name label keeps the English one.
    chooseLanguage(extras, "русский");
    EXPECT_EQ(text("Name"), "Garry");
    EXPECT_TRUE(descriptionStartsWith("Гарри.")) << text("Description");
}

TEST_F(Extras, opensInTheStoredLanguage) {
    store.inner.setString(keys::kLanguage, "हिन्दी");
    MenuExtras& extras = openExtras();
    EXPECT_EQ(extras.dropdown->selectedText(), "हिन्दी");
    EXPECT_EQ(text("Name"), "Bert");
    EXPECT_TRUE(descriptionStartsWith("बर्ट एक विशाल हंस")) << text("Description");
}

TEST_F(Extras, aStoredLanguageThatIsNoOptionShowsNoDescription) {
    store.inner.setString(keys::kLanguage, "Klingon");
    MenuExtras& extras = openExtras();
    // An unknown language leaves the list on its first entry, yet the text must not fall back to
    // that entry's language, and the stored word must not be replaced.
    EXPECT_EQ(extras.dropdown->value(), 0);
    EXPECT_EQ(text("Name"), "Bert");
    EXPECT_EQ(text("Description"), "");
    EXPECT_TRUE(store.writes.empty());
}

TEST_F(Extras, aMissingPictureLeavesThePictureEmpty) {
    resources.missing = {"Images/Info/Polly2"};
    openExtras();
    tap("Polly");
    EXPECT_EQ(text("Name"), "Polly");
    EXPECT_EQ(picture(), "");
    // A picture that loads must appear again after one that did not.
    tap("Ronald");
    EXPECT_EQ(picture(), "Images/Info/Ronald2");
}

TEST_F(Extras, backReturnsToTheMenuInTheLanguageChosenHere) {
    startScene("StartScene");
    ASSERT_TRUE(tap("canvas/Extras"));
    ASSERT_EQ(sceneAfterTheFrame(), "MenuExtras");
    MenuExtras& extras = script<MenuExtras>("MenuExtras");
    EXPECT_EQ(text("Name"), "Bert");
    chooseLanguage(extras, "Indonesia");

    ASSERT_TRUE(tap("Back"));
    EXPECT_EQ(sceneAfterTheFrame(), "StartScene");
    EXPECT_EQ(ads.showing(), Banners{BannerAnchor::BottomRight}) << "the extras' banner went with them";
    // The menu is a newly loaded scene, so both its labels and its list have to pick up the
    // language chosen on the other screen.
    EXPECT_EQ(text("canvas/Night1/Label"), "malam pertama");
    EXPECT_EQ(object("canvas/Language").dropdown()->selectedText(), "Indonesia");
}

}  // namespace
}  // namespace qm::test
