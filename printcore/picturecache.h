// The pictures a print job draws (.IM, header and footer logos, the signature picture):
// each file is decoded once for its size, which is then kept for the rest of the job;
// the device draws it from the file. Both print engines draw through it, so a missing
// or unreadable picture is told the same way in both.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

namespace qv {

class PrintDevice;
class UserInterface;

class PictureCache {
public:
    // Draws `file` (found in the working directory without regard to case) with its
    // top-left corner at (x, y), or, for a negative y, with its bottom edge at -y. A
    // zero width or height takes the picture's own. Returns the height drawn; 0 when
    // nothing was: a missing file is told as "The file NAME cannot be found.", a
    // picture that cannot be decoded or drawn as a drawing failure. A picture that
    // failed is told once per job (a logo would otherwise be told on every page) and
    // not tried again.
    int Draw(PrintDevice& device, UserInterface& ui, const std::string& file, int x, int y, int width, int height);

private:
    std::map<std::string, std::pair<int, int>> sizes_;  // resolved path -> width, height
    std::set<std::string> failed_;                      // resolved paths already told
};

}  // namespace qv
