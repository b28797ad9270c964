-- LOVE's side of the start benchmark: one text on the first frame, then quit.
local frames = 0
function love.draw()
  love.graphics.print("Hello", 10, 10)
end
function love.update()
  frames = frames + 1
  if frames > 1 then love.event.quit() end
end
