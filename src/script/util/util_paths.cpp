// Util: the data directory and the packaged-resource paths.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "core/app_const.h"
#include "engine/app/application.h"
#include "engine/base/process_local.h"
#include "script/util/util.h"

namespace hollin::script {

namespace {

std::optional<std::string>& DataPathCache() {
    static engine::ProcessLocal<std::optional<std::string>> cache{engine::ProcessState::Stage::Host};
    return *cache;
}

std::string LowerAppName() {
    std::string name = core::AppConst::AppName;
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string ComputeDataPath() {
    using engine::Application;
    const std::string name = LowerAppName();
    // The editor too keeps its data below the persistent path, which the player makes the game's own
    // folder: beside the project folder, every project in one parent folder would share one data
    // directory, and a run would write into the source tree.
    // No persistent path set: a folder below the working directory rather than one at the root.
    const std::string& persistent = Application::persistentDataPath();
    if (persistent.empty()) return name + "/";
    std::string base = WithoutTrailingSlashes(persistent);
    if (base != "/") base += "/";
    return base + name + "/";
}

}  // namespace

const std::string& Util::DataPath() {
    auto& cache = DataPathCache();
    if (!cache) cache = ComputeDataPath();
    return *cache;
}

void Util::ResetDataPathCache() {
    DataPathCache().reset();
}

std::string Util::GetRelativePath() {
    return "file://" + DataPath();
}

std::string Util::GetStreamingPath() {
    return engine::Application::streamingAssetsPath() + "/";
}

bool Util::IsFileInDataPath(const std::string& file_name) {
    std::error_code ec;
    return std::filesystem::exists(DataPath() + file_name, ec);
}

std::string Util::GetFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw std::runtime_error("cannot read " + path);
    return text.str();
}

}  // namespace hollin::script
