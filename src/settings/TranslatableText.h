// A script on a text widget that shows the translation of its key. It translates when
// its widget is switched on and when code sets a key; it does not follow later language
// changes by itself (the menus switch their canvas off and on for that).
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Script.h"

namespace qm {

struct Text;

class TranslatableText : public Script {
public:
    Text* text = nullptr;  // set by the scene
    std::string key;       // set by the scene, or through Key

    // Stores the key and translates now, even when the key is the one already shown.
    void Key(std::string_view newKey);

protected:
    void onEnable() override;

private:
    void localize();
};

}  // namespace qm
