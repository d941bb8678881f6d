-- Entry script of the demo game: the host runs this file and calls Main().
require "Game"

function Main()
    print("demo: the host booted, extracted the packed resources and started the scripts")
    Game.Start()
end
