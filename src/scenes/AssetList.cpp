/*
 * Builds the two asset lists, each once, on the first call to its function, and hands out the same
 * vector by reference for the rest of the program. Fixed paths are written out by hand; the others
 * are put together from birds() and cameraRooms(), so a new bird or room enters the lists by
 * itself. The scenes join their own paths from the same parts, and the two spellings must stay
 * equal. A bird's name runs through its scream, door, attack and extras paths, so renaming one
 * means renaming all those assets.
 */
#include "scenes/AssetList.h"

#include "enemies/Birds.h"
#include "scenes/OfficeScene.h"

namespace qm {

const std::vector<SoundAsset>& gameSounds() {
    static const std::vector<SoundAsset> sounds = [] {
        // Paths carry no file extension and must match what the scenes ask for to the letter,
        // spaces and odd spellings such as "Fool Voise" included.
        std::vector<SoundAsset> s = {
            // The ring's length sets when the call begins; the run's, how long Polly runs.
            {"audio/office/phone ring", 6.0, SoundShape::Ring},
            {"audio/enemy voice/polly run", 3.5, SoundShape::Noise},
            {"audio/enemy voice/polly move", 1.0, SoundShape::Noise},
            {"audio/enemy voice/Fool Voise", 3.0, SoundShape::Voice},
            {"audio/scare noise/Garry cry", 3.0, SoundShape::Voice},
            {"audio/office/camera switch", 0.25, SoundShape::Click},
            {"Images/MainMenu/main screen image switch", 0.6, SoundShape::Noise},
            {"audio/office/button click", 0.1, SoundShape::Click},
            {"audio/office/door", 0.8, SoundShape::Noise},
            {"audio/office/electricity", 2.0, SoundShape::Hum},
            {"audio/office/static", 0.75, SoundShape::Noise},
            {"audio/office/goose mask", 0.7, SoundShape::Voice},
            {"audio/menu/theme", 10.0, SoundShape::Music},  // an 8 s phrase and the tail over the next
        };
        // Each is a fifth of a second longer than the one before, from 1.4 s for the first to 2.4
        // s for the sixth. The number follows the name with no space: "scare noise1".
        for (int n = 1; n <= 6; ++n) {
            s.push_back({"audio/scare noise/scare noise" + std::to_string(n), 1.2 + 0.2 * n, SoundShape::Noise});
        }
        // The same path buildOffice joins for the clip on each bird's attack picture.
        for (const Bird& bird : birds()) {
            s.push_back({"audio/enemy voice/" + bird.name + " scream", 2.0, SoundShape::Voice});
        }
        for (int n = 1; n <= 8; ++n) {
            s.push_back({"audio/calls/call" + std::to_string(n), 12.0, SoundShape::Speech});
        }
        // The front end's own sounds, which no scene plays: the 6 AM win and the office's
        // ambience loop under a night.
        s.push_back({"audio/front/win chime", 2.5, SoundShape::Tone});
        s.push_back({"audio/front/win fanfare", 4.0, SoundShape::Music});
        s.push_back({"audio/front/office ambience", 8.0, SoundShape::Hum});
        return s;
    }();
    return sounds;
}

const std::vector<std::string>& gamePictures() {
    static const std::vector<std::string> pictures = [] {
        // The two "Fool 4-A" poses are written out because the first night's scene makes those
        // names itself, from a pose number, and not from a bird.
        std::vector<std::string> p = {
            "Images/Office/office",
            "Images/Office/left door",
            "Images/Office/right door",
            "Images/Office/goose mask",
            "Images/Office/door button",
            "Images/Office/light button",
            "Images/Office/charge button",
            "Images/Office/transcript",
            "Images/Office/left dark",
            "Images/Office/right dark",
            "Images/Office/dark",
            "Images/Office/monitor",
            "Images/Office/map",
            "Images/Office/cam button",
            "Images/Office/monitor button",
            "Images/Office/victory",
            "Images/Office/continue button",
            "Images/Cams/white noise",
            "Images/MainMenu/button",
            "Images/Cams/Enemies/Fool 4-A 1",
            "Images/Cams/Enemies/Fool 4-A 2",
            "Images/Office/Suit",
            "Images/Office/Goast",
            "Images/Office/broken glass",
            "Images/Office/Garry breaking",
            "Images/Office/toys",
            "Images/Office/endless end",
            "Images/Office/share button",
        };
        // One picture per room, from "Images/Cams/1-A" to "Images/Cams/4-C"; the monitor's feed
        // starts on the first.
        for (const std::string& room : cameraRooms()) p.push_back("Images/Cams/" + room);
        // Each bird's pictures on the feed, at the doors and attacking.
        for (const Bird& bird : birds()) {
            // feedPictures() gives bare names, which buildMonitor also uses as object names, so
            // the folder is added here just as it is there.
            for (const std::string& name : bird.feedPictures()) p.push_back("Images/Cams/Enemies/" + name);
            // A door room is any place where the office shows the bird, so "3-A", the pantry
            // window, can stand beside "Left Door" and "Right Door". The room follows the bird's
            // name after a space.
            for (const std::string& door : bird.doorRooms)
                p.push_back("Images/Office/Enemies/" + bird.name + " " + door);
            p.push_back("Images/Attacks/" + bird.name);
        }
        for (int n = 1; n <= 3; ++n) p.push_back("Images/Newspapers/GameOver" + std::to_string(n));
        // These are named by the number alone, "Images/Newspapers/1" to "Images/Newspapers/7",
        // beside the three GameOver pages.
        for (int n = 1; n <= 7; ++n) p.push_back("Images/Newspapers/" + std::to_string(n));
        // The main menu with its title's quill, locks and won marks, its difficulty panel,
        // newspaper button and custom-night panel.
        for (const char* name :
             {"MainMenu1", "MainMenu2", "quill", "lock", "mark easy", "mark normal", "mark hard", "language list",
              "difficulty panel", "easy button", "normal button", "hard button", "newspaper button",
              "custom night panel", "toggle", "slider", "toys icon", "back button", "apply button"}) {
            // The prefix is made a std::string first because `name` is a plain pointer, and two C
            // strings cannot be joined with +.
            p.push_back(std::string("Images/MainMenu/") + name);
        }
        // The extras: a button picture (1) and a large picture (2) per character.
        p.push_back("Images/Info/background");
        for (const Bird& bird : birds()) {
            // No space before the digit, unlike the door pictures: the extras screen joins the
            // same name for its character button.
            p.push_back("Images/Info/" + bird.name + "1");
            p.push_back("Images/Info/" + bird.name + "2");
        }
        return p;
    }();
    return pictures;
}

}  // namespace qm
