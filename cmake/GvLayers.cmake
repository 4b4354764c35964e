# The layers of src/, bottom to top, and their folders (a folder's subfolders belong to it
# unless listed under another layer: the longest matching prefix decides).
set(GV_LAYERS platform engine competition match presentation shell)
set(GV_LAYER_platform platform)
set(GV_LAYER_engine engine)
set(GV_LAYER_competition competition)
set(GV_LAYER_match match)
set(GV_LAYER_presentation app match/view menu Online Wireless)
set(GV_LAYER_shell shell)
