-- The particle scene of bench/vs-love/particles/project in LOVE: one particle system, 500
-- particles born a frame over a 400 x 300 rectangle, life 100 frames, speed 0-2 pixels a frame in
-- any direction, 16-pixel soft disks fading from opaque to clear, stepped at a fixed 1/60 s a
-- frame. Prints the frames per second measured over SECONDS after 120 frames, then quits.
local seconds = tonumber(os.getenv("VSL_SECONDS") or "5")
local warmup = 120
local dt = 1 / 60
local system
local frames, t0 = 0, 0

function love.load()
  local data = love.image.newImageData(16, 16)
  data:mapPixel(function(x, y)
    local d = math.sqrt((x - 7.5) ^ 2 + (y - 7.5) ^ 2) / 8
    local a = d >= 1 and 0 or (1 - d * d)
    return 1, 1, 1, a
  end)
  system = love.graphics.newParticleSystem(love.graphics.newImage(data), 60000)
  system:setEmissionRate(500 / dt)
  system:setParticleLifetime(100 * dt, 100 * dt)
  system:setEmissionArea("uniform", 200, 150)
  system:setSpeed(0, 2 / dt)
  system:setSpread(2 * math.pi)
  system:setColors(1, 1, 1, 1, 1, 1, 1, 0)
  system:setPosition(320, 240)
end

function love.update()
  frames = frames + 1
  if frames == warmup then t0 = love.timer.getTime() end
  if frames > warmup then
    local elapsed = love.timer.getTime() - t0
    if elapsed >= seconds then
      print(string.format("fps %.2f particles %d", (frames - warmup) / elapsed, system:getCount()))
      love.event.quit()
    end
  end
  system:update(dt)
end

function love.draw()
  love.graphics.clear(0, 0, 0)
  love.graphics.draw(system)
end
