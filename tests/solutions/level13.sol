# Level 13, "Two Chimneys": climb between two vertical tunnels and drop down one: the left ends on its own closed foot, where a tunnel holds you fast; the right opens into the hall, whose floor you bridge
up-block
right 3
down-block
right 3
