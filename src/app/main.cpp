// hollin: the player, the maker of new game projects, and the writer of the script API reference.

#include "app/api/api_reference.h"
#include "app/new_game.h"
#include "app/player.h"
#include "app/player_options.h"

int main(int argc, char** argv) {
    const auto parsed = hollin::app::ParseCommandLine(argc, argv);
    if (parsed.new_game) return hollin::app::CreateNewGame(*parsed.new_game);
    if (parsed.api) return hollin::app::WriteApiReference(*parsed.api);
    if (!parsed.options) return parsed.exit_status;
    return hollin::app::RunPlayer(*parsed.options);
}
