-- The sprite scene of bench/vs-love/project in LOVE: SPRITES sprites of 32 x 32 from four
-- textures, each with its own rotation, scale 0.5-1.5 and alpha, turning every frame, drawn in
-- textures interleaved (sprite n uses texture n mod 4) or sorted (a quarter each, in order).
-- Prints the frames per second measured over SECONDS after WARMUP frames, then quits.
local count = tonumber(os.getenv("VSL_SPRITES") or "10000")
local sorted = os.getenv("VSL_SORTED") == "1"
local seconds = tonumber(os.getenv("VSL_SECONDS") or "5")
local warmup = 20

local sprites = {}
local frames, t0 = 0, 0

function love.load()
  local textures = {}
  for t = 0, 3 do
    textures[t + 1] = love.graphics.newImage("spr" .. t .. ".png")
  end
  for n = 0, count - 1 do
    local k = sorted and math.floor(n * 4 / count) or n % 4
    local s = 0.5 + love.math.random()
    sprites[n + 1] = {
      texture = textures[k + 1],
      x = love.math.random() * 640,
      y = love.math.random() * 480,
      angle = love.math.random() * 2 * math.pi,
      scale = s,
      alpha = 0.3 + love.math.random() * 0.7,
      turn = math.rad(1 + love.math.random() * 2),
    }
  end
end

function love.update()
  frames = frames + 1
  if frames == warmup then t0 = love.timer.getTime() end
  if frames > warmup then
    local elapsed = love.timer.getTime() - t0
    if elapsed >= seconds then
      print(string.format("fps %.2f", (frames - warmup) / elapsed))
      love.event.quit()
    end
  end
  for i = 1, #sprites do
    local s = sprites[i]
    s.angle = s.angle - s.turn
  end
end

function love.draw()
  love.graphics.clear(0x20 / 255, 0x20 / 255, 0x20 / 255)
  for i = 1, #sprites do
    local s = sprites[i]
    love.graphics.setColor(1, 1, 1, s.alpha)
    love.graphics.draw(s.texture, s.x, s.y, s.angle, s.scale, s.scale, 16, 16)
  end
end
