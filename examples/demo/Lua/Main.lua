-- Entry script of the demo game: the host runs this file and calls Main().
require "Game"

function Main()
    print("demo: Main")
    Game.Start()
end
