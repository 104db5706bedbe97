#include "BuiltAssets.h"

#include <cstdlib>

namespace qm::sim {

std::unique_ptr<Resources> runResources() {
    // The same test as defaultAssetRoots(): another folder of assets is read as it is.
    if (const char* env = std::getenv("QM_ASSETS"); env && *env) {
        return std::make_unique<FileResources>(defaultAssetRoots());
    }
    return std::make_unique<ListedResources>(builtPictures(), builtSounds());
}

}  // namespace qm::sim
