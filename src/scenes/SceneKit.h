// Small helpers for the scene builders: objects with a rectangle, a picture, a text, a
// translated text or a button, added to a parent in drawing order.
#pragma once

#include <string>

#include "platform/engine/SceneObject.h"

namespace qm {

SceneObject& addObject(SceneObject& parent, std::string name, Rect rect);
// A picture by resource path; a missing file leaves it empty.
SceneObject& addPictureObject(SceneObject& parent, std::string name, Rect rect, const std::string& picture);
SceneObject& addTextObject(SceneObject& parent, std::string name, Rect rect, std::string text, float size);
SceneObject& addButtonObject(SceneObject& parent, std::string name, Rect rect, const std::string& picture);
// A text that shows the translation of `key` in the player's language (a TranslatableText).
SceneObject& addTranslatedText(SceneObject& parent, std::string name, Rect rect, const char* key, float size,
                               TextAlign align = TextAlign::Center);

}  // namespace qm
