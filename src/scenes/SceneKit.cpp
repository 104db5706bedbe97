/*
 * Each helper builds on a simpler one: addObject makes the child, and the others add a picture,
 * text, button or translation to that same object and return it for further setup.
 */
#include "scenes/SceneKit.h"

#include "platform/engine/Engine.h"
#include "settings/TranslatableText.h"

namespace qm {

SceneObject& addObject(SceneObject& parent, std::string name, Rect rect) {
    SceneObject& o = parent.addChild(std::move(name));
    // Relative to the parent: a label at {20, 18} sits inside its button wherever that stands.
    o.position = {rect.x, rect.y, 0};
    o.size = {rect.w, rect.h};
    return o;
}

SceneObject& addPictureObject(SceneObject& parent, std::string name, Rect rect, const std::string& picture) {
    SceneObject& o = addObject(parent, std::move(name), rect);
    // Keeps the path loadPicture returns, not the resource path passed in.
    o.addPicture().path = o.engine().loadPicture(picture);
    return o;
}

SceneObject& addTextObject(SceneObject& parent, std::string name, Rect rect, std::string text, float size) {
    SceneObject& o = addObject(parent, std::move(name), rect);
    Text& t = o.addText();
    t.text = std::move(text);
    t.fontSize = size;
    return o;
}

SceneObject& addButtonObject(SceneObject& parent, std::string name, Rect rect, const std::string& picture) {
    SceneObject& o = addPictureObject(parent, std::move(name), rect, picture);
    o.addButton();
    return o;
}

SceneObject& addTranslatedText(SceneObject& parent, std::string name, Rect rect, const char* key, float size,
                               TextAlign align) {
    // Starts empty; the script added below gets this text and the key to fill it from.
    SceneObject& o = addTextObject(parent, std::move(name), rect, "", size);
    o.text()->align = align;
    o.text()->wrap = false;
    TranslatableText& translated = o.addScript<TranslatableText>();
    translated.text = o.text();
    translated.key = key;
    return o;
}

}  // namespace qm
