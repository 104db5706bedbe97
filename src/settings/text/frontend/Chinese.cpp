// The front end's Chinese texts ("中文").
#include "settings/text/FrontEndTables.h"

namespace qm::text {
namespace {

// Gives the menus, panels, help, captions and notices their Chinese wording, as constant rows
// reached through the one function at the end. Some texts are finished, others are patterns with
// names in braces that must be filled in after the row is found, and nothing here does that
// filling. The rows cover the same keys as the English table, in the same order, which makes the
// two easy to compare side by side. A key added only to the English table would appear in English
// among these texts until it gets a row here.
constexpr TextRow kRows[] = {
    // Buttons of several screens and the values of switches.
    {"ui.common.back", "返回"},
    {"ui.common.close", "关闭"},
    {"ui.common.continue", "继续"},
    {"ui.common.share", "分享"},
    {"ui.common.on", "开"},
    {"ui.common.off", "关"},
    {"ui.common.percent", "{value}%"},

    // The main menu.
    {"ui.game.title", "Quillmarsh"},
    {"ui.menu.options", "设置"},
    {"ui.menu.custom", "自定义噩梦"},
    {"ui.menu.night3", "第三晚"},
    {"ui.menu.locked", "未解锁"},
    {"ui.menu.bestEndless", "最佳：{time}"},
    {"ui.menu.wonOn", "已通关：{difficulty}"},
    {"ui.menu.notWon", "尚未通关"},

    // The difficulty panel.
    {"ui.difficulty.title", "选择难度"},
    {"ui.difficulty.easy", "简单"},
    {"ui.difficulty.normal", "普通"},
    {"ui.difficulty.hard", "困难"},

    // The custom night's panel.
    {"ui.custom.title", "自定义噩梦"},
    {"ui.custom.bert", "伯特"},
    {"ui.custom.ronald", "罗纳德"},
    {"ui.custom.polly", "波莉"},
    {"ui.custom.garry", "加里"},
    {"ui.custom.toys", "玩具"},
    {"ui.custom.aggression", "攻击性"},
    {"ui.custom.value", "{value} / {max}"},
    {"ui.custom.start", "开始"},

    // The name card at the start of a night.
    {"ui.card.night1", "第一晚"},
    {"ui.card.night2", "第二晚"},
    {"ui.card.night3", "第三晚"},
    {"ui.card.night4", "第四晚"},
    {"ui.card.night5", "第五晚"},
    {"ui.card.night6", "第六晚"},
    {"ui.card.night7", "第七晚"},
    {"ui.card.custom", "自定义噩梦"},
    {"ui.card.endless", "无尽的噩梦"},

    // The end of a night, and replays.
    {"ui.end.menu", "主菜单"},
    {"ui.endless.timeSurvived", "存活时间"},
    {"ui.replay.watchAgain", "再看一遍"},
    {"ui.replay.watching", "回放"},
    {"ui.replay.otherVersion", "此回放由其他版本的游戏录制，无法播放。"},

    // The pause menu.
    {"ui.pause.title", "已暂停"},
    {"ui.pause.resume", "继续游戏"},
    {"ui.pause.options", "设置"},
    {"ui.pause.quit", "返回主菜单"},

    // The options panel.
    {"ui.options.title", "设置"},
    {"ui.options.masterVolume", "总音量"},
    {"ui.options.musicVolume", "音乐音量"},
    {"ui.options.effectsVolume", "音效音量"},
    {"ui.options.captions", "字幕"},
    {"ui.options.reducedFlashing", "减少闪烁"},
    {"ui.options.language", "语言"},
    {"ui.options.fullscreen", "全屏"},
    {"ui.options.brightness", "亮度"},
    {"ui.options.languageInNight", "夜班中无法更改"},
    {"ui.options.footer", "↑↓ 选择 · ←→ 调整 · Enter 切换 · Esc 或 F2 关闭"},

    // The warning on the first start.
    {"ui.warning.title", "警告"},
    {"ui.warning.body", "本游戏含有闪光、突然的巨响和惊吓画面。"},
    {"ui.warning.options", "可在“设置”（F2）中减少闪烁、调节音量。"},

    // The help (F1).
    {"ui.help.title", "操作说明"},
    {"ui.help.pointer", "鼠标或触屏：点击按钮，拖动可环顾办公室"},
    {"ui.help.focus", "方向键或 Tab：在按钮间移动"},
    {"ui.help.press", "Enter：按下按钮"},
    {"ui.help.back", "Esc：返回"},
    {"ui.help.pause", "Esc 或 P：暂停"},
    {"ui.help.fullscreen", "F11 或 Alt+Enter：全屏"},
    {"ui.help.help", "F1：本帮助"},
    {"ui.help.options", "F2：设置"},
    {"ui.help.close", "F1 或 Esc：关闭"},
    {"ui.help.here", "当前画面"},
    {"ui.help.binding", "{key}：{action}"},
    {"ui.help.range", "{first} 至 {last}：{action}"},
    {"ui.help.gamepad", "手柄"},
    {"ui.help.padFocus", "十字键：在按钮间移动"},
    {"ui.help.padPress", "A：按下按钮"},
    {"ui.help.padBack", "B：返回"},
    {"ui.help.padHelp", "Start：本帮助"},
    {"ui.help.padPause", "Start：暂停"},
    {"ui.help.padLook", "左摇杆：环顾四周"},
    {"ui.hint.help", "F1：操作说明"},
    {"ui.action.leftDoor", "左门"},
    {"ui.action.rightDoor", "右门"},
    {"ui.action.leftLight", "左灯"},
    {"ui.action.rightLight", "右灯"},
    {"ui.action.monitor", "监控屏"},
    {"ui.action.camera", "摄像头 {room}"},
    {"ui.action.cameras", "摄像头 {from} 至 {to}（按地图顺序）"},
    {"ui.action.recharge", "充电"},
    {"ui.action.transcript", "通话记录"},
    {"ui.action.look", "向左 / 向右看"},
    {"ui.key.space", "空格键"},
    {"ui.key.enter", "回车键"},
    {"ui.key.escape", "Esc"},
    {"ui.key.backspace", "退格键"},
    {"ui.key.tab", "Tab"},
    {"ui.key.up", "上方向键"},
    {"ui.key.down", "下方向键"},
    {"ui.key.left", "左方向键"},
    {"ui.key.right", "右方向键"},
    {"ui.key.pageUp", "Page Up"},
    {"ui.key.pageDown", "Page Down"},
    {"ui.key.home", "Home"},
    {"ui.key.end", "End"},
    {"ui.key.keypad", "小键盘 {n}"},
    {"ui.key.keypadEnter", "小键盘回车键"},
    {"ui.pad.back", "Back"},
    {"ui.pad.start", "Start"},
    {"ui.pad.up", "十字键上"},
    {"ui.pad.down", "十字键下"},
    {"ui.pad.left", "十字键左"},
    {"ui.pad.right", "十字键右"},

    // Captions of sounds.
    {"ui.caption.pollyRuns", "[波莉跑过来了]"},
    {"ui.caption.servo", "[舞台上传来伺服电机的嗡嗡声]"},
    {"ui.caption.cry", "[某处传来嘶哑的叫声]"},
    {"ui.caption.door", "[砰的一声，门被摔上]"},
    {"ui.caption.phone", "[电话铃响]"},
    {"ui.caption.laugh", "[有人在笑]"},
    {"ui.caption.movement", "[走廊里有东西在动]"},
    {"ui.caption.scream", "[刺耳的尖叫]"},
    {"ui.caption.chime", "[钟声响起]"},
    {"ui.caption.fanfare", "[一小段号角声]"},

    // The game's advertisement of itself.
    {"ui.ad.banner", "Quillmarsh 招聘夜班保安"},
    {"ui.ad.title", "QUILLMARSH"},
    {"ui.ad.tagline", "六个小时。四只鸟。两扇能关上的门。"},
    {"ui.ad.invite", "夜班从午夜开始。"},
    {"ui.ad.house", "本游戏自家广告"},
    {"ui.ad.more", "点击了解详情"},
    {"ui.ad.back", "按 Esc 或“关闭”返回"},

    // Notices.
    {"ui.notice.copied", "已复制到剪贴板"},
    {"ui.notice.copyFailed", "无法复制到剪贴板"},
    {"ui.notice.shared", "已分享"},
    {"ui.notice.shareUnavailable", "普通 HTTP 连接下无法分享"},
    {"ui.notice.saveDelayed", "另一个游戏窗口正在运行，关闭后才会保存。"},
    {"ui.notice.saveFailed", "保存失败，最近的更改可能会丢失。"},

    // The browser and phone.
    {"ui.web.rotate", "请将手机横屏"},
    {"ui.web.tapToStart", "点击开始"},
    {"ui.web.tapForSound", "点击开启声音"},
    {"ui.web.keepProgress",
     "进度保存在此浏览器中。请勿使用无痕模式，也不要清除网站数据；在手机上，"
     "把游戏添加到主屏幕可以更好地保存进度。"},
    {"ui.web.install", "如需安装，请打开浏览器菜单，将游戏添加到主屏幕。"},
    {"ui.web.offline", "已可离线游玩"},
};

}  // namespace

// Hands out the rows in place, as a pointer and a count taken from the array's type, so growing
// the table needs no change here. The patterns come out with their braces still in them: a caller
// that shows "ui.menu.bestEndless" without filling it would put "最佳：{time}" on the screen instead
// of "最佳：01:38". The filled text has to be stored elsewhere, since these rows are const and shared
// by every caller. Row order carries no meaning for a search; "ui.common.share" comes before
// "ui.common.on", so the keys are not sorted.
std::span<const TextRow> chineseFrontEnd() { return kRows; }

}  // namespace qm::text
