-- Which release of the game these scripts belong to: the patch's.
return {version = 2, name = "2.0, installed by hot update"}
