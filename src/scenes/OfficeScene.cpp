#include "scenes/OfficeScene.h"

#include "enemies/Birds.h"
#include "enemies/NightController.h"
#include "office/CallTextScript.h"
#include "office/CameraScript.h"
#include "office/CameraView.h"
#include "office/Doors.h"
#include "office/GameController.h"
#include "office/GooseMask.h"
#include "office/OfficeButtons.h"
#include "office/PlayAudio.h"
#include "platform/engine/Camera.h"
#include "scenes/SceneKit.h"
#include "services/ShareButton.h"
#include "settings/Parameters.h"
#include "settings/TranslatableText.h"

namespace qm {

const std::vector<std::string>& cameraRooms() {
    static const std::vector<std::string> rooms = {"1-A", "1-B", "2-A", "2-B", "3-A", "3-B", "4-A", "4-B", "4-C"};
    return rooms;
}

namespace {

// The office is wider than the screen; the camera pans it by this much either way.
constexpr float kOfficeWidth = 2400;
constexpr float kPanX = (kOfficeWidth - kLogicalWidth) / 2;

// Drawing layers. A bird at a door stands behind the door when it is shut and under the
// doorway's darkness; the attack pictures cover everything but the end screens.
namespace layer {
constexpr int kOffice = 0;
constexpr int kDoorway = 1;  // the birds at the doors and in the pantry window
constexpr int kDoors = 2;
constexpr int kDoorDark = 3;  // the darkness over each doorway
constexpr int kBlackout = 4;
constexpr int kHud = 5;
constexpr int kMonitor = 6;
constexpr int kComputer = 7;
constexpr int kAttack = 8;  // the attack closes the monitor first; nothing shows over it
constexpr int kScreens = 9;
}  // namespace layer

// The camera feed's rectangle on the monitor.
constexpr Rect kFeed{160, 110, 1280, 720};

// Where the office shows a bird standing at each of the door-like positions, in
// drawing order: the left doorway, the right doorway, and the pantry window.
struct Doorway {
    const char* position;
    Rect rect;
};
constexpr Doorway kDoorways[] = {
    {"Left Door", {-1160, -420, 330, 840}},
    {"Right Door", {830, -420, 330, 840}},
    {"3-A", {-760, -380, 300, 240}},
};

template <class T>
T& addButtonScript(SceneObject& parent, const char* name, Rect rect, const char* picture, GameController& controller) {
    SceneObject& o = addPictureObject(parent, name, rect, picture);
    T& script = o.addScript<T>();
    script.gameController = &controller;
    return script;
}

void buildMonitor(SceneObject& root, Engine& engine, GameController& gc, OfficeScene& out) {
    SceneObject& camMenu = addObject(root, "camMenu", {0, 0, kLogicalWidth, kLogicalHeight});
    camMenu.blocksTaps = true;
    camMenu.layer = layer::kMonitor;
    camMenu.addPicture().path = engine.loadPicture("Images/Office/monitor");
    gc.camMenu = &camMenu;

    SceneObject& feed = addPictureObject(camMenu, "camView", kFeed, "Images/Cams/1-A");
    CameraView& view = feed.addScript<CameraView>();
    feed.addAudio().clip = engine.loadClip("audio/office/static");
    gc.camView = &feed;
    // The feed's only children are the birds' pictures of the rooms: the walking birds'
    // first, then the poses of the one who poses, the order the runner's traces list.
    const Rect full{0, 0, kFeed.w, kFeed.h};
    for (const bool posing : {false, true}) {
        for (const Bird& bird : birds()) {
            if ((bird.poses > 0) != posing) continue;
            for (const std::string& name : bird.feedPictures()) {
                addPictureObject(feed, name, full, "Images/Cams/Enemies/" + name).hide();
            }
        }
    }

    SceneObject& noise = addPictureObject(camMenu, "WhiteNoise", kFeed, "Images/Cams/white noise");
    noise.picture()->enabled = false;
    view.whiteNoise = noise.picture();
    view.whiteNoiseAnimation = &noise.addAnimator();
    view.whiteNoiseAnimation->present(AnimationKind::Flicker);

    SceneObject& caption = addTextObject(camMenu, "CameraText", {kFeed.x + 30, kFeed.y + 20, 900, 60}, "", 40);
    TranslatableText& translated = caption.addScript<TranslatableText>();
    translated.text = caption.text();
    translated.key = "1-A";
    gc.CameraText = &translated;

    // The map of the building: one button per room.
    SceneObject& map = addPictureObject(camMenu, "Map", {1480, 300, 400, 480}, "Images/Office/map");
    const std::vector<std::string>& rooms = cameraRooms();
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        const float x = 20 + static_cast<float>(i % 3) * 125;
        const float y = 40 + static_cast<float>(i / 3) * 140;
        SceneObject& b = addButtonObject(map, rooms[i], {x, y, 110, 90}, "Images/Office/cam button");
        b.setRole(ControlRole::Camera, static_cast<int>(i));
        addTextObject(b, "Label", {0, 20, 110, 50}, rooms[i], 30).text()->align = TextAlign::Center;
        const std::string room = rooms[i];
        b.button()->addListener([&gc, room] { gc.OpenCam(room); });
        b.button()->marked = [&gc, room] { return gc.curCam == room; };  // the camera being watched
    }
    out.cameraView = &view;
    out.cameraFeed = &feed;
    camMenu.hide();
}

}  // namespace

SceneObject& addEndButton(SceneObject& screen, const char* name, Rect rect, const char* picture, const char* key) {
    SceneObject& button = addButtonObject(screen, name, rect, picture);
    addTranslatedText(button, "Label", {112, 28, rect.w - 128, 56}, key, 40);
    return button;
}

OfficeScene buildOffice(SceneObject& root, Engine& engine, const ControllerFactory& makeController) {
    OfficeScene out;

    // The controller and its phone come first, so it updates before the rest.
    SceneObject& controllerObject = addObject(root, "GameController", {});
    AudioPlayer& phone = controllerObject.addAudio();
    phone.clip = engine.loadClip("audio/office/phone ring");
    phone.playOnStart = true;
    GameController& gc =
        makeController ? makeController(controllerObject) : controllerObject.addScript<GameController>();
    out.controller = &gc;

    SceneObject& sounds = addObject(root, "PlayAudio", {});
    qm::PlayAudio& playAudio = sounds.addScript<qm::PlayAudio>();
    auto player = [&](const char* name, const char* clip) {
        AudioPlayer& p = addObject(sounds, name, {}).addAudio();
        p.clip = engine.loadClip(clip);
        return &p;
    };
    playAudio.ButtonClick = player("ButtonClick", "audio/office/button click");
    playAudio.CmaraSwitch = player("CmaraSwitch", "audio/office/camera switch");
    playAudio.Door = player("Door", "audio/office/door");
    playAudio.Electricity = player("Electricity", "audio/office/electricity");
    playAudio.Electricity->loop = true;
    gc.PlayAudio = &playAudio;

    // The camera that pans the office.
    SceneObject& cameraObject = addObject(root, "Main Camera", {});
    engine.setMainCamera(&cameraObject.addScript<OrthoCamera>());
    CameraScript& pan = cameraObject.addScript<CameraScript>();
    pan.maxX = kPanX;
    pan.maxY = 0;

    // The office itself, in world space centred on the camera's rest position.
    SceneObject& office = addObject(root, "Office", {-kOfficeWidth / 2, -kLogicalHeight / 2, 0, 0});
    office.space = Space::World;
    office.layer = layer::kOffice;
    out.office = &office;
    addPictureObject(office, "Background", {0, 0, kOfficeWidth, kLogicalHeight}, "Images/Office/office");
    SceneObject& leftDoor = addPictureObject(office, "LeftDoor", {40, 120, 330, 840}, "Images/Office/left door");
    leftDoor.layer = layer::kDoors;
    leftDoor.addAnimator().setBool("isOpen", true);
    leftDoor.animator()->present(AnimationKind::DoorSlide, "isOpen");
    gc.leftDoor = &leftDoor.addScript<LefttDoor>();
    SceneObject& rightDoor =
        addPictureObject(office, "RightDoor", {kOfficeWidth - 370, 120, 330, 840}, "Images/Office/right door");
    rightDoor.layer = layer::kDoors;
    rightDoor.addAnimator().setBool("isOpen", true);
    rightDoor.animator()->present(AnimationKind::DoorSlide, "isOpen");
    gc.rightDoor = &rightDoor.addScript<RightDoor>();

    SceneObject& mask = addPictureObject(office, "GooseMask", {1380, 640, 220, 200}, "Images/Office/goose mask");
    mask.addAudio().clip = engine.loadClip("audio/office/goose mask");
    mask.addScript<GooseMask>();

    SceneObject& doorButtons = addObject(office, "doorButtons", {});
    gc.doorButtons = &doorButtons;
    // The background's faces under the buttons are lit: hidden in the blackout, the
    // buttons are still drawn, dead.
    auto dead = [](OfficeButton& button) -> SceneObject& {
        button.object().picture()->deadWhenHidden = true;
        return button.object();
    };
    dead(addButtonScript<LeftDoorButtonClickListener>(doorButtons, "LeftDoorButton", {400, 420, 110, 110},
                                                      "Images/Office/door button", gc))
        .setRole(ControlRole::LeftDoor);
    dead(addButtonScript<LeftLightButtonClickListener>(doorButtons, "LeftLightButton", {400, 570, 110, 110},
                                                       "Images/Office/light button", gc))
        .setRole(ControlRole::LeftLight);
    dead(addButtonScript<RightDoorButtonClickListener>(
             doorButtons, "RightDoorButton", {kOfficeWidth - 510, 420, 110, 110}, "Images/Office/door button", gc))
        .setRole(ControlRole::RightDoor);
    dead(addButtonScript<RightLightButtonClickListener>(
             doorButtons, "RightLightButton", {kOfficeWidth - 510, 570, 110, 110}, "Images/Office/light button", gc))
        .setRole(ControlRole::RightLight);

    // The darkness of the blackout covers the office but not the clock, the recharge
    // button and the transcript drawn after it, so the player can still find the button.
    SceneObject& dark = addPictureObject(root, "dark", {0, 0, kLogicalWidth, kLogicalHeight}, "Images/Office/dark");
    dark.space = Space::Screen;
    dark.layer = layer::kBlackout;
    dark.hide();
    gc.dark = &dark;

    // The clock, the recharge button and the transcript, fixed on the screen.
    SceneObject& hud = addObject(root, "HUD", {});
    hud.layer = layer::kHud;
    hud.space = Space::Screen;
    SceneObject& clock = addTextObject(hud, "TextTime", {1600, 30, 290, 70}, "", 52);
    clock.layer = layer::kComputer;  // over the open monitor, as the energy beside the charge button is
    gc.TextTime = clock.text();
    gc.TextTime->align = TextAlign::Right;
    // Right of the energy readout, where the recorded calls say it is.
    SceneObject& charge = addButtonObject(hud, "ChargeButton", {270, 20, 250, 100}, "Images/Office/charge button");
    gc.ChargeButton = charge.button();
    charge.setRole(ControlRole::Recharge);
    SceneObject& transcript = addPictureObject(hud, "Transcript", {620, 110, 520, 500}, "Images/Office/transcript");
    transcript.addAnimator().setBool("IsOpen", false);
    transcript.animator()->present(AnimationKind::TranscriptSlide, "IsOpen");
    transcript.setRole(ControlRole::Transcript);
    CallTextScript& callText = transcript.addScript<CallTextScript>();
    callText.gameController = &gc;
    // Between the header and the bottom strip, the tab that is all a shut panel shows; a
    // long call scrolls there.
    callText.text = addTextObject(transcript, "TranscriptText", {24, 56, 472, 380}, "", 24).text();
    callText.text->scrolls = true;

    // Enemies seen from the office, the darkness over the doorways and the attack pictures,
    // which cover everything but the monitor and the computer.
    SceneObject& enemies = addObject(root, "enemies", {});
    gc.enemies = &enemies;
    for (const Doorway& doorway : kDoorways) {
        for (const Bird& bird : birds()) {
            if (!bird.isDoorRoom(doorway.position)) continue;
            const std::string name = bird.name + " " + doorway.position;
            SceneObject& o = addPictureObject(enemies, name, doorway.rect, "Images/Office/Enemies/" + name);
            o.space = Space::World;
            o.layer = layer::kDoorway;
            o.hide();
        }
    }
    SceneObject& leftDark = addPictureObject(enemies, "leftDark", {-1200, -540, 390, 1080}, "Images/Office/left dark");
    leftDark.space = Space::World;
    leftDark.layer = layer::kDoorDark;
    leftDark.picture()->softened = true;
    SceneObject& rightDark = addPictureObject(enemies, "rightDark", {810, -540, 390, 1080}, "Images/Office/right dark");
    rightDark.space = Space::World;
    rightDark.layer = layer::kDoorDark;
    rightDark.picture()->softened = true;
    gc.leftDark = &leftDark;
    gc.rightDark = &rightDark;
    for (const Bird& bird : birds()) {
        SceneObject& attack =
            addPictureObject(enemies, bird.name, {0, 0, kLogicalWidth, kLogicalHeight}, "Images/Attacks/" + bird.name);
        attack.space = Space::Screen;
        attack.layer = layer::kAttack;
        attack.blocksTaps = true;                            // the office under the attack picture is out of reach
        attack.addAnimator().present(AnimationKind::Lunge);  // the bird lunges in
        attack.finalScreen = true;
        AudioPlayer& scream = attack.addAudio();
        scream.clip = engine.loadClip("audio/enemy voice/" + bird.name + " scream");
        scream.playOnStart = true;
        attack.hide();
    }

    buildMonitor(root, engine, gc, out);

    // The computer: the energy, and the button that opens and closes the monitor. It is
    // drawn over the monitor so the same button closes it; the blackout hides it.
    SceneObject& computer = addObject(root, "computer", {});
    computer.layer = layer::kComputer;
    gc.computer = &computer;
    // The office's fan and mains hum under the night, until the power or the night ends.
    computer.cues.push_back(
        Cue::loop(engine.loadClip("audio/front/office ambience"), AudioBus::Effects, [&gc] { return !gc.isGameOver; }));
    gc.TextEnergy = addTextObject(computer, "TextEnergy", {40, 30, 300, 70}, "100%", 52).text();
    SceneObject& monitorButton =
        addButtonObject(computer, "MonitorButton", {610, 975, 700, 90}, "Images/Office/monitor button");
    monitorButton.setRole(ControlRole::Monitor);
    // Once the night is over the monitor stays shut: the button lies over the attack
    // picture, which takes every other tap.
    monitorButton.button()->addListener([&gc] {
        if (!gc.isGameOver) gc.OpenCamMenu();
    });

    SceneObject& victory =
        addPictureObject(root, "VictoryScreen", {0, 0, kLogicalWidth, kLogicalHeight}, "Images/Office/victory");
    victory.blocksTaps = true;
    victory.finalScreen = true;
    victory.layer = layer::kScreens;
    // Six o'clock strikes, then the fanfare.
    victory.cues.push_back(Cue::sound(engine.loadClip("audio/front/win chime"), AudioBus::Effects));
    victory.cues.push_back(Cue::sound(engine.loadClip("audio/front/win fanfare"), AudioBus::Music, 1.0));
    addTextObject(victory, "Title", {560, 380, 800, 160}, "06:00 AM", 120).text()->align = TextAlign::Center;
    SceneObject& won =
        addEndButton(victory, "CloseLevelButton", {760, 820, 400, 110}, "Images/Office/continue button", "ui.end.menu");
    won.setRole(ControlRole::Back);
    won.button()->addListener([&gc] { gc.CloseLevel(); });
    SceneObject& share =
        addEndButton(victory, "ShareButton", {760, 690, 400, 110}, "Images/Office/share button", "ui.common.share");
    ShareButton& shareButton = share.addScript<ShareButton>();
    share.button()->addListener([&shareButton] { shareButton.ShareText(); });
    victory.hide();
    gc.VictoryScreen = &victory;
    // Winning this scene on the difficulty it is played on, as the office copies it when
    // the scene starts: what the front end's own record of the player's wins keeps.
    victory.progress = {ProgressRole::WonScreen, engine.activeSceneIndex(), static_cast<int>(Parameters::Difficulty)};

    SceneObject& endScreen = addObject(root, "endScreen", {0, 0, kLogicalWidth, kLogicalHeight});
    endScreen.addPicture();
    endScreen.blocksTaps = true;
    endScreen.finalScreen = true;
    endScreen.lostScreen = true;
    endScreen.layer = layer::kScreens;
    SceneObject& lost = addEndButton(endScreen, "CloseLevelButton", {760, 940, 400, 110},
                                     "Images/Office/continue button", "ui.end.menu");
    lost.setRole(ControlRole::Back);
    lost.button()->addListener([&gc] { gc.CloseLevel(); });
    endScreen.hide();
    gc.endScreen = &endScreen;

    SceneObject& nightObject = addObject(root, "Night", {});
    nightObject.addAudio();
    out.nightObject = &nightObject;
    return out;
}

void attachNight(OfficeScene& office, NightController& night) {
    night.gameController = office.controller;
    night.cameraView = office.cameraView;
    office.controller->nightController = &night;
}

}  // namespace qm
