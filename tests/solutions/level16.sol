# Level 16, "Unmake the Bridge": the Down Block that carries you over the shaft is the floor you must take away, once a Standing Block below waits to catch you
right 7
down-block
right 6
left 4
stand-block
right 8
left
down-block
left 6
