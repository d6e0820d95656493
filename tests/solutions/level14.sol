# Level 14, "The Hole You Make": the open hole beside you drops into a pit you cannot leave; the way down is the hole a crumbling block leaves once you have stepped off it, and the hall below wants a bridge
right 2
left
right 4
down-block
right 3
