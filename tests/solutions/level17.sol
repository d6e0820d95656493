# Level 17, "A Lid on the Door": a door in a hole of the floor: cover it with a Down Block to cross, set the floor of its fall beyond it, then take the lid off and go through
right 3
down-block
right 9
stand-block
left 7
down-block
left
right 4
