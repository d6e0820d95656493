# Level 18, "The Door Opens Behind You": a crumbling block is the lid of a door: the crossing opens it, and the way back is through it, so set the floor of its fall before you turn back
right 11
stand-block
left 6
right 3
