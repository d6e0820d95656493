# Level 19, "The Floor Gives Once": the crumbling floor in the shaft holds your first fall and is gone for the second: set the floor of the second fall below it before you ride the door again
left 3
right 4
left 3
stand-block
right 4
left 5
