-- Entry script of the demo game: the host runs this file and calls Main(), again after every reboot.
require "Game"
require "Story"

function Main()
    Story.Start()
end
