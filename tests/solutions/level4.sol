# Level 4, "Stone That Says No": the stones at the gap's edge refuse every block, the bridge and the lean alike: drop into the gap and climb out of the cave below to the exit
right 11
up-block
right
up-block
