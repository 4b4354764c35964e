# The layers of src/, bottom to top, and their folders (a folder's subfolders belong to it
# unless listed under another layer: the longest matching prefix decides).
set(GV_LAYERS platform engine competition match app link view screens shell)
set(GV_LAYER_platform platform)
set(GV_LAYER_engine engine)
set(GV_LAYER_competition competition)
set(GV_LAYER_match match)
# The presentation, in four floors: the application as the rest reaches it, the links and sessions
# (which never include a screen), the match's drawing, and the screens.
set(GV_LAYER_app app)
set(GV_LAYER_link link)
set(GV_LAYER_view view)
set(GV_LAYER_screens screens)
set(GV_LAYER_shell shell)
