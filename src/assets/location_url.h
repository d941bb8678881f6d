#pragma once
// Turning a resource location into the URL of a web request.
//
// Locations are kept as the text they were built from: a data-directory URL ("file://" + path), a
// patch-server URL ("http://...", "https://..."), or a plain folder path such as the packaged
// resources on this platform. A web request needs a well-formed URL, so a plain path, and the path
// of a "file://" location, become a file URL with every byte outside the URL-safe set
// percent-encoded; other URLs pass unchanged. Pure function; any thread.

#include <string>
#include <string_view>

namespace hollin::assets {

std::string RequestUrlFor(std::string_view location);

}  // namespace hollin::assets
