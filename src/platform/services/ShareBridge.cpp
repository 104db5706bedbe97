/*
 * Walks through the steps of an Android share and, on the desktop, imitates the platform's side
 * with objects held in a map. ShareTextInAnroid() passes the reference returned by one step into
 * later ones without checking it; in DesktopShareBridge a failed step yields an empty reference,
 * which startActivity() finally turns into undeliverable(). Otherwise it calls deliver() with the
 * message read back from the stored intents. ClipboardShareBridge ends either path in one notice
 * to the player.
 */
#include "platform/services/ShareBridge.h"

namespace qm {

void ShareBridge::ShareTextInAnroid(const std::string& subject, const std::string& text,
                                    const std::string& chooserTitle) {
    // The order matters: the intent needs its class, and the chooser needs the intent with its
    // action, type and extras already filled in.
    const JavaRef intentClass = findClass(kIntentClass);
    const JavaRef intent = newObject(intentClass);
    setAction(intent, intentClass, kActionSendField);
    setType(intent, kPlainTextType);
    putExtra(intent, intentClass, kExtraSubjectField, subject);
    putExtra(intent, intentClass, kExtraTextField, text);
    const JavaRef activity = currentActivity();
    const JavaRef chooser = createChooser(intentClass, intent, chooserTitle);
    startActivity(activity, chooser);
}

// --- DesktopShareBridge ----------------------------------------------------------------------

namespace {
constexpr const char* kActionSend = "android.intent.action.SEND";
constexpr const char* kExtraSubject = "android.intent.extra.SUBJECT";
constexpr const char* kExtraText = "android.intent.extra.TEXT";
}  // namespace

// Classes, activity and intents share one counter, raised before use, so no live id is 0, the
// empty reference. A first share gets class 1, intent 2, activity 3 and chooser 4; a second reuses
// 1 and 3 and gets intent 5 and chooser 6.
JavaRef DesktopShareBridge::make(Intent intent) {
    const JavaRef ref{++nextId_};
    intents_.emplace(ref.id, std::move(intent));
    return ref;
}

// The pointer goes into a map node, so adding other intents leaves it valid; erasing this one does
// not.
DesktopShareBridge::Intent* DesktopShareBridge::intentOf(JavaRef ref) {
    auto it = intents_.find(ref.id);
    return it == intents_.end() ? nullptr : &it->second;
}

// Stands in for reading a static field: the field's name goes in and its value comes out, as
// "ACTION_SEND" gives "android.intent.action.SEND". A wrong class or unknown name gives an empty
// string, which setAction() stores and putExtra() skips.
std::string DesktopShareBridge::staticField(JavaRef javaClass, const std::string& field) const {
    if (!javaClass || javaClass != intentClass_) return {};
    if (field == kActionSendField) return kActionSend;
    if (field == kExtraSubjectField) return kExtraSubject;
    if (field == kExtraTextField) return kExtraText;
    return {};
}

JavaRef DesktopShareBridge::findClass(const std::string& className) {
    // Steps are logged before their arguments are checked, so a failing step appears in the record
    // too.
    steps.push_back("class " + className);
    if (className != kIntentClass) return {};
    if (!intentClass_) intentClass_ = JavaRef{++nextId_};
    return intentClass_;
}

JavaRef DesktopShareBridge::newObject(JavaRef javaClass) {
    steps.push_back("create");
    if (!javaClass || javaClass != intentClass_) return {};
    return make({});
}

void DesktopShareBridge::setAction(JavaRef intent, JavaRef javaClass, const std::string& actionField) {
    steps.push_back("setAction " + actionField);
    if (Intent* i = intentOf(intent)) i->action = staticField(javaClass, actionField);
}

void DesktopShareBridge::setType(JavaRef intent, const std::string& type) {
    steps.push_back("setType " + type);
    if (Intent* i = intentOf(intent)) i->type = type;
}

void DesktopShareBridge::putExtra(JavaRef intent, JavaRef javaClass, const std::string& extraField,
                                  const std::string& value) {
    steps.push_back("putExtra " + extraField);
    const std::string key = staticField(javaClass, extraField);
    if (Intent* i = intentOf(intent); i && !key.empty()) i->extras[key] = value;
}

JavaRef DesktopShareBridge::currentActivity() {
    steps.push_back("currentActivity");
    if (!activity_) activity_ = JavaRef{++nextId_};
    return activity_;
}

JavaRef DesktopShareBridge::createChooser(JavaRef javaClass, JavaRef intent, const std::string& title) {
    steps.push_back("createChooser");
    if (!javaClass || javaClass != intentClass_ || !intentOf(intent)) return {};
    Intent chooser;
    chooser.target = intent;
    chooser.title = title;
    return make(std::move(chooser));
}

void DesktopShareBridge::startActivity(JavaRef activity, JavaRef intent) {
    steps.push_back("startActivity");
    const Intent* chooser = intentOf(intent);
    // A plain intent passed here directly has an empty target, so `send` is null and the share
    // counts as undeliverable.
    const Intent* send = chooser ? intentOf(chooser->target) : nullptr;
    // The text extra must be present, though it may be empty; a missing subject is allowed and
    // becomes an empty string below.
    const bool plainTextSend =
        send && send->action == kActionSend && send->type == kPlainTextType && send->extras.count(kExtraText) != 0;
    if (!activity || activity != activity_ || !plainTextSend) {
        undeliverable();
    } else {
        auto subject = send->extras.find(kExtraSubject);
        deliver({subject == send->extras.end() ? std::string() : subject->second, send->extras.at(kExtraText),
                 chooser->title});
    }
    // What was shared is gone from this side once the sheet has it.
    if (chooser) {
        // The target goes first because its id is read through `chooser`, which the second erase
        // leaves dangling.
        intents_.erase(chooser->target.id);
        intents_.erase(intent.id);
    }
}

// --- ClipboardShareBridge ----------------------------------------------------------------------

void ClipboardShareBridge::deliver(const ShareMessage& message) {
    // Only the text reaches the clipboard; the subject and chooser title are dropped.
    tell(clipboard_.setText(message.text) ? kCopiedNotice : kCopyFailedNotice);
}

void ClipboardShareBridge::undeliverable() { tell(kCopyFailedNotice); }

void ClipboardShareBridge::tell(const char* notice) {
    // Stored before the callback runs, so a callback that asks for lastNotice() gets the new one.
    // The callback itself may be empty.
    lastNotice_ = notice;
    if (notice_) notice_(lastNotice_);
}

}  // namespace qm
