-- A game that only waits: for runs whose end comes from the host (a frame limit, a host error).
function Main() end
