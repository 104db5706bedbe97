// The game's assets as the runner sees them: the lists of pictures and sounds made when
// the runner was built, so that a run starts without reading a folder; or, when
// QM_ASSETS names a folder, what that folder holds, read as the desktop game reads it.
#pragma once

#include <memory>
#include <span>

#include "platform/engine/Resources.h"

namespace qm::sim {

// The build's lists, in ListedResources' order (made by quillmarsh-assetlist).
std::span<const ListedAsset> builtPictures();
std::span<const ListedAsset> builtSounds();

// The resources of a run: the files under QM_ASSETS when it is set, else the build's lists.
std::unique_ptr<Resources> runResources();

}  // namespace qm::sim
