-- Which release of the game these scripts belong to. The patch (examples/demo-patch) replaces this file.
return {version = 1, name = "1.0, as packaged with the player"}
