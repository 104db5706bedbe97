// The share sheet, reached through a bridge to the platform's classes: one method per
// step, which ShareTextInAnroid calls in order. A phone build implements the steps over
// its native bridge; the desktop has a bridge that copies the message to the clipboard
// and tells the player so, and tests and the runner use one that records every step.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qm {

// An object on the platform's side of the bridge (a class, an intent, the activity);
// the empty reference stands for none.
struct JavaRef {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const JavaRef&) const = default;
};

inline constexpr const char* kIntentClass = "android.content.Intent";
inline constexpr const char* kActionSendField = "ACTION_SEND";
inline constexpr const char* kExtraSubjectField = "EXTRA_SUBJECT";
inline constexpr const char* kExtraTextField = "EXTRA_TEXT";
inline constexpr const char* kPlainTextType = "text/plain";

class ShareBridge {
public:
    virtual ~ShareBridge() = default;

    // Opens the share sheet with a plain-text message: class, create, action, type,
    // subject, text, activity, chooser, start.
    void ShareTextInAnroid(const std::string& subject, const std::string& text, const std::string& chooserTitle);

    // The steps. A static field is named and read on the platform's side.
    virtual JavaRef findClass(const std::string& className) = 0;
    virtual JavaRef newObject(JavaRef javaClass) = 0;
    virtual void setAction(JavaRef intent, JavaRef javaClass, const std::string& actionField) = 0;
    virtual void setType(JavaRef intent, const std::string& type) = 0;
    virtual void putExtra(JavaRef intent, JavaRef javaClass, const std::string& extraField,
                          const std::string& value) = 0;
    virtual JavaRef currentActivity() = 0;
    virtual JavaRef createChooser(JavaRef javaClass, JavaRef intent, const std::string& title) = 0;
    virtual void startActivity(JavaRef activity, JavaRef intent) = 0;
};

// What the player would share.
struct ShareMessage {
    std::string subject;
    std::string text;
    std::string chooserTitle;
    bool operator==(const ShareMessage&) const = default;
};

// A bridge with a stand-in for the platform's side: it keeps the intents the steps build
// and writes each step into `steps`; starting a chooser over a plain-text send hands its
// message to deliver(), anything else to undeliverable().
class DesktopShareBridge : public ShareBridge {
public:
    // Every step, as "class android.content.Intent", "create", "setAction ACTION_SEND",
    // "setType text/plain", "putExtra EXTRA_SUBJECT", "putExtra EXTRA_TEXT",
    // "currentActivity", "createChooser", "startActivity".
    std::vector<std::string> steps;

    JavaRef findClass(const std::string& className) override;
    JavaRef newObject(JavaRef javaClass) override;
    void setAction(JavaRef intent, JavaRef javaClass, const std::string& actionField) override;
    void setType(JavaRef intent, const std::string& type) override;
    void putExtra(JavaRef intent, JavaRef javaClass, const std::string& extraField, const std::string& value) override;
    JavaRef currentActivity() override;
    JavaRef createChooser(JavaRef javaClass, JavaRef intent, const std::string& title) override;
    void startActivity(JavaRef activity, JavaRef intent) override;

protected:
    virtual void deliver(const ShareMessage& message) = 0;
    virtual void undeliverable() {}

private:
    struct Intent {
        std::string action;
        std::string type;
        std::map<std::string, std::string> extras;
        JavaRef target;  // for a chooser: the intent it offers
        std::string title;
    };
    JavaRef make(Intent intent);
    Intent* intentOf(JavaRef ref);
    // The value of a static field of the Intent class, empty when there is none.
    std::string staticField(JavaRef javaClass, const std::string& field) const;

    std::uint64_t nextId_ = 0;
    JavaRef intentClass_;
    JavaRef activity_;
    std::map<std::uint64_t, Intent> intents_;
};

// For tests and the runner: records every step and every message that reached the sheet.
class RecordingShareBridge : public DesktopShareBridge {
public:
    std::vector<ShareMessage> messages;

protected:
    void deliver(const ShareMessage& message) override { messages.push_back(message); }
};

// The system clipboard, as the desktop backend offers it.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Returns whether the text was written.
    virtual bool setText(const std::string& text) = 0;
};

// A clipboard in memory, for tests and the runner; `fails` makes every write fail.
class MemoryClipboard : public Clipboard {
public:
    std::string text;
    bool fails = false;
    bool setText(const std::string& t) override {
        if (fails) return false;
        text = t;
        return true;
    }
};

inline constexpr const char* kCopiedNotice = "Copied to the clipboard";
inline constexpr const char* kCopyFailedNotice = "Could not copy to the clipboard";

// The desktop's share sheet: copies the message's text to the clipboard and tells the
// player whether it did; a failed write is never reported as a copy.
class ClipboardShareBridge : public DesktopShareBridge {
public:
    using Notice = std::function<void(const std::string& notice)>;
    ClipboardShareBridge(Clipboard& clipboard, Notice notice) : clipboard_(clipboard), notice_(std::move(notice)) {}

    const std::string& lastNotice() const { return lastNotice_; }

protected:
    void deliver(const ShareMessage& message) override;
    void undeliverable() override;

private:
    void tell(const char* notice);

    Clipboard& clipboard_;
    Notice notice_;
    std::string lastNotice_;
};

}  // namespace qm
