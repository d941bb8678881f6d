-- A reboot asked for from inside a per-frame handler: the framework shuts down and starts again with a
-- new script state. AppConst values that boot does not set survive it; script globals do not.
function Main()
  if Hollin.AppConst.UserId == "" then
    Hollin.AppConst.UserId = "first boot"
    first_state_global = true
    UpdateBeat:Add(function()
      Hollin.Main.RebootGame()
      print("the handler finishes after the reboot request")
    end)
  elseif first_state_global == nil and Hollin.Main.rebooted then
    print("second boot after " .. Hollin.AppConst.UserId)
    Engine.Application.Quit(0)
  else
    Engine.Application.Quit(3)
  end
end
