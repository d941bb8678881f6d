// Util: MD5 digests of texts and files.

#include <stdexcept>

#include "engine/base/md5.h"
#include "script/util/util.h"

namespace hollin::script {

std::string Util::md5(std::string_view source) {
    return engine::Md5Hex(source);
}

std::string Util::md5file(const std::string& file) {
    try {
        return engine::Md5HexOfFile(file);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("md5file() fail, error:") + e.what());
    }
}

}  // namespace hollin::script
