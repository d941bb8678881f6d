-- How the story is played. Packed this way, nobody watches: the story fills the login panel in
-- itself and goes from screen to screen at once. ./hollin.sh demo --window writes this file over
-- before packing, for a person at a window:
--   login_wait  seconds the login panel waits for the person's click before the story goes on by itself
--   hold        seconds each key screen stays up, so that it can be seen
return {}
