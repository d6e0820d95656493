# Level 15, "The Borrowed Floor": the door at the end of the corridor drops you down the shaft: set its floor from the corridor first, a Standing Block in the shaft's mouth
right 6
stand-block
left 8
right 12
