-- The window and modules of the particle scene: 640 x 480, no vertical sync, no audio.
function love.conf(t)
  t.window.title = "vs-love particles"
  t.window.width = 640
  t.window.height = 480
  t.window.vsync = 0
  t.window.msaa = 0
  t.modules.audio = false
  t.modules.sound = false
  t.modules.joystick = false
  t.modules.physics = false
end
