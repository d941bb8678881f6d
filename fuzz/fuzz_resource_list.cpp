// The resource list "files.txt": any text is either read or refused with ResourceListError. What is
// read holds the format's promises (files listed, sizes and version not negative, the list never
// naming itself), and writing it out, when the writer takes it, reads back as the same list.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/bundles/resource_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hollin::engine;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ResourceList list;
    try {
        list = ParseResourceList(text);
    } catch (const ResourceListError&) {
        return 0;
    }
    if (list.files.empty() || list.version < 0) std::abort();
    for (const ResourceListEntry& e : list.files)
        if (e.path.empty() || e.path == kResourceListName || e.md5.empty() || e.size < 0) std::abort();

    std::string written;
    try {
        written = FormatResourceList(list);
    } catch (const ResourceListError&) {
        return 0;  // a path holding a CR: readable, but the writer does not produce one
    }
    if (!(ParseResourceList(written) == list)) std::abort();
    if (FormatResourceList(ParseResourceList(written)) != written) std::abort();
    return 0;
}
