/*
 * Decodes each carried picture on its first request; std::map keeps the returned references valid
 * as later ids are added.
 */
#include "skin/controls/pictures.h"

#include <map>

#include "core/platform/carried_file.h"

namespace control_skins {

const drawing::Image& carried_picture(int id) {
    static std::map<int, drawing::Image> decoded;
    auto it = decoded.find(id);
    if (it == decoded.end()) it = decoded.emplace(id, drawing::Image::from_bytes(carried_file(id))).first;
    return it->second;
}

}  // namespace control_skins
