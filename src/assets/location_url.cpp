#include "assets/location_url.h"

#include "engine/web/web_request.h"

namespace hollin::assets {

std::string RequestUrlFor(std::string_view location) {
    constexpr std::string_view kFile = "file://";
    if (location.substr(0, kFile.size()) == kFile)
        return engine::FileUrl(std::string(location.substr(kFile.size())));
    if (location.find("://") != std::string_view::npos) return std::string(location);
    return engine::FileUrl(std::string(location));
}

}  // namespace hollin::assets
