return argument0 * 10 + argument1
