# Level 22, "The Last Dreamer": three shafts and four doors: the floor of the last fall is set first, beside the start; the door in the floor is covered to cross and uncovered to ride; the door in the shaft is plugged for the first fall and unplugged for the second
turn left
stand-block
right
down-block
right 5
stand-block
left 3
down-block
left
right 5
stand-block
left
turn right
up-block
stand-block
right 3
left
