# Level 21, "The Door Halfway Down": a door in the shaft takes every fall: plug it with a Standing Block to land on it and reach the far side, set the floor there, then come back and pull the plug
right 2
stand-block
left 6
right 5
stand-block
left
up-block
right
stand-block
right 4
