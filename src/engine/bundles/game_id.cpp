/*
 * Validates game ids, derives one from a folder name, and stores one in a small file. Deriving,
 * reading and writing all go through IsValidGameId, so they agree on length and characters.
 */
#include "engine/bundles/game_id.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace hollin::engine {

namespace {
bool IdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}
}  // namespace

bool IsValidGameId(std::string_view id) {
    // "." and ".." consist of permitted characters but mean directories in a path, so they are
    // refused by name.
    if (id.empty() || id.size() > kMaxGameIdLength || id == "." || id == "..") return false;
    for (char c : id)
        if (!IdCharacter(c)) return false;
    return true;
}

std::string GameIdFromFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(folder, ec).lexically_normal();
    // When the absolute path cannot be formed, the folder is used as it was given.
    if (ec) absolute = folder.lexically_normal();
    // A path ending in a slash has an empty filename, so "/games/demo/" goes through its parent
    // path, "/games/demo", to give "demo".
    std::string name = (absolute.has_filename() ? absolute : absolute.parent_path()).filename().string();
    std::string id;
    // Works byte by byte: "my game" becomes "my_game", and a letter of two UTF-8 bytes becomes two
    // underscores.
    for (char c : name) id += IdCharacter(c) ? c : '_';
    if (id.size() > kMaxGameIdLength) id.resize(kMaxGameIdLength);
    // A root folder leaves the id empty, and a name of only dots and underscores says nothing
    // useful; both fall back to "game".
    if (!IsValidGameId(id) || id.find_first_not_of("._") == std::string::npos) return "game";
    return id;
}

std::optional<std::string> ReadGameId(const std::filesystem::path& packaged) {
    const std::filesystem::path file = packaged / kGameIdFileName;
    std::error_code ec;
    // No file means no id, which is not an error; a file with unusable content throws below.
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::string text;
    // Bounded: an id is short; a line end after it is allowed.
    text.resize(kMaxGameIdLength + 2);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A short file ends the read early, so gcount gives the real length. An overlong id fills the
    // whole buffer and then fails the length check.
    text.resize(static_cast<size_t>(in.gcount()));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!IsValidGameId(text))
        throw std::runtime_error(file.string() + " holds no game id (1 to " +
                                 std::to_string(kMaxGameIdLength) + " letters, digits, '.', '_' or '-')");
    return text;
}

void WriteGameId(const std::filesystem::path& folder, std::string_view id) {
    if (!IsValidGameId(id)) throw std::invalid_argument("not a game id: " + std::string(id));
    const std::filesystem::path file = folder / kGameIdFileName;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << id;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace hollin::engine
