// A translated label in a scene: what it shows when its canvas comes on, after a
// language change and after code gives it a key.
#include "settings/TranslatableText.h"

#include "SettingsTestSupport.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"

namespace qm {
namespace {

// Builds a small engine scene with one label and checks the text its widget ends up with. Each
// test picks a system language with startOn, then calls startMenu, whose scene builder fills
// canvas, shown and caption; until then those pointers are null. The test then changes the
// language, gives a key or reopens the canvas, and reads shown->text. A language change alone
// leaves the text as it was; showing the canvas or giving a key translates.
class TranslatedLabel : public test::FreshRun {
protected:
    // A scene "Menu" with a canvas holding one label keyed "1st night".
    void startMenu(bool canvasShown = true, bool wired = true) {
        engine.addScene("Menu", [this, canvasShown, wired](SceneObject& root, Engine&) {
            canvas = &root.addChild("Canvas");
            canvas->setVisible(canvasShown);
            SceneObject& label = canvas->addChild("NightName");
            shown = &label.addText();
            caption = &label.addScript<TranslatableText>();
            // Unwired, the label still has its Text, so a test can see that it stays empty.
            if (wired) caption->text = shown;
            caption->key = "1st night";
        });
        ASSERT_TRUE(engine.startScene("Menu"));
    }

    void reopenCanvas() {
        canvas->hide();
        canvas->show();
    }

    // Declared before engine, which takes it in its constructor: members are built in this order.
    FakeResources resources;
    Engine engine{resources};
    SceneObject* canvas = nullptr;
    Text* shown = nullptr;
    TranslatableText* caption = nullptr;
};

TEST_F(TranslatedLabel, showsItsKeyInTheCurrentLanguageWhenTheSceneStarts) {
    startOn(SystemLanguage::Russian);
    startMenu();
    EXPECT_EQ(shown->text, "1-я ночь");
}

TEST_F(TranslatedLabel, followsALanguageChangeOnlyWhenSwitchedOnAgain) {
    Localization& l10n = startOn(SystemLanguage::English);
    startMenu();
    ASSERT_EQ(shown->text, "1st Night");

    l10n.Language("Español");
    EXPECT_EQ(shown->text, "1st Night");
    reopenCanvas();
    EXPECT_EQ(shown->text, "1ra noche");
}

TEST_F(TranslatedLabel, aHiddenLabelTranslatesWhenItsCanvasIsShown) {
    startOn(SystemLanguage::Chinese);
    startMenu(/*canvasShown=*/false);
    EXPECT_EQ(shown->text, "");
    canvas->show();
    EXPECT_EQ(shown->text, "第一天晚上");
}

TEST_F(TranslatedLabel, settingTheSameKeyAgainTranslatesAgain) {
    Localization& l10n = startOn(SystemLanguage::English);
    startMenu();
    caption->Key("3-A");
    ASSERT_EQ(shown->text, "3-A Pantry");

    l10n.Language("Português");
    // The key is the same on purpose: a setter that skipped equal keys would leave "3-A Pantry" on
    // screen.
    caption->Key("3-A");
    EXPECT_EQ(caption->key, "3-A");
    EXPECT_EQ(shown->text, "3-A Despensa");
}

TEST_F(TranslatedLabel, aKeyTheLanguageLacksShowsEnglishAndAnUnknownKeyShowsNothing) {
    startOn(SystemLanguage::Indonesian);
    startMenu();
    // The order matters: "Left Door" must clear the text left by "4-A", and "4-B" must translate
    // again after that miss.
    const struct {
        std::string_view key;
        std::string_view shown;
    } cases[] = {
        {"2-A", "2-A Adegan "},
        {"4-A", "4-A Room for defecation"},
        {"Left Door", ""},
        {"4-B", "4-B Dapur"},
    };
    for (const auto& c : cases) {
        caption->Key(c.key);
        EXPECT_EQ(shown->text, c.shown) << c.key;
    }
}

TEST_F(TranslatedLabel, aLabelWithoutAWidgetTranslatesNothingAndDoesNotFail) {
    startOn(SystemLanguage::English);
    startMenu(/*canvasShown=*/true, /*wired=*/false);
    caption->Key("1-A");
    reopenCanvas();
    EXPECT_EQ(caption->key, "1-A");
    EXPECT_EQ(shown->text, "");
}

}  // namespace
}  // namespace qm
