/*
 * Writes a small playable project from templates held in this file as raw strings. CreateNewGame
 * checks the name and the target folder before it touches the disk, fills the placeholders through
 * Replace and JsonString, then writes the files one by one and marks the test script executable.
 * The templates depend on each other: object names, prefab paths, the button's position, the
 * click's frames and the printed label must agree across the Lua, JSON and shell texts, so a
 * change to one often needs a change to another.
 */
#include "app/new_game.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/bundles/game_id.h"
#include "tools/cli/command_line.h"

namespace hollin::app {

namespace {

namespace fs = std::filesystem;

// Counted in bytes, not characters: a name of 80 bytes passes and one of 81 is refused, so a UTF-8
// name with multi-byte letters reaches the limit with fewer characters.
constexpr std::size_t kMaxNameBytes = 80;

/// The name as a JSON string literal (it holds no control characters: checked before).
std::string JsonString(std::string_view text) {
    // Adds the surrounding quotes itself and escapes only quotes and backslashes, so My "Game"
    // becomes "My \"Game\"". Bytes of UTF-8 letters pass through unchanged.
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string Replace(std::string text, std::string_view key, std::string_view value) {
    // The search resumes behind the inserted value, so a value that contains the key is not
    // expanded again and the loop ends. The key must not be empty, as an empty key is found at
    // every position.
    for (std::size_t at = 0; (at = text.find(key, at)) != std::string::npos; at += value.size())
        text.replace(at, key.size(), value);
    return text;
}

// The frames of the replayed click: the first scene shows for 1 s (60 frames at --fps 0) before
// Main() runs and opens the panel, so the click comes a little later.
constexpr const char* kMainLua =
    R"(-- The entry script. The player runs this file once the first scene "AppEnter" has shown for its
-- second (frame 60 at --fps 0), then calls Main(), again after every reboot. print() lines go to
-- standard output.
require "HelloPanel"
local config = require "Config"

-- Panels open under the UI root, the object tagged "GuiCanvas". The game brings its own: the
-- template Prefabs/ui/GuiCanvas.prefab, made once here.
local function OpenPanel()
    local resources = Hollin.LuaHelper.GetResManager()
    resources:LoadPrefab("ui/GuiCanvas", function(assets)
        resources:GetInstance(assets[1])
        Hollin.LuaHelper.GetPanelManager():CreatePanel("ui/HelloPanel", HelloPanel.Open, true, nil)
    end)
end

function Main()
    if config.patch_server == "" then return OpenPanel() end
    -- Hot update: what differs from the patch server's files.txt is downloaded and installed, and the
    -- game reboots into it (Main runs again); a server that cannot be reached leaves the game as it is.
    Hollin.AppConst.PatchServer = config.patch_server
    Hollin.LuaHelper.GetGameManager():CheckUpdate(function(done, message)
        print("update: " .. message)
        if done or message:find("^download_error") then OpenPanel() end
    end)
end
)";

// Main.lua compares patch_server with the empty string, so a fresh project skips the update check
// and opens its panel directly.
constexpr const char* kConfigLua =
    R"(-- Where the game's patch server is ("http://host:port/"); empty: the game does not update itself.
return {patch_server = ""}
)";

// HelloPanel is a global on purpose of use: Main.lua requires this file without keeping the result
// and then names HelloPanel.Open. The names "window", "label" and "button" must match the panel's
// prefab, and the first click must print exactly "label: Clicked 1 time", the line that the click
// test looks for.
constexpr const char* kHelloPanelLua = R"(-- The panel's script: a click on the button changes the label.
HelloPanel = {}

local clicks = 0

function HelloPanel.Open(panel)
    local window = panel.transform:Find("window")
    local label = window:Find("label").gameObject:GetComponent("Text")
    local button = window:Find("button").gameObject:GetComponent("Button")
    button.onClick:AddListener(function()
        clicks = clicks + 1
        label.text = string.format("Clicked %d time%s", clicks, clicks == 1 and "" or "s")
        print("label: " .. label.text)
    end)
    print("label: " .. label.text)
end

return HelloPanel
)";

// Main.lua loads this as "ui/GuiCanvas", which is its path below Prefabs without the extension.
constexpr const char* kGuiCanvasPrefab = R"({
  "name": "GuiCanvas",
  "tag": "GuiCanvas",
  "rect": {},
  "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}]
}
)";

// @NAME@ stands without quotes because JsonString supplies them. The button is 200 by 48 around
// (640, 290) on the default screen, so it covers x 540 to 740 and y 266 to 314; if it is moved or
// shrunk, the replayed click has to follow.
constexpr const char* kHelloPanelPrefab = R"({
  "name": "HelloPanel",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "children": [
    {"name": "background", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "components": [{"type": "Image", "fields": {"color": [0.09, 0.11, 0.17, 1]}}]},
    {"name": "window", "rect": {"sizeDelta": [480, 260]},
     "components": [{"type": "Image", "fields": {"color": [0.2, 0.24, 0.34, 1]}}],
     "children": [
       {"name": "title", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 64]},
        "components": [{"type": "Text", "fields": {"text": @NAME@, "fontSize": 26, "alignment": 4,
                                                   "color": [1, 0.95, 0.82, 1], "raycastTarget": false}}]},
       {"name": "label", "rect": {"anchoredPosition": [0, 6], "sizeDelta": [440, 40]},
        "components": [{"type": "Text", "fields": {"text": "Hello! Click the button.", "fontSize": 20,
                                                   "alignment": 4, "color": [0.9, 0.92, 0.96, 1],
                                                   "raycastTarget": false}}]},
       {"name": "button", "rect": {"anchoredPosition": [0, -70], "sizeDelta": [200, 48]},
        "components": [{"type": "Image", "fields": {"color": [0.93, 0.55, 0.16, 1]}},
                       {"type": "Button", "fields": {"targetGraphic": {"$ref": "HelloPanel/window/button", "type": "Image"}}}],
        "children": [
          {"name": "Text", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           "components": [{"type": "Text", "fields": {"text": "Click me", "fontSize": 18, "alignment": 4,
                                                      "color": [0.12, 0.06, 0, 1], "raycastTarget": false}}]}
        ]}
     ]}
  ]
}
)";

// The button's centre on the default 1280x720 screen: 70 px below the middle, and y counts from the
// bottom-left corner. A click is a "down" and an "up".
constexpr const char* kClickInput = R"({"frame": 80, "event": "down", "x": 640, "y": 290}
{"frame": 81, "event": "up", "x": 640, "y": 290}
)";

// The raw string needs the delimiter sh because the echo line contains a closing parenthesis
// followed by a quote, which would end a plain one. The run's 90 frames leave room after the "up"
// in frame 81, and grep -x accepts only the whole line, so "Clicked 1 times" would fail.
constexpr const char* kClickTest = R"sh(#!/bin/sh
# Replays tests/click.jsonl (a click on the button: a "down" and an "up", y from the bottom-left
# corner) and checks that the label changed; the screen at the end is drawn into tests/click.png.
set -e
cd "$(dirname "$0")/.."
hollin run --editor --project . --fps 0 --frames 90 --input tests/click.jsonl --snapshot tests/click.png >tests/click.out
if ! grep -qx 'label: Clicked 1 time' tests/click.out; then
    echo "click_test: the click did not change the label (the run printed: $(cat tests/click.out))" >&2
    exit 1
fi
echo "click_test: passed; the screen after the click is tests/click.png"
)sh";

// @TITLE@ takes the name as it is, without JSON escaping. @ID@ occurs more than once, in the pack
// command and in the play command, and both must name the same folder.
constexpr const char* kReadme = R"(# @TITLE@

A game for the Hollin player, made by `hollin new`. Play it from these loose files, headless:
`hollin run --editor --project . --fps 0 --frames 120 --snapshot shot.png` (`Main()` runs after the first
scene's second, frame 60). `Hollin/Lua/Main.lua` is the entry script, `HelloPanel.lua` the panel's,
`Config.lua` names the patch server. `Prefabs/ui/GuiCanvas.prefab` is the UI root panels open under
(tagged "GuiCanvas"); `HelloPanel.prefab` the panel. `tests/click_test.sh` replays `tests/click.jsonl`
(a click is a "down" then an "up"; y from the bottom-left corner), checks the label, keeps the screen.
`print` goes to standard output, warnings and errors to standard error. Pack a release with
`hollin-pack . --out ../@ID@-release`; play it with `hollin run --streaming-assets ../@ID@-release`.
)";

bool NameIsUsable(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    // Read as unsigned char so that UTF-8 bytes from 0x80 up are not negative, and so below 0x20,
    // where char is signed. JsonString relies on this check, since a raw newline inside a JSON
    // string is invalid.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace

int CreateNewGame(const NewGameOptions& options) {
    const fs::path dir = options.dir;
    const std::string id = engine::GameIdFromFolder(dir);
    // The folder's id stands in for a missing --name, and it passes through the same check as a
    // given name.
    const std::string name = options.name.empty() ? id : options.name;
    if (!NameIsUsable(name)) {
        std::fprintf(stderr,
                     "hollin: --name: give 1 to %zu bytes without control characters\n"
                     "Run 'hollin new --help' for the options.\n",
                     kMaxNameBytes);
        return cli::kUsageError;
    }
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as existing and is refused,
    // while a link to an empty folder is accepted. If the folder cannot be read, is_empty returns
    // false and the answer is again a refusal.
    if (fs::exists(fs::symlink_status(dir, ec)) && !(fs::is_directory(dir, ec) && fs::is_empty(dir, ec))) {
        std::fprintf(stderr,
                     "hollin: new: %s already exists and is not an empty folder; nothing was written\n",
                     dir.string().c_str());
        return 1;
    }
    // Each text is complete in memory before the first write, so the loop below only has to deal
    // with disk errors.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"Hollin/Lua/Main.lua", kMainLua},
        {"Hollin/Lua/HelloPanel.lua", kHelloPanelLua},
        {"Hollin/Lua/Config.lua", kConfigLua},
        {"Prefabs/ui/GuiCanvas.prefab", kGuiCanvasPrefab},
        {"Prefabs/ui/HelloPanel.prefab", Replace(kHelloPanelPrefab, "@NAME@", JsonString(name))},
        {"tests/click.jsonl", kClickInput},
        {"tests/click_test.sh", kClickTest},
        {"README.md", Replace(Replace(kReadme, "@TITLE@", name), "@ID@", id)},
    };
    for (const auto& [rel, text] : files) {
        const fs::path file = dir / rel;
        fs::create_directories(file.parent_path(), ec);
        // Binary mode keeps the line ends as plain "\n" on every platform, which the shell script
        // needs.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes the buffer, so a full disk shows in the stream's state before the check
        // below instead of being lost in the destructor.
        out.close();
        // ec holds the result of this file's create_directories, which clears it on success. When
        // only the stream failed there is no reason text to add, and the message ends with the
        // path. Files written earlier stay, so a retry on the same DIR is refused as not empty.
        if (ec || !out) {
            std::fprintf(stderr, "hollin: new: cannot write %s%s%s\n", file.string().c_str(), ec ? ": " : "",
                         ec ? ec.message().c_str() : "");
            return 1;
        }
    }
    // Adds the execute bits and keeps the read and write bits that the file was created with. The
    // outcome in ec does not change the exit status.
    fs::permissions(dir / "tests/click_test.sh",
                    fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add, ec);
    std::printf(
        "hollin: made the game \"%s\" (id %s) in %s\n"
        "Run it:  hollin run --editor --project %s --fps 0 --frames 120 --snapshot shot.png\n"
        "Test it: %s/tests/click_test.sh\n",
        name.c_str(), id.c_str(), dir.string().c_str(), dir.string().c_str(), dir.string().c_str());
    return 0;
}

}  // namespace hollin::app
