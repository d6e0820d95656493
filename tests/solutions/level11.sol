# Level 11, "Under the Crumbs": no block stands on a crumbling block, but the hole it leaves has a floor: break it, step down and bridge the chasm from the stone beneath
right 6
left
right
down-block
right 11
