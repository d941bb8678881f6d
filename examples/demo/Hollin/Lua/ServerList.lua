-- Where the demo's servers listen. ./hollin.sh demo writes this file over with their addresses before
-- it packs the game; packed on its own, the game knows no servers and plays only its offline part.
return {}
