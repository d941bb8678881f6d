// Input replay files come from outside: any bytes must parse or be refused with InputScriptError.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/input/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        hollin::engine::ParseInputScript(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const hollin::engine::InputScriptError&) {
    }
    return 0;
}
