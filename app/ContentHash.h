#pragma once

#include <string>
#include <vector>

// A fingerprint of the content a run plays: every file under the asset folders, by its
// path inside its folder and its bytes, so two builds that play alike hash alike and any
// change to a scene, prefab, setting or baked asset shows.
class ContentHash {
public:
    // Sixteen hex digits; folders that do not exist add nothing.
    static std::string Of(const std::vector<std::string>& folders);
    // The hash of the folders this build loads its content from.
    static std::string OfThisBuild();
};
