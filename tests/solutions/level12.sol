# Level 12, "The Roof of the Tube": a tunnel's top is a floor you may build on: climb onto it and bridge the pit from there, where the way through the tube only leads into the pit
right 8
up-block
right
down-block
right 8
