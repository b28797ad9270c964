// The coin is the other instance of the collision.
score += 10;
part_particles_create(global.coin_sparks, other.x, other.y, global.coin_spark, 30);
effect_create_below(ef_ring, other.x, other.y, 0, c_yellow);
with (other) instance_destroy();
