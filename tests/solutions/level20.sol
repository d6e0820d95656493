# Level 20, "Two Falls Ahead": the door in the ceiling starts two falls down two shafts, and the corridor is the only place to set a floor in either: set both before you go up
right 3
stand-block
left 7
stand-block
right 2
up-block
left 4
right 3
