// Sharing a result: the message texts, and the share routine that both share buttons
// run (the story night's ShareButton and the endless night's end screen).
#pragma once

#include <string>

#include "platform/engine/Routine.h"

namespace qm {

class Script;

// The game's store page, a build setting.
std::string storeLink();

// "I've completed 3 night at Quillmarsh!\nCan you beat it?\n" + store link.
std::string nightShareText(int night);
// "My result in Endless Nightmare is 2:5\nCan you beat it?\n" + store link.
std::string endlessShareText(int hour, int min);

// Sets isProcessing, opens the share sheet (unless in the development environment),
// waits until isFocus is set, clears isProcessing and sends `eventName`. Start it on
// `owner`, whose fields the two flags are.
Routine shareRoutine(Script& owner, std::string text, std::string eventName, bool& isProcessing, const bool& isFocus);

}  // namespace qm
