// hollin: the player, and its script API reference.

#include "app/api/api_reference.h"
#include "app/player.h"
#include "app/player_options.h"

int main(int argc, char** argv) {
    const auto parsed = hollin::app::ParseCommandLine(argc, argv);
    if (parsed.api) return hollin::app::WriteApiReference(*parsed.api);
    if (!parsed.options) return parsed.exit_status;
    return hollin::app::RunPlayer(*parsed.options);
}
